// Text stamps drawn into real files and judged by real readers: where
// pdftotext finds the text on the page as displayed, which pixels change in
// pdftoppm's render, and whether qpdf accepts the appended update.
#include "DocumentAccess.h"
#include "PdfDocument.h"
#include "SimplePdf.h"
#include "StampCanvas.h"
#include "TestKit.h"
#include "TextStamp.h"
#include "WriterRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool found = false;
};

// The box of `word` on page 1 as pdftotext -bbox reports it: in the
// coordinates of the page as displayed (y downwards).
Box WordBox(const std::string &path, const std::string &word)
{
    testkit::CommandResult r = testkit::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"});
    std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" + word +
                  "</word>");
    std::smatch m;
    Box b;
    if (std::regex_search(r.out, m, re)) {
        b = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), true};
    }
    return b;
}

// Bounding box, in pixels, of the pixels that differ between two renders.
Box ChangedPixels(const testkit::Image &a, const testkit::Image &b)
{
    Box box;
    if (a.width != b.width || a.height != b.height || a.channels != b.channels)
        return box;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!std::equal(a.at(x, y), a.at(x, y) + a.channels, b.at(x, y))) {
                if (!box.found)
                    box = {double(x), double(y), double(x), double(y), true};
                box.x1 = std::min(box.x1, double(x)), box.y1 = std::min(box.y1, double(y));
                box.x2 = std::max(box.x2, double(x)), box.y2 = std::max(box.y2, double(y));
            }
    return box;
}

TextStamp WatermarkLike(const char *text, int position, int background)
{
    TextStamp s;
    s.fontName = "Times-Roman";
    s.text = text;
    s.x = s.y = -(position + 1);
    s.fontSize = 24;
    s.color = 0x0000FF;  // red
    s.background = background;
    s.boxWidth = s.boxHeight = 0;
    s.alignment = 1;
    return s;
}

// Draws the stamp over page 1 of the file, as an update appended to it.
bool StampFile(const std::string &path, const TextStamp &stamp)
{
    PdfDocument doc;
    if (doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0) != 1)
        return false;
    StampCanvas canvas;
    canvas.AddText(&stamp);
    int added = doc.Add(&canvas, 1, 1);
    canvas.FreeDrawList();
    return doc.Close() == 1 && added == 1;
}

// Row and column (0..2) of the ninth of the displayed page that holds each
// watermark position 0..8.
const int kNinth[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};

TEST(TextStampPdf, PositionsFollowTheDisplayedPage)
{
    const int dpi = 36;
    const double scale = dpi / 72.0;
    testkit::TempDir dir;
    for (int rotation : {0, 90, 180, 270}) {
        for (bool opaque : {false, true}) {
            testkit::SimplePdfOptions options;
            options.rotation = rotation;
            options.opaque = opaque;
            const std::string source = testkit::MakeSimplePdf(options);
            const std::string original = dir.file("orig.pdf");
            ASSERT_TRUE(testkit::WriteFile(original, source));
            const testkit::Image before = testkit::DecodePnm(testkit::RenderPage(original, 1, dpi));
            ASSERT_TRUE(before.valid());
            const bool turned = rotation == 90 || rotation == 270;
            const double W = turned ? 800 : 600, H = turned ? 600 : 800;  // as displayed
            for (int background : {0, 1}) {
                for (int position = 0; position < 9; ++position) {
                    const std::string what = "rotation " + std::to_string(rotation) + " position " +
                                             std::to_string(position) + (background ? " behind" : " in front") +
                                             (opaque ? ", opaque page" : "");
                    const std::string path = dir.file("stamped.pdf");
                    ASSERT_TRUE(testkit::WriteFile(path, source));
                    ASSERT_TRUE(StampFile(path, WatermarkLike("Tolvane", position, background))) << what;

                    const std::string bytes = testkit::ReadFile(path);
                    EXPECT_EQ(bytes.compare(0, source.size(), source), 0) << what << ": not an update";
                    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
                    EXPECT_TRUE(check.ok) << what << "\n" << check.output;

                    Box word = WordBox(path, "Tolvane");
                    ASSERT_TRUE(word.found) << what;
                    const double cx = (word.x1 + word.x2) / 2, cy = (word.y1 + word.y2) / 2;
                    EXPECT_EQ(int(3 * cy / H), kNinth[position][0]) << what << ": y " << cy;
                    EXPECT_EQ(int(3 * cx / W), kNinth[position][1]) << what << ": x " << cx;

                    const testkit::Image after = testkit::DecodePnm(testkit::RenderPage(path, 1, dpi));
                    Box changed = ChangedPixels(before, after);
                    if (opaque && background) {
                        EXPECT_FALSE(changed.found) << what << ": a stamp behind an opaque page shows";
                        continue;
                    }
                    ASSERT_TRUE(changed.found) << what << ": nothing drawn";
                    // Glyphs may reach a little past the text box (accents, side bearings).
                    const double slack = 3;
                    EXPECT_GE(changed.x1, word.x1 * scale - slack) << what;
                    EXPECT_GE(changed.y1, word.y1 * scale - slack) << what;
                    EXPECT_LE(changed.x2, word.x2 * scale + slack) << what;
                    EXPECT_LE(changed.y2, word.y2 * scale + slack) << what;
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST(TextStampPdf, AnchorsKeepToTheCropBox)
{
    // Crop box 100 50 500 750 shown turned 90: on the display it spans
    // x 50..750 and y 100..500 of the turned media box, where pdftotext
    // reports positions.
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.rotation = 90;
    o.cropBox = "100 50 500 750";
    for (int position : {0, 4, 8}) {
        const std::string path = dir.file("crop.pdf");
        ASSERT_TRUE(testkit::WriteFile(path, testkit::MakeSimplePdf(o)));
        ASSERT_TRUE(StampFile(path, WatermarkLike("Tolvane", position, 0)));
        Box word = WordBox(path, "Tolvane");
        ASSERT_TRUE(word.found) << position;
        const double cx = (word.x1 + word.x2) / 2 - 50, cy = (word.y1 + word.y2) / 2 - 100;
        EXPECT_EQ(int(3 * cy / 400), kNinth[position][0]) << position << ": y " << cy;
        EXPECT_EQ(int(3 * cx / 700), kNinth[position][1]) << position << ": x " << cx;
        EXPECT_GE(word.x1, 50) << position;
        EXPECT_LE(word.x2, 750) << position;
    }
}

}  // namespace

namespace {

// Stamps a large glyph in the middle of a clear one-page file and returns
// the render at 72 dpi (one pixel a point).
testkit::Image RenderStamped(testkit::TempDir &dir, const TextStamp &stamp, const std::string &name)
{
    const std::string path = dir.file(name);
    EXPECT_TRUE(testkit::WriteFile(path, testkit::MakeSimplePdf()));
    EXPECT_TRUE(StampFile(path, stamp)) << name;
    return testkit::DecodePnm(testkit::RenderPage(path, 1, 72));
}

TEST(TextStampPdf, ColourOutlineAndTurnRenderAsGiven)
{
    testkit::TempDir dir;
    // "I" of Times-Roman at 400 points: a stem some 30 points wide through
    // the centre of the page (300, 400 from the top).
    struct Probe {
        int color;
        unsigned char r, g, b;
    } probes[] = {{0x0000FF, 255, 0, 0}, {0x00FF00, 0, 255, 0}, {0xFF0000, 0, 0, 255}};
    for (const Probe &p : probes) {
        TextStamp s = WatermarkLike("I", 8, 0);
        s.fontSize = 400;
        s.color = p.color;
        testkit::Image img = RenderStamped(dir, s, "colour.pdf");
        ASSERT_TRUE(img.valid());
        const unsigned char *px = img.at(300, 400);
        EXPECT_NEAR(px[0], p.r, 2) << std::hex << p.color;
        EXPECT_NEAR(px[1], p.g, 2) << std::hex << p.color;
        EXPECT_NEAR(px[2], p.b, 2) << std::hex << p.color;
    }

    // Outlined, the stem's middle stays white while its edges are drawn.
    TextStamp outline = WatermarkLike("I", 8, 0);
    outline.fontSize = 400;
    outline.outline = 1;
    testkit::Image img = RenderStamped(dir, outline, "outline.pdf");
    ASSERT_TRUE(img.valid());
    const unsigned char *middle = img.at(300, 400);
    EXPECT_GT(middle[1], 250) << "the inside of an outline is not filled";
    int red = 0;
    for (int x = 200; x < 400; ++x)
        if (img.at(x, 400)[0] > 200 && img.at(x, 400)[1] < 200)
            ++red;
    EXPECT_GE(red, 2) << "the outline's edges";

    // Turned a quarter, a word stands upright: taller than wide.
    TextStamp turned = WatermarkLike("Tolvane", 8, 0);
    turned.rotation = 90;
    const std::string path = dir.file("turned.pdf");
    ASSERT_TRUE(testkit::WriteFile(path, testkit::MakeSimplePdf()));
    ASSERT_TRUE(StampFile(path, turned));
    const std::string clear = dir.file("clear.pdf");
    ASSERT_TRUE(testkit::WriteFile(clear, testkit::MakeSimplePdf()));
    Box changed = ChangedPixels(testkit::DecodePnm(testkit::RenderPage(clear, 1, 72)),
                                testkit::DecodePnm(testkit::RenderPage(path, 1, 72)));
    ASSERT_TRUE(changed.found);
    EXPECT_GT(changed.y2 - changed.y1, 2 * (changed.x2 - changed.x1)) << "a turned word is taller than wide";
}

}  // namespace

namespace {

// The first stream body of a file written without compression.
std::string FirstStreamBody(const std::string &pdf)
{
    size_t start = pdf.find("stream\r\n");
    if (start == std::string::npos)
        return "";
    start += 8;
    size_t end = pdf.find("endstream", start);
    return end == std::string::npos ? "" : pdf.substr(start, end - start);
}

std::string WithTag(std::string text, const std::string &tag)
{
    for (size_t at = text.find("TAG"); at != std::string::npos; at = text.find("TAG", at))
        text.replace(at, 3, tag);
    return text;
}

TEST(TextStampPdf, WritesTheOperatorsOfTheStamp)
{
    testkit::TempDir dir;
    const std::string path = dir.file("new.pdf");
    PdfDocument doc;
    ASSERT_EQ(doc.Create(path.c_str(), 14), 1);
    SetParameterValue(DocumentWriter(doc), "compress", 0);
    const std::string tag = DocumentWriter(doc)->resourceTag;

    // Times-Roman at 20: "AB" is 27 points wide, "C" 13; two lines of 22.
    // Turned a quarter the 27 x 44 block takes 44 x 27 at the top left,
    // so it turns about (23, 14) from the top: (23, 778) on the page.
    TextStamp s;
    s.fontName = "Times-Roman";
    s.text = "AB\nC";
    s.x = s.y = -1;
    s.fontSize = 20;
    s.color = 0x00FF00;
    s.outline = 1;
    s.rotation = 90;
    s.linkKind = 1;
    s.linkTarget = "https://example.org/";
    StampCanvas canvas;
    canvas.AddText(&s);
    ASSERT_EQ(doc.Add(&canvas, -1, -1), 1);
    canvas.FreeDrawList();
    ASSERT_EQ(doc.Close(), 1);

    const std::string pdf = testkit::ReadFile(path);
    EXPECT_EQ(FirstStreamBody(pdf),
              WithTag("BT /FTAG0 20 Tf ET q BT /FTAG0 20 Tf 0 1 0 rg 0 1 0 RG 1 Tr ET 1 0 0 1 23 778 cm "
                      "0 1 -1 0 0 0 cm BT 1 0 0 1 -13 2 Tm 20 TL (AB)Tj ()'\n(C)Tj ()'\n0 Tr ET Q \r\n",
                      tag));
    // The link covers the turned block, with no border of its own.
    EXPECT_NE(pdf.find("/Rect[1 765 45 791] /BS <</Type/Border /W 0 >>"), std::string::npos);
    EXPECT_NE(pdf.find("/URI(https://example.org/)"), std::string::npos);
    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
}

// Symbol and ZapfDingbats have no Windows-1252 form: they are drawn in
// their own encoding. A stamp whose font is nowhere draws nothing, and
// the caller is told so on a new page and on an existing one alike.
TEST(TextStampPdf, SymbolicFontsDrawInTheirOwnEncodingAndAMissingFontIsReported)
{
    testkit::TempDir dir;
    struct Case {
        const char *font, *text;
        std::string shown;  // as pdftotext gives it, in UTF-8
    } cases[] = {
        {"Times-Roman", "Abc", "Abc"},
        {"Symbol", "abg", "\u03b1\u03b2\u03b3"},
        {"ZapfDingbats", "4", "\u2714"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.font);
        const std::string path = dir.file("new.pdf");
        PdfDocument doc;
        ASSERT_EQ(doc.Create(path.c_str(), 14), 1);
        TextStamp s = WatermarkLike(c.text, 8, 0);
        s.fontName = c.font;
        StampCanvas canvas;
        canvas.AddText(&s);
        EXPECT_EQ(doc.Add(&canvas, -1, -1), 1);
        canvas.FreeDrawList();
        ASSERT_EQ(doc.Close(), 1);
        EXPECT_NE(testkit::PdfText(path, 1).find(c.shown), std::string::npos) << testkit::PdfText(path, 1);
        EXPECT_NE(testkit::Run({"pdffonts", path}).out.find(c.font), std::string::npos);
        EXPECT_TRUE(testkit::CheckWithQpdf(path).ok);
    }

    TextStamp missing = WatermarkLike("lost", 8, 0);
    missing.fontName = "No-Such-Font-Tolvane";
    StampCanvas canvas;
    canvas.AddText(&missing);
    const std::string fresh = dir.file("fresh.pdf");
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Create(fresh.c_str(), 14), 1);
        EXPECT_EQ(doc.Add(&canvas, -1, -1), 0);
        ASSERT_EQ(doc.Close(), 1);
    }
    EXPECT_TRUE(testkit::CheckWithQpdf(fresh).ok);
    const std::string source = dir.file("src.pdf");
    ASSERT_TRUE(testkit::WriteFile(source, testkit::MakeSimplePdf()));
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(source.c_str(), nullptr, nullptr, nullptr, 0), 1);
        EXPECT_EQ(doc.Add(&canvas, 1, 1), 0);  // over the page
        EXPECT_EQ(doc.Add(&canvas, 0, 2), 0);  // on a new page
        ASSERT_EQ(doc.Close(), 1);
    }
    canvas.FreeDrawList();
    EXPECT_TRUE(testkit::CheckWithQpdf(source).ok);
    EXPECT_EQ(testkit::PdfText(source, 1).find("lost"), std::string::npos);
}

// 2026-03-04 05:06:07 UTC.
int64_t FixedClock(WriterContext *) { return 1772600767; }

TEST(TextStampPdf, MacrosTakeThePageTheInfoAndTheWritersClock)
{
    setenv("TZ", "UTC", 1);
    tzset();
    testkit::TempDir dir;
    struct Case {
        const char *title;  // PDF text of the source's /Title
        const char *text;
        int page;
        std::string shown;
    } cases[] = {
        {"", "\\D \\d \\t", 2, "04-03-2026 03-04-2026 05:06:07"},
        {"", "p\\p/\\c \\P3+5 \\b[01] \\B[001]", 2, "p2/3 007 02 003"},
        {"(Annual report)", "\\T \\A", 1, "Annual report \\A"},
        // A title in UTF-16 becomes the stamp font's single bytes, not a cut string.
        {"<FEFF004300E9006C0069006E0065>", "[\\T]", 1, "[C\xe9line]"},
        {"", "\\f", 3, "src.pdf"},
        {"", "\\q \\\\ \\b[x]", 1, "\\q \\ b[x]"},
    };
    for (const Case &c : cases) {
        testkit::SimplePdfOptions o;
        o.pages = 3;
        o.title = c.title;
        const std::string path = dir.file("src.pdf");
        ASSERT_TRUE(testkit::WriteFile(path, testkit::MakeSimplePdf(o)));
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
        DocumentWriter(doc)->timeFn = FixedClock;
        TextStamp s = WatermarkLike(c.text, 8, 0);
        StampCanvas canvas;
        canvas.AddText(&s);
        ASSERT_EQ(doc.Add(&canvas, 1, c.page), 1);
        canvas.FreeDrawList();
        ASSERT_EQ(doc.Close(), 1);
        // pdftotext speaks UTF-8; the stamp's bytes are Windows-1252.
        std::string expected;
        for (unsigned char ch : c.shown)
            if (ch < 0x80)
                expected += char(ch);
            else
                expected += char(0xC0 | ch >> 6), expected += char(0x80 | (ch & 0x3F));
        EXPECT_NE(testkit::PdfText(path, c.page).find(expected), std::string::npos)
            << c.text << " shows: " << testkit::PdfText(path, c.page);
    }
}

}  // namespace

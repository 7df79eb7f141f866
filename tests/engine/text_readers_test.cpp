// Text and fonts as independent readers see them: poppler's own metrics of
// the standard fonts against our widths, pdffonts on our font objects,
// pdftotext on every encoding, and rendered decoration lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>

#include "TestKit.h"
#include "TextPage.h"
#include "fonts/CoreFontMetrics.h"
#include "fonts/FontLookup.h"
#include "text/TextOperators.h"

using textpage::Page;

namespace {

const char kAfmDir[] = "/usr/share/matplotlib/mpl-data/fonts/pdfcorefonts";

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::vector<Word> BboxWords(const std::string &path)
{
    auto r = testkit::Run({"pdftotext", "-bbox", path, "-"});
    std::vector<Word> words;
    std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return words;
}

// One page per standard font; every code from 33 to 255 shown alone on a
// grid at size 100, so each glyph is a word of its own whose box width is
// the reader's advance width.
TEST(TextReaders, StandardFontWidthsAgreeWithPoppler)
{
    testkit::TempDir dir;
    std::string path = dir.file("widths.pdf");
    const float size = 100, cell = 150, top = 2300;
    {
        Page page(path, 2500, 2400);
        for (int f = 0; f < 14; ++f) {
            if (f > 0) {
                EndPage(page.ctx);
                BeginPage(page.ctx, 2500, 2400, 0);
            }
            const char *name = tolvane::fonts::CoreFontName(f);
            bool own = std::string(name) == "Symbol" || std::string(name) == "ZapfDingbats";
            int h = FindFont(page.ctx, name, own ? "builtin" : "host", 0);
            ASSERT_GE(h, 0) << name;
            SetFont(page.ctx, h, size);
            for (int code = 33; code < 256; ++code) {
                char s[2] = {char(code), 0};
                ShowTextAt(page.ctx, s, 20 + float(code % 16) * cell, top - float(code / 16) * cell);
            }
        }
        ASSERT_EQ(page.Close(), 1);
    }
    auto check = testkit::CheckWithQpdf(path);
    ASSERT_TRUE(check.ok) << check.output;

    // Every one of them named only, in its encoding.
    auto fonts = testkit::Run({"pdffonts", path}).out;
    for (int f = 0; f < 14; ++f) {
        std::string name = tolvane::fonts::CoreFontName(f);
        std::string encoding = name == "Symbol" || name == "ZapfDingbats" ? name : "WinAnsi";
        EXPECT_TRUE(std::regex_search(fonts, std::regex("(^|\n)" + name + " +Type 1 +" + encoding + " +no +no +no")))
            << name << "\n"
            << fonts;
    }

    auto r = testkit::Run({"pdftotext", "-bbox", path, "-"});
    // Split the output by page.
    std::vector<std::string> pages;
    for (size_t at = r.out.find("<page"); at != std::string::npos;) {
        size_t next = r.out.find("<page", at + 1);
        pages.push_back(r.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(pages.size(), 14u);
    for (int f = 0; f < 14; ++f) {
        const tolvane::fonts::FontRecord &rec = tolvane::fonts::CoreFontRecord(f);
        std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="[-0-9.]+" xMax="([-0-9.]+)" yMax="([-0-9.]+)")re");
        int compared = 0;
        for (auto it = std::sregex_iterator(pages[size_t(f)].begin(), pages[size_t(f)].end(), word);
             it != std::sregex_iterator(); ++it) {
            double xMin = std::stod((*it)[1]), xMax = std::stod((*it)[2]), yMax = std::stod((*it)[3]);
            int col = int(std::lround((xMin - 20) / cell));
            // yMax (from the top) is the baseline plus the font's descent.
            int row = int(std::floor((yMax - (2400 - top)) / cell));
            int code = row * 16 + col;
            if (code < 33 || code > 255 || std::fabs(xMin - (20 + col * cell)) > 1)
                continue;  // a glyph drawn left of its origin: not a clean cell
            // poppler's own Courier table gives plusminus 603; the AFM file,
            // and its other three Courier faces, say 600.
            if (rec.name == "Courier" && code == 0xB1)
                continue;
            EXPECT_NEAR((xMax - xMin) * 1000 / size, rec.Width(static_cast<unsigned char>(code)), 0.6)
                << rec.name << " code " << code;
            ++compared;
        }
        EXPECT_GT(compared, 150) << rec.name;
    }
}

TEST(TextReaders, PdffontsListsEachFontWithItsTypeAndEncoding)
{
    testkit::TempDir dir;
    std::string path = dir.file("fonts.pdf");
    {
        Page page(path);
        AddFontResource(page.ctx, "SearchPath", "afm", kAfmDir);
        struct {
            const char *name, *encoding;
        } fonts[] = {{"Times-Roman", "host"},          {"Helvetica-Bold", "winansi"}, {"Courier", "macroman"},
                     {"Times-Italic", "ebcdic"},       {"Symbol", "builtin"},         {"ZapfDingbats", "builtin"},
                     {"HeiseiMin-W3", "UniJIS-UCS2-H"}};
        float y = 700;
        for (const auto &f : fonts) {
            int h = FindFont(page.ctx, f.name, f.encoding, 0);
            ASSERT_GE(h, 0) << f.name;
            SetFont(page.ctx, h, 12);
            ShowTextAt(page.ctx, "ABC", 50, y -= 20);
        }
        ASSERT_EQ(page.Close(), 1);
    }
    auto check = testkit::CheckWithQpdf(path);
    ASSERT_TRUE(check.ok) << check.output;
    auto out = testkit::Run({"pdffonts", path}).out;
    struct {
        const char *name, *type, *encoding, *unicodeMap;
    } expected[] = {
        {"Times-Roman", "Type 1", "WinAnsi", "no"},
        {"Helvetica-Bold", "Type 1", "WinAnsi", "no"},
        {"Courier", "Type 1", "MacRoman", "no"},
        {"Times-Italic", "Type 1", "Custom", "yes"},
        {"Symbol", "Type 1", "Symbol", "no"},
        {"ZapfDingbats", "Type 1", "ZapfDingbats", "no"},
        {"HeiseiMin-W3", "CID Type 0", "UniJIS-UCS2-H", "no"},
    };
    for (const auto &e : expected) {
        std::regex line(std::string("(^|\n)") + e.name + R"( +)" + e.type + R"( +)" + e.encoding + R"( +no +no +)" +
                        e.unicodeMap);
        EXPECT_TRUE(std::regex_search(out, line)) << e.name << "\n" << out;
    }
}

TEST(TextReaders, TextInEveryEncodingComesBackAsTheSameCharacters)
{
    testkit::TempDir dir;
    std::string path = dir.file("encodings.pdf");
    ASSERT_TRUE(testkit::WriteFile(dir.file("mine.enc"), "base WinAnsiEncoding\n65 B\n66 A\n67 zhe-cyr U+0416\n"));
    {
        Page page(path);
        AddFontResource(page.ctx, "SearchPath", "afm", kAfmDir);
        AddFontResource(page.ctx, "Encoding", "mine", dir.file("mine.enc").c_str());
        struct {
            const char *encoding, *bytes;
        } lines[] = {
            {"host", "Gr\xFC\xDF \x80 caf\xE9 \x93q\x94"},
            {"macroman", "Gr\x9F\xA7 \xDB caf\x8E \xD2q\xD3"},
            {"ebcdic", "\xC7\x99\xDC\x59\x40\x83\x81\x86\x51"},
            {"mine", "ABC"},
        };
        float y = 700;
        for (const auto &l : lines) {
            int h = FindFont(page.ctx, "Helvetica", l.encoding, 0);
            ASSERT_GE(h, 0) << l.encoding;
            SetFont(page.ctx, h, 14);
            ShowTextAt(page.ctx, l.bytes, 50, y -= 40);
        }
        ASSERT_EQ(page.Close(), 1);
    }
    std::string text = testkit::PdfText(path);
    EXPECT_NE(text.find("Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Gr\xC3\xBC\xC3\x9F \xC2\xA4 caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Gr\xC3\xBC\xC3\x9F caf\xC3\xA9"), std::string::npos) << text;
    // A glyph name no reader knows: its character comes from our map.
    EXPECT_NE(text.find("BA\xD0\x96"), std::string::npos) << text;
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
}

// Dark pixels in a row band of a gray render.
int DarkPixels(const testkit::Image &img, int y0, int y1, int x0, int x1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            n += img.at(x, y)[0] < 128;
    return n;
}

TEST(TextReaders, DecorationLinesRenderWhereExpected)
{
    testkit::TempDir dir;
    std::string path = dir.file("lines.pdf");
    // Page of 400 x 200 points at 72 dpi: one pixel per point, y from the top.
    {
        Page page(path, 400, 200);
        int h = FindFont(page.ctx, "Helvetica", "host", 0);
        SetFont(page.ctx, h, 40);
        SetUnderline(page.ctx, 1);
        ShowTextAt(page.ctx, "mmmm", 20, 100);
        SetUnderline(page.ctx, 0);
        SetStrikeout(page.ctx, 1);
        ShowTextAt(page.ctx, "____", 220, 100);
        ASSERT_EQ(page.Close(), 1);
    }
    auto check = testkit::CheckWithQpdf(path);
    ASSERT_TRUE(check.ok) << check.output;
    testkit::Image img = testkit::DecodePnm(testkit::RenderPage(path, 1, 72, "", true));
    ASSERT_TRUE(img.valid());
    // Underline: 40 x -100 / 1000 = 4 points below the baseline, 2 thick:
    // rows 103 to 105 (page y 100 is row 100). "m" has no descender, so the
    // band is only dark with the line.
    EXPECT_GT(DarkPixels(img, 103, 106, 25, 150), 200);
    EXPECT_EQ(DarkPixels(img, 107, 120, 25, 150), 0);
    // Strike-out through the middle of the ascent (718 x 40 / 2000 - 4 =
    // 10.4 points above the baseline); "_" is drawn below the baseline.
    EXPECT_GT(DarkPixels(img, 88, 91, 225, 300), 120);
    EXPECT_EQ(DarkPixels(img, 80, 86, 225, 300), 0);
}

}  // namespace

#include "GraphicsState.h"

namespace {

// A font change that opens a new text object after the old one was
// closed: the string still lands where the engine put the text position.
TEST(TextReaders, AShowAfterAFontChangeLandsAtTheTextPosition)
{
    testkit::TempDir dir;
    std::string path = dir.file("position.pdf");
    {
        Page page(path, 400, 400);
        int times = FindFont(page.ctx, "Times-Roman", "host", 0);
        int helv = FindFont(page.ctx, "Helvetica", "host", 0);
        SetFont(page.ctx, times, 20);
        ShowTextAt(page.ctx, "First", 100, 300);
        SaveGraphicsState(page.ctx);  // closes the text object
        RestoreGraphicsState(page.ctx);
        SetFont(page.ctx, helv, 20);
        Show(page.ctx, " Second");
        ASSERT_EQ(page.Close(), 1);
    }
    ASSERT_TRUE(testkit::CheckWithQpdf(path).ok);
    std::vector<Word> words = BboxWords(path);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].text, "Second");
    // "First" in Times-Roman and a Helvetica space at 20 points before it.
    EXPECT_NEAR(words[1].xMin, 100 + (556 + 278 + 333 + 389 + 278) * 0.02 + 278 * 0.02, 0.05);
    EXPECT_NEAR(words[1].yMax, words[0].yMax, 1);
}

}  // namespace

#include "fonts/Type1Program.h"

namespace {

const char kUrwDir[] = "/usr/share/fonts/type1/urw-base35";

// A Type 1 font with its metric file and its program: embedded, measured
// with its own widths and drawn by the reader from the program.
TEST(TextReaders, AType1ProgramIsEmbeddedWithItsMetrics)
{
    std::string afm = std::string(kUrwDir) + "/NimbusSans-Regular.afm";
    std::string program = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
    ASSERT_TRUE(testkit::FileExists(afm)) << afm;
    ASSERT_TRUE(testkit::FileExists(program)) << program;
    tolvane::fonts::Type1Parts parts;
    ASSERT_TRUE(tolvane::fonts::ReadType1Program(program, parts));
    EXPECT_EQ(parts.clear.compare(0, 2, "%!"), 0);
    EXPECT_NE(parts.trailer.find("cleartomark"), std::string::npos);

    testkit::TempDir dir;
    std::string path = dir.file("embedded.pdf");
    {
        Page page(path, 400, 200);
        AddFontResource(page.ctx, "FontAFM", "NimbusSans-Regular", afm.c_str());
        AddFontResource(page.ctx, "FontOutline", "NimbusSans-Regular", program.c_str());
        EXPECT_EQ(FindFont(page.ctx, "NoOutline-Regular", "host", 1), -1);
        int h = FindFont(page.ctx, "NimbusSans-Regular", "host", 1);
        ASSERT_GE(h, 0);
        EXPECT_NEAR(StringWidth(page.ctx, "Hamburg", h, 10), 41.12, 0.01);
        SetFont(page.ctx, h, 30);
        ShowTextAt(page.ctx, "Hamburg", 20, 100);
        ASSERT_EQ(page.Close(), 1);
    }
    auto check = testkit::CheckWithQpdf(path);
    ASSERT_TRUE(check.ok) << check.output;
    auto fonts = testkit::Run({"pdffonts", path}).out;
    EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(NimbusSans-Regular +Type 1 +WinAnsi +yes +no +no)"))) << fonts;
    EXPECT_NE(testkit::PdfText(path).find("Hamburg"), std::string::npos);
    std::vector<Word> words = BboxWords(path);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NEAR(words[0].xMax - words[0].xMin, 41.12 * 3, 0.05);
    testkit::Image img = testkit::DecodePnm(testkit::RenderPage(path, 1, 72, "", true));
    ASSERT_TRUE(img.valid());
    EXPECT_GT(DarkPixels(img, 75, 101, 20, 140), 300);
}

TEST(TextReaders, DecorationSwitchesAreParameters)
{
    Page page;
    int h = FindFont(page.ctx, "Courier", "host", 0);
    SetFont(page.ctx, h, 10);
    SetParameterValue(page.ctx, "underline", 1);
    page.Mark();
    Show(page.ctx, "a");
    EXPECT_NE(page.Take().find(" S Q"), std::string::npos);
    SetParameterValue(page.ctx, "underline", 0);
    Show(page.ctx, "a");
    EXPECT_EQ(page.Take().find(" S Q"), std::string::npos);
}

}  // namespace

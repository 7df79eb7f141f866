// Drawing on the pages of an opened source, appended as an incremental
// update: the original bytes stay a prefix of the file, real readers find
// nothing to warn about, and every page renders as before outside what was
// drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ColorState.h"
#include "DocumentAccess.h"
#include "FileSizeLimit.h"
#include "GraphicsState.h"
#include "PdfDocument.h"
#include "SimplePdf.h"
#include "SourceVariants.h"
#include "TestKit.h"
#include "TextStamp.h"
#include "UpdateSession.h"
#include "WriterRecord.h"
#include "annots/Annotations.h"
#include "reader/ReaderDocument.h"

using testkit::Count;
using testkit::FilesIn;

namespace {

using Draw = std::function<void(WriterContext *)>;

// Corners are inclusive pixel positions, with y flipped from PDF space. A square drawn at (10,
// 150) with size 30 spans y 150 to 180 in points, so its box runs from 200 - 180 = 20 to 200 - 150
// = 50, giving {10, 20, 40, 50}.
struct Box {
    int x0, y0, x1, y1;  // pixels at 72 dpi on a 200-point page, y downwards
};

// Updates are written into the opened file itself, so each test works on a copy and keeps the
// fixture as its reference. A failed write is only an EXPECT: the path still comes back and the
// test goes on to fail at its next step.
std::string CopyFixture(const testkit::TempDir &dir, const std::string &name)
{
    std::string path = dir.file(name);
    EXPECT_TRUE(testkit::WriteFile(path, testkit::ReadFile(testkit::FixturePath(name))));
    return path;
}

// A filled square of `size` points at (x, y) in the given spot-free colour.
Draw Square(float x, float y, float size, float r, float g, float b)
{
    // Captures by value, because the returned function runs long after Square's arguments are
    // gone. The colour has to be set before the fill that uses it.
    return [=](WriterContext *ctx) {
        SetColor(ctx, "fill", "rgb", r, g, b, 0);
        Rect(ctx, x, y, size, size);
        FillStroke(ctx);
    };
}

// Draws on pages of the file through the update writer, as the document's
// overlay does with a canvas, and closes it. Returns Close's result.
int DrawOnPages(const std::string &path, const std::vector<std::pair<int, Draw>> &edits, bool background = false,
                const char *password = nullptr)
{
    // Each setup step has its own negative code, so a failed ASSERT_EQ(1, ...) in a test shows
    // which one stopped: -100 open, -101 session, -102 and -103 the start and end of a page edit.
    // Close's own results in these tests are 0 or 1, so the two ranges do not mix.
    PdfDocument doc;
    if (doc.Open(path.c_str(), nullptr, password, nullptr, 0) != 1)
        return -100;
    WriterContext *ctx = DocumentWriter(doc);
    if (!BeginUpdateSession(ctx, path.c_str()))
        return -101;
    // Edits run in list order and each is a complete begin and end pair. A page may be listed
    // twice, and its second edit then has to build on what the first one left.
    for (const auto &[page, draw] : edits) {
        if (BeginPageEdit(ctx, page) != 1)
            return -102;
        draw(ctx);
        // Placement is chosen after the drawing but before EndPageEdit, while this page's edit is
        // still open.
        if (background)
            SetContentPlacement(ctx, 0, 1);
        if (EndPageEdit(ctx, page) != 1)
            return -103;
    }
    // The drawing went straight to the writer instead of through doc.Add, so the mark that pages
    // were touched is set by hand. The tests here that drive a session directly all do this before
    // Close.
    ctx->pagesTouched = 1;
    return doc.Close();
}

testkit::Image Render(const std::string &path, int page)
{
    // At 72 dpi one point is one pixel, which is what lets Box and the sampled coordinates use
    // whole page units. No password is passed, so encrypted results are rendered with
    // testkit::RenderPage directly.
    return testkit::DecodePnm(testkit::RenderPage(path, page, 72));
}

// "" when the two renders agree everywhere outside the boxes.
std::string DiffOutside(const testkit::Image &a, const testkit::Image &b, const std::vector<Box> &boxes)
{
    // This has to come first: the loops index both images with a's dimensions and channel count.
    // Two images of zero size would agree trivially, so an empty result only says something once a
    // render is known to be valid.
    if (a.width != b.width || a.height != b.height || a.channels != b.channels)
        return "sizes differ";
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            bool inside = false;
            // Each box is widened by one pixel on every side, since edges may be smoothed into the
            // neighbouring pixel. {10, 20, 40, 50} therefore excuses x 9 to 41 and y 19 to 51;
            // beyond that the comparison is exact, byte for byte.
            for (const Box &k : boxes)
                inside = inside || (x >= k.x0 - 1 && x <= k.x1 + 1 && y >= k.y0 - 1 && y <= k.y1 + 1);
            if (!inside && std::memcmp(a.at(x, y), b.at(x, y), size_t(a.channels)) != 0)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " changed";
        }
    return "";
}

void ExpectColour(const testkit::Image &img, int x, int y, int r, int g, int b)
{
    // Reads three channels, so the image must be a valid colour render and the point must lie
    // inside it. The tolerance of 3 accepts 252 to 255 where 255 is expected, which absorbs
    // rounding in colour conversion.
    const unsigned char *p = img.at(x, y);
    EXPECT_NEAR(p[0], r, 3) << x << "," << y;
    EXPECT_NEAR(p[1], g, 3) << x << "," << y;
    EXPECT_NEAR(p[2], b, 3) << x << "," << y;
}

// What every update must be: the source a byte prefix, one more %%EOF,
// no warning from qpdf (so no rebuilt cross-reference), nothing on
// poppler's stderr.
void ExpectSoundUpdate(const std::string &original, const std::string &path, const std::string &password = "")
{
    // `original` must be read before the edit, because the update changes the file in place. The
    // size check is an ASSERT since the prefix comparison needs the longer file, but it leaves
    // only this helper: the calling test carries on afterwards.
    std::string bytes = testkit::ReadFile(path);
    ASSERT_GT(bytes.size(), original.size());
    EXPECT_EQ(original, bytes.substr(0, original.size()));
    // An incremental update adds its own trailer and end marker after the old ones. A count that
    // stayed the same or rose by two would mean the file was rewritten or updated more than once.
    EXPECT_EQ(Count(original, "%%EOF") + 1, Count(bytes, "%%EOF"));
    auto check = testkit::CheckWithQpdf(path, password);
    EXPECT_TRUE(check.ok) << check.output;
    auto info = testkit::Run({"pdfinfo", "-upw", password, path});
    EXPECT_EQ("", info.err);
    auto text = testkit::Run({"pdftotext", "-upw", password, path, "-"});
    EXPECT_EQ("", text.err);
    // The images land beside the PDF under this prefix, so tests that list the directory with
    // FilesIn call CheckWithQpdf themselves instead of this helper. The low resolution is enough
    // because only the error output is looked at.
    auto render = testkit::Run({"pdftoppm", "-upw", password, "-r", "10", path, path + "-render"});
    EXPECT_EQ("", render.err);
}

// Foreground content runs after the page's own, so whatever graphics state the page leaves open
// could move, recolour or hide it. The red square checks position and visibility, the black one
// checks that colour starts afresh.
TEST(PageEdit, ForegroundDrawingIgnoresWhatThePageLeavesBehind)
{
    // The page leaves a cm of 60 60, a white fill and text mode 3 behind.
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-leak.pdf");
    std::string original = testkit::ReadFile(path);
    Draw draw = [](WriterContext *ctx) {
        Square(10, 150, 30, 1, 0, 0)(ctx);
        // Black is the fresh stream's colour: no operator is written for
        // it, so it is only black if the page's white did not leak in.
        SaveGraphicsState(ctx);
        SetColor(ctx, "fill", "gray", 0, 0, 0, 0);
        Rect(ctx, 50, 150, 30, 30);
        FillStroke(ctx);
        RestoreGraphicsState(ctx);
    };
    ASSERT_EQ(1, DrawOnPages(path, {{1, draw}}));
    ExpectSoundUpdate(original, path);
    // `path` already holds the update by now, so the untouched picture comes from the fixture. The
    // sampled points are the centres of the squares: (25, 165) in points is pixel (25, 200 - 165 =
    // 35).
    testkit::Image before = Render(testkit::FixturePath("edit-leak.pdf"), 1), after = Render(path, 1);
    ASSERT_TRUE(after.valid());
    ExpectColour(after, 25, 35, 255, 0, 0);
    ExpectColour(after, 65, 35, 0, 0, 0);
    EXPECT_EQ("", DiffOutside(before, after, {{10, 20, 40, 50}, {50, 20, 80, 50}}));
}

TEST(PageEdit, BackgroundDrawingLeavesNothingBehindForThePage)
{
    // The page draws its blue half with the default matrix: a cm left by
    // our background would move it.
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-leak.pdf");
    std::string original = testkit::ReadFile(path);
    Draw draw = [](WriterContext *ctx) {
        // Moving up by 100 and drawing at y 50 puts the square at 150, the same spot as in the
        // other tests. The translation is left unrestored on purpose: background content runs
        // before the page's, so the writer has to contain it.
        Translate(ctx, 0, 100);
        Square(10, 50, 30, 1, 0, 0)(ctx);
    };
    ASSERT_EQ(1, DrawOnPages(path, {{1, draw}}, true));
    ExpectSoundUpdate(original, path);
    testkit::Image before = Render(testkit::FixturePath("edit-leak.pdf"), 1), after = Render(path, 1);
    ExpectColour(after, 25, 35, 255, 0, 0);
    EXPECT_EQ("", DiffOutside(before, after, {{10, 20, 40, 50}}));
}

TEST(PageEdit, PagesOfEveryShapeTakeForegroundAndBackground)
{
    // Every fixture is run once in the foreground and once in the background, each time on a new
    // copy in its own directory, so no run sees another's update.
    const char *fixtures[] = {"edit-gen2.pdf", "edit-contents-array.pdf", "edit-inherited.pdf", "edit-leak.pdf"};
    for (const char *name : fixtures) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string(name) + (background ? " background" : " foreground"));
            testkit::TempDir dir;
            std::string path = CopyFixture(dir, name);
            std::string original = testkit::ReadFile(path);
            // A spot colour needs a /ColorSpace resource merged into the
            // page's own (inline, indirect or inherited) resources.
            Draw draw = [](WriterContext *ctx) {
                // AddSpotColor is given only a name, so the rgb fill set just before it is what
                // gives the spot colour its red appearance. Swapping these two lines would change
                // the colour that the checks below expect.
                SetColor(ctx, "fill", "rgb", 1, 0, 0, 0);
                int red = AddSpotColor(ctx, "Signal Red");
                // The handle travels in the first colour component, hence the cast to float; the
                // second is the tint, where 1 is full strength.
                SetColor(ctx, "fill", "spot", float(red), 1, 0, 0);
                Rect(ctx, 10, 150, 30, 30);  // on the page's white half
                FillStroke(ctx);
                Rect(ctx, 10, 10, 30, 30);  // under / over its opaque blue half
                FillStroke(ctx);
            };
            ASSERT_EQ(1, DrawOnPages(path, {{1, draw}}, background));
            ExpectSoundUpdate(original, path);
            testkit::Image before = Render(testkit::FixturePath(name), 1), after = Render(path, 1);
            ASSERT_TRUE(after.valid());
            ExpectColour(after, 25, 35, 255, 0, 0);
            // In the background case the lower square, pixels y 160 to 190, is not among the
            // excused boxes. If it showed through the blue half, DiffOutside would report the
            // first changed pixel there.
            if (background) {
                // Hidden under the page's own opaque content.
                EXPECT_EQ("", DiffOutside(before, after, {{10, 20, 40, 50}}));
            } else {
                // The lower square is centred at y 25 in points, which is pixel row 200 - 25 =
                // 175.
                ExpectColour(after, 25, 175, 255, 0, 0);
                EXPECT_EQ("", DiffOutside(before, after, {{10, 20, 40, 50}, {10, 160, 40, 190}}));
            }
        }
    }
}

// An update to an encrypted file has to encrypt its new strings and streams with the key the
// source already uses, since one encryption dictionary covers the old and the new objects alike.
// The page render checks the streams, the title checks the strings.
TEST(PageEdit, EncryptedAndLinearizedSourcesAreUpdatedWithTheirOwnKey)
{
    for (const sourcevariants::Variant &v : sourcevariants::All()) {
        if (std::string(v.name) == "objstreams")
            continue;  // the rewrite path, below
        SCOPED_TRACE(v.name);
        testkit::TempDir dir;
        std::string path = sourcevariants::Make(dir, "edit-leak.pdf", v);
        ASSERT_FALSE(path.empty());
        std::string original = testkit::ReadFile(path);
        const char *password = v.encrypted ? "user" : nullptr;
        // The refusal shows in Add, which returns 0. Close still returns 1 because there is
        // nothing to write, and the byte comparison proves that neither opening nor closing
        // touched the file.
        if (v.kind == kEncryptAes256) {
            // No writer mode can encrypt for it: refused, file untouched.
            PdfDocument doc;
            ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, password, nullptr, 0));
            StampCanvas canvas;
            EXPECT_EQ(0, doc.Add(&canvas, 1, 1));
            EXPECT_EQ(1, doc.Close());
            EXPECT_EQ(original, testkit::ReadFile(path));
            continue;
        }
        {
            PdfDocument doc;
            ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, password, nullptr, 0));
            // Parentheses delimit literal strings in PDF, so this title only reads back intact if
            // escaping and encryption are applied in the right order. The null arguments leave the
            // source's other entries alone, which the Author check below confirms.
            doc.SetInfo("Stamped (secretly)", nullptr, nullptr, nullptr, nullptr, nullptr);
            WriterContext *ctx = DocumentWriter(doc);
            ASSERT_TRUE(BeginUpdateSession(ctx, path.c_str()));
            ASSERT_EQ(1, BeginPageEdit(ctx, 1));
            Square(10, 150, 30, 1, 0, 0)(ctx);
            ASSERT_EQ(1, EndPageEdit(ctx, 1));
            ctx->pagesTouched = 1;
            ASSERT_EQ(1, doc.Close());
        }
        // A std::string may not be built from a null pointer, so an unencrypted variant needs this
        // switch.
        std::string pw = password ? password : "";
        ExpectSoundUpdate(original, path, pw);
        testkit::Image img = testkit::DecodePnm(testkit::RenderPage(path, 1, 72, pw));
        ASSERT_TRUE(img.valid());
        ExpectColour(img, 25, 35, 255, 0, 0);
        EXPECT_EQ("Stamped (secretly)", testkit::PdfInfo(path, pw)["Title"]);
        EXPECT_EQ("Fixture", testkit::PdfInfo(path, pw)["Author"]);
    }
}

TEST(PageEdit, ASourceEndingWithoutALineEndStillTakesAnUpdate)
{
    testkit::TempDir dir;
    std::string path = dir.file("no-eol.pdf");
    std::string bytes = testkit::ReadFile(testkit::FixturePath("edit-leak.pdf"));
    // Confirms that there is a line end to remove. Without it the next line would cut into the end
    // marker and the test would check something else.
    ASSERT_EQ('\n', bytes.back());
    bytes.pop_back();  // "%%EOF" is the file's last byte
    ASSERT_TRUE(testkit::WriteFile(path, bytes));
    ASSERT_EQ(1, DrawOnPages(path, {{1, Square(10, 150, 30, 1, 0, 0)}}));
    ExpectSoundUpdate(bytes, path);
    ExpectColour(Render(path, 1), 25, 35, 255, 0, 0);
    // A reader that rebuilds the cross-reference by scanning must find the
    // update's first object too: it may not hide in the "%%EOF" line.
    std::string updated = testkit::ReadFile(path);
    // The last startxref belongs to the update. Cutting there keeps all the objects and the
    // update's trailer, while the new offset 0 leads to the file header rather than a
    // cross-reference table, so a reader has to scan for objects.
    size_t at = updated.rfind("startxref");
    ASSERT_NE(std::string::npos, at);
    std::string broken = dir.file("broken.pdf");
    ASSERT_TRUE(testkit::WriteFile(broken, updated.substr(0, at) + "startxref\r0\r%%EOF\r\n"));
    ExpectColour(Render(broken, 1), 25, 35, 255, 0, 0);
}

TEST(PageEdit, ADirectEncryptDictionaryStaysDirect)
{
    testkit::TempDir dir;
    std::string made = dir.file("made.pdf"), path = dir.file("direct.pdf");
    // qpdf stores the encryption dictionary as an object of its own and refers to it from the
    // trailer. The steps below copy it into the trailer to get a source with a direct dictionary.
    auto run = testkit::Run({"qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner", "40", "--",
                             testkit::FixturePath("edit-leak.pdf"), made});
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::string bytes = testkit::ReadFile(made);
    size_t dict = bytes.find("<< /Filter /Standard");
    // Searching from the last trailer onwards avoids a chance match in earlier binary data.
    size_t ref = bytes.find("/Encrypt ", bytes.rfind("trailer"));
    ASSERT_NE(std::string::npos, dict);
    ASSERT_NE(std::string::npos, ref);
    // Cutting at the first closing brackets is enough because the dictionary for a 40-bit key has
    // no dictionary nested in it. The 2 added to the position keeps the brackets themselves.
    std::string encrypt = bytes.substr(dict, bytes.find(">>", dict) + 2 - dict);
    size_t refEnd = bytes.find(" R", ref) + 2;
    // The trailer comes after the objects and the cross-reference table, so changing its length
    // moves none of the offsets recorded in the file. The old dictionary object stays behind, no
    // longer referred to.
    bytes = bytes.substr(0, ref) + "/Encrypt " + encrypt + bytes.substr(refEnd);
    ASSERT_TRUE(testkit::WriteFile(path, bytes));
    ASSERT_EQ(1, DrawOnPages(path, {{1, Square(10, 150, 30, 1, 0, 0)}}, false, "user"));
    ExpectSoundUpdate(bytes, path, "user");
    std::string update = testkit::ReadFile(path).substr(bytes.size());
    // Strings inside the encryption dictionary are not themselves encrypted, so it can be looked
    // for byte for byte in the update's trailer.
    EXPECT_NE(std::string::npos, update.find("/Encrypt " + encrypt)) << update.substr(update.rfind("trailer"));
    testkit::Image img = testkit::DecodePnm(testkit::RenderPage(path, 1, 72, "user"));
    ASSERT_TRUE(img.valid());
    ExpectColour(img, 25, 35, 255, 0, 0);
    EXPECT_EQ("Leaky page", testkit::PdfInfo(path, "user")["Title"]);
}

TEST(PageEdit, RewrittenObjectsKeepTheirGenerationAndContentsStayFlat)
{
    testkit::TempDir dir;
    std::string gen2 = CopyFixture(dir, "edit-gen2.pdf");
    std::string original = testkit::ReadFile(gen2);
    ASSERT_EQ(1, DrawOnPages(gen2, {{1, Square(10, 150, 30, 1, 0, 0)}}));
    // Only the appended part is searched, since the source may contain the same text. Object 3
    // must be written again as generation 2, its cross-reference entry must carry 00002, and the
    // reference to object 4 must keep generation 2 too; a mismatch would leave readers unable to
    // resolve them.
    std::string update = testkit::ReadFile(gen2).substr(original.size());
    EXPECT_NE(std::string::npos, update.find("3 2 obj"));
    EXPECT_NE(std::string::npos, update.find(" 00002 n"));
    EXPECT_NE(std::string::npos, update.find("4 2 R"));

    // /Contents was a reference to an array: its streams join ours.
    std::string array = CopyFixture(dir, "edit-contents-array.pdf");
    ASSERT_EQ(1, DrawOnPages(array, {{1, Square(10, 150, 30, 1, 0, 0)}}));
    auto page = testkit::Run({"qpdf", "--show-object=3", array});
    size_t contents = page.out.find("/Contents [");
    ASSERT_NE(std::string::npos, contents) << page.out;
    // 11 is the length of "/Contents [", so the list starts just behind the bracket. An inner
    // bracket would mean the source's array was nested inside ours, which PDF does not allow; its
    // streams 5 and 6 must also stay adjacent and in order.
    std::string list = page.out.substr(contents + 11, page.out.find(']', contents) - contents - 11);
    EXPECT_EQ(std::string::npos, list.find('[')) << page.out;
    EXPECT_NE(std::string::npos, list.find("5 0 R 6 0 R")) << page.out;
}

TEST(PageEdit, LinksAddedWhileEditingJoinThePagesAnnotations)
{
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-leak.pdf");
    std::string original = testkit::ReadFile(path);
    // Both edits are on page 1. The second link has to be added to the annotations the first edit
    // left; starting again from the source's list would lose the first address.
    ASSERT_EQ(
        1, DrawOnPages(path,
                       {{1, [](WriterContext *ctx) { AddWebLink(ctx, 10, 150, 40, 180, "https://example.org/a"); }},
                        {1, [](WriterContext *ctx) { AddWebLink(ctx, 50, 150, 80, 180, "https://example.org/b"); }}}));
    ExpectSoundUpdate(original, path);
    auto urls = testkit::Run({"pdfinfo", "-url", path});
    EXPECT_NE(std::string::npos, urls.out.find("https://example.org/a")) << urls.out;
    EXPECT_NE(std::string::npos, urls.out.find("https://example.org/b")) << urls.out;
}

TEST(PageEdit, SharedResourcesCollectTheEntriesOfEveryEditedPage)
{
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-shared.pdf");
    std::string original = testkit::ReadFile(path);
    // Builds one drawing per ink. `name` is captured as a pointer, which is fine for the string
    // literals passed below but would dangle for a temporary string.
    auto spot = [](const char *name, float r, float g, float b) {
        return [=](WriterContext *ctx) {
            SetColor(ctx, "fill", "rgb", r, g, b, 0);
            int h = AddSpotColor(ctx, name);
            SetColor(ctx, "fill", "spot", float(h), 1, 0, 0);
            Rect(ctx, 10, 150, 30, 30);
            FillStroke(ctx);
        };
    };
    // Both pages use one resource dictionary, so the edit of page 2 must extend the version
    // already changed for page 1. If it started from the source again, page 1 would lose its ink.
    ASSERT_EQ(1, DrawOnPages(path, {{1, spot("Green Ink", 0, 1, 0)}, {2, spot("Red Ink", 1, 0, 0)}}));
    ExpectSoundUpdate(original, path);
    ExpectColour(Render(path, 1), 25, 35, 0, 255, 0);
    ExpectColour(Render(path, 2), 25, 35, 255, 0, 0);
    for (int page = 1; page <= 2; page++)
        EXPECT_EQ("", DiffOutside(Render(testkit::FixturePath("edit-shared.pdf"), page), Render(path, page),
                                  {{10, 20, 40, 50}}));
    auto resources = testkit::Run({"qpdf", "--show-object=6", path});
    // "/ColorSpace" does not contain "/CS", so the count covers only the colour space names. /Old
    // and /Fm1 are not added by this test: they have to survive from the source.
    EXPECT_EQ(2u, Count(resources.out, "/CS")) << resources.out;  // both of ours in the shared /ColorSpace
    EXPECT_NE(std::string::npos, resources.out.find("/Old")) << resources.out;
    EXPECT_NE(std::string::npos, resources.out.find("/Fm1")) << resources.out;
}

TEST(PageEdit, SourcesAreLeftAloneUntilSomethingChanged)
{
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-leak.pdf");
    std::string original = testkit::ReadFile(path);
    // Reading needs no write permission, so Open succeeds. The two Adds are refused up front, and
    // Close reports success because no change is pending.
    chmod(path.c_str(), 0444);
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        StampCanvas canvas;
        EXPECT_EQ(0, doc.Add(&canvas, 1, 0));
        EXPECT_EQ(0, doc.Add(&canvas, 1, 2));
        EXPECT_EQ(1, doc.Close());
    }
    EXPECT_EQ(original, testkit::ReadFile(path));
    // The second half has to write to the file, so write permission comes back first.
    chmod(path.c_str(), 0644);
    // A file that changed behind our back since it was read cannot take
    // the update (its offsets would be wrong): the close fails and the
    // file keeps what it has.
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        WriterContext *ctx = DocumentWriter(doc);
        ASSERT_TRUE(BeginUpdateSession(ctx, path.c_str()));
        ASSERT_EQ(1, BeginPageEdit(ctx, 1));
        Square(10, 150, 30, 1, 0, 0)(ctx);
        ASSERT_EQ(1, EndPageEdit(ctx, 1));
        ctx->pagesTouched = 1;
        // One extra byte is enough to make the length differ from what was read at Open. The write
        // comes after the edit is finished, so Close is the step that has to notice.
        ASSERT_TRUE(testkit::WriteFile(path, original + "\n"));
        EXPECT_EQ(0, doc.Close());
    }
    EXPECT_EQ(original + "\n", testkit::ReadFile(path));
}

TEST(PageEdit, OverlayAndAppendThroughTheDocument)
{
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-shared.pdf");
    std::string original = testkit::ReadFile(path);
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        StampCanvas canvas;
        // With 1 as second argument, Add draws on the existing page named by the third; with 0
        // there, the pages picked by kOptionPageSelection are used. With 0 as second argument it
        // makes a new page instead.
        EXPECT_EQ(1, doc.Add(&canvas, 1, 2));
        // One byte per page, in page order. Page 2 is therefore overlaid twice, but the canvas is
        // empty, so both pages must still render exactly as in the fixture.
        const char selection[2] = {1, 1};
        EXPECT_EQ(1, doc.SetOption(kOptionPageSelection, 0, 0, selection, nullptr));
        EXPECT_EQ(1, doc.Add(&canvas, 1, 0));
        EXPECT_EQ(1, doc.Add(&canvas, 0, 0));  // a new page after the source's
        EXPECT_EQ(1, doc.Close());
    }
    ExpectSoundUpdate(original, path);
    EXPECT_EQ(3, testkit::PageCount(path));
    for (int page = 1; page <= 2; page++)
        EXPECT_EQ("", testkit::CompareRenders(testkit::FixturePath("edit-shared.pdf"), page, path, page, 72));
}

TEST(PageEdit, AppendedPagesGoWhereTheyWereAskedFor)
{
    // position -> the sizes of the pages afterwards (new pages are 594 wide)
    const struct {
        // Position is the number the new page will have. 0 and anything past the end append: with
        // two source pages, 3 and 7 give the same result, while 2 puts the new page between them.
        int position;
        const char *sizes;
    } cases[] = {{0, "200 200 594"}, {3, "200 200 594"}, {1, "594 200 200"}, {2, "200 594 200"}, {7, "200 200 594"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        testkit::TempDir dir;
        std::string path = CopyFixture(dir, "edit-shared.pdf");
        std::string original = testkit::ReadFile(path);
        {
            PdfDocument doc;
            ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
            StampCanvas canvas;
            EXPECT_EQ(1, doc.Add(&canvas, 0, c.position));
            EXPECT_EQ(1, doc.Close());
        }
        ExpectSoundUpdate(original, path);
        auto info = testkit::Run({"pdfinfo", "-f", "1", "-l", "3", path});
        std::string sizes;
        for (int page = 1; page <= 3; page++) {
            // pdfinfo pads the page number to a fixed width, so these spaces fit single digits
            // only. Three characters are then taken from the size, enough for widths such as 200
            // and 594 without their decimals.
            std::string key = "Page    " + std::to_string(page) + " size:";
            size_t at = info.out.find(key);
            ASSERT_NE(std::string::npos, at) << info.out;
            at = info.out.find_first_not_of(' ', at + key.size());
            sizes += (page > 1 ? " " : "") + info.out.substr(at, 3);
        }
        EXPECT_EQ(c.sizes, sizes);
    }
}

TEST(PageEdit, InfoStartsFromTheSourcesAndChangesOnlyWhatWasSet)
{
    testkit::TempDir dir;
    std::string leak = CopyFixture(dir, "edit-leak.pdf");
    std::string gen2 = CopyFixture(dir, "edit-gen2.pdf");
    for (const std::string &path : {leak, gen2}) {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        // Null means "leave as it is", so only the subject, the third argument, may differ
        // afterwards. Title and Author are read back to prove that.
        doc.SetInfo(nullptr, nullptr, "New subject", nullptr, nullptr, nullptr);
        StampCanvas canvas;
        ASSERT_EQ(1, doc.Add(&canvas, 1, 1));
        ASSERT_EQ(1, doc.Close());
        auto check = testkit::CheckWithQpdf(path);
        EXPECT_TRUE(check.ok) << check.output;
    }
    auto info = testkit::PdfInfo(leak);
    EXPECT_EQ("New subject", info["Subject"]);
    EXPECT_EQ("Leaky page", info["Title"]);
    EXPECT_EQ("Fixture", info["Author"]);
    EXPECT_EQ("New subject", testkit::PdfInfo(gen2)["Subject"]);  // a new Info object
}

TEST(PageEdit, ObjectStreamsGoThroughTheRewritePath)
{
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-objstm.pdf");
    std::string original = testkit::ReadFile(path);
    // Sets known permission bits, so the check at the end does not depend on the umask or on how
    // the fixture was copied.
    ASSERT_EQ(0, chmod(path.c_str(), 0644));
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        ASSERT_TRUE(DocumentReader(doc)->NeedsRewrite());
        StampCanvas canvas;
        // Selects page 2 alone. Page 1 is left out of the overlay but still has to come through
        // the rewrite unchanged.
        const char selection[2] = {0, 1};
        EXPECT_EQ(1, doc.SetOption(kOptionPageSelection, 0, 0, selection, nullptr));
        EXPECT_EQ(1, doc.Add(&canvas, 1, 0));  // the selected pages, on the copy
        EXPECT_EQ(1, doc.Add(&canvas, 0, 0));  // a new page after them
        // The source is replaced only after it is closed.
        EXPECT_EQ(original, testkit::ReadFile(path));
        EXPECT_EQ(1, doc.Close());
    }
    // The rewrite works on a second file in the same directory. Finding only the source's name
    // here shows that the copy took its place and nothing was left behind.
    EXPECT_EQ(std::vector<std::string>{"edit-objstm.pdf"}, FilesIn(dir.path()));
    std::string bytes = testkit::ReadFile(path);
    EXPECT_NE(original, bytes);
    EXPECT_EQ(std::string::npos, bytes.find("/ObjStm"));
    // The rewritten file keeps the permission bits of the file it replaced.
    struct stat info {};
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The mask drops the file type bits, which stat reports in the same field.
    EXPECT_EQ(0644u, info.st_mode & 07777);
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(3, testkit::PageCount(path));
    for (int page = 1; page <= 2; page++)
        EXPECT_EQ("", testkit::CompareRenders(testkit::FixturePath("edit-objstm.pdf"), page, path, page, 72));
}

// A source with object streams is replaced by a rewritten copy: every key
// of its Info dictionary comes along, the nine standard ones and the
// source's own, UTF-16 text included.
TEST(PageEdit, ARewrittenCopyKeepsEveryInfoKey)
{
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.pages = 2;
    // The fixture's Info dictionary text goes after /Title.
    o.title = "(Report) /Author (Me) /Client (Acme Ltd) /Revision (7) /Place <FEFF7B2C4E0000200041> /Trapped /True";
    const std::string plain = dir.file("plain.pdf"), path = dir.file("packed.pdf");
    ASSERT_TRUE(testkit::WriteFile(plain, testkit::MakeSimplePdf(o)));
    // Packing the objects into streams is what makes NeedsRewrite true; the plain file would be
    // updated in place and would not exercise the copying of keys.
    ASSERT_EQ(0, testkit::Run({"qpdf", "--object-streams=generate", plain, path}).exitCode);
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        ASSERT_TRUE(DocumentReader(doc)->NeedsRewrite());
        TextStamp stamp;
        stamp.fontName = "Times-Roman";
        stamp.text = "x";
        stamp.fontSize = 12;
        StampCanvas canvas;
        canvas.AddText(&stamp);
        EXPECT_EQ(1, doc.Add(&canvas, 1, 1));
        canvas.FreeDrawList();
        EXPECT_EQ(1, doc.Close());
    }
    EXPECT_EQ(std::string::npos, testkit::ReadFile(path).find("/ObjStm"));
    EXPECT_NE(std::string::npos, testkit::ReadFile(path).find("/Trapped /True"));
    testkit::CommandResult info = testkit::Run({"pdfinfo", "-custom", path});
    for (const char *line : {"Title:           Report", "Author:          Me", "Client:          Acme Ltd",
                             "Revision:        7", "Place:           \u7b2c\u4e00 A"})
        EXPECT_NE(std::string::npos, info.out.find(line)) << line << "\n" << info.out;
}

TEST(PageEdit, ACopyWhoseUpdateFailsNeverReplacesTheSource)
{
    testkit::TempDir dir;
    std::string path = CopyFixture(dir, "edit-objstm.pdf");
    std::string original = testkit::ReadFile(path);
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
        StampCanvas canvas;
        const char selection[2] = {0, 1};
        ASSERT_EQ(1, doc.SetOption(kOptionPageSelection, 0, 0, selection, nullptr));
        ASSERT_EQ(1, doc.Add(&canvas, 1, 0));  // makes the rewritten copy
        off_t largest = 0;
        // Takes the larger of the source and its copy. With a largest file of 10000 bytes the
        // limit becomes 10016: what exists already fits, but there is no room for an update with
        // its objects, table and trailer.
        for (const std::string &name : FilesIn(dir.path())) {
            struct stat info {};
            if (stat(dir.file(name).c_str(), &info) == 0 && info.st_size > largest)
                largest = info.st_size;
        }
        // The update appended to the copy at Close runs out of room.
        testkit::FileSizeLimit limit(static_cast<rlim_t>(largest + 16));
        // Close has to report the failed write, keep the source as it was and remove the
        // unfinished copy, which the directory listing below confirms.
        EXPECT_EQ(0, doc.Close());
    }
    EXPECT_EQ(original, testkit::ReadFile(path));
    EXPECT_EQ(std::vector<std::string>{"edit-objstm.pdf"}, FilesIn(dir.path()));
}

TEST(PageEdit, AnEncryptedSourceIsRewrittenWithItsEncryption)
{
    testkit::TempDir dir;
    std::string path = dir.file("secret.pdf");
    // Combines both conditions: object streams force the rewrite, and the AES encryption has to be
    // carried over to the new file.
    auto made = testkit::Run({"qpdf", "--object-streams=generate", "--encrypt", "user", "owner", "128", "--use-aes=y",
                              "--", testkit::FixturePath("edit-shared.pdf"), path});
    ASSERT_EQ(0, made.exitCode) << made.err;
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, "user", nullptr, 0));
        ASSERT_TRUE(DocumentReader(doc)->NeedsRewrite());
        StampCanvas canvas;
        EXPECT_EQ(1, doc.Add(&canvas, 1, 1));
        EXPECT_EQ(1, doc.Close());
    }
    EXPECT_EQ(std::vector<std::string>{"secret.pdf"}, FilesIn(dir.path()));
    PdfDocument reopened;
    // Without a password the result must be refused, or the rewrite would have dropped the
    // encryption. The failed Open leaves the object usable, so the next line can try again with
    // the password.
    EXPECT_EQ(-2, reopened.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
    ASSERT_EQ(1, reopened.Open(path.c_str(), nullptr, "user", nullptr, 0));
    EXPECT_EQ(kEncryptAes128, reopened.GetEncryptionKind());
    // The rewritten file holds no object streams any more, so a later edit could be appended in
    // place.
    EXPECT_FALSE(DocumentReader(reopened)->NeedsRewrite());
    reopened.Close();
    auto check = testkit::CheckWithQpdf(path, "user");
    EXPECT_TRUE(check.ok) << check.output;
    for (int page = 1; page <= 2; page++)
        EXPECT_EQ("",
                  testkit::CompareRenders(testkit::FixturePath("edit-shared.pdf"), page, path, page, 72, "", "user"));
}

// Stamps every page of the file (or only the first) with a text stamp
// through the document, as the watermark pass does. Returns Close's result.
int StampEveryPage(const std::string &path, const char *text, int background, bool firstOnly = false)
{
    PdfDocument doc;
    if (doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0) != 1)
        return -100;
    TextStamp stamp;
    stamp.fontName = "Times-Roman";
    stamp.text = text;
    stamp.x = -1;  // top left
    stamp.y = -1;
    stamp.color = 0x0000FF;
    stamp.background = background;
    // The canvas is given the stamp's address, so the stamp is declared first and outlives it. One
    // canvas serves all the pages; what differs between them is worked out at each Add.
    StampCanvas canvas;
    canvas.AddText(&stamp);
    for (int page = 1; page <= (firstOnly ? 1 : doc.GetPageCount()); page++)
        if (doc.Add(&canvas, 1, page) != 1)
            return -101;
    return doc.Close();
}

TEST(PageEdit, TextStampsReachEveryPageOnBothPaths)
{
    for (const char *name : {"edit-shared.pdf", "edit-objstm.pdf"}) {
        for (int background : {0, 1}) {
            SCOPED_TRACE(std::string(name) + (background ? " background" : " foreground"));
            testkit::TempDir dir;
            std::string path = CopyFixture(dir, name);
            // "\\p" reaches the stamp as \p and is replaced by the page number, so page 2 must
            // read "Stamped page 2". Looking for the number shows that the text is expanded per
            // page, not once for the canvas.
            ASSERT_EQ(1, StampEveryPage(path, "Stamped page \\p", background));
            auto check = testkit::CheckWithQpdf(path);
            EXPECT_TRUE(check.ok) << check.output;
            EXPECT_EQ(std::vector<std::string>{name}, FilesIn(dir.path()));
            for (int page = 1; page <= 2; page++) {
                std::string text = testkit::PdfText(path, page);
                EXPECT_NE(std::string::npos, text.find("Stamped page " + std::to_string(page))) << text;
                // The stamp sits in the white top half; the blue half stays.
                testkit::Image img = Render(path, page);
                ASSERT_TRUE(img.valid());
                // Row 180 lies 20 points above the bottom edge, well inside the blue half.
                ExpectColour(img, 100, 180, 0, 0, 255);
            }
        }
    }
}

TEST(PageEdit, RealDocumentsTakeADrawingOnTheirFirstPage)
{
    // Classic cross-reference tables are updated in place; the pdfTeX
    // files with object streams are rewritten.
    const char *sources[] = {"/usr/share/matplotlib/mpl-data/images/matplotlib.pdf",
                             "/usr/share/doc/zlib1g-dev/crc-doc.1.0.pdf.gz",
                             "/usr/share/doc/libtasn1-doc/libtasn1.pdf"};
    for (std::string source : sources) {
        SCOPED_TRACE(source);
        testkit::TempDir dir;
        // The length test comes first because size() - 3 is unsigned and would wrap around for a
        // shorter name, making substr throw.
        std::string bytes = source.size() > 3 && source.substr(source.size() - 3) == ".gz"
                                ? testkit::Run({"gzip", "-dc", source}).out
                                : testkit::ReadFile(source);
        ASSERT_FALSE(bytes.empty()) << "scripts/install-deps installs it";
        std::string reference = dir.file("reference.pdf"), path = dir.file("real.pdf");
        ASSERT_TRUE(testkit::WriteFile(reference, bytes));
        ASSERT_TRUE(testkit::WriteFile(path, bytes));
        // Set in a block of its own, so the probing document is gone before the file is edited. If
        // Open fails, the ASSERT leaves the test before this value is read.
        bool inPlace;
        {
            PdfDocument doc;
            ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
            inPlace = !DocumentReader(doc)->NeedsRewrite();
        }
        if (inPlace) {
            ASSERT_EQ(1, DrawOnPages(path, {{1, Square(0, 0, 20, 1, 0, 0)}}));
            ExpectSoundUpdate(bytes, path);
        } else {
            ASSERT_EQ(1, StampEveryPage(path, "Rewritten and stamped", 0, true));
            auto check = testkit::CheckWithQpdf(path);
            EXPECT_TRUE(check.ok) << check.output;
            std::string text = testkit::PdfText(path, 1);
            EXPECT_NE(std::string::npos, text.find("Rewritten and stamped")) << text.substr(0, 200);
        }
        int pages = testkit::PageCount(reference);
        EXPECT_EQ(pages, testkit::PageCount(path));
        // The last page was not drawn on, so it must look the same. In a one-page document it is
        // the page with the drawing, and the comparison would fail for that reason alone.
        if (pages > 1)
            EXPECT_EQ("", testkit::CompareRenders(reference, pages, path, pages, 40));
        testkit::Image before = Render(reference, 1), after = Render(path, 1);
        ASSERT_TRUE(after.valid());
        if (inPlace) {
            // The square sits in the lower-left corner of the visible box.
            ExpectColour(after, 5, after.height - 5, 255, 0, 0);
            // Page heights differ between these files, so the box is counted up from the bottom
            // edge. It allows 21 pixels for a 20-point square, as a page height need not be a
            // whole number of points.
            EXPECT_EQ("", DiffOutside(before, after, {{0, after.height - 21, 21, after.height}}));
            // A second update: a new page before the last one, wherever
            // the page tree keeps it.
            std::string once = testkit::ReadFile(path);
            {
                PdfDocument doc;
                ASSERT_EQ(1, doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0));
                StampCanvas canvas;
                // Asking for position `pages` pushes the old last page back by one: in a 5-page
                // file the new page becomes 5 and the old page 5 becomes 6. That is why the
                // comparison below uses pages + 1.
                ASSERT_EQ(1, doc.Add(&canvas, 0, pages));
                ASSERT_EQ(1, doc.Close());
            }
            ExpectSoundUpdate(once, path);
            EXPECT_EQ(pages + 1, testkit::PageCount(path));
            if (pages > 1)  // page 1 carries the square
                EXPECT_EQ("", testkit::CompareRenders(reference, pages, path, pages + 1, 40));
        } else {
            // Everything but the stamp's corner is as it was.
            EXPECT_EQ("", DiffOutside(before, after, {{0, 0, after.width / 2, 60}}));
        }
    }
}

}  // namespace

// Splitting sources with the document object alone, judged by real
// readers: every copied page passes qpdf --check without a warning and
// renders pixel-identical to its source page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PdfDocument.h"
#include "SimplePdf.h"
#include "SourceVariants.h"
#include "TestKit.h"
#include "TextStamp.h"
#include "reader/ReaderGlobals.h"

using testkit::Count;

namespace {

// One output made of `pages` of an opened source, as the split job makes it.
bool WriteOutput(PdfDocument &source, const std::vector<int> &pages, const std::string &out,
                 const std::vector<int> &options = {})
{
    PdfDocument doc;
    if (doc.Create(out.c_str(), 14) != 1)
        return false;
    for (int option : options)
        if (doc.SetOption(option, 1, 0, nullptr, nullptr) != 1)
            return false;
    for (int n : pages)
        if (doc.Add(source.SelectPage(n), -1, -1) != 1)
            return false;
    return doc.CopyCatalog(&source) == 1 && doc.Close() == 1;
}

// Splits every page of `path` into one-page files and checks each one.
void CheckEveryPage(const testkit::TempDir &dir, const std::string &path, const char *user, const std::string &tag,
                    const std::vector<int> &only = {})
{
    PdfDocument source;
    ASSERT_EQ(source.Open(path.c_str(), nullptr, user, nullptr, 0), 1) << path;
    const std::string sourceVersion = testkit::PdfInfo(path, user ? user : "")["PDF version"];
    std::vector<int> pages = only;
    if (pages.empty())
        for (int n = 1; n <= source.GetPageCount(); ++n)
            pages.push_back(n);
    for (int n : pages) {
        SCOPED_TRACE(tag + " page " + std::to_string(n));
        const std::string out = dir.file(tag + "-p" + std::to_string(n) + ".pdf");
        ASSERT_TRUE(WriteOutput(source, {n}, out));
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
        EXPECT_TRUE(check.ok) << check.output;
        auto info = testkit::PdfInfo(out);
        EXPECT_EQ(info["Pages"], "1");
        // The header is raised to the source's version, never below 1.4.
        EXPECT_GE(std::stod(info["PDF version"]), std::max(1.4, std::stod(sourceVersion)));
        EXPECT_EQ(testkit::CompareRenders(path, n, out, 1, 40, user ? user : "", ""), "");
    }
}

}  // namespace

// Every page of every fixture and of each of its qpdf-made variants.
TEST(PageCopy, FixturesAndVariantsCopyExactly)
{
    testkit::TempDir dir;
    for (const char *fixture :
         {"src-plain.pdf", "src-inherit.pdf", "src-hostile.pdf", "src-annots.pdf", "edit-gen2.pdf"}) {
        for (const auto &v : sourcevariants::All()) {
            const std::string path = sourcevariants::Make(dir, fixture, v);
            // qpdf refuses to linearize the hostile page tree.
            if (path.empty() && std::string(fixture) == "src-hostile.pdf")
                continue;
            ASSERT_FALSE(path.empty()) << fixture << " " << v.name;
            CheckEveryPage(dir, path, v.encrypted ? "user" : nullptr, std::string(v.name) + "-" + fixture);
        }
    }
}

// An object an update rewrote under a new generation ("8 1 obj") is copied
// for the reference that names it, not taken by the stale "8 0 R" beside
// it: the copy draws with its font and lists it, the stale name stays null.
TEST(PageCopy, ReferencesResolveWithTheirGeneration)
{
    testkit::TempDir dir;
    const std::string path = testkit::FixturePath("src-generation.pdf");
    PdfDocument source;
    ASSERT_EQ(source.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
    const std::string out = dir.file("generation.pdf");
    ASSERT_TRUE(WriteOutput(source, {1}, out));
    const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(testkit::CompareRenders(path, 1, out, 1, 72), "");
    const std::string fonts = testkit::Run({"pdffonts", out}).out;
    EXPECT_NE(fonts.find("Helvetica-Bold"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Courier"), std::string::npos) << fonts;
    EXPECT_NE(testkit::PdfText(out, 1).find("Generation one"), std::string::npos);
}

// A content stream is copied with the bytes the reader library reads for
// it, also where its /Length is indirect or wrong (too short, or running
// past "endstream"): the copy draws what the source draws.
TEST(PageCopy, StreamsAreCopiedAsTheReaderReadsThem)
{
    testkit::TempDir dir;
    const std::string content = "0 0 1 rg 140 190 20 20 re f 1 0 0 rg 300 400 30 10 re f";
    const std::string exact = std::to_string(content.size());
    struct Case {
        const char *name;
        std::string length;  // the /Length value
        std::string extra;   // object 5, when the length is indirect
    } cases[] = {
        {"exact", exact, ""},
        {"indirect", "5 0 R", exact},
        {"short", "12", ""},
        {"long", std::to_string(content.size() + 40), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R >>",
            "<< /Length " + c.length + " >>\nstream\n" + content + "\nendstream",
        };
        if (!c.extra.empty())
            objects.push_back(c.extra);
        const std::string path = dir.file(std::string("length-") + c.name + ".pdf");
        ASSERT_TRUE(testkit::WriteFile(path, testkit::AssemblePdf(objects)));
        PdfDocument source;
        ASSERT_EQ(source.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
        const std::string out = dir.file(std::string("copy-") + c.name + ".pdf");
        ASSERT_TRUE(WriteOutput(source, {1}, out));
        EXPECT_EQ(testkit::CompareRenders(path, 1, out, 1, 40), "");
    }
}

// Named destinations as poppler lists them: name -> page number.
std::map<std::string, int> NamedDests(const std::string &path)
{
    std::map<std::string, int> out;
    std::istringstream lines(testkit::Run({"pdfinfo", "-dests", path}).out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t quote = line.find('"');
        int page = 0;
        if (quote != std::string::npos && std::sscanf(line.c_str(), "%d", &page) == 1)
            out[line.substr(quote + 1, line.rfind('"') - quote - 1)] = page;
    }
    return out;
}

// An output keeps the named destinations (name tree and catalog /Dests)
// of its own pages, numbered as its pages are, in a tree readers accept;
// the rest of the catalog's /Names stays; a link to a destination on
// another copied page still finds it. Outputs of one source, one after
// the other, as the split job makes them.
TEST(PageCopy, NamedDestinationsOfTheOutputsPages)
{
    testkit::TempDir dir;
    const std::string path = testkit::FixturePath("src-dests.pdf");
    const std::map<std::string, int> all = NamedDests(path);
    ASSERT_EQ(all.size(), 154u);
    PdfDocument source;
    ASSERT_EQ(source.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
    const std::vector<std::vector<int>> cases = {{1}, {2}, {3, 1}, {1, 2, 3}, {2, 3}, {1}};
    int i = 0;
    for (const std::vector<int> &pages : cases) {
        SCOPED_TRACE(i);
        const std::string out = dir.file("dests" + std::to_string(i++) + ".pdf");
        ASSERT_TRUE(WriteOutput(source, pages, out, {307}));
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
        EXPECT_TRUE(check.ok) << check.output;
        std::map<std::string, int> expected;
        for (const auto &[name, page] : all)
            for (size_t k = 0; k < pages.size(); ++k)
                if (pages[k] == page)
                    expected[name] = int(k) + 1;
        EXPECT_EQ(NamedDests(out), expected);
        EXPECT_NE(testkit::Run({"pdfinfo", "-js", out}).out.find("app.alert(1);"), std::string::npos);
        const std::string bytes = testkit::ReadFile(out);
        EXPECT_EQ(bytes.find("(nowhere)"), std::string::npos);
        // The link on source page 1 names "p2top", which is kept with page 2.
        const bool link = std::find(pages.begin(), pages.end(), 1) != pages.end();
        EXPECT_EQ(bytes.find("/Dest (p2top)") != std::string::npos, link);
        for (size_t k = 0; k < pages.size(); ++k)
            EXPECT_EQ(testkit::CompareRenders(path, pages[k], out, int(k) + 1, 40), "");
    }
}

// The same with the owner password, and a rebuilt cross-reference.
TEST(PageCopy, OwnerPasswordAndDamagedSource)
{
    testkit::TempDir dir;
    for (const auto &v : sourcevariants::All()) {
        if (!v.encrypted)
            continue;
        const std::string path = sourcevariants::Make(dir, "src-plain.pdf", v);
        PdfDocument source;
        ASSERT_EQ(source.Open(path.c_str(), "owner", nullptr, nullptr, 0), 1) << v.name;
        const std::string out = dir.file(std::string("owner-") + v.name + ".pdf");
        ASSERT_TRUE(WriteOutput(source, {3, 1}, out));
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(testkit::CompareRenders(path, 3, out, 1, 40, "user", ""), "") << v.name;
        EXPECT_EQ(testkit::CompareRenders(path, 1, out, 2, 40, "user", ""), "") << v.name;
    }
    CheckEveryPage(dir, testkit::FixturePath("src-badxref.pdf"), nullptr, "badxref");
}

// Real documents from Debian packages (pdfTeX, Apache FOP, matplotlib):
// every page of the short ones, every 25th of the long ones
// (TOLVANE_ALL_PAGES=1: every page of all).
TEST(PageCopy, RealDocuments)
{
    testkit::TempDir dir;
    std::vector<std::string> sources = {"/usr/share/doc/libtasn1-doc/libtasn1.pdf",
                                        "/usr/share/matplotlib/mpl-data/images/matplotlib.pdf"};
    for (const char *gz :
         {"/usr/share/doc/bzip2/manual.pdf.gz", "/usr/share/doc/fontconfig/fontconfig-user.pdf.gz",
          "/usr/share/doc/zlib1g-dev/crc-doc.1.0.pdf.gz", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz"}) {
        // scripts/install-deps installs every one of them: a missing one
        // is a set-up fault, not a document to leave out quietly.
        ASSERT_TRUE(testkit::FileExists(gz)) << gz;
        const std::string out = dir.file(std::string("real-") + std::to_string(sources.size()) + ".pdf");
        const testkit::CommandResult r = testkit::Run({"gzip", "-dkc", gz});
        ASSERT_EQ(r.exitCode, 0) << gz << ": " << r.err;
        ASSERT_TRUE(testkit::WriteFile(out, r.out)) << out;
        sources.push_back(out);
    }
    int checked = 0;
    for (const std::string &path : sources) {
        ASSERT_TRUE(testkit::FileExists(path)) << path;
        const int pages = testkit::PageCount(path);
        ASSERT_GT(pages, 0) << path;
        std::vector<int> some;
        const bool all = pages <= 40 || std::getenv("TOLVANE_ALL_PAGES");
        for (int n = 1; n <= pages; n += all ? 1 : 25)
            some.push_back(n);
        if (some.back() != pages)
            some.push_back(pages);
        CheckEveryPage(dir, path, nullptr, "real" + std::to_string(checked), some);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A font shared by two pages is written once; a page added twice becomes
// two page objects.
TEST(PageCopy, SharedObjectsOnceAndRepeatedPages)
{
    testkit::TempDir dir;
    PdfDocument source;
    ASSERT_EQ(source.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    const std::string out = dir.file("shared.pdf");
    ASSERT_TRUE(WriteOutput(source, {1, 2, 3, 1}, out));
    const std::string bytes = testkit::ReadFile(out);
    EXPECT_EQ(Count(bytes, "/BaseFont /Helvetica"), 1u);
    EXPECT_EQ(Count(bytes, "/Subtype /Image"), 1u);
    EXPECT_EQ(Count(bytes, "/Type /Page "), 4u);
    const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(testkit::PageCount(out), 4);
    EXPECT_EQ(testkit::CompareRenders(out, 1, out, 4, 40), "");
    EXPECT_EQ(testkit::CompareRenders(testkit::FixturePath("src-plain.pdf"), 3, out, 3, 40), "");
    // Every generation is 0: no reference survives with a source generation.
    EXPECT_EQ(Count(bytes, " 1 R"), 0u);
}

// Which annotations and catalog parts are copied, by option.
TEST(PageCopy, CopyOptions)
{
    testkit::TempDir dir;
    PdfDocument source;
    ASSERT_EQ(source.Open(testkit::FixturePath("src-annots.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    struct Case {
        std::vector<int> options;
        bool link, widget, outlines, acroForm, metadata, threads, viewer, structTree, bead;
    } cases[] = {
        {{}, false, false, false, false, false, false, false, false, false},
        {{307}, true, false, false, false, false, false, false, false, false},
        {{303}, false, true, false, true, false, false, false, false, false},
        {{303, 307}, true, true, false, true, false, false, false, false, false},
        {{301, 302, 304, 305, 306}, false, false, true, false, true, true, true, true, true},
    };
    int i = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(i);
        const std::string out = dir.file("options" + std::to_string(i++) + ".pdf");
        ASSERT_TRUE(WriteOutput(source, {1}, out, c.options));
        const std::string bytes = testkit::ReadFile(out);
        EXPECT_EQ(bytes.find("/Subtype /Link") != std::string::npos, c.link);
        EXPECT_EQ(bytes.find("/Subtype /Widget") != std::string::npos, c.widget);
        EXPECT_EQ(bytes.find("/Outlines") != std::string::npos, c.outlines);
        EXPECT_EQ(bytes.find("/AcroForm") != std::string::npos, c.acroForm);
        EXPECT_EQ(bytes.find("/Metadata") != std::string::npos, c.metadata);
        EXPECT_EQ(bytes.find("/Threads") != std::string::npos, c.threads);
        EXPECT_EQ(bytes.find("/ViewerPreferences") != std::string::npos, c.viewer);
        EXPECT_EQ(bytes.find("/StructTreeRoot") != std::string::npos, c.structTree);
        EXPECT_EQ(bytes.find("/Type /Bead") != std::string::npos, c.bead);
        EXPECT_NE(bytes.find("/PageLayout /OneColumn"), std::string::npos);  // other catalog entries stay
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(testkit::CompareRenders(testkit::FixturePath("src-annots.pdf"), 1, out, 1, 40), "");
    }
}

// Open's return codes: 1, 0, -1, -2.
TEST(PdfDocument, OpenResults)
{
    testkit::TempDir dir;
    const std::string aes = sourcevariants::Make(dir, "src-plain.pdf", sourcevariants::All()[5]);
    const std::string plain = testkit::FixturePath("src-plain.pdf");
    struct Case {
        std::string path;
        const char *owner, *user;
        int result;
    } cases[] = {
        {plain, nullptr, nullptr, 1},
        {plain, "any", "thing", 1},
        {aes, "owner", nullptr, 1},
        {aes, nullptr, "user", 1},
        {aes, "user", "user", 1},
        {aes, nullptr, nullptr, -2},
        {aes, "wrong", "wrong", -2},
        {aes, "", "", -2},
        {dir.file("missing.pdf"), nullptr, nullptr, -1},
        {testkit::FixturePath("src-truncated.pdf"), nullptr, nullptr, -1},
        {testkit::FixturePath("not-a-pdf.pdf"), nullptr, nullptr, -1},
        {testkit::FixturePath("src-otherhandler.pdf"), "owner", "user", -1},
        {"", nullptr, nullptr, 0},
    };
    for (const Case &c : cases) {
        PdfDocument doc;
        EXPECT_EQ(doc.Open(c.path.c_str(), c.owner, c.user, nullptr, 0), c.result) << c.path;
        EXPECT_EQ(doc.GetState(), c.result == 1 ? PdfDocument::kSource : PdfDocument::kIdle);
    }
    PdfDocument doc;
    EXPECT_EQ(doc.Open(nullptr, nullptr, nullptr, nullptr, 0), 0);
    int progress = 0;
    ASSERT_EQ(doc.Open(plain.c_str(), nullptr, nullptr, &progress, 0), 1);
    EXPECT_GE(progress, 7);
    EXPECT_EQ(doc.Open(plain.c_str(), nullptr, nullptr, nullptr, 0), 0);  // not idle
    EXPECT_EQ(doc.Create(dir.file("x.pdf").c_str(), 14), 0);
    EXPECT_EQ(doc.Close(), 1);
    EXPECT_EQ(progress, 99);
    EXPECT_EQ(doc.Open(plain.c_str(), nullptr, nullptr, nullptr, 0), 1);  // idle again
}

// A source that is only read is closed exactly as it was.
TEST(PdfDocument, ClosingAReadSourceWritesNothing)
{
    testkit::TempDir dir;
    const std::string path = dir.file("source.pdf");
    const std::string before = testkit::ReadFile(testkit::FixturePath("src-plain.pdf"));
    ASSERT_TRUE(testkit::WriteFile(path, before));
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
        ASSERT_NE(doc.SelectPage(1), nullptr);
        EXPECT_EQ(doc.Close(), 1);
    }
    EXPECT_EQ(testkit::ReadFile(path), before);
}

TEST(PdfDocument, SelectPageGeometry)
{
    PdfDocument doc;
    EXPECT_EQ(doc.SelectPage(1), nullptr);  // nothing open
    ASSERT_EQ(doc.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(doc.SelectPage(0), nullptr);
    EXPECT_EQ(doc.SelectPage(4), nullptr);
    PdfDocument *handle = doc.SelectPage(3);  // 400 x 300.5, turned 90 degrees
    ASSERT_EQ(handle, &doc);
    EXPECT_EQ(handle->GetWidth(-1), 301);
    EXPECT_EQ(handle->GetHeight(-1), 400);
    EXPECT_EQ(handle->pageNumber, 3);
    EXPECT_EQ(handle->sourceDocument, &doc);
    handle = doc.SelectPage(1);
    EXPECT_EQ(handle->GetWidth(-1), 612);
    EXPECT_EQ(handle->GetHeight(-1), 792);
}

// Info read from a source, set on an output, and filled from the source
// by CopyCatalog only where nothing was set.
TEST(PdfDocument, InfoStrings)
{
    testkit::TempDir dir;
    PdfDocument source;
    ASSERT_EQ(source.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    char title[256] = "untouched", author[256] = "untouched", subject[256] = "untouched";
    ASSERT_EQ(source.GetInfo(title, author, subject, nullptr, nullptr, nullptr), 1);
    EXPECT_STREQ(title, "Plain source");
    EXPECT_EQ(std::string(author, 2), "\xFE\xFF");
    EXPECT_STREQ(subject, "untouched");  // not in the source

    PdfDocument out;
    const std::string path = dir.file("info.pdf");
    char buffer[256];
    EXPECT_EQ(out.GetInfo(buffer, nullptr, nullptr, nullptr, nullptr, nullptr), 0);  // idle
    EXPECT_EQ(out.SetInfo("x", nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(out.Create(path.c_str(), 14), 1);
    ASSERT_EQ(out.Add(source.SelectPage(1), -1, -1), 1);
    ASSERT_EQ(out.SetInfo("My title", nullptr, "My subject", nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(out.CopyCatalog(&source), 1);
    const std::string longText(400, 'k');
    ASSERT_EQ(out.SetInfo(nullptr, nullptr, nullptr, longText.c_str(), nullptr, nullptr), 1);
    char keywords[256];
    ASSERT_EQ(out.GetInfo(nullptr, nullptr, nullptr, keywords, nullptr, nullptr), 1);
    EXPECT_EQ(std::string(keywords), std::string(255, 'k'));
    // Typed text that merely begins with the bytes of a UTF-16 mark ends
    // at its one NUL: nothing past it is read (the sanitizer watches).
    const std::vector<char> typed = {'\xFE', '\xFF', 'x', '\0'};
    ASSERT_EQ(out.SetInfo(nullptr, nullptr, nullptr, nullptr, typed.data(), nullptr), 1);
    ASSERT_EQ(out.Close(), 1);
    auto info = testkit::PdfInfo(path);
    EXPECT_EQ(info["Title"], "My title");
    EXPECT_EQ(info["Subject"], "My subject");
    EXPECT_EQ(info["Author"], "Auth\xC3\xB6r");
    EXPECT_EQ(info["Producer"], "hand");
    EXPECT_TRUE(testkit::CheckWithQpdf(path).ok);
}

// Typed text that begins with FE FF is read as UTF-16 by every reader of
// the slot. Of an odd length it ends in half a character: GetInfo and the
// stamp's title macro stop before it (the sanitizer watches the bytes),
// and a value cut for the caller's buffer keeps whole characters.
TEST(PdfDocument, Utf16InfoIsReadWithinItsCharacters)
{
    testkit::TempDir dir;
    const std::string path = dir.file("odd.pdf");
    PdfDocument out;
    ASSERT_EQ(out.Create(path.c_str(), 14), 1);
    std::string longer = "\xFE\xFF";
    for (int i = 0; i < 150; ++i)
        longer += "\x4E\x2D";
    longer += "\x41";
    ASSERT_EQ(out.SetInfo("\xFE\xFF\x4E\x2D\x41", nullptr, "\xFE\xFF\x41", longer.c_str(), nullptr, nullptr), 1);
    char title[256], subject[256], keywords[256];
    ASSERT_EQ(out.GetInfo(title, nullptr, subject, keywords, nullptr, nullptr), 1);
    EXPECT_EQ(std::string(title, 6), std::string("\xFE\xFF\x4E\x2D\0\0", 6));
    EXPECT_EQ(std::string(subject, 4), std::string("\xFE\xFF\0\0", 4));
    EXPECT_EQ(std::string(keywords, 256), longer.substr(0, 254) + std::string(2, '\0'));

    TextStamp stamp;
    stamp.fontName = "Times-Roman";
    stamp.text = "[\\T]";
    stamp.x = stamp.y = -9;
    stamp.fontSize = 20;
    StampCanvas canvas;
    canvas.AddText(&stamp);
    EXPECT_EQ(out.Add(&canvas, -1, -1), 1);
    canvas.FreeDrawList();
    ASSERT_EQ(out.Close(), 1);
    EXPECT_NE(testkit::PdfText(path, 1).find("[?]"), std::string::npos) << testkit::PdfText(path, 1);
    EXPECT_EQ(testkit::PdfInfo(path)["Title"], "\u4e2d");
}

TEST(PdfDocument, OptionsAndEncryptionKind)
{
    testkit::TempDir dir;
    PdfDocument idle;
    EXPECT_EQ(idle.SetOption(301, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(idle.GetEncryptionKind(), 0);
    for (const auto &v : sourcevariants::All()) {
        PdfDocument doc;
        const std::string path = sourcevariants::Make(dir, "src-plain.pdf", v);
        ASSERT_EQ(doc.Open(path.c_str(), nullptr, "user", nullptr, 0), 1);
        EXPECT_EQ(doc.GetEncryptionKind(), v.kind) << v.name;
    }
    PdfDocument doc;
    ASSERT_EQ(doc.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    EXPECT_EQ(doc.SetOption(300, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(doc.SetOption(308, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(doc.SetOption(312, 0, 0, nullptr, nullptr), 1);
    for (int code = 301; code <= 307; ++code)
        EXPECT_EQ(doc.SetOption(code, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(doc.SetOption(311, 0, 0, "", nullptr), 1);
    EXPECT_EQ(doc.SetOption(311, 0, 0, "other.pdf", nullptr), 1);
}

// A failed copy is reported; NULL and idle documents are refused.
TEST(PdfDocument, AddReportsFailures)
{
    testkit::TempDir dir;
    PdfDocument out;
    EXPECT_EQ(out.Add(nullptr, -1, -1), 0);
    ASSERT_EQ(out.Create(dir.file("fail.pdf").c_str(), 14), 1);
    EXPECT_EQ(out.Add(nullptr, -1, -1), 0);
    {
        PdfDocument source;
        ASSERT_EQ(source.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
        PdfDocument *handle = source.SelectPage(1);
        ASSERT_NE(handle, nullptr);
        source.Close();  // the handle's source is gone
        EXPECT_EQ(out.ImportPage(&source), 0);
        EXPECT_EQ(out.ImportPage(nullptr), 0);
        StampCanvas canvas;
        EXPECT_EQ(out.ImportPage(&canvas), 0);
        ASSERT_EQ(source.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
        ASSERT_EQ(out.Add(source.SelectPage(2), -1, -1), 1);
        EXPECT_EQ(out.CopyCatalog(nullptr), 0);
        EXPECT_EQ(out.CopyCatalog(&out), 0);
    }
    EXPECT_EQ(out.Close(), 1);
    EXPECT_TRUE(testkit::CheckWithQpdf(dir.file("fail.pdf")).ok);
}

// Pages of two sources held in memory, in one output: each source keeps
// its own object numbers.
TEST(PdfDocument, MemorySourcesInOneOutput)
{
    testkit::TempDir dir;
    const std::string a = testkit::ReadFile(testkit::FixturePath("src-plain.pdf"));
    const std::string b = testkit::ReadFile(testkit::FixturePath("src-inherit.pdf"));
    PdfDocument first, second;
    ASSERT_EQ(first.OpenMemory(reinterpret_cast<const unsigned char *>(a.data()), a.size(), nullptr, nullptr), 1);
    ASSERT_EQ(second.OpenMemory(reinterpret_cast<const unsigned char *>(b.data()), b.size(), nullptr, nullptr), 1);
    const std::string out = dir.file("two.pdf");
    PdfDocument doc;
    ASSERT_EQ(doc.Create(out.c_str(), 14), 1);
    ASSERT_EQ(doc.Add(first.SelectPage(1), -1, -1), 1);
    ASSERT_EQ(doc.Add(second.SelectPage(1), -1, -1), 1);
    ASSERT_EQ(doc.Close(), 1);
    EXPECT_TRUE(testkit::CheckWithQpdf(out).ok);
    EXPECT_EQ(testkit::CompareRenders(testkit::FixturePath("src-plain.pdf"), 1, out, 1, 40), "");
    EXPECT_EQ(testkit::CompareRenders(testkit::FixturePath("src-inherit.pdf"), 1, out, 2, 40), "");
}

// Copied pages in encrypted outputs: every string and stream of the copy
// is encrypted for the output, whatever the source's own encryption.
TEST(PageCopy, IntoEncryptedOutputs)
{
    testkit::TempDir dir;
    for (const auto &v : sourcevariants::All()) {
        if (std::string(v.name) != "as-is" && std::string(v.name) != "aes-128" && std::string(v.name) != "rc4-40")
            continue;
        const std::string path = sourcevariants::Make(dir, "src-plain.pdf", v);
        PdfDocument source;
        ASSERT_EQ(source.Open(path.c_str(), nullptr, "user", nullptr, 0), 1);
        for (int kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(std::string(v.name) + " into kind " + std::to_string(kind));
            const std::string out = dir.file(std::string("enc-") + v.name + std::to_string(kind) + ".pdf");
            PdfDocument doc;
            ASSERT_EQ(doc.Create(out.c_str(), 14), 1);
            ASSERT_EQ(doc.SetOption(313, kind, -4, "outowner", "outuser"), 1);
            for (int n = 1; n <= 3; ++n)
                ASSERT_EQ(doc.Add(source.SelectPage(n), -1, -1), 1);
            ASSERT_EQ(doc.CopyCatalog(&source), 1);
            ASSERT_EQ(doc.Close(), 1);
            const testkit::QpdfCheck check = testkit::CheckWithQpdf(out, "outuser");
            EXPECT_TRUE(check.ok) << check.output;
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(testkit::CompareRenders(path, n, out, n, 40, "user", "outuser"), "") << n;
            EXPECT_EQ(testkit::PdfInfo(out, "outuser")["Title"], "Plain source");
        }
    }
}

// Option 311 starts a fresh object map: objects copied before are copied
// again for later pages; without it they are shared.
TEST(PdfDocument, SourceFileOptionGivesAFreshMap)
{
    testkit::TempDir dir;
    PdfDocument source;
    ASSERT_EQ(source.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    for (bool fresh : {false, true}) {
        const std::string out = dir.file(fresh ? "fresh.pdf" : "shared.pdf");
        PdfDocument doc;
        ASSERT_EQ(doc.Create(out.c_str(), 14), 1);
        ASSERT_EQ(doc.Add(source.SelectPage(1), -1, -1), 1);
        if (fresh)
            ASSERT_EQ(doc.SetOption(311, 0, 0, testkit::FixturePath("src-plain.pdf").c_str(), nullptr), 1);
        ASSERT_EQ(doc.Add(source.SelectPage(2), -1, -1), 1);
        ASSERT_EQ(doc.Close(), 1);
        EXPECT_EQ(Count(testkit::ReadFile(out), "/BaseFont /Helvetica"), fresh ? 2u : 1u);
        EXPECT_TRUE(testkit::CheckWithQpdf(out).ok);
        EXPECT_EQ(testkit::CompareRenders(testkit::FixturePath("src-plain.pdf"), 2, out, 2, 40), "");
    }
}

// The reader's shared configuration lives while documents do.
TEST(PdfDocument, SharedReaderConfiguration)
{
    const int before = tolvane::ReaderGlobalsUsers();
    {
        auto a = std::make_unique<PdfDocument>();
        auto b = std::make_unique<PdfDocument>();
        EXPECT_EQ(tolvane::ReaderGlobalsUsers(), before + 2);
        EXPECT_TRUE(tolvane::ReaderGlobalsExist());
        a.reset();
        EXPECT_TRUE(tolvane::ReaderGlobalsExist());
    }
    EXPECT_EQ(tolvane::ReaderGlobalsUsers(), before);
    if (before == 0) {
        EXPECT_FALSE(tolvane::ReaderGlobalsExist());
        PdfDocument again;
        EXPECT_TRUE(tolvane::ReaderGlobalsExist());
        EXPECT_EQ(again.Open(testkit::FixturePath("src-plain.pdf").c_str(), nullptr, nullptr, nullptr, 0), 1);
    }
}

// Objects that go into many outputs of one source are written from a text
// kept between outputs: a later output must be the very file a freshly
// opened source gives (apart from its /ID), catalog, name trees and all.
TEST(PageCopy, LaterOutputsOfOneSourceMatchAFreshCopy)
{
    const std::string path = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
    ASSERT_TRUE(testkit::FileExists(path)) << path;
    testkit::TempDir dir;
    auto withoutId = [](std::string bytes) {
        const size_t at = bytes.rfind("/ID");
        const size_t end = at == std::string::npos ? at : bytes.find(']', at);
        if (end != std::string::npos)
            bytes.erase(at, end - at);
        return bytes;
    };
    PdfDocument source;
    ASSERT_EQ(source.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
    const int pages = source.GetPageCount();
    ASSERT_GE(pages, 3);
    for (const std::vector<int> &list : std::vector<std::vector<int>>{{1}, {2, 3}, {1, 2}, {pages, 1}, {3}}) {
        const std::string tag = std::to_string(list[0]) + "-" + std::to_string(list.size());
        const std::string later = dir.file("later-" + tag + ".pdf"), fresh = dir.file("fresh-" + tag + ".pdf");
        ASSERT_TRUE(WriteOutput(source, list, later));
        PdfDocument again;
        ASSERT_EQ(again.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
        ASSERT_TRUE(WriteOutput(again, list, fresh));
        EXPECT_EQ(withoutId(testkit::ReadFile(later)), withoutId(testkit::ReadFile(fresh))) << tag;
    }
}

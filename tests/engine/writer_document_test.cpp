// Whole documents written by the writer core, judged by qpdf and poppler.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "TestKit.h"
#include "WriterRecord.h"

namespace {

// Both hooks return constants, so documents written with them can be compared byte for byte.
uint64_t FixedTick(WriterContext *) { return 123456; }
int64_t FixedTime(WriterContext *) { return 1767225600; }  // 2026-01-01 00:00:00 UTC

// Writes `pages` blank pages of 200 x 300 points to `path` and closes.
int WriteBlankDocument(const std::string &path, int pages, int versionCode = 14)
{
    // CreateWriter gives no context when the output cannot be opened. The -100 keeps that apart
    // from the -1, 0 and 1 that the tests expect from a close.
    WriterContext *ctx = CreateWriter(path.c_str(), versionCode);
    if (!ctx)
        return -100;
    for (int i = 0; i < pages; ++i) {
        BeginPage(ctx, 200, 300, 0);
        EndPage(ctx);
    }
    return CloseWriterContext(ctx);
}

// The /Pages nodes of a file, read through qpdf's JSON: each node's kid count.
std::vector<int> PagesNodeKidCounts(const std::string &path)
{
    auto json = testkit::Run({"qpdf", "--json=2", "--json-key=qpdf", path});
    std::vector<int> kids;
    // A /Pages dictionary lists "/Count", "/Kids" and "/Type": "/Pages" in key order.
    std::regex node(R"re("/Kids":\s*\[([^\]]*)\][^{}]*"/Type":\s*"/Pages")re");
    // The pattern allows no brace between /Kids and /Type, so both must belong to the same
    // dictionary and a list is never paired with the type of another object.
    for (auto it = std::sregex_iterator(json.out.begin(), json.out.end(), node); it != std::sregex_iterator(); ++it) {
        std::string list = (*it)[1];
        // Each kid is a reference such as "3 0 R", so counting the letter R counts the kids: "3 0
        // R" and "4 0 R" give 2.
        kids.push_back(int(std::count(list.begin(), list.end(), 'R')));
    }
    return kids;
}

TEST(WriterDocument, BlankDocumentsOfEverySizePassTheReaders)
{
    testkit::TempDir dir;
    // pages -> number of /Pages nodes: leaves of 10, then 10 nodes per level.
    const struct {
        int pages, nodes;
    } cases[] = {{1, 1}, {10, 1}, {11, 3}, {100, 11}, {101, 14}, {1000, 111}};
    // For 11 pages there are 2 leaves and a root, 3 nodes. For 101 there are 11 leaves, 2 nodes
    // above them and a root, 14. For 1000 it is 100 + 10 + 1 = 111. With 10 pages or fewer the
    // single leaf is the root.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pages);
        std::string path = dir.file("blank" + std::to_string(c.pages) + ".pdf");
        ASSERT_EQ(1, WriteBlankDocument(path, c.pages));
        auto check = testkit::CheckWithQpdf(path);
        EXPECT_TRUE(check.ok) << check.output;
        auto info = testkit::PdfInfo(path);
        EXPECT_EQ(std::to_string(c.pages), info["Pages"]);
        EXPECT_EQ("1.4", info["PDF version"]);
        std::vector<int> nodes = PagesNodeKidCounts(path);
        EXPECT_EQ(size_t(c.nodes), nodes.size());
        for (int kids : nodes)
            EXPECT_LE(kids, 10);
    }
}

TEST(WriterDocument, FileLayoutIsExact)
{
    testkit::TempDir dir;
    std::string path = dir.file("layout.pdf");
    ASSERT_EQ(1, WriteBlankDocument(path, 2, 17));
    std::string bytes = testkit::ReadFile(path);
    ASSERT_GE(bytes.size(), 16u);
    // The header takes 10 bytes and the comment after it 6. The comment's four bytes above 127
    // mark the file as binary for programs that guess from its start.
    EXPECT_EQ(std::string("%PDF-1.7 \r%\xE2\xE3\xCF\xD3\r", 16), bytes.substr(0, 16));
    EXPECT_EQ("%%EOF\r\n", bytes.substr(bytes.size() - 7));

    // startxref points at the "x" of "xref".
    size_t sx = bytes.rfind("startxref\r");
    ASSERT_NE(std::string::npos, sx);
    // "startxref\r" is 10 bytes long, and stol stops at the first character after the digits.
    long xref = std::stol(bytes.substr(sx + 10));
    EXPECT_EQ("xref\r0 ", bytes.substr(size_t(xref), 7));

    // Every entry is 20 bytes ending in CR CR and points at "N 0 obj".
    size_t entries = bytes.find('\r', size_t(xref) + 5) + 1;
    EXPECT_EQ("0000000000 65535 f\r\r", bytes.substr(entries, 20));
    // The loop has no count to go by. It ends where the 20 bytes read begin with "trailer", so a
    // wrong entry length fails one of the checks inside.
    for (int id = 1;; ++id) {
        std::string entry = bytes.substr(entries + 20 * size_t(id), 20);
        if (entry.compare(0, 7, "trailer") == 0)
            break;
        ASSERT_EQ("\r\r", entry.substr(18)) << id;
        // Ten digits, a space, five digits and a space put the type letter at index 17. Each
        // number from 1 on must be in use, as this document reserves none.
        ASSERT_EQ('n', entry[17]) << id;
        long offset = std::stol(entry.substr(0, 10));
        std::string header = std::to_string(id) + " 0 obj ";
        EXPECT_EQ(header, bytes.substr(size_t(offset), header.size()));
    }

    // Both /ID strings are equal.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("/ID\\[<([0-9A-F]{32})><([0-9A-F]{32})>\\]")));
    EXPECT_EQ(m[1], m[2]);
}

TEST(WriterDocument, IdsDifferBetweenRunsAndRepeatWithFixedClocks)
{
    testkit::TempDir dir;
    auto write = [&](const std::string &name, bool fixed) {
        std::string path = dir.file(name);
        // CreateWriter would open the output at once. The default context leaves room to set the
        // clocks first, as the tick is already needed by the open.
        WriterContext *ctx = NewDefaultWriterContext();
        if (fixed) {
            ctx->tickFn = FixedTick;
            ctx->timeFn = FixedTime;
        }
        EXPECT_EQ(1, OpenOutput(ctx, path.c_str()));
        BeginPage(ctx, 100, 100, 0);
        EndPage(ctx);
        EXPECT_EQ(1, CloseWriterContext(ctx));
        return testkit::ReadFile(path);
    };
    std::string a = write("a.pdf", true);
    std::string b = write("b.pdf", true);
    // Same clocks, same name length: only the name differs, and it feeds the ID.
    EXPECT_EQ(a.size(), b.size());
    // The first result is held in memory, so a.pdf can be written again. It must have the same
    // name, because b.pdf with the same clocks has another ID.
    std::string c = write("a.pdf", true);
    EXPECT_EQ(a, c);
    std::string d = write("a.pdf", false);
    EXPECT_NE(a, d);
}

TEST(WriterDocument, PageBoxesRotationAndInfoReachTheReaders)
{
    testkit::TempDir dir;
    std::string path = dir.file("boxes.pdf");
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    // This hook goes in after the open. The check for 2026 at the end needs the writer to ask for
    // the time later than this.
    ctx->timeFn = FixedTime;
    SetInfoValue(ctx, "Title", "A (title) \\ with escapes");
    // FE FF marks UTF-16 with the high byte first, so each letter has a NUL before it.
    // SetInfoValue gets no length, and a single NUL cannot end such text; the pair of NULs at the
    // end does.
    SetInfoValue(ctx, "Author", "\xFE\xFF\0A\0u\0t\0h\0o\0r\0\0");
    SetInfoValue(ctx, "Custom", "value");
    ASSERT_NE(0, BeginPage(ctx, 612, 792, 0));
    // The numbers are two corners, not a size: the box runs from (10, 20) to (500, 700) and is 490
    // by 680 points.
    ctx->page.cropBox = PageBox{10, 20, 500, 700, 1};
    ctx->page.rotation = 90;
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterContext(ctx));

    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    auto info = testkit::PdfInfo(path, "", true);
    EXPECT_EQ("A (title) \\ with escapes", info["Title"]);
    EXPECT_EQ("Author", info["Author"]);
    // The keys are labels as pdfinfo prints them, so the run of spaces before the page number has
    // to match exactly.
    EXPECT_EQ("90", info["Page    1 rot"]);
    EXPECT_EQ("0.00     0.00   612.00   792.00", info["Page    1 MediaBox"]);
    EXPECT_EQ("10.00    20.00   500.00   700.00", info["Page    1 CropBox"]);
    EXPECT_NE(std::string::npos, info["CreationDate"].find("2026")) << info["CreationDate"];
}

TEST(WriterDocument, MemoryOutputHoldsTheWholeFile)
{
    WriterContext *ctx = NewDefaultWriterContext();
    ASSERT_EQ(1, OpenOutput(ctx, nullptr));
    BeginPage(ctx, 100, 100, 0);
    WriteContentText(ctx, "0 0 m 100 100 l S ");
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterDocument(ctx));
    int64_t length = 0;
    const unsigned char *data = GetOutputData(ctx, &length);
    ASSERT_NE(nullptr, data);
    testkit::TempDir dir;
    std::string path = dir.file("memory.pdf");
    // The length comes from GetOutputData since the file may hold NUL bytes. The bytes are saved
    // before the delete, so nothing depends on the pointer outliving the context.
    ASSERT_TRUE(testkit::WriteFile(path, std::string(reinterpret_cast<const char *>(data), size_t(length))));
    DeleteWriterContext(ctx);
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(1, testkit::PageCount(path));
}

}  // namespace

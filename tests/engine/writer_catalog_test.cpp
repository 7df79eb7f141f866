// The catalog's optional entries, a copied source catalog, and the Info
// dictionary's part in the document ID.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "TestKit.h"
#include "WriterRecord.h"

namespace {

// Constant clocks leave the test's own input as the only difference between two runs, which the
// comparison of IDs below depends on.
uint64_t FixedTick(WriterContext *) { return 42; }
int64_t FixedTime(WriterContext *) { return 1767225600; }

// Writes a two-page document after `setUp` and returns qpdf's view of the catalog.
template <typename F>
std::string CatalogOf(const std::string &path, F setUp)
{
    // The clocks go in before the output opens: the resource tag is made there.
    WriterContext *ctx = NewDefaultWriterContext();
    ctx->tickFn = FixedTick;
    ctx->timeFn = FixedTime;
    // Only this early exit deletes the context. CloseWriterContext takes it over whatever it
    // returns, so nothing may touch it afterwards.
    if (OpenOutput(ctx, path.c_str()) != 1) {
        DeleteWriterContext(ctx);
        return "";
    }
    // The set-up runs with the output open but no page begun. As the set-ups here reserve no
    // object numbers, the first page becomes object 1.
    setUp(ctx);
    for (int i = 0; i < 2; ++i) {
        BeginPage(ctx, 100, 100, 0);
        EndPage(ctx);
    }
    if (CloseWriterContext(ctx) != 1)
        return "";
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    // The catalog's number depends on how many objects came before it, so it is read from the
    // trailer's /Root. Without a match the trailer itself is returned and shows up in the failure
    // message.
    std::string trailer = testkit::Run({"qpdf", "--show-object=trailer", path}).out;
    std::smatch root;
    if (!std::regex_search(trailer, root, std::regex("/Root (\\d+) 0 R")))
        return trailer;
    return testkit::Run({"qpdf", "--show-object=" + root[1].str(), path}).out;
}

// The catalog's text fields are plain char pointers; they get a malloc copy that this file never
// frees.
char *Copy(const char *text) { return strdup(text); }

TEST(WriterCatalog, OptionalEntriesAreWrittenWhenSet)
{
    testkit::TempDir dir;
    std::string out = CatalogOf(dir.file("options.pdf"), [](WriterContext *ctx) {
        ctx->catalog.openAction = 2;
        ctx->catalog.pageMode = 4;
        // Two bits are set and two entries must appear. A preference whose bit is clear is left
        // out, not written as false, hence the search for /HideMenubar.
        ctx->catalog.viewerPreferences = 1 | 32;
        ctx->catalog.baseUri = Copy("http://example.org/");
    });
    // An openAction of 2 comes out as /FitH on the first page, object 1.
    EXPECT_NE(std::string::npos, out.find("/OpenAction [ 1 0 R /FitH ]")) << out;
    EXPECT_NE(std::string::npos, out.find("/PageMode /FullScreen")) << out;
    EXPECT_NE(std::string::npos, out.find("/HideToolbar true")) << out;
    EXPECT_NE(std::string::npos, out.find("/DisplayDocTitle true")) << out;
    EXPECT_EQ(std::string::npos, out.find("/HideMenubar")) << out;
    EXPECT_NE(std::string::npos, out.find("http://example.org/")) << out;
}

TEST(WriterCatalog, ACopiedCatalogGetsOurPageTree)
{
    testkit::TempDir dir;
    std::string path = dir.file("copied.pdf");
    std::string out = CatalogOf(path, [](WriterContext *ctx) {
        // The copied text has no /Pages entry. The count of 2 at the end can only be reached if
        // the writer adds its own tree to the copied entries.
        const char text[] = "<</Type /Catalog /PageLayout /TwoColumnLeft>>";
        ctx->catalog.copiedCatalog = Copy(text);
        // sizeof counts the closing NUL, which must not get into the catalog.
        ctx->catalog.copiedCatalogLength = int32_t(sizeof text - 1);
    });
    EXPECT_NE(std::string::npos, out.find("/PageLayout /TwoColumnLeft")) << out;
    EXPECT_EQ(2, testkit::PageCount(path));
}

TEST(WriterCatalog, InfoValuesFeedTheDocumentId)
{
    testkit::TempDir dir;
    auto idOf = [&](const char *title) {
        // The file name feeds the ID too, so each run writes to the same path and only the title
        // changes.
        std::string path = dir.file("id.pdf");
        std::string out = CatalogOf(path, [&](WriterContext *ctx) { SetInfoValue(ctx, "Title", title); });
        std::smatch m;
        std::string bytes = testkit::ReadFile(path);
        return std::regex_search(bytes, m, std::regex("/ID\\[<([0-9A-F]{32})>")) ? m[1].str() : std::string();
    };
    std::string a = idOf("first");
    std::string b = idOf("second");
    // A missing ID comes back as an empty string. The length check stops the test there, because
    // the last comparison would also hold for two empty strings.
    ASSERT_EQ(32u, a.size());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, idOf("first"));
}

TEST(WriterCatalog, InfoKeysKeepTheirOrderAndKinds)
{
    testkit::TempDir dir;
    std::string path = dir.file("info.pdf");
    CatalogOf(path, [](WriterContext *ctx) {
        // Zeta is set before Producer but must follow it in the file: custom keys come after the
        // standard ones and keep the order of their calls among themselves.
        SetInfoValue(ctx, "Zeta", "custom one");
        SetInfoValue(ctx, "Producer", "Tolvane");
        SetInfoValue(ctx, "Title", "dropped");
        // A null value removes the entry, so the search for /Title must find nothing.
        SetInfoValue(ctx, "Title", nullptr);
        SetInfoValue(ctx, "Trapped", "False");
        SetInfoValue(ctx, "Key With Space", "x");
        // Outside 8-bit text that happens to begin with FE FF has one NUL only.
        std::string odd = "\xFE\xFF"
                          "e";
        // The length, 3, is passed because the text has no double NUL to end it. The literal above
        // is in two pieces since "\xFFe" would be read as one long hex escape.
        SetInfoValueBytes(ctx, "Subject", odd.c_str(), odd.size());
        EXPECT_EQ(0, SetInfoValue(ctx, "", "empty key"));
        EXPECT_STREQ("Tolvane", GetInfoValue(ctx, "Producer"));
    });
    std::string bytes = testkit::ReadFile(path);
    size_t producer = bytes.find("/Producer (Tolvane)");
    // Trapped is written as a name, /False, where the other values are strings in parentheses.
    size_t trapped = bytes.find("/Trapped /False");
    size_t zeta = bytes.find("/Zeta (custom one)");
    // A bare space would end a PDF name, so each one is written as #20.
    size_t spaced = bytes.find("/Key#20With#20Space (x)");
    ASSERT_NE(std::string::npos, producer);
    ASSERT_NE(std::string::npos, trapped);
    ASSERT_NE(std::string::npos, zeta);
    ASSERT_NE(std::string::npos, spaced);
    EXPECT_LT(producer, trapped);
    EXPECT_LT(trapped, zeta);
    EXPECT_LT(zeta, spaced);
    EXPECT_EQ(std::string::npos, bytes.find("/Title"));
    // Its odd last byte would be half a UTF-16 character: dropped.
    EXPECT_NE(std::string::npos, bytes.find("/Subject (\xFE\xFF) "));
    auto info = testkit::PdfInfo(path);
    EXPECT_EQ("Tolvane", info["Producer"]);
}

}  // namespace

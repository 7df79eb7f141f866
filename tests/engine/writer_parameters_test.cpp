// The named parameters: lookups, what each settable one changes, and the
// reports that go to the error hook while the call goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Parameters.h"
#include "TestKit.h"
#include "WriterRecord.h"
#include "fonts/FontLookup.h"

namespace {

std::vector<std::pair<int, std::string>> gReports;

// The text is copied into a string, so the reports stay readable after the hook returns. It must
// not be null.
void Record(WriterContext *, int code, const char *text) { gReports.emplace_back(code, text); }

// Opens a document with the recording hook in place and cleans up at the end of the scope. The
// reports are shared by the whole file and each constructor clears them, so a test uses one Writer
// at a time. The destructor does not close the document; a test that needs the finished file
// closes it first.
struct Writer {
    WriterContext *ctx;
    explicit Writer(const char *path = nullptr, int version = 14)
    {
        gReports.clear();
        ctx = NewWriterContext(Record, nullptr, nullptr, nullptr, 0);
        // The version is set before the open so that the document starts with it.
        ctx->versionCode = version;
        OpenOutput(ctx, path);
    }
    ~Writer()
    {
        // Memory output has to be fetched before the delete, which would otherwise report it.
        GetOutputData(ctx, nullptr);
        DeleteWriterContext(ctx);
    }
    // The codes reported since the last call.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (auto &r : gReports)
            codes.push_back(r.first);
        gReports.clear();
        return codes;
    }
};

TEST(WriterParameters, TableLookupIsExactAndOrdered)
{
    // The numbers are row positions in the table, so inserting or moving a row breaks these lines.
    EXPECT_EQ(0, FindParameter("compress"));
    EXPECT_EQ(5, FindParameter("compatibility"));
    EXPECT_EQ(15, FindParameter("pagewidth"));
    EXPECT_EQ(44, FindParameter("textrendering"));
    EXPECT_EQ(72, FindParameter("base"));
    // Case counts: "Compress" is no match for "compress".
    EXPECT_EQ(-1, FindParameter("Compress"));
    EXPECT_EQ(-1, FindParameter(""));
    EXPECT_EQ(-1, FindParameter(nullptr));
    // The last row has an empty name and only ends the table. A search for "" must still give -1,
    // not this row.
    EXPECT_STREQ("", kParameterTable[kParameterCount - 1].name);
    for (int i = 0; i < kParameterCount; ++i)
        EXPECT_EQ(kParameterTable[i].getMask, kParameterTable[i].setMask) << kParameterTable[i].name;
}

TEST(WriterParameters, FloatDigitsAcceptsOnlyThreeToSix)
{
    Writer w;
    const struct {
        float value;
        int stored;
        bool reported;
    } cases[] = {{2, 4, true}, {7, 4, true}, {3, 3, false}, {6.9f, 6, false}, {4, 4, false}};
    for (const auto &c : cases) {
        // Each case starts from 4 again, so a refused value shows as an unchanged 4 and a report.
        // 6.9 loses its fraction and is accepted as 6; 7 is refused. The case that sets 4 is told
        // from a refusal only by its lack of a report.
        w.ctx->floatDigits = 4;
        SetParameterValue(w.ctx, "floatdigits", c.value);
        EXPECT_EQ(c.stored, w.ctx->floatDigits) << c.value;
        EXPECT_EQ(c.reported, !w.Codes().empty()) << c.value;
    }
}

TEST(WriterParameters, CompressInsideAPageStartsANewContentStream)
{
    testkit::TempDir dir;
    std::string path = dir.file("compress.pdf");
    {
        Writer w(path.c_str());
        SetParameterValue(w.ctx, "compress", 0);  // outside a page: only stored
        EXPECT_EQ(0, w.ctx->compressionLevel);
        BeginPage(w.ctx, 200, 200, 0);
        WriteContentText(w.ctx, "0 0 m 100 100 l S ");
        // The fraction is cut off, so 3.7 becomes 3. The first stream was begun at level 0,
        // without a filter, and a stream's dictionary covers its whole body; the new level
        // therefore needs a second stream, and contentCount goes to 2.
        SetParameterValue(w.ctx, "compress", 3.7f);
        EXPECT_EQ(3, w.ctx->compressionLevel);
        EXPECT_EQ(2, w.ctx->page.contentCount);
        WriteContentText(w.ctx, "0 100 m 100 0 l S ");
        EndPage(w.ctx);
        EXPECT_TRUE(w.Codes().empty());
        EXPECT_EQ(1, CloseWriterDocument(w.ctx));
    }
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    auto page = testkit::Run({"qpdf", "--show-object=1", path});
    // Object 1 is the page. With two streams its /Contents has to be an array.
    EXPECT_NE(std::string::npos, page.out.find("/Contents [")) << page.out;
}

TEST(WriterParameters, BoxesAreCheckedAndStoredAllTheSame)
{
    testkit::TempDir dir;
    std::string path = dir.file("boxes.pdf");
    {
        Writer w(path.c_str(), 12);
        BeginPage(w.ctx, 300, 400, 0);
        // Drops whatever was reported up to this point, so the next checks see only their own
        // call.
        w.Codes();
        SetParameterValue(w.ctx, "ArtBox.llx", 10);  // needs PDF 1.3
        // The report's text is checked before Codes, which empties the list. It holds the name and
        // the version needed, 1 3.
        ASSERT_EQ(1u, gReports.size());
        EXPECT_EQ("ArtBox.llx 1 3", gReports[0].second);
        EXPECT_EQ(std::vector<int>{3}, w.Codes());
        SetParameterValue(w.ctx, "ArtBox.lly", 0);  // version and value
        // One call can report twice, first the version and then the value. The 0 is stored even so
        // and appears as the box's lower edge at the end.
        EXPECT_EQ((std::vector<int>{3, 9}), w.Codes());
        SetParameterValue(w.ctx, "ArtBox.urx", 200);
        SetParameterValue(w.ctx, "ArtBox.ury", 300);
        SetParameterValue(w.ctx, "CropBox.llx", -5);  // 1.2 is enough; the value is not
        // Three calls are collected: the two ArtBox values give a 3 each for the version, and the
        // CropBox value gives the 9.
        EXPECT_EQ((std::vector<int>{3, 3, 9}), w.Codes());
        SetParameterValue(w.ctx, "pagewidth", 50);  // PDF 1.2 pages are 72..3240
        // 50 is below the lower limit of 72 and is reported. The 250 that follows is within the
        // range and becomes the width in the file.
        EXPECT_EQ(std::vector<int>{3}, w.Codes());
        SetParameterValue(w.ctx, "pagewidth", 250);
        EXPECT_TRUE(w.Codes().empty());
        EndPage(w.ctx);
        EXPECT_EQ(1, CloseWriterDocument(w.ctx));
    }
    auto info = testkit::PdfInfo(path, "", true);
    // Using ArtBox is reported but does not raise the version of the document.
    EXPECT_EQ("1.2", info["PDF version"]);
    EXPECT_EQ("0.00     0.00   250.00   400.00", info["Page    1 MediaBox"]);
    EXPECT_EQ("10.00     0.00   200.00   300.00", info["Page    1 ArtBox"]);

    Writer w(nullptr, 14);
    SetParameterValue(w.ctx, "pagewidth", 20000);  // outside a page and outside 3..14400
    // Being outside a page and being out of range are separate reports, made in this order by a
    // single call.
    EXPECT_EQ((std::vector<int>{kErrorScope, 11}), w.Codes());
}

// "fontwarning" is a switch the caller may turn off: a font that no
// source has is then not reported.
TEST(WriterParameters, FontWarningSwitchesTheMissingFontReport)
{
    Writer w;
    BeginPage(w.ctx, 100, 100, 0);
    // Any value other than zero switches the report on, so 0.5 must behave like 1.
    for (float on : {0.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(on);
        w.Codes();
        SetParameterValue(w.ctx, "fontwarning", on);
        EXPECT_EQ(std::vector<int>{}, w.Codes());
        // The result is -1 either way; the switch affects only whether code 3 is reported.
        EXPECT_EQ(-1, FindFont(w.ctx, "No-Such-Font-Tolvane", "host", 0));
        EXPECT_EQ(on != 0 ? std::vector<int>{3} : std::vector<int>{}, w.Codes());
    }
    EndPage(w.ctx);
    CloseWriterDocument(w.ctx);
}

TEST(WriterParameters, ReadsAndTheirReports)
{
    // No Writer exists yet to clear the reports left by an earlier test.
    gReports.clear();
    EXPECT_EQ(0, GetParameterValue(nullptr, "major", 0));
    // Without a context there is no hook to report to, so the return value is the only answer: 0
    // for a parameter and -1 for an image.
    EXPECT_EQ(-1, GetImageParameter(nullptr, 3, 0));
    Writer w;
    EXPECT_EQ(0, GetParameterValue(w.ctx, "nosuchname", 0));
    EXPECT_EQ(std::vector<int>{9}, w.Codes());
    EXPECT_EQ(0, GetParameterValue(w.ctx, "compress", 0));  // settable only
    EXPECT_EQ(std::vector<int>{9}, w.Codes());
    BeginPage(w.ctx, 100, 100, 0);
    w.Codes();
    GetParameterValue(w.ctx, "fontsize", 1);  // no modifier allowed: reported, still answered
    // The text module reports the missing current font (3) as it answers.
    EXPECT_EQ((std::vector<int>{9, 3}), w.Codes());
    SetParameterValue(w.ctx, "Compress", 1);
    EXPECT_EQ(std::vector<int>{9}, w.Codes());
    // The misspelt name changed nothing: 6 is the level a new context starts with, not the 1 that
    // was passed.
    EXPECT_EQ(6, w.ctx->compressionLevel);
    SetParameterValue(w.ctx, "version", 1);  // read-only rows only report
    EXPECT_EQ(std::vector<int>{9}, w.Codes());
    EndPage(w.ctx);
    CloseWriterDocument(w.ctx);
}

}  // namespace

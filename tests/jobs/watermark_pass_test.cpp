// The watermark pass over a written file, judged by real readers.
#include "DeleteJob.h"
#include "Settings.h"
#include "SimplePdf.h"
#include "SplitJob.h"
#include "TestKit.h"
#include "WatermarkPass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tolvane;

WatermarkSettings On(const std::string &text)
{
    WatermarkSettings w;
    w.enabled = true;
    w.text = text;
    w.position = 8;
    return w;
}

size_t Count(const std::string &hay, const std::string &needle)
{
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1))
        ++n;
    return n;
}

TEST(WatermarkPass, AppendsAnUpdateThatShowsOnEveryPage)
{
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.pages = 3;
    const std::string source = testkit::MakeSimplePdf(o);
    const std::string path = dir.file("out.pdf");
    ASSERT_TRUE(testkit::WriteFile(path, source));

    ASSERT_EQ(StampWatermark(path, On("Sheet \\p of \\c"), ""), 1);

    const std::string bytes = testkit::ReadFile(path);
    EXPECT_EQ(bytes.compare(0, source.size(), source), 0) << "the written file must stay as it was";
    EXPECT_EQ(Count(bytes, "%%EOF"), 2u);
    EXPECT_EQ(bytes.find("%%EOF", source.size()) != std::string::npos, true);
    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(testkit::PdfText(path, page).find("Sheet " + std::to_string(page) + " of 3"), std::string::npos)
            << page;
    testkit::CommandResult fonts = testkit::Run({"pdffonts", path});
    EXPECT_NE(fonts.out.find("Times-Roman"), std::string::npos) << fonts.out;
}

TEST(WatermarkPass, NamesTheFileItselfWhenItsObjectStreamsMakeACopy)
{
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.pages = 2;
    const std::string plain = dir.file("plain.pdf"), path = dir.file("packed.pdf");
    ASSERT_TRUE(testkit::WriteFile(plain, testkit::MakeSimplePdf(o)));
    ASSERT_EQ(testkit::Run({"qpdf", "--object-streams=generate", plain, path}).exitCode, 0);

    ASSERT_EQ(StampWatermark(path, On("\\f \\p/\\c"), ""), 1);
    for (int page = 1; page <= 2; ++page)
        EXPECT_NE(testkit::PdfText(path, page).find("packed.pdf " + std::to_string(page) + "/2"), std::string::npos)
            << testkit::PdfText(path, page);
    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
}

TEST(WatermarkPass, DoesNothingWhenOffAndFailsOnFilesItCannotOpen)
{
    testkit::TempDir dir;
    const std::string path = dir.file("out.pdf");
    const std::string source = testkit::MakeSimplePdf();
    ASSERT_TRUE(testkit::WriteFile(path, source));

    WatermarkSettings off = On("x");
    off.enabled = false;
    EXPECT_EQ(StampWatermark(path, off, ""), 0);
    EXPECT_EQ(StampWatermark("", On("x"), ""), 0);
    EXPECT_EQ(testkit::ReadFile(path), source);

    EXPECT_EQ(StampWatermark(dir.file("missing.pdf"), On("x"), ""), -1);
    EXPECT_FALSE(testkit::FileExists(dir.file("missing.pdf")));
    const std::string junk = dir.file("junk.pdf");
    ASSERT_TRUE(testkit::WriteFile(junk, "not a PDF at all"));
    EXPECT_EQ(StampWatermark(junk, On("x"), ""), -1);
    EXPECT_EQ(testkit::ReadFile(junk), "not a PDF at all");
}

// The part of a stamped file before its update: the file as the job wrote
// it, ending with its own %%EOF and line end.
std::string BeforeUpdate(const std::string &bytes)
{
    size_t end = bytes.find("%%EOF");
    if (end == std::string::npos)
        return "";
    end += 5;
    while (end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n'))
        ++end;
    return bytes.substr(0, end);
}

// Checks one stamped output of a job: an unstamped file that readers take
// on its own, followed by one update that ends the file and shows the
// watermark (with `shown` in it) on each of its `pages`.
void ExpectStampedOutput(const testkit::TempDir &dir, const std::string &path, int pages, const std::string &shown)
{
    SCOPED_TRACE(path);
    const std::string bytes = testkit::ReadFile(path);
    ASSERT_EQ(Count(bytes, "%%EOF"), 2u);
    const std::string tail = bytes.substr(bytes.rfind("%%EOF"));
    EXPECT_TRUE(tail == "%%EOF" || tail == "%%EOF\n" || tail == "%%EOF\r\n") << "the update ends the file";

    const std::string unstamped = dir.file("unstamped.pdf");
    ASSERT_TRUE(testkit::WriteFile(unstamped, BeforeUpdate(bytes)));
    testkit::QpdfCheck before = testkit::CheckWithQpdf(unstamped);
    EXPECT_TRUE(before.ok) << before.output;
    EXPECT_EQ(testkit::PdfText(unstamped).find("Tolvane"), std::string::npos);

    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(testkit::PageCount(path), pages);
    for (int page = 1; page <= pages; ++page)
        EXPECT_NE(testkit::PdfText(path, page).find(shown), std::string::npos) << "page " << page;
    testkit::CommandResult fonts = testkit::Run({"pdffonts", path});
    EXPECT_NE(fonts.out.find("Times-Roman"), std::string::npos) << fonts.out;
}

// Splits `source` into the folder of `dir` (groups of two in kEveryN) with
// the watermark on; the number of outputs written.
size_t SplitStamped(const testkit::TempDir &dir, const std::string &source, int mode, const std::string &watermark)
{
    NullJobSink sink;
    SplitJobInputs split;
    split.source = source;
    split.outputFolder = dir.path() + "/";
    split.mode = mode;
    split.everyText = "2";
    split.watermark = On(watermark);
    SplitJob job(split, sink);
    job.RunSplit();
    return job.Written().size();
}

TEST(WatermarkPass, SplitAndDeleteOutputsCarryTheWatermark)
{
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.pages = 3;
    const std::string source = dir.file("src.pdf");
    ASSERT_TRUE(testkit::WriteFile(source, testkit::MakeSimplePdf(o)));
    NullJobSink sink;

    // Groups of two: the macros name the file by its final name, never by
    // the temporary one it is stamped under.
    ASSERT_EQ(SplitStamped(dir, source, SplitJob::kEveryN, "Tolvane \\f"), 2u);
    ExpectStampedOutput(dir, dir.file("src_0001.pdf"), 2, "Tolvane src_0001.pdf");
    ExpectStampedOutput(dir, dir.file("src_0002.pdf"), 1, "Tolvane src_0002.pdf");

    // Deleting page 2 over the source: the stamped result takes its place.
    DeleteJobInputs del;
    del.source = source;
    del.overwrite = true;
    del.mode = DeleteJob::kOnePage;
    del.pageText = "2";
    del.watermark = On("Tolvane \\f");
    DeleteJob deletion(del, sink);
    ASSERT_EQ(deletion.RunDelete().kind, JobOutcome::Kind::kWritten);
    ExpectStampedOutput(dir, source, 2, "Tolvane src.pdf");
}

// "\u7b2c\u4e00 A" in UTF-16 holds 4E 00 00 20: a NUL low byte and the next
// NUL high byte, which is no end of the text. The title survives the split
// into an output and the watermark pass over it and over the source.
TEST(WatermarkPass, AUtf16TitleSurvivesTheSplitAndThePass)
{
    const std::string title = "\u7b2c\u4e00 A";
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.pages = 2;
    o.title = "<FEFF7B2C4E0000200041>";
    const std::string source = dir.file("src.pdf");
    ASSERT_TRUE(testkit::WriteFile(source, testkit::MakeSimplePdf(o)));

    ASSERT_EQ(SplitStamped(dir, source, SplitJob::kSinglePages, "Tolvane \\T"), 2u);
    ExpectStampedOutput(dir, dir.file("src_0001.pdf"), 1, "Tolvane ?? A");
    EXPECT_EQ(testkit::PdfInfo(dir.file("src_0001.pdf"))["Title"], title);

    ASSERT_EQ(StampWatermark(source, On("Tolvane"), ""), 1);
    EXPECT_EQ(testkit::PdfInfo(source)["Title"], title);
    // The update's Info dictionary keeps the source's own text of it.
    EXPECT_EQ(Count(testkit::ReadFile(source), "/Title <FEFF7B2C4E0000200041>"), 2u);
}

TEST(WatermarkPass, BindsFileNameMacrosToTheFinalName)
{
    struct Case {
        std::string text, name, bound;
    } cases[] = {
        {"\\F|\\f", "/out/dir/a.pdf", "/out/dir|a.pdf"},
        {"\\f", "a.pdf", "a.pdf"},
        {"\\F.", "a.pdf", "."},
        {"\\\\f \\p \\b[01] \\", "/x/a.pdf", "\\\\f \\p \\b[01] \\"},  // only real macros are bound
        {"\\f", "/x/odd\\name.pdf", "odd\\\\name.pdf"},                // bytes the second expansion leaves alone
    };
    for (const Case &c : cases)
        EXPECT_EQ(BindFileNameMacros(c.text, c.name), c.bound) << c.text;
}

}  // namespace

// The watermark pass runs on every output a job puts in place, under its
// final name (so a replaced source gets it too), and leaves each output a
// file that real readers accept.
#include "DeleteJob.h"
#include "SplitJob.h"

#include "JobTestKit.h"
#include "SamplePdf.h"
#include "TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace tolvane;
using jobtest::ListFolder;
using jobtest::RecordingSink;
using testkit::FileSizeLimit;

// The mark is one unbroken word, so a plain find() in the extracted text recognises it and there
// is no space at which a text tool might split it.
WatermarkSettings Draft()
{
    WatermarkSettings w;
    w.enabled = true;
    w.text = "DRAFTMARK";
    w.fontSize = 20;
    w.position = 8;
    return w;
}

// A fatal failure in this void helper returns to the calling test, which carries on. The page
// count is fatal because the loop asks for each page up to `pages`, and a shorter file would add
// one misleading failure per missing page.
void ExpectStamped(const std::string &path, int pages)
{
    SCOPED_TRACE(path);
    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    ASSERT_EQ(testkit::PageCount(path), pages);
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(testkit::PdfText(path, p).find("DRAFTMARK"), std::string::npos) << "page " << p;
}

TEST(JobWatermark, EverySplitOutputIsStamped)
{
    testkit::TempDir dir;
    ASSERT_TRUE(samplepdf::Write(dir.file("src.pdf"), 5));
    SplitJobInputs in;
    in.source = dir.file("src.pdf");
    in.outputFolder = dir.path();
    in.mode = SplitJob::kEveryN;
    // Five pages in runs of two give outputs of 2, 2 and 1 pages: entry 0 is a full run, entry 2
    // the short last one.
    in.everyText = "2";
    in.watermark = Draft();
    RecordingSink sink;
    SplitJob job(in, sink);
    job.RunSplit();
    // Fatal, because entries 0 and 2 are indexed next.
    ASSERT_EQ(job.Written().size(), 3u);
    ExpectStamped(job.Written()[0], 2);
    ExpectStamped(job.Written()[2], 1);
}

TEST(JobWatermark, AReplacedSourceIsStampedUnderItsOwnName)
{
    testkit::TempDir dir;
    ASSERT_TRUE(samplepdf::Write(dir.file("src.pdf"), 4));
    DeleteJobInputs in;
    in.source = dir.file("src.pdf");
    // No outputPath is set: with overwrite on, the result takes the source's place. Dropping pages
    // 1 and 3 of 4 leaves the 2 pages checked below.
    in.overwrite = true;
    in.mode = DeleteJob::kPageList;
    in.listText = "1,3";
    in.watermark = Draft();
    RecordingSink sink;
    ASSERT_EQ(DeleteJob(in, sink).RunDelete().kind, JobOutcome::Kind::kWritten);
    ExpectStamped(in.source, 2);
    // A listing with a single name also proves that no working file stays beside the result.
    EXPECT_EQ(jobtest::ListFolder(dir.path()), std::vector<std::string>{"src.pdf"});
}

// Gives -1 when the file can't be examined, a value the ASSERT_GT in the test below rejects before
// a limit is built from it.
off_t SizeOf(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// A write failure in the pass only: files may grow a little past the size
// of the unstamped output, not by a whole update.
TEST(JobWatermark, AFailedPassReplacesNothing)
{
    testkit::TempDir dir;
    const std::string source = dir.file("src.pdf");
    ASSERT_TRUE(samplepdf::Write(source, 4));
    const std::string original = testkit::ReadFile(source);

    DeleteJobInputs del;
    del.source = source;
    del.outputPath = dir.file("plain.pdf");
    del.mode = DeleteJob::kOnePage;
    del.pageText = "1";
    RecordingSink sink;
    ASSERT_EQ(DeleteJob(del, sink).RunDelete().kind, JobOutcome::Kind::kWritten);
    // This first run has no watermark; it exists to measure how large the bare result is.
    const off_t unstamped = SizeOf(del.outputPath);
    ASSERT_GT(unstamped, 0);
    // The measuring output is removed so that the later listing can demand src.pdf alone.
    ASSERT_EQ(unlink(del.outputPath.c_str()), 0);

    del.overwrite = true;
    del.watermark = Draft();
    {
        // For a bare result of 1000 bytes the limit would be 1016: room for the deletion itself,
        // not for the stamp added to it. The block keeps the limit away from the split setup that
        // follows.
        FileSizeLimit limit(static_cast<rlim_t>(unstamped + 16));
        EXPECT_EQ(DeleteJob(del, sink).RunDelete().kind, JobOutcome::Kind::kFailed);
    }
    EXPECT_EQ(testkit::ReadFile(source), original);
    EXPECT_EQ(ListFolder(dir.path()), std::vector<std::string>{"src.pdf"});

    // The same for a split output over an older file of its name.
    SplitJobInputs split;
    split.source = source;
    split.outputFolder = dir.path() + "/out";
    split.mode = SplitJob::kPageList;
    split.pageListText = "2";
    ASSERT_EQ(mkdir(split.outputFolder.c_str(), 0700), 0);
    SplitJob plain(split, sink);
    plain.RunSplit();
    ASSERT_EQ(plain.Written().size(), 1u);
    const off_t unstampedSplit = SizeOf(plain.Written()[0]);
    // The measured output is swapped for five known bytes, so any replacement by the second run
    // shows.
    ASSERT_TRUE(testkit::WriteFile(plain.Written()[0], "older"));
    split.watermark = Draft();
    SplitJob stamped(split, sink);
    JobOutcome outcome;
    {
        FileSizeLimit limit(static_cast<rlim_t>(unstampedSplit + 16));
        outcome = stamped.RunSplit();
    }
    EXPECT_EQ(outcome.kind, JobOutcome::Kind::kFailed);
    // The reason has to name the final path, whichever file the write failed on.
    EXPECT_EQ(outcome.reason, CantWriteReason(split.outputFolder + "/src_extract.pdf"));
    EXPECT_TRUE(stamped.Written().empty());
    EXPECT_EQ(testkit::ReadFile(split.outputFolder + "/src_extract.pdf"), "older");
    EXPECT_EQ(ListFolder(split.outputFolder), std::vector<std::string>{"src_extract.pdf"});
}

}  // namespace

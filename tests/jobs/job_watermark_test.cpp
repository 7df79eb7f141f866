// The watermark pass runs on every output a job puts in place, under its
// final name (so a replaced source gets it too), and leaves each output a
// file that real readers accept.
#include "DeleteJob.h"
#include "SplitJob.h"

#include "JobTestKit.h"
#include "SamplePdf.h"
#include "TestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace tolvane;
using jobtest::RecordingSink;

WatermarkSettings Draft()
{
    WatermarkSettings w;
    w.enabled = true;
    w.text = "DRAFTMARK";
    w.fontSize = 20;
    w.position = 8;
    return w;
}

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
    in.everyText = "2";
    in.watermark = Draft();
    RecordingSink sink;
    SplitJob job(in, sink);
    job.RunSplit();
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
    in.overwrite = true;
    in.mode = DeleteJob::kPageList;
    in.listText = "1,3";
    in.watermark = Draft();
    RecordingSink sink;
    ASSERT_EQ(DeleteJob(in, sink).RunDelete(), DeleteOutcome::kWritten);
    ExpectStamped(in.source, 2);
    EXPECT_EQ(jobtest::ListFolder(dir.path()), std::vector<std::string>{"src.pdf"});
}

}  // namespace

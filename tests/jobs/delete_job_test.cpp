// Whole delete jobs: the pages kept, the warnings, and above all that the
// file being replaced - the source itself when overwriting - survives
// every failure byte for byte.
#include "DeleteJob.h"

#include "JobTestKit.h"
#include "SamplePdf.h"
#include "TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace tolvane;
using jobtest::ExpectPages;
using testkit::FileSizeLimit;
using jobtest::ListFolder;
using jobtest::RecordingSink;
using Names = std::vector<std::string>;
using Pages = std::vector<int>;

struct DeleteFixture {
    testkit::TempDir dir;
    std::string source = dir.file("src.pdf");
    std::string output = dir.file("out.pdf");
    std::string original;  // the source's bytes before the job
    std::string reference = dir.path() + "/ref/src.pdf";  // a copy to compare renders with

    explicit DeleteFixture(int pages)
    {
        EXPECT_TRUE(samplepdf::Write(source, pages));
        original = testkit::ReadFile(source);
        mkdir((dir.path() + "/ref").c_str(), 0700);
        EXPECT_TRUE(testkit::WriteFile(reference, original));
    }
    DeleteJobInputs Inputs(int mode, const char *a, const char *b = "") const
    {
        DeleteJobInputs in;
        in.source = source;
        in.outputPath = output;
        in.mode = mode;
        in.pageText = a;
        in.fromText = a;
        in.toText = b;
        in.listText = a;
        return in;
    }
};

TEST(DeleteJob, WritesEveryPageButTheChosenOnes)
{
    const struct {
        int mode;
        const char *a, *b;
        Pages kept;
        Pages progress;
    } cases[] = {
        {DeleteJob::kOnePage, "1", "", {2, 3, 4, 5}, {20, 40, 60, 80, 100}},
        {DeleteJob::kOnePage, "5", "", {1, 2, 3, 4}, {20, 40, 60, 80, 100}},
        {DeleteJob::kSpan, "2", "4", {1, 5}, {20, 40, 60, 80, 100}},
        {DeleteJob::kSpan, "4", "99", {1, 2, 3}, {20, 40, 60, 80, 100}},
        {DeleteJob::kPageList, "2,4", "", {1, 3, 5}, {20, 40, 60, 80, 100}},
        {DeleteJob::kPageList, "5,1,1", "", {2, 3, 4}, {20, 40, 60, 80, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.a + " " + c.b);
        DeleteFixture f(5);
        RecordingSink sink;
        DeleteJob job(f.Inputs(c.mode, c.a, c.b), sink);
        EXPECT_EQ(job.RunDelete(), DeleteOutcome::kWritten);
        EXPECT_EQ(sink.progress, c.progress);
        EXPECT_TRUE(sink.warnings.empty());
        ExpectPages(f.output, f.reference, c.kept);
        EXPECT_EQ(testkit::ReadFile(f.source), f.original);
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"out.pdf", "ref", "src.pdf"}));
    }
}

TEST(DeleteJob, PageNumberWarningsAndEmptyChoicesWriteNothing)
{
    const struct {
        int mode;
        const char *a, *b;
        DeleteOutcome outcome;
        std::vector<std::string> warnings;
    } cases[] = {
        {DeleteJob::kOnePage, "0", "", DeleteOutcome::kWarned, {"Please enter an integer must be greater than 1."}},
        {DeleteJob::kOnePage, "6", "", DeleteOutcome::kWarned, {"Please enter an integer must be less than 5"}},
        {DeleteJob::kSpan, "3", "2", DeleteOutcome::kNothingToDo, {}},
        {DeleteJob::kPageList, "2,x", "", DeleteOutcome::kNothingToDo, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        DeleteFixture f(5);
        RecordingSink sink;
        EXPECT_EQ(DeleteJob(f.Inputs(c.mode, c.a, c.b), sink).RunDelete(), c.outcome);
        EXPECT_EQ(sink.warnings, c.warnings);
        EXPECT_FALSE(testkit::FileExists(f.output));
    }
}

TEST(DeleteJob, OnePageSourceIsCopiedWhateverTheChoice)
{
    DeleteFixture f(1);
    RecordingSink sink;
    EXPECT_EQ(DeleteJob(f.Inputs(DeleteJob::kOnePage, "1"), sink).RunDelete(), DeleteOutcome::kWritten);
    EXPECT_TRUE(sink.progress.empty());
    ExpectPages(f.output, f.reference, {1});
}

TEST(DeleteJob, OverwriteReplacesTheSourceOnlyWhenTheResultIsComplete)
{
    DeleteFixture f(5);
    RecordingSink sink;
    DeleteJobInputs in = f.Inputs(DeleteJob::kSpan, "2", "3");
    in.overwrite = true;
    in.outputPath = f.dir.file("unused.pdf");
    ASSERT_EQ(chmod(f.source.c_str(), 0640), 0);
    EXPECT_EQ(DeleteJob(in, sink).RunDelete(), DeleteOutcome::kWritten);
    ExpectPages(f.source, f.reference, {1, 4, 5});
    struct stat st;
    ASSERT_EQ(stat(f.source.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced source keeps its permissions";
    EXPECT_EQ(ListFolder(f.dir.path()), (Names{"ref", "src.pdf"}));
}

TEST(DeleteJob, AnOutputPathNamingTheSourceIsNotTruncatedBeforeItIsRead)
{
    DeleteFixture f(4);
    // The same file under another name: a link to it.
    std::string link = f.dir.file("link.pdf");
    ASSERT_EQ(symlink(f.source.c_str(), link.c_str()), 0);
    for (const std::string &output : {f.source, link}) {
        SCOPED_TRACE(output);
        ASSERT_TRUE(testkit::WriteFile(f.source, f.original));
        RecordingSink sink;
        DeleteJobInputs in = f.Inputs(DeleteJob::kOnePage, "2");
        in.outputPath = output;
        EXPECT_EQ(DeleteJob(in, sink).RunDelete(), DeleteOutcome::kWritten);
        ExpectPages(f.source, f.reference, {1, 3, 4});
        std::string linkTarget(256, '\0');
        linkTarget.resize(static_cast<size_t>(readlink(link.c_str(), linkTarget.data(), linkTarget.size())));
        EXPECT_EQ(linkTarget, f.source) << "the link still points at the source";
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"link.pdf", "ref", "src.pdf"}));
    }
}

TEST(DeleteJob, FailuresLeaveTheSourceByteIdenticalAndNoTemporaryFile)
{
    enum Failure { kRename, kWrite, kStop, kDeleteAll };
    for (Failure failure : {kRename, kWrite, kStop, kDeleteAll}) {
        SCOPED_TRACE(failure);
        DeleteFixture f(6);
        RecordingSink sink(failure == kStop ? 3 : -1);
        DeleteJobInputs in = f.Inputs(failure == kDeleteAll ? DeleteJob::kPageList : DeleteJob::kOnePage,
                                      failure == kDeleteAll ? "1-" : "2");
        in.overwrite = true;
        RenameFunction rename;
        if (failure == kRename)
            rename = [](const std::string &, const std::string &) { return false; };
        DeleteOutcome outcome;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == kWrite)
                limit = std::make_unique<FileSizeLimit>(600);
            outcome = DeleteJob(in, sink, rename).RunDelete();
        }
        const DeleteOutcome expected[] = {DeleteOutcome::kFailed, DeleteOutcome::kFailed, DeleteOutcome::kStopped,
                                          DeleteOutcome::kNothingToDo};
        EXPECT_EQ(outcome, expected[failure]);
        EXPECT_EQ(testkit::ReadFile(f.source), f.original);
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"ref", "src.pdf"}));
    }
}

TEST(DeleteJob, AnOlderOutputSurvivesAFailedRun)
{
    DeleteFixture f(3);
    ASSERT_TRUE(testkit::WriteFile(f.output, "older output"));
    RecordingSink sink;
    auto failing = [](const std::string &, const std::string &) { return false; };
    EXPECT_EQ(DeleteJob(f.Inputs(DeleteJob::kOnePage, "1"), sink, failing).RunDelete(), DeleteOutcome::kFailed);
    EXPECT_EQ(testkit::ReadFile(f.output), "older output");
    EXPECT_EQ(ListFolder(f.dir.path()), (Names{"out.pdf", "ref", "src.pdf"}));
}

TEST(DeleteJob, DeletingEveryPageToANewFileWritesAnEmptyDocument)
{
    DeleteFixture f(3);
    RecordingSink sink;
    EXPECT_EQ(DeleteJob(f.Inputs(DeleteJob::kPageList, "1-3"), sink).RunDelete(), DeleteOutcome::kWritten);
    // poppler's tools refuse a document without pages; qpdf reads it.
    testkit::QpdfCheck check = testkit::CheckWithQpdf(f.output);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(testkit::Run({"qpdf", "--show-npages", f.output}).out, "0\n");
}

TEST(DeleteJob, ProtectedSourceNeedsTheRememberedPassword)
{
    DeleteFixture f(3);
    std::string locked = f.dir.file("locked.pdf");
    ASSERT_EQ(testkit::Run({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--", f.source, locked}).exitCode, 0);
    RecordingSink sink;
    DeleteJobInputs in = f.Inputs(DeleteJob::kOnePage, "3");
    in.source = locked;
    in.password = "nope";
    EXPECT_EQ(DeleteJob(in, sink).RunDelete(), DeleteOutcome::kNothingToDo);
    EXPECT_FALSE(testkit::FileExists(f.output));
    in.password = "owner";
    EXPECT_EQ(DeleteJob(in, sink).RunDelete(), DeleteOutcome::kWritten);
    ExpectPages(f.output, locked, {1, 2}, "user");
}

TEST(DeleteJob, RealWorldSource)
{
    const std::string src = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
    if (!testkit::FileExists(src))
        GTEST_SKIP() << "no " << src << " on this machine";
    testkit::TempDir dir;
    int count = testkit::PageCount(src);
    DeleteJobInputs in;
    in.source = src;
    in.outputPath = dir.file("out.pdf");
    in.mode = DeleteJob::kSpan;
    in.fromText = "2";
    in.toText = std::to_string(count - 1);
    RecordingSink sink;
    EXPECT_EQ(DeleteJob(in, sink).RunDelete(), DeleteOutcome::kWritten);
    ExpectPages(in.outputPath, src, {1, count});
}

}  // namespace

// Whole delete jobs: the pages kept, the outcome and its message, and
// above all that the file being replaced - the source itself when
// overwriting - survives every failure byte for byte, and that the source
// is never replaced without consent.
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
using jobtest::ListFolder;
using jobtest::RecordingSink;
using testkit::FileSizeLimit;
using Names = std::vector<std::string>;
using Pages = std::vector<int>;

// A source whose bytes are also kept in memory and in a second file, because an overwriting job
// changes the source and the renders still need the old pages to compare with. The copy sits in
// its own folder, so listings show "ref" but not the file inside it.
struct DeleteFixture : jobtest::SourceFolder {
    // The base class is built first, so dir and source are ready for these initializers.
    std::string output = dir.file("out.pdf");
    std::string original;                                 // the source's bytes before the job
    std::string reference = dir.path() + "/ref/src.pdf";  // a copy to compare renders with

    explicit DeleteFixture(int pages) : SourceFolder(pages)
    {
        original = testkit::ReadFile(source);
        mkdir((dir.path() + "/ref").c_str(), 0700);
        EXPECT_TRUE(testkit::WriteFile(reference, original));
    }
    // The first text goes into the page, span start and list fields alike, so a test table needs
    // just two strings whichever mode it picks. Overwrite is left at its default; tests that need
    // it set it themselves.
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
    // Progress counts source pages, deleted ones included: five pages give steps of 20 even when
    // only two are kept. A span end of 99 is cut to the last page, and "5,1,1" deletes page 1 once
    // and keeps the rest in source order.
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
        const JobOutcome outcome = job.RunDelete();
        EXPECT_EQ(outcome.kind, JobOutcome::Kind::kWritten);
        EXPECT_EQ(outcome.written, 1);
        EXPECT_EQ(OutcomeMessage(outcome), "") << "a complete job ends quietly";
        EXPECT_EQ(sink.progress, c.progress);
        ExpectPages(f.output, f.reference, c.kept);
        EXPECT_EQ(testkit::ReadFile(f.source), f.original);
        // The exact listing also catches a temporary file left behind after success.
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"out.pdf", "ref", "src.pdf"}));
    }
}

TEST(DeleteJob, WarningsEmptyChoicesAndEveryPageWriteNothingAndSaySo)
{
    // Three kinds of refusal share one outcome: a bad entry (page 0 or 6 of five, "2,x"), a choice
    // of no page (the reversed span 3 to 2) and a choice of every page ("1-" is open-ended, and 1
    // to 9 is cut to 1 to 5). Only the message tells them apart.
    const struct {
        int mode;
        const char *a, *b;
        bool overwrite;
        std::string message;
    } cases[] = {
        {DeleteJob::kOnePage, "0", "", false, "Please enter an integer must be greater than 1."},
        {DeleteJob::kOnePage, "6", "", false, "Please enter an integer must be less than 5"},
        {DeleteJob::kSpan, "3", "2", false, DeleteJob::NoPageReason()},
        {DeleteJob::kPageList, "2,x", "", false, BadPageListReason()},
        // Every page of a source of several: a file without pages is no
        // document, to a new name or in place of the source.
        {DeleteJob::kPageList, "1-", "", false, DeleteJob::EveryPageReason()},
        {DeleteJob::kSpan, "1", "9", true, DeleteJob::EveryPageReason()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        DeleteFixture f(5);
        RecordingSink sink;
        DeleteJobInputs in = f.Inputs(c.mode, c.a, c.b);
        in.overwrite = c.overwrite;
        const JobOutcome outcome = DeleteJob(in, sink).RunDelete();
        EXPECT_EQ(outcome.kind, JobOutcome::Kind::kNothingToDo);
        EXPECT_EQ(OutcomeMessage(outcome), c.message);
        EXPECT_EQ(testkit::ReadFile(f.source), f.original);
        // No out.pdf here: the job must decide there is nothing to do before it leaves any output.
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"ref", "src.pdf"}));
    }
}

TEST(DeleteJob, OnePageSourceIsCopiedWhateverTheChoice)
{
    // Deleting page 1 of 1 would leave no page, yet here the job succeeds with the page kept. The
    // empty progress list shows that this route reports no percentages.
    DeleteFixture f(1);
    RecordingSink sink;
    EXPECT_EQ(DeleteJob(f.Inputs(DeleteJob::kOnePage, "1"), sink).RunDelete().kind, JobOutcome::Kind::kWritten);
    EXPECT_TRUE(sink.progress.empty());
    ExpectPages(f.output, f.reference, {1});
}

TEST(DeleteJob, OverwriteReplacesTheSourceOnlyWhenTheResultIsComplete)
{
    DeleteFixture f(5);
    RecordingSink sink;
    DeleteJobInputs in = f.Inputs(DeleteJob::kSpan, "2", "3");
    in.overwrite = true;
    // A name of its own, so the listing at the end proves that outputPath isn't written when
    // overwriting.
    in.outputPath = f.dir.file("unused.pdf");
    // 0640 is neither 0644 nor 0600, the modes a new file commonly gets, so a replacement that
    // didn't copy the permissions would show.
    ASSERT_EQ(chmod(f.source.c_str(), 0640), 0);
    EXPECT_EQ(DeleteJob(in, sink).RunDelete().kind, JobOutcome::Kind::kWritten);
    ExpectPages(f.source, f.reference, {1, 4, 5});
    struct stat st;
    ASSERT_EQ(stat(f.source.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced source keeps its permissions";
    EXPECT_EQ(ListFolder(f.dir.path()), (Names{"ref", "src.pdf"}));
}

TEST(DeleteJob, AnOutputNamingTheSourceIsRefusedWithoutOverwrite)
{
    DeleteFixture f(4);
    // The source under other names: a link, a second hard link, a path
    // through "..", and a link to its folder.
    const std::string link = f.dir.file("link.pdf"), hard = f.dir.file("hard.pdf");
    ASSERT_EQ(symlink(f.source.c_str(), link.c_str()), 0);
    ASSERT_EQ(::link(f.source.c_str(), hard.c_str()), 0);
    ASSERT_EQ(symlink(f.dir.path().c_str(), f.dir.file("here").c_str()), 0);
    // Taken after the links are made, so that the comparison in the loop covers them as well: a
    // refused job may neither remove nor replace a link.
    const Names before = ListFolder(f.dir.path());
    // Comparing path text would catch only the first of these names. Resolving links and ".."
    // catches the others except the hard link, which is a full name of its own and matches the
    // source only by device and inode.
    for (const std::string &output :
         {f.source, link, hard, f.dir.path() + "/ref/../src.pdf", f.dir.file("here/src.pdf")}) {
        SCOPED_TRACE(output);
        RecordingSink sink;
        DeleteJobInputs in = f.Inputs(DeleteJob::kOnePage, "2");
        in.outputPath = output;
        const JobOutcome outcome = DeleteJob(in, sink).RunDelete();
        EXPECT_EQ(outcome.kind, JobOutcome::Kind::kFailed);
        EXPECT_EQ(OutcomeMessage(outcome), DeleteJob::InvalidOutputMessage());
        EXPECT_EQ(testkit::ReadFile(f.source), f.original);
        EXPECT_EQ(ListFolder(f.dir.path()), before);
    }
}

TEST(DeleteJob, AReadOnlyOutputOrSourceIsLeftAlone)
{
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        DeleteFixture f(3);
        // The file the job would replace: the source when overwriting, otherwise the older output.
        // The older output is written in both rounds, so one expected listing serves both.
        const std::string &kept = overwrite ? f.source : f.output;
        ASSERT_TRUE(testkit::WriteFile(f.output, "older output"));
        const std::string bytes = testkit::ReadFile(kept);
        // Renaming onto a 0444 file needs write permission on the folder only and would succeed,
        // so the refusal has to come from a look at the file itself.
        ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
        RecordingSink sink;
        DeleteJobInputs in = f.Inputs(DeleteJob::kOnePage, "1");
        in.overwrite = overwrite;
        const JobOutcome outcome = DeleteJob(in, sink).RunDelete();
        EXPECT_EQ(outcome.kind, JobOutcome::Kind::kFailed);
        EXPECT_EQ(OutcomeMessage(outcome), ReadOnlyReason(kept));
        EXPECT_EQ(testkit::ReadFile(kept), bytes);
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"out.pdf", "ref", "src.pdf"}));
    }
}

TEST(DeleteJob, FailuresLeaveTheSourceByteIdenticalAndNoTemporaryFile)
{
    // The values index expected[] below, so a new failure needs its entry there at the same
    // position, and a place in the loop's list.
    enum Failure { kRename, kWrite, kStop, kDeleteAll };
    for (Failure failure : {kRename, kWrite, kStop, kDeleteAll}) {
        SCOPED_TRACE(failure);
        DeleteFixture f(6);
        // With 3 the sink answers no to three polls and yes from the fourth on, so the job gets
        // under way before it is stopped; -1 never stops it.
        RecordingSink sink(failure == kStop ? 3 : -1);
        DeleteJobInputs in = f.Inputs(failure == kDeleteAll ? DeleteJob::kPageList : DeleteJob::kOnePage,
                                      failure == kDeleteAll ? "1-" : "2");
        in.overwrite = true;
        RenameFunction rename;
        if (failure == kRename)
            rename = [](const std::string &, const std::string &) { return false; };
        JobOutcome outcome;
        {
            // A pointer because only one round sets a limit. The inner block destroys it before
            // the checks run, while outcome is declared outside to outlive it.
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == kWrite)
                limit = std::make_unique<FileSizeLimit>(600);
            outcome = DeleteJob(in, sink, rename).RunDelete();
        }
        const JobOutcome::Kind expected[] = {JobOutcome::Kind::kFailed, JobOutcome::Kind::kFailed,
                                             JobOutcome::Kind::kStopped, JobOutcome::Kind::kNothingToDo};
        EXPECT_EQ(outcome.kind, expected[failure]);
        // The message names the source, not outputPath, because the source is the file being
        // replaced. The other two rounds are no write errors and are judged by kind alone.
        if (failure == kRename || failure == kWrite)
            EXPECT_EQ(OutcomeMessage(outcome), CantWriteReason(f.source));
        EXPECT_EQ(testkit::ReadFile(f.source), f.original);
        EXPECT_EQ(ListFolder(f.dir.path()), (Names{"ref", "src.pdf"}));
    }
}

TEST(DeleteJob, AnOlderOutputSurvivesAFailedRun)
{
    DeleteFixture f(3);
    ASSERT_TRUE(testkit::WriteFile(f.output, "older output"));
    RecordingSink sink;
    // The rename is the step that puts a finished result in place. When it fails, the old content
    // must still be there and the new file must be gone.
    auto failing = [](const std::string &, const std::string &) { return false; };
    EXPECT_EQ(DeleteJob(f.Inputs(DeleteJob::kOnePage, "1"), sink, failing).RunDelete().kind, JobOutcome::Kind::kFailed);
    EXPECT_EQ(testkit::ReadFile(f.output), "older output");
    EXPECT_EQ(ListFolder(f.dir.path()), (Names{"out.pdf", "ref", "src.pdf"}));
}

TEST(DeleteJob, ProtectedSourceNeedsTheRememberedPassword)
{
    DeleteFixture f(3);
    const std::string locked = f.Locked();
    ASSERT_FALSE(locked.empty());
    RecordingSink sink;
    DeleteJobInputs in = f.Inputs(DeleteJob::kOnePage, "3");
    // The job reads the encrypted file, while the fixture's plain source stays unused beside it.
    in.source = locked;
    in.password = "nope";
    const JobOutcome wrong = DeleteJob(in, sink).RunDelete();
    EXPECT_EQ(wrong.kind, JobOutcome::Kind::kFailed);
    EXPECT_EQ(OutcomeMessage(wrong), CantOpenSourceReason());
    EXPECT_FALSE(testkit::FileExists(f.output));
    // The same inputs are run again with only the password changed, so the first failure can only
    // be due to the password.
    in.password = "owner";
    EXPECT_EQ(DeleteJob(in, sink).RunDelete().kind, JobOutcome::Kind::kWritten);
    // "user" opens the source side of the comparison. The output's pages are counted without a
    // password, so it must not have inherited the protection.
    ExpectPages(f.output, locked, {1, 2}, "user");
}

TEST(DeleteJob, RealWorldSource)
{
    // A document made by another program, from a package scripts/install-deps installs.
    const std::string src = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
    ASSERT_TRUE(testkit::FileExists(src)) << src;
    testkit::TempDir dir;
    int count = testkit::PageCount(src);
    DeleteJobInputs in;
    in.source = src;
    in.outputPath = dir.file("out.pdf");
    in.mode = DeleteJob::kSpan;
    in.fromText = "2";
    // Deleting 2 to count - 1 keeps the first and last page. The document needs at least three
    // pages, since with two the span would be reversed and choose nothing.
    in.toText = std::to_string(count - 1);
    RecordingSink sink;
    EXPECT_EQ(DeleteJob(in, sink).RunDelete().kind, JobOutcome::Kind::kWritten);
    ExpectPages(in.outputPath, src, {1, count});
}

}  // namespace

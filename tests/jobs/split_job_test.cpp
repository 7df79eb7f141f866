// Whole split jobs on generated and real sources, judged by qpdf and
// poppler's tools: the exact files written, their pages, and renders that
// match the source pages they came from.
#include "SplitJob.h"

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

// Runs split jobs on small generated PDFs and on two real ones, then judges them by the files left
// on disk. A test builds this fixture for a source and an empty output folder, adjusts the inputs
// it gets from Inputs(), and calls RunSplit() with a sink that records progress or asks for a
// stop. The outcome, the folder listing and the rendered pages are then checked separately, so a
// job that reports success but writes wrong files still fails. The output folder is kept apart
// from the source, so its listing holds nothing but what the job or the test put there.
struct SplitFixture : jobtest::SourceFolder {
    // The base class is built before this member, so dir is ready to use here. The trailing slash
    // lets the tests append bare file names.
    std::string out = dir.path() + "/out/";

    explicit SplitFixture(int pages, const samplepdf::Info &info = {}) : SourceFolder(pages, info)
    {
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_EQ(mkdir(out.c_str(), 0700), 0);
    }
    // Fills in the three fields a job here needs; the password, texts, information and watermark
    // keep their defaults until a test sets them.
    SplitJobInputs Inputs(int mode) const
    {
        SplitJobInputs in;
        in.source = source;
        in.outputFolder = out;
        in.mode = mode;
        return in;
    }
};

TEST(SplitJob, SinglePagesOneFileEachWithProgress)
{
    SplitFixture f(3);
    RecordingSink sink;
    SplitJob job(f.Inputs(SplitJob::kSinglePages), sink);
    const JobOutcome outcome = job.RunSplit();
    EXPECT_EQ(outcome.kind, JobOutcome::Kind::kWritten);
    EXPECT_EQ(outcome.written, 3);
    EXPECT_EQ(OutcomeMessage(outcome), "") << "a complete job ends quietly";
    EXPECT_EQ(ListFolder(f.out), (Names{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"}));
    // Percentages are cut, not rounded: 2 of 3 pages is 66.67 and is reported as 66.
    EXPECT_EQ(sink.progress, (Pages{33, 66, 100}));
    for (int k = 1; k <= 3; ++k)
        ExpectPages(f.out + "src_000" + std::to_string(k) + ".pdf", f.source, {k});
}

// An empty N or 0 counts as 1, and an N above the page count gives one file with every page. The
// last group takes what remains: 25 pages by 10 give 10, 10 and 5.
TEST(SplitJob, EveryNPagesGroupsAndClampsN)
{
    const struct {
        int pages;
        const char *n;
        std::vector<Pages> groups;
    } cases[] = {
        {25, "10", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {21, 22, 23, 24, 25}}},
        {3, "", {{1}, {2}, {3}}},
        {3, "0", {{1}, {2}, {3}}},
        {4, "40", {{1, 2, 3, 4}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, N '" + c.n + "'");
        SplitFixture f(c.pages);
        RecordingSink sink;
        SplitJobInputs in = f.Inputs(SplitJob::kEveryN);
        in.everyText = c.n;
        SplitJob job(in, sink);
        job.RunSplit();
        Names expected;
        for (size_t g = 1; g <= c.groups.size(); ++g)
            expected.push_back("src_000" + std::to_string(g) + ".pdf");
        // Fatal, because the loop below opens these files by name.
        ASSERT_EQ(ListFolder(f.out), expected);
        // This mode reports no progress, unlike single pages and page lists.
        EXPECT_TRUE(sink.progress.empty());
        for (size_t g = 0; g < c.groups.size(); ++g)
            ExpectPages(f.out + expected[g], f.source, c.groups[g]);
    }
}

// A page named twice is kept at its first place: "3,1-2,3" gives 3, 1, 2. Progress counts those
// three pages, not the four the text names.
TEST(SplitJob, PageListIntoOneExtractFileInListOrder)
{
    SplitFixture f(5);
    RecordingSink sink;
    SplitJobInputs in = f.Inputs(SplitJob::kPageList);
    in.pageListText = "3,1-2,3";
    SplitJob job(in, sink);
    job.RunSplit();
    EXPECT_EQ(ListFolder(f.out), Names{"src_extract.pdf"});
    EXPECT_EQ(sink.progress, (Pages{33, 66, 100}));
    ExpectPages(f.out + "src_extract.pdf", f.source, {3, 1, 2});
}

// With one page there is nothing to choose, so the mode and its texts have no effect: page 5 does
// not exist and N is 3, yet the job succeeds. The page list mode gives the numbered name here too,
// not src_extract.pdf.
TEST(SplitJob, OnePageSourceAlwaysGivesTheFirstNumberedFile)
{
    for (int mode : {SplitJob::kSinglePages, SplitJob::kEveryN, SplitJob::kPageList}) {
        SCOPED_TRACE(mode);
        SplitFixture f(1);
        RecordingSink sink;
        SplitJobInputs in = f.Inputs(mode);
        in.pageListText = "5";
        in.everyText = "3";
        SplitJob job(in, sink);
        job.RunSplit();
        EXPECT_EQ(ListFolder(f.out), Names{"src_0001.pdf"});
        EXPECT_TRUE(sink.progress.empty());
        ExpectPages(f.out + "src_0001.pdf", f.source, {1});
    }
}

// Separates two kinds of useless list. "1-2-3" can't be parsed and gets the syntax message, while
// "3-2" and blanks parse but select no page. Only the unreadable source counts as a failure; the
// other cases are nothing to do.
TEST(SplitJob, NothingIsWrittenForABadSourceOrPageListAndTheOutcomeSaysWhy)
{
    const struct {
        const char *what;
        std::string bytes;
        int mode;
        const char *list;
        JobOutcome::Kind kind;
        std::string message;
    } cases[] = {
        {"not a PDF", "%PDF-1.4\nnothing here\n", SplitJob::kSinglePages, "", JobOutcome::Kind::kFailed,
         CantOpenSourceReason()},
        {"no pages", samplepdf::Make(0), SplitJob::kEveryN, "", JobOutcome::Kind::kNothingToDo,
         "Nothing to do: the source file has no page."},
        {"syntax error", samplepdf::Make(4), SplitJob::kPageList, "1-2-3", JobOutcome::Kind::kNothingToDo,
         BadPageListReason()},
        {"empty list", samplepdf::Make(4), SplitJob::kPageList, "", JobOutcome::Kind::kNothingToDo,
         SplitJob::NoPageReason()},
        {"only blanks", samplepdf::Make(4), SplitJob::kPageList, "  ", JobOutcome::Kind::kNothingToDo,
         SplitJob::NoPageReason()},
        {"reversed span", samplepdf::Make(4), SplitJob::kPageList, "3-2", JobOutcome::Kind::kNothingToDo,
         SplitJob::NoPageReason()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SplitFixture f(1);
        // The fixture's own page is replaced by the bytes of the case, so the page count given to
        // the fixture does not matter.
        ASSERT_TRUE(testkit::WriteFile(f.source, c.bytes));
        SplitJobInputs in = f.Inputs(c.mode);
        in.pageListText = c.list;
        RecordingSink sink;
        SplitJob job(in, sink);
        const JobOutcome outcome = job.RunSplit();
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(OutcomeMessage(outcome), c.message);
        // The listing includes hidden names, so this also shows that no temporary file stayed
        // behind.
        EXPECT_EQ(ListFolder(f.out), Names{});
    }
}

TEST(SplitJob, ProtectedSourceOpensOnlyWithTheRememberedPassword)
{
    SplitFixture f(2);
    const std::string locked = f.Locked();
    ASSERT_FALSE(locked.empty());
    SplitJobInputs in = f.Inputs(SplitJob::kSinglePages);
    in.source = locked;
    RecordingSink sink;
    in.password = "wrong";
    EXPECT_EQ(SplitJob(in, sink).RunSplit().kind, JobOutcome::Kind::kFailed);
    EXPECT_EQ(ListFolder(f.out), Names{});

    in.password = "user";
    SplitJob job(in, sink);
    job.RunSplit();
    // Output names follow the source's file name, so they begin with "locked" here.
    EXPECT_EQ(ListFolder(f.out), (Names{"locked_0001.pdf", "locked_0002.pdf"}));
    // The password is needed to read the pages of the locked source for the comparison.
    ExpectPages(f.out + "locked_0002.pdf", locked, {2}, "user");
}

// Without the stop, 7 pages by 3 would give three files. The stop comes after page 4, so the
// second file is closed early with that one page and still counts as written, and the third is not
// begun.
TEST(SplitJob, StopFinishesTheGroupInHandAndKeepsEarlierOnes)
{
    SplitFixture f(7);
    // Polls: -1, 1, 2, 3, -1, 4 then stop: the second group has page 4 only.
    RecordingSink sink(6);
    SplitJobInputs in = f.Inputs(SplitJob::kEveryN);
    in.everyText = "3";
    SplitJob job(in, sink);
    const JobOutcome outcome = job.RunSplit();
    EXPECT_EQ(outcome.kind, JobOutcome::Kind::kStopped);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(OutcomeMessage(outcome), "") << "the user asked for the stop";
    EXPECT_EQ(ListFolder(f.out), (Names{"src_0001.pdf", "src_0002.pdf"}));
    ExpectPages(f.out + "src_0001.pdf", f.source, {1, 2, 3});
    ExpectPages(f.out + "src_0002.pdf", f.source, {4});

    SplitFixture g(4);
    // A stop at the very first poll comes before any page is taken, so no file appears, and the
    // outcome is still a stop rather than nothing to do.
    RecordingSink stopAtOnce(0);
    EXPECT_EQ(SplitJob(g.Inputs(SplitJob::kSinglePages), stopAtOnce).RunSplit().kind, JobOutcome::Kind::kStopped);
    EXPECT_EQ(ListFolder(g.out), Names{});
}

TEST(SplitJob, InformationIsThePagesOwnOnlyWhenItsBoxIsChecked)
{
    samplepdf::Info source{"Src title", "Src author", "Src subject", "Src keys", "Src creator", "Src producer"};
    for (bool useInfo : {false, true}) {
        SCOPED_TRACE(useInfo);
        // Two pages, because a one-page source would be written as src_0001.pdf and not as the
        // extract file read below.
        SplitFixture f(2, source);
        SplitJobInputs in = f.Inputs(SplitJob::kPageList);
        in.pageListText = "2";
        // The values are positional: the switch, then title, author, subject, keywords, creator
        // and producer. When the switch is off they must be ignored although they are filled in.
        in.info = {useInfo, "My title, v2", "Me", "About", "k1 k2", "Made by", "Pressed by"};
        RecordingSink sink;
        SplitJob(in, sink).RunSplit();
        auto info = testkit::PdfInfo(f.out + "src_extract.pdf");
        if (useInfo) {
            EXPECT_EQ(info["Title"], "My title, v2");
            EXPECT_EQ(info["Author"], "Me");
            EXPECT_EQ(info["Subject"], "About");
            EXPECT_EQ(info["Keywords"], "k1 k2");
            EXPECT_EQ(info["Creator"], "Made by");
            EXPECT_EQ(info["Producer"], "Pressed by");
        } else {
            EXPECT_EQ(info["Title"], source.title);
            EXPECT_EQ(info["Author"], source.author);
            EXPECT_EQ(info["Subject"], source.subject);
            EXPECT_EQ(info["Keywords"], source.keywords);
            EXPECT_EQ(info["Creator"], source.creator);
            EXPECT_EQ(info["Producer"], source.producer);
        }
    }
}

TEST(SplitJob, SourceInformationLongerThan255BytesIsKeptWhole)
{
    samplepdf::Info source;
    // The title is 303 bytes long, so a copy through a 255-byte buffer would lose the "end" and
    // fail the comparison.
    source.title = std::string(300, 'T') + "end";
    SplitFixture f(2, source);
    RecordingSink sink;
    SplitJob(f.Inputs(SplitJob::kSinglePages), sink).RunSplit();
    EXPECT_EQ(testkit::PdfInfo(f.out + "src_0001.pdf")["Title"], source.title);
}

TEST(SplitJob, AFailedOutputLeavesTheOlderFileAndIsReportedAsAPartResult)
{
    SplitFixture f(3);
    const std::string older = "older output, not a PDF";
    ASSERT_TRUE(testkit::WriteFile(f.out + "src_0002.pdf", older));
    RecordingSink sink;
    // The second rename fails: the first and third outputs land.
    int renames = 0;
    // The count goes up on each call, and the second call returns false without touching the disk,
    // as a failed rename would. The other calls do the real rename.
    SplitJob job(f.Inputs(SplitJob::kSinglePages), sink, [&](const std::string &from, const std::string &to) {
        return ++renames != 2 && RenameFile(from, to);
    });
    const JobOutcome outcome = job.RunSplit();
    EXPECT_EQ(outcome.kind, JobOutcome::Kind::kPartlyWritten);
    EXPECT_EQ(OutcomeMessage(outcome), "Only 2 of 3 files were written.\n" + CantWriteReason(f.out + "src_0002.pdf"));
    // An exact listing: the temporary file of the failed output must be gone as well.
    EXPECT_EQ(ListFolder(f.out), (Names{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"}));
    EXPECT_EQ(testkit::ReadFile(f.out + "src_0002.pdf"), older);
    // Holds only the files that landed, so after a failure an index here no longer matches a page
    // number.
    EXPECT_EQ(job.Written(), (Names{f.out + "src_0001.pdf", f.out + "src_0003.pdf"}));
    ExpectPages(f.out + "src_0001.pdf", f.source, {1});
}

TEST(SplitJob, AFullDiskIsAFailureNotASilentSkip)
{
    SplitFixture f(3);
    RecordingSink sink;
    JobOutcome outcome;
    {
        // The limit holds only inside this block. No output fits within it, so all three fail and
        // the outcome is a failure, not a part result.
        FileSizeLimit limit(600);
        outcome = SplitJob(f.Inputs(SplitJob::kSinglePages), sink).RunSplit();
    }
    EXPECT_EQ(outcome.kind, JobOutcome::Kind::kFailed);
    EXPECT_EQ(outcome.failed, 3);
    // The reason names the first file; the first line says none came.
    EXPECT_EQ(OutcomeMessage(outcome), "None of the 3 files were written.\n" + CantWriteReason(f.out + "src_0001.pdf"));
    EXPECT_EQ(ListFolder(f.out), Names{});
}

TEST(SplitJob, AReadOnlyOutputOrALinkToTheSourceIsLeftAlone)
{
    SplitFixture f(3);
    const std::string before = testkit::ReadFile(f.source);
    ASSERT_TRUE(testkit::WriteFile(f.out + "src_0001.pdf", "kept"));
    // A rename needs write permission on the folder, not on the file it replaces, so the system
    // alone would not protect this file; the job has to look at its mode.
    ASSERT_EQ(chmod((f.out + "src_0001.pdf").c_str(), 0444), 0);
    // The third output name leads to the source itself, so writing through it would destroy the
    // file being split.
    ASSERT_EQ(symlink(f.source.c_str(), (f.out + "src_0003.pdf").c_str()), 0);
    RecordingSink sink;
    const JobOutcome outcome = SplitJob(f.Inputs(SplitJob::kSinglePages), sink).RunSplit();
    EXPECT_EQ(outcome.kind, JobOutcome::Kind::kPartlyWritten);
    EXPECT_EQ(outcome.written, 1);
    EXPECT_EQ(outcome.failed, 2);
    // Two outputs fail, but the message gives the reason of the first one only.
    EXPECT_EQ(OutcomeMessage(outcome), "Only 1 of 3 files were written.\n" + ReadOnlyReason(f.out + "src_0001.pdf"));
    EXPECT_EQ(testkit::ReadFile(f.out + "src_0001.pdf"), "kept");
    EXPECT_EQ(testkit::ReadFile(f.source), before);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and describe the source, hiding whether
    // the link was replaced.
    ASSERT_EQ(lstat((f.out + "src_0003.pdf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ExpectPages(f.out + "src_0002.pdf", f.source, {2});
}

TEST(SplitJob, AnOutputFolderThatCantBeWrittenFails)
{
    SplitFixture f(2);
    // A file where the folder should be: nothing can be created in it.
    std::string notAFolder = f.dir.file("file");
    ASSERT_TRUE(testkit::WriteFile(notAFolder, "x"));
    SplitJobInputs in = f.Inputs(SplitJob::kSinglePages);
    in.outputFolder = notAFolder;
    RecordingSink sink;
    SplitJob job(in, sink);
    EXPECT_EQ(job.RunSplit().kind, JobOutcome::Kind::kFailed);
    EXPECT_TRUE(job.Written().empty());
    EXPECT_EQ(testkit::ReadFile(notAFolder), "x");
}

TEST(SplitJob, RealWorldSources)
{
    // Documents made by other programs (object streams, shared fonts,
    // form XObjects), from the packages scripts/install-deps installs.
    const std::vector<std::string> sources = {
        testkit::FixturePath("src-plain.pdf"),
        "/usr/share/doc/libtasn1-doc/libtasn1.pdf",
    };
    for (const std::string &src : sources) {
        SCOPED_TRACE(src);
        ASSERT_TRUE(testkit::FileExists(src));
        testkit::TempDir dir;
        int count = testkit::PageCount(src);
        // More than two pages, so that the last page, 2 and 1 are three different pages; with two,
        // the list would repeat page 2.
        ASSERT_GT(count, 2);
        SplitJobInputs in;
        in.source = src;
        // Given without a trailing slash, unlike the fixture's folder; the job must accept both
        // forms.
        in.outputFolder = dir.path();
        in.mode = SplitJob::kPageList;
        in.pageListText = std::to_string(count) + ",2,1";
        RecordingSink sink;
        SplitJob job(in, sink);
        job.RunSplit();
        ASSERT_EQ(job.Written().size(), 1u);
        ExpectPages(job.Written()[0], src, {count, 2, 1});

        // The page list text stays set, but single pages mode does not use it.
        in.mode = SplitJob::kSinglePages;
        SplitJob singles(in, sink);
        singles.RunSplit();
        ASSERT_EQ(singles.Written().size(), static_cast<size_t>(count));
        // Written() is in page order, so page k is at index k - 1. Checking the first and last
        // pages is enough to show a shift.
        for (int k : {1, count})
            ExpectPages(singles.Written()[static_cast<size_t>(k - 1)], src, {k});
    }
}

}  // namespace

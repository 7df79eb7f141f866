// Whole merge jobs on generated sources, judged by qpdf and poppler's
// tools: the pages and their order, the rows' outcomes, progress and stop,
// the free "(k)" names, and that no file the job replaces - one of its own
// sources included - is ever damaged.
#include "MergeJob.h"

#include "EncryptionKit.h"
#include "JobTestKit.h"
#include "SamplePdf.h"
#include "SimplePdf.h"
#include "TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace tolvane;
using jobtest::ExpectPagesFrom;
using jobtest::ListFolder;
using jobtest::SourcePage;
using Names = std::vector<std::string>;
using Pages = std::vector<int>;

// Records what the job tells the page; stops once `stopAfterPolls` polls
// have answered no.
class MergeRecorder : public MergeJobSink {
public:
    // The default of -1 means the recorder never asks to stop; 0 makes the very first poll ask for
    // it.
    explicit MergeRecorder(int stopAfterPolls = -1) : stopAfter_(stopAfterPolls) {}
    void Progress(int percent) override { progress.push_back(percent); }
    // The post-increment compares the number of earlier polls: with a limit of 6, polls one to six
    // answer no and the seventh answers yes. With a negative limit the && ends early and nothing
    // is counted.
    bool StopRequested() override { return stopAfter_ >= 0 && polls_++ >= stopAfter_; }
    void OutputChosen(const std::string &path) override { chosen.push_back(path); }
    void EntryStarted(int row) override { started.push_back(row); }
    // Outcomes are stored by row index, not in order of arrival. A row skipped before a later one
    // would show as an empty string, and rows after the last finished one are simply absent, which
    // is how the stop test sees that the third entry was left alone.
    void EntryFinished(int row, bool ok) override
    {
        if (rows.size() <= static_cast<size_t>(row))
            rows.resize(static_cast<size_t>(row) + 1);
        rows[static_cast<size_t>(row)] = ok ? "Succeed" : "Failed";
    }

    Pages progress, started;
    Names chosen, rows;

private:
    int stopAfter_;
    int polls_ = 0;
};

// Sources go straight into `dir` and results into its "out" folder, so a listing of "out" shows
// just what a job left there. `dir` has to stay declared before `output`, whose initializer uses
// it, because members are initialized in declaration order.
struct MergeFixture {
    testkit::TempDir dir;
    std::string output = dir.file("out/a.pdf");

    MergeFixture() { mkdir(dir.file("out").c_str(), 0700); }

    // A sample source of `pages` pages.
    std::string Source(const std::string &name, int pages)
    {
        // EXPECT is used because gtest's fatal assertions can't appear in a function that returns
        // a value; after a failure the path still comes back and the test goes on.
        const std::string path = dir.file(name);
        EXPECT_TRUE(samplepdf::Write(path, pages));
        return path;
    }
    // A source whose pages look unlike any sample's first pages: pages
    // 9, 8, 7, ... of a 9-page sample.
    std::string Reversed(const std::string &name, int pages)
    {
        const std::string nine = Source(name + ".nine.pdf", 9);
        const std::string path = dir.file(name);
        // In a qpdf range "z" is the last page, and a range whose start is higher than its end
        // runs backwards. For 3 pages this is "z-7", hence 9, 8, 7; `pages` must lie between 1 and
        // 9.
        const std::string range = "z-" + std::to_string(10 - pages);
        EXPECT_EQ(testkit::Run({"qpdf", "--empty", "--pages", nine, range, "--", path}).exitCode, 0);
        return path;
    }
    // Overwrite is on by default here, so a result lands on `output` itself; tests of the numbered
    // names turn it off on the returned copy.
    MergeJobInputs Inputs(const std::vector<MergeEntry> &entries) const
    {
        MergeJobInputs in;
        in.entries = entries;
        in.outputPath = output;
        in.overwrite = true;
        return in;
    }
};

// An empty `list` means the whole file, since useRange stays false. A test that wants an entry
// without pages therefore needs a list that is not empty but yields nothing, such as "2-1".
MergeEntry Entry(const std::string &path, const std::string &list = "", const std::string &password = "")
{
    MergeEntry e;
    e.path = path;
    e.useRange = !list.empty();
    e.pageList = list;
    e.password = password;
    return e;
}

// The password here is the one the comparison opens `path` with, which need not be the one the
// merge was given.
std::vector<SourcePage> PagesOf(const std::string &path, const Pages &pages, const std::string &password = "")
{
    std::vector<SourcePage> out;
    for (int p : pages)
        out.push_back({path, p, password});
    return out;
}

// Joins the expected pages of several entries in output order. The left operand is taken by value,
// so a list that is used again in the test stays unchanged.
std::vector<SourcePage> operator+(std::vector<SourcePage> a, const std::vector<SourcePage> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MergeJob, ASourceThatDoesNotOpenFailsItsRowOnly)
{
    MergeFixture f;
    const std::string one = f.Source("one.pdf", 2);
    // Reversed, so its pages can't pass for those of one.pdf: two plain samples would begin with
    // the same pages, and a mix-up could go unnoticed.
    const std::string three = f.Reversed("three.pdf", 3);
    ASSERT_TRUE(testkit::WriteFile(f.dir.file("two.pdf"), "%PDF-1.4\nnot really\n"));
    MergeRecorder sink;
    MergeJob job(f.Inputs({Entry(one), Entry(f.dir.file("two.pdf")), Entry(three)}), sink);
    EXPECT_EQ(job.RunMerge().kind, JobOutcome::Kind::kWritten);
    EXPECT_EQ(sink.rows, (Names{"Succeed", "Failed", "Succeed"}));
    // Progress is the share of rows dealt with, cut to an integer: 100/3 is 33, 200/3 is 66. The
    // failed row counts like the others, so the bar still reaches 100.
    EXPECT_EQ(sink.progress, (Pages{33, 66, 100}));
    EXPECT_EQ(sink.started, (Pages{0, 1, 2}));
    EXPECT_EQ(sink.chosen, (Names{f.output}));
    // Two pages of one.pdf and three of three.pdf; the failed entry adds none.
    EXPECT_EQ(job.PagesMerged(), 5);
    ExpectPagesFrom(f.output, PagesOf(one, {1, 2}) + PagesOf(three, {1, 2, 3}));
    EXPECT_EQ(ListFolder(f.dir.file("out")), (Names{"a.pdf"}));
}

TEST(MergeJob, PageListsOfOneFileListedOncePerList)
{
    // The same file once per list, each time with a fresh object map.
    MergeFixture f;
    // Five is the page count passed to EntryPages below, and the clamped results in the table
    // depend on it: "7" gives page 5 because 7 is lowered to the last page.
    const std::string five = f.Source("five.pdf", 5);
    const struct {
        const char *list;
        Pages pages;
    } cases[] = {
        {"3,1,3", {3, 1}},
        {"7", {5}},
        {"4-2", {}},
        {"2-,x", {}},
        {"-2,5", {1, 2, 5}},
        // Both ends are lowered to the page count first: 9-8 is 5-5 here.
        {"9-8", {5}},
    };
    std::vector<MergeEntry> entries;
    std::vector<SourcePage> expected;
    for (const auto &c : cases) {
        MergeEntry e = Entry(five, c.list);
        // The same expected pages are checked twice, first as the parsed list and then, through
        // `expected`, as pages of the merged file. The six lists give 2, 1, 0, 0, 3 and 1 pages,
        // so the output has 7.
        EXPECT_EQ(MergeJob::EntryPages(e, 5), c.pages) << c.list;
        entries.push_back(e);
        expected = expected + PagesOf(five, c.pages);
    }
    MergeRecorder sink;
    EXPECT_EQ(MergeJob(f.Inputs(entries), sink).RunMerge().kind, JobOutcome::Kind::kWritten);
    // An entry whose list gives no page still reads "Succeed".
    EXPECT_EQ(sink.rows, Names(std::size(cases), "Succeed"));
    ExpectPagesFrom(f.output, expected);
}

TEST(MergeJob, EncryptedSourceOpensOnlyWithItsPassword)
{
    MergeFixture f;
    const std::string plain = f.Source("plain.pdf", 2);
    const std::string locked = f.dir.file("locked.pdf");
    ASSERT_TRUE(testkit::EncryptWithQpdf(plain, locked, "user", "owner", 256));
    // The locked file is the job's one entry, so a password that doesn't open it leaves nothing to
    // merge: the outcome is kNothingToDo, not kFailed, though the row reads "Failed".
    const struct {
        std::string password;
        JobOutcome::Kind outcome;
        const char *row;
    } cases[] = {
        {"", JobOutcome::Kind::kNothingToDo, "Failed"},
        {"wrong", JobOutcome::Kind::kNothingToDo, "Failed"},
        {"user", JobOutcome::Kind::kWritten, "Succeed"},
        {"owner", JobOutcome::Kind::kWritten, "Succeed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.password);
        // Each case starts without the previous output, so the empty listing demanded of a refused
        // password holds in whatever order the cases stand. The result is ignored, as there may be
        // no file yet.
        unlink(f.output.c_str());
        MergeRecorder sink;
        EXPECT_EQ(MergeJob(f.Inputs({Entry(locked, "", c.password)}), sink).RunMerge().kind, c.outcome);
        EXPECT_EQ(sink.rows, (Names{c.row}));
        // The reference pages are opened with "user" even when the merge itself used "owner"; both
        // passwords must lead to the same pages.
        if (c.outcome == JobOutcome::Kind::kWritten)
            ExpectPagesFrom(f.output, PagesOf(locked, {1, 2}, "user"));
        else
            EXPECT_EQ(ListFolder(f.dir.file("out")), Names{});
    }
}

TEST(MergeJob, StopDuringTheSecondEntryKeepsWhatWasAdded)
{
    MergeFixture f;
    const std::string a = f.Source("a.pdf", 3);
    // Reversed again, so the single page kept from this entry can't be confused with a page of
    // a.pdf.
    const std::string b = f.Reversed("b.pdf", 3);
    const std::string c = f.Source("c.pdf", 2);
    // Polls: before entry 0, its 3 pages, before entry 1, its first page;
    // the poll before its second page asks to stop.
    MergeRecorder sink(6);
    MergeJob job(f.Inputs({Entry(a), Entry(b), Entry(c)}), sink);
    EXPECT_EQ(job.RunMerge().kind, JobOutcome::Kind::kStopped);
    EXPECT_EQ(sink.started, (Pages{0, 1}));
    // The entry that was cut short still reports its share of progress, 66 for two of three rows;
    // the 100 never comes because the third entry isn't started.
    EXPECT_EQ(sink.progress, (Pages{33, 66}));
    // The cut entry still reads "Succeed"; the third row is left as it was.
    EXPECT_EQ(sink.rows, (Names{"Succeed", "Succeed"}));
    ExpectPagesFrom(f.output, PagesOf(a, {1, 2, 3}) + PagesOf(b, {1}));
}

TEST(MergeJob, NoPageAddedWritesNothingAndKeepsAnOlderFile)
{
    MergeFixture f;
    const std::string a = f.Source("a.pdf", 2);
    // Overwrite is on in these inputs, so the older file survives because there is nothing to
    // write, not because its name is avoided.
    ASSERT_TRUE(testkit::WriteFile(f.output, "older file"));
    // Four ways to end up without a page. The second entry of the first case is a folder, not a
    // file. "1 - 2" is empty because blanks inside a range make the list invalid, while "2-1" is
    // valid but runs backwards. A stopAfter of 0 stops the job at its first poll.
    const struct {
        const char *name;
        std::vector<MergeEntry> entries;
        int stopAfter;
    } cases[] = {
        {"every entry failed", {Entry(f.dir.file("missing.pdf")), Entry(f.dir.file("out"))}, -1},
        {"every list empty", {Entry(a, "2-1"), Entry(a, "1 - 2")}, -1},
        {"stopped first", {Entry(a)}, 0},
        {"no entries", {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MergeRecorder sink(c.stopAfter);
        const JobOutcome outcome = MergeJob(f.Inputs(c.entries), sink).RunMerge();
        // Even the stopped case gives kNothingToDo: kStopped is for a stop that leaves pages to
        // keep, as in the test above.
        EXPECT_EQ(outcome.kind, JobOutcome::Kind::kNothingToDo);
        EXPECT_EQ(OutcomeMessage(outcome), MergeJob::NothingMergedReason());
        EXPECT_EQ(testkit::ReadFile(f.output), "older file");
        EXPECT_EQ(ListFolder(f.dir.file("out")), (Names{"a.pdf"}));
    }
}

TEST(MergeJob, OverwriteOffWritesTheNextFreeName)
{
    MergeFixture f;
    const std::string src = f.Source("src.pdf", 1);
    ASSERT_TRUE(testkit::WriteFile(f.output, "older file"));
    MergeJobInputs in = f.Inputs({Entry(src)});
    in.overwrite = false;
    // Both rounds use the same inputs. a.pdf is taken from the start, so the first round writes
    // a(1).pdf, and that file then pushes the second round on to a(2).pdf.
    for (const char *expected : {"a(1).pdf", "a(2).pdf"}) {
        MergeRecorder sink;
        MergeJob job(in, sink);
        EXPECT_EQ(job.RunMerge().kind, JobOutcome::Kind::kWritten);
        EXPECT_EQ(job.Target(), f.dir.file(std::string("out/") + expected));
        // The sink must hear the name really used, not the one asked for, or the page would show
        // the user the wrong file.
        EXPECT_EQ(sink.chosen, (Names{job.Target()}));
        ExpectPagesFrom(job.Target(), PagesOf(src, {1}));
    }
    EXPECT_EQ(testkit::ReadFile(f.output), "older file");

    // With overwrite on, the free-name search is left out: a.pdf itself is replaced and the
    // numbered files from the loop stay.
    in.overwrite = true;
    MergeRecorder sink;
    EXPECT_EQ(MergeJob(in, sink).RunMerge().kind, JobOutcome::Kind::kWritten);
    ExpectPagesFrom(f.output, PagesOf(src, {1}));
    EXPECT_EQ(ListFolder(f.dir.file("out")), (Names{"a(1).pdf", "a(2).pdf", "a.pdf"}));
}

// MakeUniqueName gives a numbered name whether or not the plain one is taken: two.pdf doesn't
// exist here, yet the answer is two(3).pdf, since (1) is a file and (2) a folder. The number goes
// before the last dot only, so v1.2.PDF becomes v1.2(1).PDF. The final name is already 253 + 4 =
// 257 characters, over the 255 bytes common Linux file systems allow.
TEST(MergeJob, FreeNames)
{
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::WriteFile(dir.file("all.pdf"), "x"));
    ASSERT_TRUE(testkit::WriteFile(dir.file("two(1).pdf"), "x"));
    ASSERT_EQ(mkdir(dir.file("two(2).pdf").c_str(), 0700), 0);  // a folder takes the name too
    const struct {
        std::string path, expected;
    } cases[] = {
        {dir.file("all.pdf"), dir.file("all(1).pdf")},
        {dir.file("two.pdf"), dir.file("two(3).pdf")},
        {dir.file("v1.2.PDF"), dir.file("v1.2(1).PDF")},
        {dir.file("plain"), dir.file("plain(1)")},
    };
    // value_or turns a missing result into the text "none", so the check fails with a readable
    // message and doesn't read an empty optional.
    for (const auto &c : cases)
        EXPECT_EQ(MergeJob::MakeUniqueName(c.path).value_or("none"), c.expected);
    // A name with no room left for the number.
    EXPECT_FALSE(MergeJob::MakeUniqueName(dir.file(std::string(253, 'n') + ".pdf")));
}

TEST(MergeJob, OutputThatIsOneOfItsSources)
{
    MergeFixture f;
    const std::string b = f.Reversed("b.pdf", 2);
    ASSERT_TRUE(samplepdf::Write(f.output, 3));
    const std::string original = testkit::ReadFile(f.output);
    // A copy under another name, because the last part of the test replaces f.output; the expected
    // pages must still be readable from the original content then.
    const std::string reference = f.dir.file("ref.pdf");
    ASSERT_TRUE(testkit::WriteFile(reference, original));
    // The output is both the first and the last entry. If the job replaced it before reading the
    // third entry, page 1 would come from the wrong file or not at all.
    const std::vector<MergeEntry> entries = {Entry(f.output), Entry(b), Entry(f.output, "1")};

    // A failed move leaves the source byte for byte.
    MergeRecorder failing;
    // The third argument takes the place of the step that moves the finished file to its final
    // name, and here it reports failure each time. By then the merge itself is complete, so this
    // covers the last moment at which the source could be harmed.
    MergeJob refused(f.Inputs(entries), failing, [](const std::string &, const std::string &) { return false; });
    EXPECT_EQ(refused.RunMerge().kind, JobOutcome::Kind::kFailed);
    EXPECT_EQ(testkit::ReadFile(f.output), original);
    EXPECT_EQ(ListFolder(f.dir.file("out")), (Names{"a.pdf"}));

    // Overwrite off: the source stays, the result goes beside it.
    MergeJobInputs in = f.Inputs(entries);
    // This part must run before the overwriting one, which uses up the original content of
    // f.output.
    in.overwrite = false;
    MergeRecorder beside;
    EXPECT_EQ(MergeJob(in, beside).RunMerge().kind, JobOutcome::Kind::kWritten);
    EXPECT_EQ(testkit::ReadFile(f.output), original);
    ExpectPagesFrom(f.dir.file("out/a(1).pdf"),
                    PagesOf(reference, {1, 2, 3}) + PagesOf(b, {1, 2}) + PagesOf(reference, {1}));

    // Overwrite on: the source is replaced, once every entry is read.
    MergeRecorder over;
    EXPECT_EQ(MergeJob(f.Inputs(entries), over).RunMerge().kind, JobOutcome::Kind::kWritten);
    // Six pages are expected, 3 + 2 + 1, the same as in the result written beside the source.
    ExpectPagesFrom(f.output, PagesOf(reference, {1, 2, 3}) + PagesOf(b, {1, 2}) + PagesOf(reference, {1}));
}

TEST(MergeJob, AnOutputThatCannotBeMadeTouchesNoEntry)
{
    MergeFixture f;
    const std::string a = f.Source("a.pdf", 1);
    const std::string readOnly = f.dir.file("out/kept.pdf");
    ASSERT_TRUE(testkit::WriteFile(readOnly, "kept"));
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    // The first path lies in a folder that doesn't exist, the second is an existing file without
    // write permission. Overwrite is on, so the second is refused rather than given a numbered
    // name.
    const struct {
        std::string output, message;
    } cases[] = {
        {f.dir.file("no/such/folder/x.pdf"), "Can't create target File."},
        {readOnly, ReadOnlyReason(readOnly)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        MergeJobInputs in = f.Inputs({Entry(a)});
        in.outputPath = c.output;
        MergeRecorder sink;
        const JobOutcome outcome = MergeJob(in, sink).RunMerge();
        EXPECT_EQ(outcome.kind, JobOutcome::Kind::kFailed);
        EXPECT_EQ(OutcomeMessage(outcome), c.message);
        // No row was started or finished, so the output is checked before the first source is
        // opened, and the rows on the page keep their state.
        EXPECT_TRUE(sink.started.empty());
        EXPECT_TRUE(sink.rows.empty());
    }
    EXPECT_EQ(testkit::ReadFile(readOnly), "kept");
}

TEST(MergeJob, InformationAndWatermarkOfTheMergePage)
{
    MergeFixture f;
    samplepdf::Info info;
    info.title = "Source title";
    const std::string a = f.dir.file("a.pdf");
    ASSERT_TRUE(samplepdf::Write(a, 2, info));

    // No catalog is copied: without useinfo the output has no Info at all.
    MergeRecorder plain;
    EXPECT_EQ(MergeJob(f.Inputs({Entry(a)}), plain).RunMerge().kind, JobOutcome::Kind::kWritten);
    EXPECT_EQ(testkit::PdfInfo(f.output).count("Title"), 0u);

    // The whole file plus its page 1 once more makes the 3 output pages counted below.
    MergeJobInputs in = f.Inputs({Entry(a), Entry(a, "1")});
    in.info.useInfo = true;
    in.info.title = "Merged";
    in.info.author = "Writer";
    in.watermark.enabled = true;
    in.watermark.text = "MERGEMARK";
    MergeRecorder sink;
    EXPECT_EQ(MergeJob(in, sink).RunMerge().kind, JobOutcome::Kind::kWritten);
    auto fields = testkit::PdfInfo(f.output);
    // The source's own title, "Source title", must not win over the one set on the page.
    EXPECT_EQ(fields["Title"], "Merged");
    EXPECT_EQ(fields["Author"], "Writer");
    EXPECT_TRUE(testkit::CheckWithQpdf(f.output).ok);
    ASSERT_EQ(testkit::PageCount(f.output), 3);
    for (int p = 1; p <= 3; ++p)
        EXPECT_NE(testkit::PdfText(f.output, p).find("MERGEMARK"), std::string::npos) << p;

    // A stopped merge keeps its pages, and they are stamped all the same.
    // Polls: before the entry, its first page; the second asks to stop.
    MergeRecorder stopping(2);
    // The same inputs replace the 3-page result, so a count of 1 also shows that the file checked
    // is the new one.
    EXPECT_EQ(MergeJob(in, stopping).RunMerge().kind, JobOutcome::Kind::kStopped);
    ASSERT_EQ(testkit::PageCount(f.output), 1);
    EXPECT_NE(testkit::PdfText(f.output, 1).find("MERGEMARK"), std::string::npos);
    EXPECT_TRUE(testkit::CheckWithQpdf(f.output).ok);
}

// A page with a form field and a square annotation, each drawn only by
// its own appearance stream: a merge that lost either renders differently.
std::string AnnotatedPdf()
{
    // Objects are numbered by their place in this list, starting at 1, and the "n 0 R" references
    // rely on that: inserting one in the middle means renumbering. The field is object 5, listed
    // under both /Fields and /Annots. Each /Length counts the bytes between the line breaks around
    // the stream data, 25 or 23, and must follow any edit to it.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R 7 0 R] >>",
        "<< /Length 25 >>\nstream\n0 0 1 rg 10 10 30 30 re f\nendstream",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (x) /Rect [60 60 140 90] /F 4 /P 3 0 R"
        " /AP << /N 6 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 80 30] /Length 23 >>\nstream\n1 0 0 rg 0 0 80 30 re f\nendstream",
        "<< /Type /Annot /Subtype /Square /Rect [20 120 70 170] /F 4 /AP << /N 8 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Length 23 >>\nstream\n0 1 0 rg 0 0 50 50 re f\nendstream",
    };
    return testkit::AssemblePdf(objects);
}

TEST(MergeJob, AnnotationsAndFormFieldsComeWithThePages)
{
    MergeFixture f;
    const std::string annotated = f.dir.file("annotated.pdf");
    ASSERT_TRUE(testkit::WriteFile(annotated, AnnotatedPdf()));
    // The handmade file is checked first, so a fault in it isn't blamed on the merge.
    ASSERT_TRUE(testkit::CheckWithQpdf(annotated).ok);
    const std::string a = f.Source("a.pdf", 1);
    MergeRecorder sink;
    EXPECT_EQ(MergeJob(f.Inputs({Entry(a), Entry(annotated), Entry(testkit::FixturePath("src-annots.pdf"))}), sink)
                  .RunMerge()
                  .kind,
              JobOutcome::Kind::kWritten);
    ExpectPagesFrom(f.output,
                    PagesOf(a, {1}) + PagesOf(annotated, {1}) + PagesOf(testkit::FixturePath("src-annots.pdf"), {1}));
    // The appearances are what was compared: the field red, the square green.
    const testkit::Image page = testkit::DecodePnm(testkit::RenderPage(f.output, 2, 72));
    // At 72 dpi one pixel is one point, so the page is 200 by 200 pixels. PDF measures y from the
    // bottom and the image from the top, hence 200 - y. The field's box, 60 to 140 by 60 to 90,
    // has its centre at (100, 75); the square's, 20 to 70 by 120 to 170, at (45, 145). The check
    // is fatal because at() reads the pixels next.
    ASSERT_TRUE(page.valid());
    const unsigned char *field = page.at(100, 200 - 75), *square = page.at(45, 200 - 145);
    EXPECT_EQ(std::vector<int>(field, field + 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(std::vector<int>(square, square + 3), (std::vector<int>{0, 255, 0}));
}

}  // namespace

// Temporary files of the jobs: hidden, never named like an output, and
// the ones a killed run left are removed by the next job beside them -
// never a file of the user's that only looks alike.
#include "FileOps.h"
#include "SplitJob.h"

#include "JobTestKit.h"
#include "SamplePdf.h"
#include "TestKit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace tolvane;
using jobtest::ListFolder;
using Names = std::vector<std::string>;

TEST(TemporaryFiles, AreHiddenAndRecognisedByTheirOwnPatternOnly)
{
    testkit::TempDir dir;
    const std::string temp = CreateTempFileBeside(dir.file("report_0001.pdf"));
    ASSERT_FALSE(temp.empty());
    const std::string name = temp.substr(dir.path().size() + 1);
    EXPECT_EQ(name.rfind(".report_0001.pdf.tolvane-", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << "never taken for a PDF";
    EXPECT_TRUE(IsOurTemporaryName(name));

    const struct {
        const char *name;
        bool ours;
    } cases[] = {
        {".a.pdf.tolvane-0a9zq1.tmp", true},
        {".a.pdf.tolvane-0a9zq1.tmpQWERT.pdf", true},  // the engine's rewritten copy of one
        {"a.pdf.tolvane-0a9zq1.tmp", false},           // not hidden: the user's
        {".a.pdf.tolvane-0A9ZQ1.tmp", false},
        {".a.pdf.tolvane-0a9zq.tmp", false},
        {".a.pdf.tolvane-0a9zq12.tmp", false},
        {".a.pdf.tolvane-0a9zq1.tmp~", false},
        {".a.pdf.tolvane-0a9zq1.tmpQWERT.pdf.bak", false},
        {".tolvane-0a9zq1.tmp", false},
        {".a.pdf.abcdefghij.tmp", false},
        {".a.pdf", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsOurTemporaryName(c.name), c.ours) << c.name;
}

TEST(TemporaryFiles, TheNextJobRemovesWhatAKilledRunLeftBesideItsOutputs)
{
    testkit::TempDir dir;
    ASSERT_TRUE(samplepdf::Write(dir.file("src.pdf"), 2));
    const std::string out = dir.path() + "/out/";
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    const Names left = {".src_0001.pdf.tolvane-k1ll3d.tmp", ".src.pdf.tolvane-abc123.tmpXVUTE.pdf"};
    const Names users = {"a.pdf.tolvane-abc123.tmp", ".notes.tmp"};
    for (const std::string &n : left)
        ASSERT_TRUE(testkit::WriteFile(out + n, "%PDF-1.4 half a file"));
    for (const std::string &n : users)
        ASSERT_TRUE(testkit::WriteFile(out + n, "the user's"));
    // A folder of that shape is not a file of ours either.
    ASSERT_EQ(mkdir((out + ".x.tolvane-abc123.tmp").c_str(), 0700), 0);

    SplitJobInputs in;
    in.source = dir.file("src.pdf");
    in.outputFolder = out;
    jobtest::RecordingSink sink;
    EXPECT_EQ(SplitJob(in, sink).RunSplit().kind, JobOutcome::Kind::kWritten);
    EXPECT_EQ(ListFolder(out), (Names{".notes.tmp", ".x.tolvane-abc123.tmp", "a.pdf.tolvane-abc123.tmp", "src_0001.pdf",
                                      "src_0002.pdf"}));
}

// What a job makes in its output folder: for each output one temporary
// file, and one rename that gives it its name - also with the watermark
// pass, whose update goes into that same file.
TEST(TemporaryFiles, EachOutputIsOneTemporaryFileAndOneRename)
{
    testkit::TempDir dir;
    ASSERT_TRUE(samplepdf::Write(dir.file("src.pdf"), 3));
    const std::string out = dir.path() + "/out/";
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, out.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);

    SplitJobInputs in;
    in.source = dir.file("src.pdf");
    in.outputFolder = out;
    in.watermark.enabled = true;
    in.watermark.text = "MARK";
    jobtest::RecordingSink sink;
    ASSERT_EQ(SplitJob(in, sink).RunSplit().kind, JobOutcome::Kind::kWritten);

    Names created, moved, named;
    alignas(inotify_event) char buf[65536];
    ssize_t n;
    while ((n = read(watch, buf, sizeof buf)) > 0) {
        for (char *p = buf; p < buf + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            const std::string name = e->len ? e->name : "";
            (e->mask & IN_CREATE ? created : e->mask & IN_MOVED_FROM ? moved : named).push_back(name);
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(watch);
    EXPECT_EQ(created.size(), 3u);
    for (const std::string &name : created)
        EXPECT_TRUE(IsOurTemporaryName(name)) << name;
    EXPECT_EQ(moved, created);
    EXPECT_EQ(named, (Names{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"}));
    EXPECT_EQ(ListFolder(out), (Names{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"}));
}

// A run killed while it writes leaves nothing that looks like an output,
// and the next job in that folder clears what it left.
TEST(TemporaryFiles, AKilledRunLeavesOnlyHiddenTemporariesThatTheNextJobRemoves)
{
    testkit::TempDir dir;
    ASSERT_TRUE(samplepdf::Write(dir.file("src.pdf"), 400));
    const std::string out = dir.path() + "/out/";
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    SplitJobInputs in;
    in.source = dir.file("src.pdf");
    in.outputFolder = out;
    in.watermark.enabled = true;
    in.watermark.text = "MARK";

    auto hasTemporary = [&] {
        for (const std::string &name : ListFolder(out))
            if (IsOurTemporaryName(name))
                return true;
        return false;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NullJobSink sink;
        SplitJob(in, sink).RunSplit();
        _exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!hasTemporary() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be killed";

    const Names left = ListFolder(out);
    int temporaries = 0;
    for (const std::string &name : left) {
        if (IsOurTemporaryName(name))
            ++temporaries;
        else
            EXPECT_TRUE(name.size() == 16 && name.rfind("src_", 0) == 0 && name.substr(8) == ".pdf") << name;
    }
    EXPECT_GE(temporaries, 1);

    in.mode = SplitJob::kPageList;
    in.pageListText = "2";
    jobtest::RecordingSink sink;
    ASSERT_EQ(SplitJob(in, sink).RunSplit().kind, JobOutcome::Kind::kWritten);
    EXPECT_FALSE(hasTemporary());
}

}  // namespace

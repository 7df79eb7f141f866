// Shared pieces of the split and delete job tests: a folder with a
// generated source, a sink that records what a job reports, and checks of
// a written output against its source.
#pragma once

#include "JobOutcome.h"

#include "FileSizeLimit.h"
#include "SamplePdf.h"
#include "TestKit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <ostream>
#include <string>
#include <vector>

namespace tolvane {
// Outcome kinds by name in test failures.
inline void PrintTo(JobOutcome::Kind kind, std::ostream *os)
{
    static const char *const names[] = {"written", "partly written", "failed", "stopped", "nothing to do"};
    *os << names[static_cast<int>(kind)];
}
}  // namespace tolvane

namespace jobtest {

// A temporary folder holding src.pdf, a source of `pages` pages made by
// samplepdf::Write.
struct SourceFolder {
    testkit::TempDir dir;
    std::string source = dir.file("src.pdf");

    explicit SourceFolder(int pages, const samplepdf::Info &info = {});
    // locked.pdf beside it: the source encrypted (AES-128) with the user
    // password "user" and the owner password "owner"; "" when qpdf fails.
    std::string Locked() const;
};

class RecordingSink : public tolvane::JobSink {
public:
    // stopAfterPolls >= 0: StopRequested() answers true from that poll on.
    explicit RecordingSink(int stopAfterPolls = -1) : stopAfter_(stopAfterPolls) {}
    void Progress(int percent) override { progress.push_back(percent); }
    bool StopRequested() override { return stopAfter_ >= 0 && polls_++ >= stopAfter_; }

    std::vector<int> progress;

private:
    int stopAfter_;
    int polls_ = 0;
};

// Names of the files in a folder, sorted (temporary files included, so a
// leftover shows).
std::vector<std::string> ListFolder(const std::string &folder);

// The output passes qpdf --check, has exactly pages.size() pages, and its
// page i renders pixel for pixel like page pages[i] of the source.
void ExpectPages(const std::string &output, const std::string &source, const std::vector<int> &pages,
                 const std::string &sourcePassword = "");

// One page of some source file (for outputs made of several sources).
struct SourcePage {
    std::string path;
    int page;
    std::string password;
};
// The same check against pages of several sources: output page i renders
// like pages[i].
void ExpectPagesFrom(const std::string &output, const std::vector<SourcePage> &pages);

}  // namespace jobtest

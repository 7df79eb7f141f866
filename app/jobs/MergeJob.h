// The merge job: the pages of several PDF files, each whole or by a page
// list, joined into one new file, with the merge page's information and
// watermark ("Setm").
//
// The output is written under a temporary name beside its final name and
// moved into place only when complete and read back, so an older file of
// that name - also one of the job's own sources - stays as it was when
// anything fails, and a job that merged no page at all writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "JobOutcome.h"
#include "PendingOutput.h"
#include "Settings.h"

namespace tolvane {

// One source file of the merge list.
struct MergeEntry {
    // Page count of a file that asked for a password not given yet.
    static constexpr int kEncrypted = -2;

    std::string path;
    int pageCount = 0;
    std::string password;   // the one that opened it ("" when none was needed)
    bool useRange = false;  // false: every page; true: the page list
    std::string pageList = "1";
};

struct MergeJobInputs {
    std::vector<MergeEntry> entries;
    std::string outputPath;       // the chosen output file (checked by the page)
    bool overwrite = false;       // m_exist: replace a file of that name
    WatermarkSettings watermark;  // section Setm
    DocInfoSettings info;         // section Setm
};

// What a merge job tells its page besides progress and the stop request.
class MergeJobSink : public JobSink {
public:
    // The file the job writes: the chosen name, or a free "(k)" name
    // beside it when overwriting is off. Called once, before any entry.
    virtual void OutputChosen(const std::string &path) = 0;
    // Entry `row` is about to be merged.
    virtual void EntryStarted(int row) = 0;
    // Entry `row` opened and gave its pages (true), or didn't open.
    virtual void EntryFinished(int row, bool succeeded) = 0;
};

class MergeJob {
public:
    // `rename` moves the finished output to its name (tests inject failures).
    MergeJob(MergeJobInputs inputs, MergeJobSink &sink, RenameFunction rename = nullptr);

    // Written (or stopped, with the pages added so far) when the output is
    // in place; nothing to do when no page was added (every entry failed,
    // every page list was empty, or stopped first): nothing is written
    // then; failed when the output couldn't be made (no entry touched) or
    // written, stamped or moved into place.
    JobOutcome RunMerge();
    // Where the output went (or would have gone).
    const std::string &Target() const { return target_; }
    int PagesMerged() const { return pages_; }

    // The pages an entry gives of a source of pageCount pages: all of them
    // in order, or its page list (clamped, later repeats dropped; none on
    // a syntax error).
    static std::vector<int> EntryPages(const MergeEntry &entry, int pageCount);
    // The first of "name(1).ext", "name(2).ext", ... beside `path` that
    // names nothing yet; nullopt when none can be had.
    static std::optional<std::string> MakeUniqueName(const std::string &path);

    // The user's messages.
    static std::string CantCreateReason();
    static std::string NothingMergedReason();

private:
    MergeJobInputs in_;
    MergeJobSink &sink_;
    RenameFunction rename_;
    std::string target_;
    int pages_ = 0;
};

// True when something (a file, a folder, a link) has that name.
bool NameTaken(const std::string &path);

}  // namespace tolvane

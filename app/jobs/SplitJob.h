// The split job: new PDF files from the pages of one source, one file per
// page, one per group of N pages, or one holding a chosen page list.
//
// The job works on its own copy of the page's inputs, taken when it
// starts, reports progress through a JobSink and ends with a JobOutcome:
// a source that doesn't open fails the job, a page list that names no
// page leaves nothing to do, and an output that can't be written is
// skipped and counted, so the outcome says which files are missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "JobOutcome.h"
#include "PendingOutput.h"
#include "Settings.h"

class PdfDocument;

namespace tolvane {

struct SplitJobInputs {
    std::string source;           // the source PDF
    std::string outputFolder;     // where the outputs go ('/' added when missing)
    int mode = 0;                 // SplitJob::Mode
    std::string everyText;        // N of mode 1, as typed
    std::string pageListText;     // page list of mode 2, as typed
    std::string password;         // the remembered open password
    WatermarkSettings watermark;  // section Sets
    DocInfoSettings info;         // section Sets
};

class SplitJob {
public:
    enum Mode { kSinglePages = 0, kEveryN = 1, kPageList = 2 };

    // Entries of an every-N list besides page numbers.
    static constexpr int kNextOutput = -1;
    static constexpr int kEndOfList = 0;

    // `rename` moves a finished output to its name (tests inject failures).
    SplitJob(SplitJobInputs inputs, JobSink &sink, RenameFunction rename = nullptr);

    // Runs the whole job. Outputs already finished stay when it is stopped.
    JobOutcome RunSplit();

    // The user's message for a page list that names no page.
    static std::string NoPageReason();

    // The files written, in order (for the page and for tests).
    const std::vector<std::string> &Written() const { return written_; }

    // The every-N list of a source of pageCount pages: kNextOutput before
    // each group, the group's pages, then kEndOfList. N is the decimal
    // value of the text (an optional sign and leading digits), raised to 1
    // and lowered to the page count. 5 pages, N 2: -1 1 2 -1 3 4 -1 5 0.
    static std::vector<int> BuildEveryNList(int pageCount, std::string_view everyText);
    // The pages of a page-list text, each clamped to the page count, in
    // order; duplicates dropped unless keepDuplicates. Empty on a syntax
    // error. The whole text counts, however long.
    static std::vector<int> ParsePageList(std::string_view text, int pageCount, int keepDuplicates);

private:
    // An output under `name`, begun; nullptr (and counted as failed) when
    // it can't be.
    std::unique_ptr<PendingOutput> BeginOutput(const std::optional<std::string> &name);
    void CountFailure(const std::string &reason);
    void FinishOutput(std::unique_ptr<PendingOutput> &output);
    void SplitSinglePages(int pageCount, const std::string &folder, const std::string &base);
    void SplitEveryN(int pageCount, const std::string &folder, const std::string &base);
    void ExtractPageList(int pageCount, const std::string &folder, const std::string &base);

    SplitJobInputs in_;
    JobSink &sink_;
    RenameFunction rename_;
    PdfDocument *source_ = nullptr;
    std::optional<DocInfoSettings> info_;
    std::vector<std::string> written_;
    int failed_ = 0;
    std::string firstFailure_;
};

// The decimal value of a number box: an optional sign and the leading
// digits ("12abc" is 12, "" and "abc" are 0), saturated at the int range.
int BoxValue(std::string_view text);

}  // namespace tolvane

// The delete job: one output PDF holding every page of the source except
// the pages chosen for deletion (one page, a span, or a page list).
//
// The output is written under a temporary name beside its final name and
// moved into place only when complete and read back, so the file it
// replaces - an older output, or the source itself with "Overwrite
// original PDF file" - stays as it was whenever anything fails. Without
// that consent an output path that names the source is refused.
#pragma once

#include <string>
#include <vector>

#include "JobOutcome.h"
#include "PendingOutput.h"
#include "Settings.h"

namespace tolvane {

struct DeleteJobInputs {
    std::string source;            // the source PDF
    std::string outputPath;        // the output file (unused with overwrite)
    bool overwrite = false;        // d_over: the result replaces the source
    int mode = 0;                  // DeleteJob::Mode
    std::string pageText;          // mode 0: the page to delete
    std::string fromText, toText;  // mode 1: the span
    std::string listText;          // mode 2: the page list
    std::string password;          // the remembered open password
    WatermarkSettings watermark;   // section Setd
    DocInfoSettings info;          // section Setd
};

class DeleteJob {
public:
    enum Mode { kOnePage = 0, kSpan = 1, kPageList = 2 };

    // `rename` moves the finished output to its name (tests inject failures).
    DeleteJob(DeleteJobInputs inputs, JobSink &sink, RenameFunction rename = nullptr);

    // Written (1), failed, stopped (nothing written), or nothing to do:
    // a page-number warning, a page list that is none, an empty choice,
    // or every page chosen.
    JobOutcome RunDelete();
    // Where the output went (or would have gone).
    const std::string &Target() const { return target_; }

    // The pages to delete from a source of pageCount pages (more than
    // one), or the warning to show instead. An empty list without a
    // warning means nothing to do.
    struct Deletion {
        std::vector<int> pages;
        std::string warning;
    };
    static Deletion ChooseDeletion(const DeleteJobInputs &inputs, int pageCount);

    static std::string PageTooLowWarning();
    static std::string PageTooHighWarning(int pageCount);
    static std::string NoPageReason();
    static std::string EveryPageReason();
    // The output-path message, also for a path that names the source.
    static std::string InvalidOutputMessage();

private:
    DeleteJobInputs in_;
    JobSink &sink_;
    RenameFunction rename_;
    std::string target_;
};

}  // namespace tolvane

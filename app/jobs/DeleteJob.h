// The delete job: one output PDF holding every page of the source except
// the pages chosen for deletion (one page, a span, or a page list).
//
// The output is written under a temporary name beside its final name and
// moved into place only when complete and read back, so the file it
// replaces - an older output, or the source itself with "Overwrite
// original PDF file" or an output path that names the source - stays as
// it was whenever anything fails.
#pragma once

#include <string>
#include <vector>

#include "JobSink.h"
#include "PendingOutput.h"
#include "Settings.h"

namespace tolvane {

struct DeleteJobInputs {
    std::string source;      // the source PDF
    std::string outputPath;  // the output file (unused with overwrite)
    bool overwrite = false;  // d_over: the result replaces the source
    int mode = 0;            // DeleteJob::Mode
    std::string pageText;    // mode 0: the page to delete
    std::string fromText, toText;  // mode 1: the span
    std::string listText;    // mode 2: the page list
    std::string password;    // the remembered open password
    WatermarkSettings watermark;  // section Setd
    DocInfoSettings info;         // section Setd
};

// How a delete job ended (the user sees only the warnings).
enum class DeleteOutcome {
    kWritten,       // the output is in place
    kNothingToDo,   // source doesn't open or has no page, empty list, or
                    // a result without pages that would replace the source
    kWarned,        // a page-number warning was shown, nothing written
    kStopped,       // stopped by the user, nothing written
    kFailed,        // the output could not be written or put in place
};

class DeleteJob {
public:
    enum Mode { kOnePage = 0, kSpan = 1, kPageList = 2 };

    // `rename` moves the finished output to its name (tests inject failures).
    DeleteJob(DeleteJobInputs inputs, JobSink &sink, RenameFunction rename = nullptr);

    DeleteOutcome RunDelete();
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

private:
    DeleteJobInputs in_;
    JobSink &sink_;
    RenameFunction rename_;
    std::string target_;
};

// True when both paths name one existing file (links included).
bool SameFile(const std::string &a, const std::string &b);

}  // namespace tolvane

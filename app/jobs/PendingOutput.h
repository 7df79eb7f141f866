// One output of a job, written under a temporary name beside its final
// name and moved into place only when it is complete.
//
// Whatever goes wrong (a page that can't be copied, a failed write or
// close, a result that doesn't read back, a failed rename) the final name
// keeps what it held before: an older output, or the job's source when the
// result replaces it. The temporary file is removed on every failure and
// when the output is abandoned (a stopped delete job).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Settings.h"

class PdfDocument;

namespace tolvane {

// Moves `from` to `to` (std::rename by default). Tests inject failures
// here; the file system offers no portable way to make one rename fail.
using RenameFunction = std::function<bool(const std::string &from, const std::string &to)>;
bool RenameFile(const std::string &from, const std::string &to);

class PendingOutput {
public:
    PendingOutput(std::string finalPath, RenameFunction rename);
    // Abandons the output unless it was committed.
    ~PendingOutput();
    PendingOutput(const PendingOutput &) = delete;
    PendingOutput &operator=(const PendingOutput &) = delete;

    // Makes the temporary file and starts the PDF in it. False when either
    // fails, or when the final name holds a file the user may not write
    // (it is left alone); the output is then abandoned.
    bool Begin();
    // Copies page n of the source. A page that can't be selected or copied
    // spoils the output: it will not be committed.
    void AddPage(PdfDocument &source, int n);
    int PagesAdded() const { return pages_; }
    bool Failed() const { return failed_; }

    // Information (nullopt: the source's own, which CopyCatalog brings),
    // catalog and close. False when anything failed, the output is then
    // abandoned.
    bool Finish(PdfDocument &source, const std::optional<DocInfoSettings> &info);
    // The same for an output whose pages come from several sources and
    // that takes no source's catalog (a merge): only the given information.
    bool Finish(const std::optional<DocInfoSettings> &info);
    // Reopens the written file and checks its page count.
    bool Verify(int expectedPages);
    // Moves the file to its final name, keeping the permission bits of the
    // file it replaces. False (and abandoned) when the rename fails.
    bool Commit();
    void Abandon();

    const std::string &FinalPath() const { return final_; }
    const std::string &TempPath() const { return temp_; }
    // Why the output was not put in place, for the user ("" while nothing
    // failed). An output abandoned on purpose reads as a failed write.
    std::string FailureReason() const;
    // The output document while it is being written (after Begin, before
    // Finish), for options such as a fresh object map per source.
    PdfDocument *Document() const { return doc_.get(); }

private:
    bool FinishWith(PdfDocument *catalogSource, const std::optional<DocInfoSettings> &info);

    std::string final_;
    std::string temp_;
    RenameFunction rename_;
    std::unique_ptr<PdfDocument> doc_;
    int pages_ = 0;
    bool failed_ = false;
    bool readOnly_ = false;
    bool committed_ = false;
};

// The information strings for SetInfo: the page's own when its
// information box (useinfo) is checked, else none, so that CopyCatalog
// carries the source's strings over whole.
std::optional<DocInfoSettings> ChooseInfo(const DocInfoSettings &settings);

}  // namespace tolvane

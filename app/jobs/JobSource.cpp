/*
 * Opens a job's source in up to two attempts and turns a source that fails or has no page into a
 * job outcome, so a caller that gets nullptr can end with `end` as it stands.
 */
#include "JobSource.h"

#include "PdfDocument.h"

namespace tolvane {

std::unique_ptr<PdfDocument> OpenJobSource(const std::string &path, const std::string &password)
{
    auto doc = std::make_unique<PdfDocument>();
    int rc = doc->Open(path.c_str(), nullptr, nullptr, nullptr, 0);
    // Just -2 earns a second try; another result below 1 fails at once.
    if (rc == -2) {
        // A fresh document, so nothing of the failed attempt carries over.
        doc = std::make_unique<PdfDocument>();
        rc = doc->Open(path.c_str(), password.c_str(), password.c_str(), nullptr, 0);
    }
    if (rc < 1)
        return nullptr;
    return doc;
}

std::unique_ptr<PdfDocument> OpenPagedJobSource(const std::string &path, const std::string &password, JobOutcome &end)
{
    std::unique_ptr<PdfDocument> doc = OpenJobSource(path, password);
    if (!doc) {
        end = JobOutcome::Failed(CantOpenSourceReason());
        return nullptr;
    }
    if (doc->GetPageCount() < 1) {
        end = JobOutcome::NothingToDo("Nothing to do: the source file has no page.");
        return nullptr;
    }
    // `end` is left untouched on this path.
    return doc;
}

}  // namespace tolvane

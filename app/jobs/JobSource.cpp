#include "JobSource.h"

#include "PdfDocument.h"

namespace tolvane {

std::unique_ptr<PdfDocument> OpenJobSource(const std::string &path, const std::string &password)
{
    auto doc = std::make_unique<PdfDocument>();
    int rc = doc->Open(path.c_str(), nullptr, nullptr, nullptr, 0);
    if (rc == -2) {
        // A fresh document, so nothing of the failed attempt carries over.
        doc = std::make_unique<PdfDocument>();
        rc = doc->Open(path.c_str(), password.c_str(), password.c_str(), nullptr, 0);
    }
    if (rc < 1)
        return nullptr;
    return doc;
}

}  // namespace tolvane

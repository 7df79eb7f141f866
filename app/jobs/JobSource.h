// Opening the source of a job: first with no password, then, when the file
// says it is protected, with the remembered password as both the owner and
// the user password. No prompt: a job runs on a worker thread.
#pragma once

#include <memory>
#include <string>

class PdfDocument;

namespace tolvane {

// The opened source, or nullptr when it doesn't open (also with a wrong
// remembered password).
std::unique_ptr<PdfDocument> OpenJobSource(const std::string &path, const std::string &password);

}  // namespace tolvane

// Opening the source of a job: first with no password, then, when the file
// says it is protected, with the remembered password as both the owner and
// the user password. No prompt: a job runs on a worker thread.
#pragma once

#include <memory>
#include <string>

#include "JobOutcome.h"

class PdfDocument;

namespace tolvane {

// The opened source, or nullptr when it doesn't open (also with a wrong
// remembered password).
std::unique_ptr<PdfDocument> OpenJobSource(const std::string &path, const std::string &password);

// The one source of a split or delete job, opened as above, or nullptr
// with `end` set to how the job ends instead: failed when the source
// doesn't open, nothing to do when it has no page to work on.
std::unique_ptr<PdfDocument> OpenPagedJobSource(const std::string &path, const std::string &password, JobOutcome &end);

}  // namespace tolvane

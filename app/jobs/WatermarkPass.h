// The watermark pass of the split and delete jobs: after a job has written
// an output file, every page of it gets the user's text watermark, appended
// to the same file as an incremental update.
#pragma once

#include <string>

#include "Settings.h"

struct TextStamp;

namespace tolvane {

// The stamp the pass draws on each page: "Times-Roman", the settings'
// text, size, colour, rotation, offsets and background flag, at anchor
// -(position + 1), sized to its text, left aligned, no link. The text
// pointer refers into `w`, which must outlive the stamp.
void MakeWatermarkStamp(const WatermarkSettings &w, TextStamp &stamp);

// The text with its \\F and \\f macros (folder and name of the output)
// replaced by those of `name`, escaped so that the stamp's own expansion
// of the other macros leaves them as they are.
std::string BindFileNameMacros(const std::string &text, const std::string &name);

// Stamps every page of the file at `path`. The file is opened without a
// password first and with `password` (as owner and user password) when it
// asks for one. Call it only on a file the job has just written
// completely, with the job's own copy of the settings. A job that writes
// under a temporary name stamps the temporary file before it takes its
// place, and passes the final name as `shownName`: that is the name the
// file-name macros print (empty: `path` itself).
// Returns 1 stamped, 0 when the watermark is off or the path is empty
// (nothing is done), -1 when the file does not open, a page cannot be
// stamped or the update cannot be written.
int StampWatermark(const std::string &path, const WatermarkSettings &w, const std::string &password,
                   const std::string &shownName = "");

}  // namespace tolvane

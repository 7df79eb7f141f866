// Embedding a Type 1 program (PFB or PFA file) in the document.
#pragma once

#include <string>

#include "WriterContext.h"

namespace tolvane::fonts {

// Writes the font file stream (/Length1 /Length2 /Length3) and returns
// its object id; 0 when the file cannot be read.
int WriteType1Program(WriterContext *ctx, const std::string &path);

}  // namespace tolvane::fonts

// Puts a writer context's page defaults back to their starting values,
// when a document is created or a source opened.
#pragma once

#include "WriterContext.h"

namespace tolvane {

// Page box origin 0, 594 x 792, no offsets, no label, rotation 0 (unless
// keepPage is non-zero). The text defaults (font, size, position) belong
// to the text module, which sets them up with every new document.
void ResetPageDefaults(WriterContext *ctx, int keepPage);

}  // namespace tolvane

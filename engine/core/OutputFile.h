// The output file of a document: opening it, the file callbacks, and the
// close that puts a finished file in place.
#pragma once

#include "WriterContext.h"

// Closes the output file when one is open. A named regular file is
// written under a temporary name beside the target: it is renamed over
// the target only when the document ended and nothing was lost, and is
// removed otherwise. Every failure (flush, sync, close, rename) marks the
// document failed. Standard output is flushed but stays open.
void CloseOutputFile(WriterContext *ctx);

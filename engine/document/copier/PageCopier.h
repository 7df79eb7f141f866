// Copies pages of a source document, with every object they reach, into
// the output being written, and copies a source catalog without its page
// tree.
//
// Each source object is copied once per source file and output: the
// context's source-file table maps its numbers to ours, and an entry is
// reserved before the object's references are followed, so cycles end and
// shared objects (a font used by many pages) are written once. Copied
// objects get generation 0. Other pages of the source are never entered:
// a reference to one gets our number for it, and stays free (null) unless
// that page is copied too.
#pragma once

#include <cstdint>
#include <string>

#include "WriterContext.h"

namespace tolvane {

class ReaderDocument;

// The context's source-file table.
// Returns the entry of `fileName` (a new one with a fresh map when `fresh`
// or when the name is not registered yet), >= 1; 0 when out of memory.
int RegisterSourceFile(WriterContext *ctx, const char *fileName, int fresh);
// Our object id for source object `sourceNumber` of the current source
// file; allocates one when it has none yet (wasMapped = 0). 0 when there
// is no current source file or memory ran out.
int32_t MapSourceObject(WriterContext *ctx, int sourceNumber, bool *wasMapped);

class PageCopier {
public:
    // Copies page n of `source` as a new page of the output (a page added
    // twice becomes two page objects sharing their resources). Returns 1,
    // or 0 when the page can't be read or the output failed.
    static int ImportPage(WriterContext *ctx, const ReaderDocument &source, int n);
    // Copies the source's catalog (without /Pages, and without the parts
    // the copy options leave out) as the output's catalog. Returns 1 or 0.
    static int CopyCatalog(WriterContext *ctx, const ReaderDocument &source);
    // Makes `source` the current source file of the output, registering it
    // unless the caller chose the source file by option.
    static int SelectSource(WriterContext *ctx, const ReaderDocument &source);
};

}  // namespace tolvane

// The engine's own reach into a PdfDocument: the writer context and the
// reader behind it, which the public header keeps to itself. For the
// document's files and the engine's white-box tests and fuzzers.
#pragma once

#include "PdfDocument.h"

struct PdfDocumentAccess {
    static WriterContext *Writer(const PdfDocument &doc) { return doc.ctx_; }
    static tolvane::ReaderDocument *Reader(const PdfDocument &doc) { return doc.reader_; }
};

// The output's writer, or the source's update writer; NULL when idle.
inline WriterContext *DocumentWriter(const PdfDocument &doc) { return PdfDocumentAccess::Writer(doc); }
// The opened source's reader (mode kSource), or the last source imported
// into an output (borrowed); NULL when there is none.
inline tolvane::ReaderDocument *DocumentReader(const PdfDocument &doc) { return PdfDocumentAccess::Reader(doc); }

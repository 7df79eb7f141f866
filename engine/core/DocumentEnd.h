// The bytes that open and close a new PDF file: header, page tree,
// catalog, cross-reference table, trailer with /ID, and the close.
#pragma once

#include "WriterContext.h"

inline constexpr size_t kHeaderLength = 16;

// The 16 header bytes for the context's version code.
void BuildHeader(const WriterContext *ctx, unsigned char out[kHeaderLength]);
void WriteHeader(WriterContext *ctx);
// Writes the page tree and returns its root's id.
int32_t WritePagesTree(WriterContext *ctx);
void EndNewDocument(WriterContext *ctx);

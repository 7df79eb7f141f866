// Helpers the text operators share: scope masks, error codes and the
// checks each public call makes before it writes.
#pragma once

#include "WriterContext.h"
#include "text/TextState.h"

inline constexpr int kTextScopePage = 0x1C;            // the page scopes
inline constexpr int kTextScopeDocumentOrPage = 0x1E;  // document and page scopes
inline constexpr int kTextScopeMeasure = 0x3E;         // also inside a path

inline constexpr int kTextErrorNoFont = 3;
inline constexpr int kTextErrorBadValue = 9;
inline constexpr int kTextErrorRendering = 11;

// The checks of a public text call: nullptr for a dead context or one
// without text state; a call outside `mask` is reported and goes on.
TextState *BeginTextSetter(WriterContext *ctx, int mask, const char *function);

// True while a page (or a path on it) is open.
bool InContentScope(const WriterContext *ctx);

// True when a page content stream is open to take operators; otherwise
// the call is reported and writes nothing (an operator between objects
// would break the file).
bool ContentStreamReady(WriterContext *ctx, const char *function);

// A text object starts a new current point (the graphics state's).
void ZeroCurrentPoint(WriterContext *ctx);

// One decoration line from (x1, y) to (x2, y): a solid, butt-capped
// stroke of the given width in its own saved graphics state.
void StrokeDecoration(WriterContext *ctx, float width, float x1, float x2, float y);

// The document's pattern table and pattern colour selection.
//
// Nothing in the engine defines a pattern, so the table stays empty and
// every selection is refused; it is still set up, listed in page resources
// (as nothing) and freed with every document, so that a pattern
// definition can be added without touching the colour code.
#pragma once

#include <cstdint>
#include <string>

#include "WriterContext.h"


struct PatternEntry {
    int32_t objectId;   // -1: holds no pattern
    int32_t paintKind;  // 1 coloured, 2 uncoloured (coloured by the current colour)
    int32_t reserved;
    int32_t used;  // 1 when the current page uses the pattern
};

struct PatternTable {
    PatternEntry *entries;
    int32_t capacity;
    int32_t count;
};

void ResetPatternTable(WriterContext *ctx);
// Selects pattern `handle` for "fill", "stroke" or "both" (reached through
// SetColor(ctx, which, "pattern", handle, ...)).
void SetPatternColor(WriterContext *ctx, const char *which, int handle);
// The components of the current fill (fill != 0) or stroke colour, no
// trailing blank.
void WriteColorComponents(WriterContext *ctx, int fill);
// "/Pattern <<...>> " in a new page's resources (nothing when unused).
void WritePagePatterns(WriterContext *ctx);
// The "/P<tag><i> <obj> 0 R " entries of every used pattern, flags cleared.
std::string TakeUsedPatternEntries(WriterContext *ctx);
void FreePatternTable(WriterContext *ctx);

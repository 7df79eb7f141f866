// Object numbering and the internal side of stream objects.
#pragma once

#include "WriterRecord.h"

// Scopes in which objects may be written: any open document.
inline constexpr int32_t kScopeAnyDocument = 0x3e;

// Makes sure ids up to `id` have table entries. False when out of memory.
bool EnsureObjectSlot(WriterContext *ctx, int32_t id);
// The number object `id` is written under (an update numbers its new
// objects above the source's).
inline int64_t ObjectNumber(const WriterContext *ctx, int32_t id) { return int64_t(id) + ctx->numberOffset; }
int32_t ObjectGeneration(const WriterContext *ctx, int32_t id);

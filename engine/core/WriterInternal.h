// Helpers every writer module shares: the context checks, the memory
// hooks, error reports and the clocks.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "WriterRecord.h"


// True for a live context (non-null, magic word intact).
inline bool IsLiveContext(const WriterContext *ctx) { return ctx && ctx->magic == kWriterMagic; }

inline int32_t CurrentScope(const WriterContext *ctx) { return ctx->scopeStates[ctx->scopeLevel]; }
inline void SetCurrentScope(WriterContext *ctx, int32_t scope) { ctx->scopeStates[ctx->scopeLevel] = scope; }

// Reports a call made outside `mask` to the error hook; the caller goes on.
void CheckScope(WriterContext *ctx, int32_t mask, const char *function);

// Formats (bounded, see Formatter.h) and hands the text to the error hook.
// Codes that mean lost output also mark the document as failed.
void ReportError(WriterContext *ctx, int code, const char *text);
void ReportFailure(WriterContext *ctx, int code, const char *text);

// Memory through the context's hooks. WriterAllocZeroed zero-fills; every
// table of the engine comes from it. A failed allocation is reported with
// code 1 and marks the document failed; callers handle the NULL.
void *WriterAlloc(WriterContext *ctx, size_t size, const char *what);
void *WriterAllocZeroed(WriterContext *ctx, size_t size, const char *what);
void *WriterRealloc(WriterContext *ctx, void *block, size_t size, const char *what);
void WriterFree(WriterContext *ctx, void *block);
// Grows an array of `count` elements of `elementSize` to `newCount`,
// zero-filling the new part. False (array unchanged) on failure.
bool GrowArray(WriterContext *ctx, void **array, size_t elementSize, size_t count, size_t newCount, const char *what);
char *WriterDuplicate(WriterContext *ctx, const char *text);

// The clocks of the record, or the system's.
uint64_t TickCount(WriterContext *ctx);
int64_t WallTime(WriterContext *ctx);

// Empties the page record for the next page. The buffer of content
// stream ids is kept: it belongs to the context and is freed with it.
inline void ResetPageState(PageState &page)
{
    int32_t *contentIds = page.contentIds;
    int32_t contentCapacity = page.contentCapacity;
    page = PageState{};
    page.contentIds = contentIds;
    page.contentCapacity = contentCapacity;
}

// A page extent or corner in whole points, truncated toward zero. A
// damaged source can give a box of 1e19 points or NaN; real pages stay far
// below 2^24 points, and values kept there keep the stamp arithmetic on
// them inside an int. NaN gives 0.
inline int ClampPagePoints(double points)
{
    constexpr double kLimit = double(1 << 24);
    if (!(points > -kLimit))  // also NaN
        return points < 0 ? -(1 << 24) : 0;
    return points < kLimit ? int(points) : (1 << 24);
}

// Per-document life cycle.
void InitWriterDocument(WriterContext *ctx);
void AllocDocumentTables(WriterContext *ctx);
void FreeDocumentTables(WriterContext *ctx);
void MakeResourceTag(WriterContext *ctx);

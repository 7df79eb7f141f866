// What the content operators share: the checks every public operator
// makes, the scope stack of paths, the text-object bracket that graphics
// operators must close first, and the error codes they report.
#pragma once

#include <cstdint>
#include <string>

#include "Formatter.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"


// Save levels of the graphics, text and colour state (0..9).
inline constexpr int kGraphicsLevels = 10;

// Scope masks of the content operators.
inline constexpr int32_t kScopeContent = 0x1C;        // page (and the two unused scopes 8, 16)
inline constexpr int32_t kScopeContentOrPath = 0x3C;  // the same, or a path under construction
inline constexpr int32_t kScopeColor = 0x1E;          // colour setters also run in document scope

// Codes the content operators hand to the error hook.
enum : int {
    kContentErrorLevel = 3,   // save at the last level, restore at level 0 (refused)
    kContentErrorValue = 9,   // bad side, space, handle, tint or scale (see the caller)
    kContentErrorState = 10,  // scope stack full or empty, unknown fill rule or kind
    kContentErrorRange = 11,  // colour component outside 0..1 (refused)
};

// Content modes of the context.
enum : int32_t { kContentNone = 0, kContentPage = 1, kContentPath = 2, kContentText = 3 };

// Object number under which id is written (ids of an update are numbered
// above the source's objects).
inline long OutputObjectNumber(const WriterContext *ctx, int32_t id) { return long(id) + ctx->numberOffset; }

// True when a page content stream is open, so operators land inside it
// and never between objects.
inline bool ContentStreamOpen(const WriterContext *ctx)
{
    return ctx->stream.objectId != 0 && ctx->stream.isContent && ctx->graphicsStates && ctx->colorStates;
}

// The checks of a public operator: a dead context does nothing; a scope
// outside `mask` is reported and the call goes on, as for every writer
// call; without an open content stream the call is reported and refused.
bool BeginOperator(WriterContext *ctx, int32_t mask, const char *function);

// Path scope on the scope stack (at most 4 entries). False when the
// stack is full / already at its bottom.
bool PushScope(WriterContext *ctx, int32_t scope);
bool PopScope(WriterContext *ctx);

// Writes "ET " when a text object is open; the content mode returns to
// page description. The text module opens text objects with "BT " and
// content mode kContentText; everything here that may not run inside one
// (matrices, save/restore, paths) closes it first. (The text module's own
// EndTextObject does the same for its callers.)
void CloseTextObject(WriterContext *ctx);

// Formats into a string, bounded like WriteFormat.
template <typename... A>
std::string FormatString(WriterContext *ctx, const char *format, A... args)
{
    const FormatArg list[sizeof...(A) + 1] = {MakeFormatArg(args)..., {FormatArg::Integer, 0, false, 0.0, nullptr}};
    char area[kFormatArea];
    size_t n = FormatText(ctx, area, sizeof area, format, list, sizeof...(A));
    return std::string(area, n);
}

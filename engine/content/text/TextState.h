// The text state of a content stream: one record per graphics save level
// (copied by "q", dropped by "Q"), and the few values that belong to the
// context as a whole.
#pragma once

#include "WriterContext.h"

inline constexpr int kTextLevels = 10;

// Content mode of the context while a text object is open.
inline constexpr int kContentModeText = 3;

struct TextState {
    float charSpacing = 0;             // Tc, text space units
    float wordSpacing = 0;             // Tw
    float horizScaling = 1;            // Tz as a fraction (100 percent = 1)
    float leading = 0;                 // TL
    int font = -1;                     // font handle, -1 = none
    float fontSize = 0;                // Tf size
    float tm[6] = {1, 0, 0, 1, 0, 0};  // text matrix; e, f are the text position
    int renderingMode = 0;             // Tr, 0..7
    float rise = 0;                    // Ts
    float lm[6] = {1, 0, 0, 1, 0, 0};  // line matrix: the start of the line
};

// What ctx->textStates points at: the levels first, then the values that
// "q" does not save.
struct TextStack {
    TextState levels[kTextLevels];
    // 1 once TL (and Tw, Tc when not 0) went out in this text object since
    // leading or spacing last changed.
    int spacingWritten = 0;
    // Decoration lines drawn with every shown string.
    int underline = 0, overline = 0, strikeout = 0;
};

// Life cycle, called through the content hooks.
void AllocTextStack(WriterContext *ctx);
void FreeTextStack(WriterContext *ctx);
void ResetTextState(WriterContext *ctx);
// "q" copies level `from` to `to`.
void CopyTextLevel(WriterContext *ctx, int from, int to);

TextStack *GetTextStack(WriterContext *ctx);
// The current level's state; nullptr before the stack is made.
TextState *CurrentTextState(WriterContext *ctx);

// "BT " when no text object is open (then "Tm" too with writeMatrix = 1).
void BeginTextObject(WriterContext *ctx, int writeMatrix);
// "ET " when a text object is open.
void EndTextObject(WriterContext *ctx);

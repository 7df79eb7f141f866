// Text operators of a page content stream: text objects, spacing,
// scaling, leading, rendering mode and rise, the font, showing strings and
// measuring them, with optional underline, overline and strike-out.
//
// Text is a byte string in the font's encoding (Windows-1252 for the
// standard text fonts, see AnsiText.h); a length of 0 means "up to the
// NUL". Numbers are written with the writer's real formatter.
#pragma once

#include <cstddef>

#include "WriterContext.h"

void SetCharSpacing(WriterContext *ctx, float value);
void SetWordSpacing(WriterContext *ctx, float value);
void SetHorizScaling(WriterContext *ctx, float percent);
void SetLeading(WriterContext *ctx, float value);
void SetTextRendering(WriterContext *ctx, int mode);
void SetTextRise(WriterContext *ctx, float value);
// Decoration switches (0 off).
void SetUnderline(WriterContext *ctx, int on);
void SetOverline(WriterContext *ctx, int on);
void SetStrikeout(WriterContext *ctx, int on);

void SetTextPos(WriterContext *ctx, float x, float y);
void SetFont(WriterContext *ctx, int font, float size);
int GetCurrentFont(WriterContext *ctx);
float GetCurrentFontSize(WriterContext *ctx);

// Width of a string in user space, with the current spacing, scaling and
// text matrix. 0 for a null or empty text or a bad handle.
float StringWidth(WriterContext *ctx, const char *text, int font, float size);
float StringWidth(WriterContext *ctx, const char *text, size_t length, int font, float size);
float MeasureText(WriterContext *ctx, const char *text, size_t length, int font, float size);

void Show(WriterContext *ctx, const char *text);
void ShowText(WriterContext *ctx, const char *text, size_t length);
void ShowTextAt(WriterContext *ctx, const char *text, float x, float y);
// The next line (by the leading), then the string.
void ContinueText(WriterContext *ctx, const char *text);

// The current text position (text matrix e, f).
float GetTextX(WriterContext *ctx);
float GetTextY(WriterContext *ctx);

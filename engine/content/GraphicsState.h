// Graphics-state and path operators of a page content stream.
//
// The engine keeps, per save level, the state that the operators it has
// written establish, so a setter writes its operator only when the value
// changes. That record is only true if every content stream we write
// starts from the PDF default state: a page edit therefore wraps the
// page's own content in q/Q before drawing after it (see PageEdit.h).
//
// Every public operator needs an open page content stream: without one it
// is reported to the error hook and writes nothing.
#pragma once

#include <cstdint>

#include "WriterContext.h"


// One save level; the context holds kGraphicsLevels of them
// (ctx->graphicsStates, current = ctx->stateLevel).
struct GraphicsState {
    float a, b, c, d, e, f;    // current transformation: every cm at this level and below
    float currentX, currentY;  // last point of the path under construction
    float lineWidth;
    int32_t lineCap;
    int32_t lineJoin;
    float miterLimit;
    float flatness;  // -1: never set in this stream
    int32_t dash;    // 1 while a dash pattern is in force
};

struct Matrix {
    float a, b, c, d, e, f;
};

int IsIdentityMatrix(const Matrix &m);
Matrix &MultiplyMatrix(const Matrix &m, Matrix &t);  // t := m x t
void Concat(WriterContext *ctx, const Matrix &m);
// The current level's record back to the PDF defaults; fill rule 0.
void ResetGraphicsState(WriterContext *ctx);
// The default line and colour settings, written where they differ.
void SetGraphicsDefaults(WriterContext *ctx);
void BeginPathScope(WriterContext *ctx);
void EndPathScope(WriterContext *ctx);
// The current level's record; NULL before the content state exists.
GraphicsState *CurrentGraphicsState(WriterContext *ctx);

// Content state of a context: the graphics and colour levels, made when
// the context is made and freed with it. Level 0 and black when a page
// (or a page edit) begins.
void AllocContentLevels(WriterContext *ctx);
void FreeContentLevels(WriterContext *ctx);
void BeginContentLevels(WriterContext *ctx);
// Before a content stream of ours ends: an open text object or path is
// closed and every open save level restored.
void EndContentLevels(WriterContext *ctx);

// The "currentx" and "currenty" parameters; false for other names.
bool GraphicsGetParameter(WriterContext *ctx, const char *name, float &value);

void SaveGraphicsState(WriterContext *ctx);
void RestoreGraphicsState(WriterContext *ctx);
void Translate(WriterContext *ctx, float tx, float ty);
void Scale(WriterContext *ctx, float sx, float sy);
void Rotate(WriterContext *ctx, float degrees);
void SetDash(WriterContext *ctx, float on, float off);
void SetFlat(WriterContext *ctx, float flatness);
void SetLineJoin(WriterContext *ctx, int join);
void SetLineCap(WriterContext *ctx, int cap);
void SetMiterLimit(WriterContext *ctx, float limit);
void SetLineWidth(WriterContext *ctx, float width);
void MoveTo(WriterContext *ctx, float x, float y);
void LineTo(WriterContext *ctx, float x, float y);
void Rect(WriterContext *ctx, float x, float y, float w, float h);
void Stroke(WriterContext *ctx);
void FillStroke(WriterContext *ctx);

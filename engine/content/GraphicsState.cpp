/*
 * Writes the PDF operators for matrices, save and restore, line style and paths, and records the
 * state they leave behind. The record is an array of levels indexed by ctx->stateLevel, which the
 * colour state shares; a save copies the current level upward and a restore steps back down.
 * Setters such as SetLineWidth pass BeginOperator first, then skip a value already in force. A
 * path is opened by the first MoveTo or Rect and closed by Stroke or FillStroke. Page begin resets
 * level 0, and page end closes what is still open.
 */
#include "GraphicsState.h"

#include <cmath>
#include <cstring>

#include "ColorState.h"
#include "ContentHooks.h"
#include "ContentStream.h"


namespace {

// The state a page starts from: an identity matrix, and a flatness of -1, which SetFlat does not
// accept, so the first valid flatness is written.
constexpr GraphicsState kDefaultState = {1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, -1, 0};

}  // namespace

// Only level 0 gets defaults; deeper levels stay zeroed until a save copies into them. If an
// allocation fails, ContentStreamOpen stays false and BeginOperator refuses the operators.
void AllocContentLevels(WriterContext *ctx)
{
    if (!ctx->graphicsStates)
        ctx->graphicsStates = static_cast<GraphicsState *>(
            WriterAllocZeroed(ctx, sizeof(GraphicsState) * kGraphicsLevels, "graphics states"));
    if (!ctx->colorStates)
        ctx->colorStates =
            static_cast<ColorState *>(WriterAllocZeroed(ctx, sizeof(ColorState) * kGraphicsLevels, "colour states"));
    BeginContentLevels(ctx);
}

void FreeContentLevels(WriterContext *ctx)
{
    WriterFree(ctx, ctx->graphicsStates);
    WriterFree(ctx, ctx->colorStates);
    ctx->graphicsStates = nullptr;
    ctx->colorStates = nullptr;
}

void BeginContentLevels(WriterContext *ctx)
{
    // The level must drop first, because both resets act on the current level.
    ctx->stateLevel = 0;
    ResetGraphicsState(ctx);
    ResetColorState(ctx);
}

GraphicsState *CurrentGraphicsState(WriterContext *ctx)
{
    return ctx->graphicsStates ? &ctx->graphicsStates[ctx->stateLevel] : nullptr;
}

int IsIdentityMatrix(const Matrix &m)
{
    // == treats -0.0 as 0, which is what we want.
    return m.a == 1.0f && m.b == 0.0f && m.c == 0.0f && m.d == 1.0f && m.e == 0.0f && m.f == 0.0f;
}

// t becomes m times t, so m applies before what was already there. With t scaling by 2 and m
// moving by 10 in x, e is 10 * 2 + 0 = 20. The result is built in r because t is read until the
// last product.
Matrix &MultiplyMatrix(const Matrix &m, Matrix &t)
{
    Matrix r;
    r.a = m.a * t.a + m.b * t.c;
    r.b = m.a * t.b + m.b * t.d;
    r.c = m.c * t.a + m.d * t.c;
    r.d = m.c * t.b + m.d * t.d;
    r.e = m.e * t.a + m.f * t.c + t.e;
    r.f = m.e * t.b + m.f * t.d + t.f;
    t = r;
    return t;
}

void Concat(WriterContext *ctx, const Matrix &m)
{
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (!g || IsIdentityMatrix(m))
        return;
    CloseTextObject(ctx);
    WriteFormat(ctx, "%f %f %f %f %f %f cm ", m.a, m.b, m.c, m.d, m.e, m.f);
    Matrix t{g->a, g->b, g->c, g->d, g->e, g->f};
    MultiplyMatrix(m, t);
    g->a = t.a, g->b = t.b, g->c = t.c, g->d = t.d, g->e = t.e, g->f = t.f;
}

void ResetGraphicsState(WriterContext *ctx)
{
    if (GraphicsState *g = CurrentGraphicsState(ctx))
        *g = kDefaultState;
    ctx->fillRule = 0;
}

void SaveGraphicsState(WriterContext *ctx)
{
    if (!BeginOperator(ctx, kScopeContent, "SaveGraphicsState"))
        return;
    // Levels run from 0 to 9, so nine nested saves fit. The tenth is refused before its q is
    // written, which keeps the operators and the levels in step.
    if (ctx->stateLevel >= kGraphicsLevels - 1) {
        ReportError(ctx, kContentErrorLevel, "SaveGraphicsState: every save level is in use");
        return;
    }
    CloseTextObject(ctx);
    WriteText(ctx, "q ");
    int from = ctx->stateLevel, to = from + 1;
    ctx->graphicsStates[to] = ctx->graphicsStates[from];
    ctx->colorStates[to] = ctx->colorStates[from];
    ContentSaveLevel(ctx, from, to);
    ctx->stateLevel = to;
}

void RestoreGraphicsState(WriterContext *ctx)
{
    if (!BeginOperator(ctx, kScopeContent, "RestoreGraphicsState"))
        return;
    if (ctx->stateLevel <= 0) {
        ReportError(ctx, kContentErrorLevel, "RestoreGraphicsState: no saved state");
        return;
    }
    CloseTextObject(ctx);
    WriteText(ctx, "Q ");
    // Nothing is copied back: the setters change only the current level, so the one below still
    // holds what was in force at the matching q.
    ctx->stateLevel--;
}

void Translate(WriterContext *ctx, float tx, float ty)
{
    if (!BeginOperator(ctx, kScopeContent, "Translate") || (tx == 0 && ty == 0))
        return;
    Concat(ctx, Matrix{1, 0, 0, 1, tx, ty});
}

void Scale(WriterContext *ctx, float sx, float sy)
{
    if (!BeginOperator(ctx, kScopeContent, "Scale"))
        return;
    if (sx == 0 || sy == 0)
        ReportError(ctx, kContentErrorValue, "Scale: zero scale factor");
    if (sx == 1 && sy == 1)
        return;
    Concat(ctx, Matrix{sx, 0, 0, sy, 0, 0});
}

void Rotate(WriterContext *ctx, float degrees)
{
    if (!BeginOperator(ctx, kScopeContent, "Rotate") || degrees == 0)
        return;
    // Degrees to radians, pi / 180. For 90, c is about 0 and s is 1, which turns the point (1, 0)
    // to (0, 1), counterclockwise.
    double r = double(degrees) * 0.017453292519943295;
    float c = float(std::cos(r)), s = float(std::sin(r));
    Concat(ctx, Matrix{c, s, -s, c, 0, 0});
}

void SetDash(WriterContext *ctx, float on, float off)
{
    if (!BeginOperator(ctx, kScopeContent, "SetDash") || on < 0 || off < 0)
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    // Both lengths zero means a solid line, written only if a dash is in force. The flag records
    // that a pattern is set, not which one.
    if (on == 0 && off == 0) {
        if (g->dash) {
            WriteText(ctx, "[] 0 d ");
            g->dash = 0;
        }
        return;
    }
    // The pattern itself is not recorded, so it is written every time.
    WriteFormat(ctx, "[%f %f] 0 d ", on, off);
    g->dash = 1;
}

void SetFlat(WriterContext *ctx, float flatness)
{
    if (!BeginOperator(ctx, kScopeContent, "SetFlat"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    // The negated range test also turns away NaN, which a test for below 0 or above 100 would let
    // through.
    if (!(flatness >= 0 && flatness <= 100) || flatness == g->flatness)
        return;
    g->flatness = flatness;
    WriteFormat(ctx, "%f i ", flatness);
}

void SetLineJoin(WriterContext *ctx, int join)
{
    if (!BeginOperator(ctx, kScopeContent, "SetLineJoin"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (join < 0 || join > 2 || join == g->lineJoin)
        return;
    g->lineJoin = join;
    WriteFormat(ctx, "%d j ", join);
}

void SetLineCap(WriterContext *ctx, int cap)
{
    if (!BeginOperator(ctx, kScopeContent, "SetLineCap"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (cap < 0 || cap > 2 || cap == g->lineCap)
        return;
    g->lineCap = cap;
    WriteFormat(ctx, "%d J ", cap);
}

void SetMiterLimit(WriterContext *ctx, float limit)
{
    if (!BeginOperator(ctx, kScopeContent, "SetMiterLimit"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (!(limit >= 1) || limit == g->miterLimit)
        return;
    g->miterLimit = limit;
    WriteFormat(ctx, "%f M ", limit);
}

// Zero, negative and NaN widths are ignored without a report. An open text object is left open,
// since PDF allows line-style operators inside one.
void SetLineWidth(WriterContext *ctx, float width)
{
    if (!BeginOperator(ctx, kScopeContent, "SetLineWidth"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (!(width > 0) || width == g->lineWidth)
        return;
    g->lineWidth = width;
    WriteFormat(ctx, "%f w ", width);
}

// Goes through the ordinary setters, so values already at their default write nothing. The matrix
// and the fill rule are left as they are.
void SetGraphicsDefaults(WriterContext *ctx)
{
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (!g)
        return;
    SetColor(ctx, "both", "gray", 0, 0, 0, 0);
    SetLineWidth(ctx, 1);
    SetLineCap(ctx, 0);
    SetLineJoin(ctx, 0);
    SetMiterLimit(ctx, 10);
    SetDash(ctx, 0, 0);
    // -1 means no flatness has been set at this level, so there is nothing to undo.
    if (g->flatness != -1)
        SetFlat(ctx, 1);
}

void BeginPathScope(WriterContext *ctx)
{
    // A further MoveTo or Rect joins the path already open. Pushing again would need two pops, and
    // EndPathScope makes one.
    if (CurrentScope(ctx) == kScopePath)
        return;
    CloseTextObject(ctx);
    ctx->contentMode = kContentPath;
    if (!PushScope(ctx, kScopePath))
        ReportError(ctx, kContentErrorState, "path: scope stack full");
}

void EndPathScope(WriterContext *ctx)
{
    ctx->contentMode = kContentPage;
    if (!PopScope(ctx))
        ReportError(ctx, kContentErrorState, "path: scope stack empty");
    // Painting ends the path and its current point, so currentx and currenty read 0 until the next
    // MoveTo or Rect.
    if (GraphicsState *g = CurrentGraphicsState(ctx))
        g->currentX = g->currentY = 0;
}

void MoveTo(WriterContext *ctx, float x, float y)
{
    if (!BeginOperator(ctx, kScopeContentOrPath, "MoveTo"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    g->currentX = x, g->currentY = y;
    BeginPathScope(ctx);
    WriteFormat(ctx, "%f %f m ", x, y);
}

void LineTo(WriterContext *ctx, float x, float y)
{
    if (!BeginOperator(ctx, kScopePath, "LineTo"))
        return;
    WriteFormat(ctx, "%f %f l ", x, y);
    GraphicsState *g = CurrentGraphicsState(ctx);
    g->currentX = x, g->currentY = y;
}

void Rect(WriterContext *ctx, float x, float y, float w, float h)
{
    if (!BeginOperator(ctx, kScopeContentOrPath, "Rect"))
        return;
    GraphicsState *g = CurrentGraphicsState(ctx);
    g->currentX = x, g->currentY = y;
    BeginPathScope(ctx);
    WriteFormat(ctx, "%f %f %f %f re ", x, y, w, h);
}

void Stroke(WriterContext *ctx)
{
    if (!BeginOperator(ctx, kScopePath, "Stroke"))
        return;
    WriteText(ctx, "S ");
    EndPathScope(ctx);
}

void FillStroke(WriterContext *ctx)
{
    // Outside a path there is nothing to paint, and nothing to report.
    if (!IsLiveContext(ctx) || CurrentScope(ctx) != kScopePath || !ContentStreamOpen(ctx))
        return;
    // B fills by the nonzero winding rule, B* by the even-odd rule; both also stroke.
    if (ctx->fillRule == 0)
        WriteText(ctx, "B ");
    else if (ctx->fillRule == 1)
        WriteText(ctx, "B* ");
    else
        ReportError(ctx, kContentErrorState, "FillStroke: unknown fill rule");
    EndPathScope(ctx);
}


void EndContentLevels(WriterContext *ctx)
{
    if (!ctx->graphicsStates || !ContentStreamOpen(ctx)) {
        if (ctx->colorStates)
            ResetColorState(ctx);
        return;
    }
    // Our streams end as balanced as they began: a stream that follows
    // (ours, or the page's own after a background) starts from the state
    // this one started from.
    CloseTextObject(ctx);
    // n ends the path without painting it. It must come before the Q operators below, which PDF
    // does not allow while a path is being built.
    if (ctx->contentMode == kContentPath) {
        WriteText(ctx, "n ");
        EndPathScope(ctx);
    }
    while (ctx->stateLevel > 0) {
        WriteText(ctx, "Q ");
        ctx->stateLevel--;
    }
    // The level is now 0, whose record may still hold the page's last colour. Black is put back so
    // that a stream that follows is compared with the colour it really starts with.
    ResetColorState(ctx);
}

// When the result is false, value is left untouched, so a caller can tell an unknown name from a
// current point at 0.
bool GraphicsGetParameter(WriterContext *ctx, const char *name, float &value)
{
    GraphicsState *g = CurrentGraphicsState(ctx);
    if (!g || !name)
        return false;
    if (!std::strcmp(name, "currentx"))
        value = g->currentX;
    else if (!std::strcmp(name, "currenty"))
        value = g->currentY;
    else
        return false;
    return true;
}

// Levels are made with the context and reset per page; the page's end
// restores them after every module listed later has closed its own.
extern const ContentModule kGraphicsModule = {
    .name = "graphics",
    .contextCreated = AllocContentLevels,
    .contextFree = FreeContentLevels,
    .pageBegin = BeginContentLevels,
    .pageEnd = EndContentLevels,
    .getParameter = [](WriterContext *ctx, const char *name, int,
                       float &value) { return GraphicsGetParameter(ctx, name, value); },
};

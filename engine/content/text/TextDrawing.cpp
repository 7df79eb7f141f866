// What the text operators need of the graphics side: the current point and
// the decoration strokes.
#include "GraphicsState.h"
#include "WriterRecord.h"
#include "text/TextContent.h"

void ZeroCurrentPoint(WriterContext *ctx)
{
    if (GraphicsState *g = CurrentGraphicsState(ctx))
        g->currentX = g->currentY = 0;
}

void StrokeDecoration(WriterContext *ctx, float width, float x1, float x2, float y)
{
    // Paths cannot be drawn inside a text object; SaveGraphicsState closes
    // it. Cap and dash are set so the line is solid and ends at the
    // string's ends whatever the content around it chose.
    // With every save level in use the save is refused (and reported):
    // the line is left out, so the restore does not end the caller's save
    // and its width and dash do not leak into the caller's state.
    const int level = ctx->stateLevel;
    SaveGraphicsState(ctx);
    if (ctx->stateLevel != level + 1)
        return;
    SetLineWidth(ctx, width);
    SetLineCap(ctx, 0);
    SetDash(ctx, 0, 0);
    MoveTo(ctx, x1, y);
    LineTo(ctx, x2, y);
    Stroke(ctx);
    RestoreGraphicsState(ctx);
}

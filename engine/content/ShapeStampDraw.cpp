/*
 * Draws a rectangle or ellipse by turning its top-down box into PDF coordinates and painting one
 * path between a save and a restore of the graphics state. Unusable input is refused before
 * anything is written, so the two stay paired.
 */
#include "ColorState.h"
#include "ContentStream.h"
#include "GraphicsState.h"
#include "StampItemsDraw.h"

namespace {

// Four Bezier quarters around the box; 0.5523 is the control-point
// distance that keeps a quarter within 0.03% of the circle.
void EllipsePath(WriterContext *ctx, float x, float y, float w, float h)
{
    const float k = 0.5523f, rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    MoveTo(ctx, cx + rx, cy);
    // Runs counter-clockwise and ends at the MoveTo point, so the recorded current point stays
    // right although these curves bypass it.
    WriteFormat(ctx, "%f %f %f %f %f %f c ", cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    WriteFormat(ctx, "%f %f %f %f %f %f c ", cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    WriteFormat(ctx, "%f %f %f %f %f %f c ", cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    WriteFormat(ctx, "%f %f %f %f %f %f c ", cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
}

}  // namespace

int DrawShapeStamp(WriterContext *ctx, const ShapeStamp *stamp)
{
    if (!IsLiveContext(ctx) || !stamp || !ContentStreamOpen(ctx) || stamp->width <= 0 || stamp->height <= 0)
        return 0;
    float ox = 0, oy = 0;
    StampPageOrigin(ctx, ox, oy);
    // With page height 842, y 100 and height 50, the lower edge lies 842 - 100 - 50 = 692 above
    // the origin.
    const float x = ox + float(stamp->x), y = oy + ctx->page.height - float(stamp->y) - float(stamp->height);
    SaveGraphicsState(ctx);
    // Red is the low byte: 0x0080FF gives 1, 0.502, 0.
    SetColor(ctx, "both", "rgb", float(stamp->color & 255) / 255, float((stamp->color >> 8) & 255) / 255,
             float((stamp->color >> 16) & 255) / 255, 0);
    SetLineWidth(ctx, float(stamp->lineWidth > 0 ? stamp->lineWidth : 1));
    if (stamp->shape == kShapeEllipse)
        EllipsePath(ctx, x, y, float(stamp->width), float(stamp->height));
    else
        Rect(ctx, x, y, float(stamp->width), float(stamp->height));
    if (stamp->filled)
        FillStroke(ctx);
    else
        Stroke(ctx);
    RestoreGraphicsState(ctx);
    return 1;
}

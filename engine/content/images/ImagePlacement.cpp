/*
 * Draws an opened image or form by writing Do operators into the page's content stream. The handle
 * leads to an ImageRecord, whose xobjectIndex leads to an entry in the XObject table. Each draw
 * sits between a save and a restore of the graphics state, so its matrix does not outlast it, and
 * marks its entry used so that the page's resources list it.
 */
#include <cmath>

#include "ContentStream.h"
#include "GraphicsState.h"
#include "ImageXObject.h"

namespace {

void DrawXObject(WriterContext *ctx, int index)
{
    // The name has to match the one WritePageXObjects builds from the same tag and index, or the
    // Do operator refers to no resource.
    WriteContentText(ctx, FormatString(ctx, "/I%s%d Do ", ctx->resourceTag, index).c_str());
    ctx->xobjects->entries[index].used = 1;
}

}  // namespace

void PlaceImageAt(WriterContext *ctx, int handle, float x, float y, float scale)
{
    if (!IsLiveContext(ctx))
        return;
    ImageRecord *r = ImageSlot(ctx, handle);
    if (!r || !ctx->xobjects || r->xobjectIndex < 0 || r->xobjectIndex >= ctx->xobjects->count) {
        ReportErrorFormat(ctx, kContentErrorValue, "PlaceImage: %d is no open image", handle);
        return;
    }
    XObjectEntry &entry = ctx->xobjects->entries[r->xobjectIndex];
    if (entry.kind == kXObjectRefused) {
        ReportError(ctx, kContentErrorValue, "PlaceImage: this XObject cannot be placed");
        return;
    }
    if (!BeginOperator(ctx, kScopeContent, "PlaceImage"))
        return;
    if (std::fabs(scale) < 0.000015f)
        ReportErrorFormat(ctx, kContentErrorValue, "PlaceImage: scale %f", double(scale));

    if (entry.kind == kXObjectForm) {
        SaveGraphicsState(ctx);
        // A form keeps its own units and needs just the scale, whereas an image fills the unit
        // square and takes its pixel size into the matrix below.
        Concat(ctx, Matrix{scale, 0, 0, scale, x, y});
        SetGraphicsDefaults(ctx);
        DrawXObject(ctx, r->xobjectIndex);
        RestoreGraphicsState(ctx);
        return;
    }
    CloseTextObject(ctx);
    const int height = int(r->height);
    const int perStrip = r->stripFlag == 1 || r->rowsPerStrip <= 0 ? height : r->rowsPerStrip;
    int mask = -1;
    if (r->maskImage >= 0)
        if (const ImageRecord *m = ImageSlot(ctx, r->maskImage))
            mask = m->xobjectIndex;
    int index = r->xobjectIndex;
    // Strips lie in consecutive table entries, top strip first. Height 100 with 40 rows per strip
    // gives rows 40, 40 and 20, placed 60, 20 and 0 units above y at scale 1.
    for (int above = 0; above < height && index < ctx->xobjects->count; above += perStrip, ++index) {
        const int rows = above + perStrip <= height ? perStrip : height - above;
        SaveGraphicsState(ctx);
        Concat(ctx, Matrix{scale * r->width, 0, 0, scale * float(rows), x, scale * float(height - above - rows) + y});
        DrawXObject(ctx, index);
        if (mask >= 0 && mask < ctx->xobjects->count)
            ctx->xobjects->entries[mask].used = 1;
        RestoreGraphicsState(ctx);
    }
}

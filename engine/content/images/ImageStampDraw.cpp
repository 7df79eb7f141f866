/*
 * Draws a stamp's image on the open page, with the importer type taken from the stamp or else from
 * the file name's ending. The handle is remembered in stampImages, so a later stamp with the same
 * key places the same XObject again. The position is then turned from top-down to bottom-up
 * coordinates and handed to PlaceImageAt.
 */
#include <strings.h>

#include <cstring>
#include <string>

#include "ImageXObject.h"
#include "StampItemsDraw.h"
#include "WriterInternal.h"

namespace {

// The importer a file name's ending names.
const char *TypeOfName(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    if (!dot)
        return nullptr;
    static const struct {
        const char *ending, *type;
    } kEndings[] = {{".png", "png"},  {".jpg", "jpeg"},  {".jpeg", "jpeg"},
                    {".tif", "tiff"}, {".tiff", "tiff"}, {".gif", "gif"}};
    for (const auto &e : kEndings)
        if (strcasecmp(dot, e.ending) == 0)
            return e.type;
    return nullptr;
}

}  // namespace

void StampPageOrigin(const WriterContext *ctx, float &x, float &y)
{
    x = ctx->page.cropBox.set ? ctx->page.cropBox.llx : 0;
    y = ctx->page.cropBox.set ? ctx->page.cropBox.lly : 0;
}

int DrawImageStamp(WriterContext *ctx, const ImageStamp *stamp)
{
    if (!IsLiveContext(ctx) || !stamp || !stamp->fileName || !ctx->page.pageId)
        return 0;
    const char *type = stamp->secondName ? stamp->secondName : TypeOfName(stamp->fileName);
    if (!type)
        return 0;
    // Opened once per document and kept until its end.
    const std::string key = std::string(type) + " " + std::to_string(stamp->page) + " " + stamp->fileName;
    if (!ctx->images)
        return 0;
    auto known = ctx->images->stampImages.find(key);
    int handle = known != ctx->images->stampImages.end() ? known->second : -1;
    // An unknown key (-1) and a remembered handle whose slot is free both fail this lookup and
    // lead to a fresh open. A failed open is not remembered, so the next stamp tries again.
    if (!ImageSlot(ctx, handle)) {
        handle = OpenImage(ctx, type, stamp->fileName, "page", stamp->page);
        if (handle >= 0)
            ctx->images->stampImages[key] = handle;
    }
    ImageRecord *r = ImageSlot(ctx, handle);
    if (!r)
        return 0;
    float ox = 0, oy = 0;
    StampPageOrigin(ctx, ox, oy);
    // The stamp's y runs down from the page top. With origin 0, page height 800, y 100, scale 0.5
    // and an image 200 high, top is 700 and the image's lower edge lands at 600.
    const float top = oy + ctx->page.height - float(stamp->y);
    PlaceImageAt(ctx, handle, ox + float(stamp->x), top - stamp->scale * r->height, stamp->scale);
    return 1;
}

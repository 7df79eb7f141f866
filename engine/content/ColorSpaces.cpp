// The document's Separation and Pattern colour spaces: made on demand,
// listed in the resources of each page that uses them, written as objects
// when the document or the update ends.
#include <cstring>

#include "ColorState.h"
#include "ContentHooks.h"
#include "ContentStream.h"
#include "PageResourceEntries.h"
#include "StringWriters.h"


namespace {

constexpr int32_t kInitialCapacity = 4;

// "[/Separation/<name> <alternate><< tint transform >> ] ". The tint
// transform interpolates from no colour (C0) to the base colour (C1).
void WriteSeparationArray(WriterContext *ctx, const ColorSpaceEntry &e)
{
    // Written in place, with no object of its own, so that a Separation object and a Pattern space
    // over it can both use it. With N 1 the transform is linear: a CMYK base of 0 1 0.5 0 at tint
    // 0.5 gives 0 0.5 0.25 0.
    WriteText(ctx, "[/Separation/");
    if (e.name)
        WriteNameBody(ctx, e.name, std::strlen(e.name));
    WriteText(ctx, " ");
    const ColorValue &b = e.base;
    switch (b.kind) {
    case kDeviceRGB:
        WriteText(ctx, "/DeviceRGB<< /Range[0 1 0 1 0 1] /C0[0 0 0] ");
        WriteFormat(ctx, "/C1[%f %f %f] ", b.c[0], b.c[1], b.c[2]);
        break;
    case kDeviceCMYK:
        WriteText(ctx, "/DeviceCMYK<< /Range[0 1 0 1 0 1 0 1] /C0[0 0 0 0] ");
        WriteFormat(ctx, "/C1[%f %f %f %f] ", b.c[0], b.c[1], b.c[2], b.c[3]);
        break;
    // Takes gray and every kind not named above; those others have no gray level to give, so C1
    // falls back to 0.
    default:
        WriteText(ctx, "/DeviceGray<< /Range[0 1] /C0[0] ");
        WriteFormat(ctx, "/C1[%f] ", b.kind == kDeviceGray ? b.c[0] : 0.0f);
        break;
    }
    WriteText(ctx, "/FunctionType 2 /Domain[0 1] /N 1 >> ] ");
}

}  // namespace

// Freeing first drops the table of an earlier document, so handles start at 0 again. If the entry
// array cannot be allocated, the table stays with capacity 0 and the first AddColorSpace tries
// again.
void InitColorSpaceTable(WriterContext *ctx)
{
    FreeColorSpaceTable(ctx);
    auto *t = static_cast<ColorSpaceTable *>(WriterAllocZeroed(ctx, sizeof(ColorSpaceTable), "colour spaces"));
    if (!t)
        return;
    t->entries = static_cast<ColorSpaceEntry *>(
        WriterAllocZeroed(ctx, sizeof(ColorSpaceEntry) * kInitialCapacity, "colour spaces"));
    t->capacity = t->entries ? kInitialCapacity : 0;
    ctx->colorSpaces = t;
}

// Doubles the capacity: 4, 8, 16. On failure the capacity stays as it was, and AddColorSpace
// detects this by comparing it with the count again.
void GrowColorSpaceTable(WriterContext *ctx)
{
    ColorSpaceTable *t = ctx->colorSpaces;
    if (!t)
        return;
    int32_t grown = t->capacity > 0 ? t->capacity * 2 : kInitialCapacity;
    void *entries = t->entries;
    if (GrowArray(ctx, &entries, sizeof(ColorSpaceEntry), size_t(t->capacity), size_t(grown), "colour spaces")) {
        t->entries = static_cast<ColorSpaceEntry *>(entries);
        t->capacity = grown;
    }
}

// The names go before the array that points to them. Clearing the context's pointer makes a later
// AddColorSpace return -1 and a second call here do nothing.
void FreeColorSpaceTable(WriterContext *ctx)
{
    ColorSpaceTable *t = ctx->colorSpaces;
    if (!t)
        return;
    for (int32_t i = 0; i < t->count; i++)
        WriterFree(ctx, t->entries[i].name);
    WriterFree(ctx, t->entries);
    WriterFree(ctx, t);
    ctx->colorSpaces = nullptr;
}

// Writes no output: it reserves an object number and a slot, and WriteColorSpaceObjects writes the
// object when the document ends. A space can therefore be added while a page's stream is open.
int AddColorSpace(WriterContext *ctx, int kind, const char *name)
{
    ColorSpaceTable *t = ctx->colorSpaces;
    ColorState *cs = CurrentColorState(ctx);
    if (!t || !cs)
        return -1;
    if (kind != kSeparation && kind != kPatternSpace) {
        ReportErrorFormat(ctx, kContentErrorState, "AddColorSpace: unknown kind %d", kind);
        return -1;
    }
    if (t->count >= t->capacity) {
        GrowColorSpaceTable(ctx);
        if (t->count >= t->capacity)
            return -1;
    }
    // Taken only after the growth, which can replace the array.
    ColorSpaceEntry &e = t->entries[t->count];
    e = ColorSpaceEntry{};
    e.objectId = AllocObjectId(ctx);
    e.name = kind == kSeparation ? WriterDuplicate(ctx, name ? name : "") : nullptr;
    e.kind = kind;
    // A copy, so later colour changes leave this space as it is.
    e.base = cs->fill;
    e.used = 1;
    return t->count++;
}

// The base is read from the colour record, so callers set the fill colour first and add the spot
// colour after. A null or empty name is refused without a report.
int AddSpotColor(WriterContext *ctx, const char *name)
{
    if (!IsLiveContext(ctx) || !name || !*name)
        return -1;
    ColorState *cs = CurrentColorState(ctx);
    // Only device colours can stand for the full tint.
    if (!cs || cs->fill.kind > kDeviceCMYK) {
        ReportError(ctx, kContentErrorValue, "AddSpotColor: the fill colour must be gray, RGB or CMYK");
        return -1;
    }
    int handle = AddColorSpace(ctx, kSeparation, name);
    // Made, not yet used: only a page that selects it lists it.
    if (handle >= 0)
        ctx->colorSpaces->entries[handle].used = 0;
    return handle;
}

std::string TakeUsedColorSpaceEntries(WriterContext *ctx)
{
    return TakeUsedResourceEntries(ctx, ctx->colorSpaces, "/CS%s%d %ld 0 R ");
}

void WritePageColorSpaces(WriterContext *ctx)
{
    WriteResourceGroup(ctx, "/ColorSpace", TakeUsedColorSpaceEntries(ctx));
}

void WriteColorSpaceObjects(WriterContext *ctx)
{
    ColorSpaceTable *t = ctx->colorSpaces;
    if (!t)
        return;
    for (int32_t i = 0; i < t->count; i++) {
        const ColorSpaceEntry &e = t->entries[i];
        BeginObject(ctx, e.objectId);
        if (e.kind == kSeparation) {
            WriteSeparationArray(ctx, e);
        } else if (e.kind == kPatternSpace) {
            if (e.base.kind == kSeparation) {
                // c[1] of a spot colour is its handle, an index into this same table. The
                // Separation array is written out inside the Pattern array; a handle that names no
                // Separation leaves a plain [/Pattern].
                int h = int(e.base.c[1]);
                WriteText(ctx, "[/Pattern");
                if (h >= 0 && h < t->count && t->entries[h].kind == kSeparation)
                    WriteSeparationArray(ctx, t->entries[h]);
                WriteText(ctx, "] ");
            } else if (e.base.kind >= 0 && e.base.kind <= kIndexed) {
                WriteFormat(ctx, "[/Pattern/%s] ", ColorSpaceKindName(e.base.kind));
            } else {
                // null still gives the object a body, so a reference to its number meets a
                // well-formed object.
                ReportError(ctx, kContentErrorState, "colour space: pattern over an unknown space");
                WriteText(ctx, "null ");
            }
        } else {
            ReportError(ctx, kContentErrorState, "colour space: unknown kind");
            WriteText(ctx, "null ");
        }
        WriteText(ctx, "endobj ");
    }
}

extern const ContentModule kColorModule = {
    .name = "colour",
    .documentInit = InitColorSpaceTable,
    .documentFree = FreeColorSpaceTable,
    .writePageResources = WritePageColorSpaces,
    .documentEnd = WriteColorSpaceObjects,
};

/*
 * Keeps the document's two image tables: the slots that handles index, and the XObject entries
 * that slots point to through xobjectIndex. Slots live in a vector and are reached through
 * ImageSlot, which filters out bad and free handles; entries live in an array from the context's
 * allocator that AddXObject grows on demand. Placing an image sets an entry's used flag, and
 * WritePageXObjects turns the flagged entries into the page's resources.
 */
#include "ImageTable.h"

#include <cstring>

#include "ContentStream.h"
#include "PageResourceEntries.h"

void ResetImageSlot(WriterContext *, ImageRecord &record) { record = ImageRecord{}; }

void InitImageTable(WriterContext *ctx)
{
    if (!ctx->images)
        ctx->images = new ImageTable;
    ctx->images->slots.clear();
    ctx->images->slots.resize(kImageTableInitial);
    // The remembered handles index the slots just cleared, so they have to go as well.
    ctx->images->stampImages.clear();
}

// Growing may move the records, so an ImageRecord pointer or reference taken before this call must
// be looked up again; handles are indices and stay valid. Without a table, one of 128 slots is
// made and then doubled, leaving 256.
void GrowImageTable(WriterContext *ctx)
{
    if (!ctx->images)
        InitImageTable(ctx);
    ImageTable &t = *ctx->images;
    t.slots.resize(t.slots.empty() ? size_t(kImageTableInitial) : t.slots.size() * 2);
}

void FreeImageSlot(WriterContext *, ImageRecord &record)
{
    if (record.source.file)
        std::fclose(record.source.file);
    // Dropping the closed file pointer along with the rest of the source keeps it from being used
    // again through this record.
    record.source = ImageDataSource{};
    record.file.reset();
}

void CloseImageSlot(WriterContext *ctx, int handle)
{
    ImageRecord *record = ImageSlot(ctx, handle);
    if (!record)
        return;
    // A soft mask made for this image goes with it.
    int mask = record->softMask ? record->maskImage : -1;
    // A stamp's image closed by hand is opened afresh by the next stamp.
    std::erase_if(ctx->images->stampImages, [handle](const auto &entry) { return entry.second == handle; });
    // The file is closed before the record is reset, because the reset overwrites the pointer
    // needed to close it.
    FreeImageSlot(ctx, *record);
    ResetImageSlot(ctx, *record);
    // The mask handle was read before the reset, which sets maskImage to -1. This slot is already
    // free here, so masks that refer back to each other end the recursion at the ImageSlot check.
    if (mask >= 0 && mask != handle)
        CloseImageSlot(ctx, mask);
}

void FreeImageTable(WriterContext *ctx)
{
    if (!ctx->images)
        return;
    for (ImageRecord &r : ctx->images->slots)
        if (r.inUse)
            FreeImageSlot(ctx, r);
    delete ctx->images;
    ctx->images = nullptr;
}

ImageRecord *ImageSlot(WriterContext *ctx, int handle)
{
    if (!ctx->images || handle < 0 || size_t(handle) >= ctx->images->slots.size())
        return nullptr;
    ImageRecord &r = ctx->images->slots[size_t(handle)];
    return r.inUse ? &r : nullptr;
}

void InitXObjectTable(WriterContext *ctx)
{
    if (!ctx->xobjects) {
        ctx->xobjects = static_cast<XObjectTable *>(WriterAllocZeroed(ctx, sizeof(XObjectTable), "XObject table"));
        if (!ctx->xobjects)
            return;
    }
    XObjectTable &t = *ctx->xobjects;
    if (!t.entries) {
        t.entries = static_cast<XObjectEntry *>(
            WriterAllocZeroed(ctx, sizeof(XObjectEntry) * kImageTableInitial, "XObject entries"));
        t.capacity = t.entries ? kImageTableInitial : 0;
    }
    // An existing array is kept and its entries are set back to their defaults. If the array could
    // not be allocated, capacity is 0, and AddXObject tries again because count equals capacity.
    t.count = 0;
    for (int32_t i = 0; i < t.capacity; ++i)
        t.entries[i] = XObjectEntry{};
}

void FreeXObjectTable(WriterContext *ctx)
{
    if (!ctx->xobjects)
        return;
    WriterFree(ctx, ctx->xobjects->entries);
    WriterFree(ctx, ctx->xobjects);
    ctx->xobjects = nullptr;
}

int AddXObject(WriterContext *ctx, int kind, int32_t id)
{
    if (!ctx->xobjects)
        InitXObjectTable(ctx);
    XObjectTable *t = ctx->xobjects;
    if (!t)
        return -1;
    if (t->count == t->capacity) {
        int32_t capacity = t->capacity ? t->capacity * 2 : kImageTableInitial;
        void *entries = t->entries;
        if (!GrowArray(ctx, &entries, sizeof(XObjectEntry), size_t(t->capacity), size_t(capacity), "XObject entries"))
            return -1;
        // The table takes the new array and capacity together, and not until the growth has
        // succeeded; on failure both keep their old values. A full table of 128 entries grows to
        // 256.
        t->entries = static_cast<XObjectEntry *>(entries);
        t->capacity = capacity;
    }
    if (id == 0)
        id = AllocObjectId(ctx);
    if (id == 0)
        return -1;
    XObjectEntry &e = t->entries[t->count];
    e = XObjectEntry{};
    e.objectId = id;
    e.defined = 1;
    e.kind = kind;
    // Counting the entry last means that the failures above leave count unchanged.
    return t->count++;
}

void WritePageXObjects(WriterContext *ctx)
{
    WriteResourceGroup(ctx, "/XObject", TakeUsedResourceEntries(ctx, ctx->xobjects, "/I%s%d %ld 0 R "));
}

bool ImagesGetParameter(WriterContext *ctx, const char *name, int handle, float &value)
{
    const bool width = std::strcmp(name, "imagewidth") == 0, height = std::strcmp(name, "imageheight") == 0;
    const bool resx = std::strcmp(name, "resx") == 0, resy = std::strcmp(name, "resy") == 0;
    if (!width && !height && !resx && !resy)
        return false;
    const ImageRecord *r = ImageSlot(ctx, handle);
    value = 0;
    // A bad handle still returns true: the name was recognised, and the result says nothing about
    // the handle.
    if (!r) {
        if (resy)
            ReportErrorFormat(ctx, kErrorBadValue, "%d ", handle);
        else
            ReportErrorFormat(ctx, kErrorBadValue, "%d %s", handle, name);
        return true;
    }
    value = width ? r->width : height ? r->height : resx ? r->resolutionX : r->resolutionY;
    return true;
}

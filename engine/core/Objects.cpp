#include "Objects.h"

#include <cstring>

#include "Formatter.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"

namespace {

// Opens stream object `id` with its dictionary and "stream" keyword. The
// keyword ends with CR LF: a bare CR followed by a body that begins with
// LF would be read as one end of line and lose the body's first byte.
bool OpenStreamObject(WriterContext *ctx, const char *entries, bool compress, int isContent)
{
    if (ctx->stream.objectId) {
        ReportError(ctx, kErrorBadValue, "a stream object is already open");
        return false;
    }
    int32_t id = BeginObject(ctx, 0);
    int32_t lengthId = AllocObjectId(ctx);
    if (!id || !lengthId)
        return false;
    bool filtered = compress && ctx->compressionLevel != 0;
    WriteFormat(ctx, "<</Length %ld %d R ", ObjectNumber(ctx, lengthId), ObjectGeneration(ctx, lengthId));
    if (filtered)
        WriteText(ctx, "/Filter /FlateDecode ");
    if (entries)
        WriteText(ctx, entries);
    WriteText(ctx, ">>stream\r\n");
    ctx->stream.objectId = id;
    ctx->stream.lengthId = lengthId;
    ctx->stream.bodyStart = OutputBuffer::GetOffset(ctx);
    ctx->stream.isContent = isContent;
    ctx->stream.compressed = filtered ? 1 : 0;
    BeginStreamBody(ctx, id, 0, filtered);
    return true;
}

}  // namespace

bool EnsureObjectSlot(WriterContext *ctx, int32_t id)
{
    if (id < 0)
        return false;
    if (id < ctx->objectCapacity)
        return true;
    int32_t capacity = ctx->objectCapacity > 0 ? ctx->objectCapacity : 2048;
    while (capacity <= id) {
        if (capacity > INT32_MAX / 2) {
            ReportFailure(ctx, kErrorNoMemory, "too many objects");
            return false;
        }
        capacity *= 2;
    }
    void *offsets = ctx->objectOffsets;
    void *generations = ctx->objectGenerations;
    if (!GrowArray(ctx, &offsets, sizeof(int64_t), size_t(ctx->objectCapacity), size_t(capacity), "object offsets"))
        return false;
    ctx->objectOffsets = static_cast<int64_t *>(offsets);
    if (!GrowArray(ctx, &generations, sizeof(int32_t), size_t(ctx->objectCapacity), size_t(capacity),
                   "object generations"))
        return false;
    ctx->objectGenerations = static_cast<int32_t *>(generations);
    ctx->objectCapacity = capacity;
    return true;
}

int32_t ObjectGeneration(const WriterContext *ctx, int32_t id)
{
    return id > 0 && id < ctx->objectCapacity && ctx->objectGenerations ? ctx->objectGenerations[id] : 0;
}

int32_t AllocObjectId(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeAnyDocument, "AllocObjectId");
    int32_t id = ctx->lastObjectId + 1;
    if (!EnsureObjectSlot(ctx, id))
        return 0;
    ctx->objectOffsets[id] = 0;
    ctx->objectGenerations[id] = 0;
    ctx->lastObjectId = id;
    return id;
}

void RecordObjectOffset(WriterContext *ctx, int32_t id, int32_t generation)
{
    if (!IsLiveContext(ctx))
        return;
    CheckScope(ctx, kScopeAnyDocument, "RecordObjectOffset");
    if (id <= 0 || !EnsureObjectSlot(ctx, id))
        return;
    if (id > ctx->lastObjectId) {
        for (int32_t skipped = ctx->lastObjectId + 1; skipped < id; ++skipped) {
            ctx->objectOffsets[skipped] = 0;
            ctx->objectGenerations[skipped] = 0;
        }
        ctx->lastObjectId = id;
    }
    ctx->objectOffsets[id] = OutputBuffer::GetOffset(ctx);
    ctx->objectGenerations[id] = generation;
}

int32_t BeginObject(WriterContext *ctx, int32_t id)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeAnyDocument, "BeginObject");
    if (id <= 0)
        id = AllocObjectId(ctx);
    if (id <= 0)
        return 0;
    RecordObjectOffset(ctx, id, 0);
    WriteFormat(ctx, "%ld %d obj ", ObjectNumber(ctx, id), ObjectGeneration(ctx, id));
    return id;
}

void WriteReference(WriterContext *ctx, int32_t id)
{
    if (!IsLiveContext(ctx))
        return;
    WriteFormat(ctx, "%ld %d R ", ObjectNumber(ctx, id), ObjectGeneration(ctx, id));
}

int32_t BeginStreamObject(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopePage, "BeginStreamObject");
    if (!ctx->page.pageId) {
        ReportError(ctx, kErrorScope, "BeginStreamObject: no page is open");
        return 0;
    }
    PageState &page = ctx->page;
    if (page.contentCount == page.contentCapacity) {
        int32_t capacity = page.contentCapacity ? page.contentCapacity * 2 : 4;
        void *ids = page.contentIds;
        if (!GrowArray(ctx, &ids, sizeof(int32_t), size_t(page.contentCapacity), size_t(capacity), "content ids"))
            return 0;
        page.contentIds = static_cast<int32_t *>(ids);
        page.contentCapacity = capacity;
    }
    if (!OpenStreamObject(ctx, nullptr, true, 1))
        return 0;
    page.contentIds[page.contentCount++] = ctx->stream.objectId;
    page.openStreamId = ctx->stream.objectId;
    return ctx->stream.objectId;
}

int32_t BeginDataStreamObject(WriterContext *ctx, const char *entries, int compress)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeAnyDocument, "BeginDataStreamObject");
    if (CurrentScope(ctx) == kScopeNone)
        return 0;
    return OpenStreamObject(ctx, entries, compress != 0, 0) ? ctx->stream.objectId : 0;
}

void EndStreamObject(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return;
    CheckScope(ctx, kScopeAnyDocument, "EndStreamObject");
    if (!ctx->stream.objectId)
        return;
    EndStreamBody(ctx);
    int64_t length = OutputBuffer::GetOffset(ctx) - ctx->stream.bodyStart;
    WriteText(ctx, "\r\nendstream endobj ");
    int32_t lengthId = ctx->stream.lengthId;
    if (ctx->stream.isContent)
        ctx->page.openStreamId = 0;
    std::memset(&ctx->stream, 0, sizeof ctx->stream);
    BeginObject(ctx, lengthId);
    WriteFormat(ctx, "%ld endobj ", length);
}

int WriteContentBytes(WriterContext *ctx, const void *bytes, size_t count)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeAnyContent | kScopePath, "WriteContentBytes");
    if (!ctx->stream.objectId || !ctx->stream.isContent) {
        ReportError(ctx, kErrorScope, "no content stream is open");
        return 0;
    }
    WriteBytes(ctx, bytes, count);
    return 1;
}

int WriteContentText(WriterContext *ctx, const char *text)
{
    return text ? WriteContentBytes(ctx, text, std::strlen(text)) : 0;
}

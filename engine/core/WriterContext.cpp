// Creation and release of the writer context, its memory hooks and error
// reports, the clocks, and the tables every document hangs off it.
#include <strings.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

#include "ContentHooks.h"
#include "Info.h"
#include "OutputBuffer.h"
#include "OutputFile.h"
#include "SecurityHandler.h"
#include "UpdateLink.h"
#include "WriterInternal.h"
#include "crypto/Md5.h"

namespace {

// Takes the place of a null error hook, so a created context has a hook to call; FreeWriterContext
// ignores a context whose hook is null.
void SilentErrorHook(WriterContext *, int, const char *) {}

// malloc(0) may return null, which WriterAlloc would report as lost memory, so an empty request
// asks for one byte.
void *DefaultAlloc(WriterContext *, size_t size, const char *) { return std::malloc(size ? size : 1); }

// Resizing to 0 could free the block and return null, which a caller would take for a failure that
// left its block alive.
void *DefaultRealloc(WriterContext *, void *block, size_t size, const char *)
{
    return std::realloc(block, size ? size : 1);
}

void DefaultFree(WriterContext *, void *block)
{
    if (block)
        std::free(block);
}

// The elements start as zero bytes. Null means the allocation failed, and the callers then set the
// table's capacity to 0.
template <typename T>
T *AllocTable(WriterContext *ctx, size_t count, const char *what)
{
    return static_cast<T *>(WriterAllocZeroed(ctx, count * sizeof(T), what));
}

// A null table is skipped, so a caller can fill right after a failed allocation without a check of
// its own.
template <typename T>
void FillTable(T *table, size_t count, T value)
{
    if (table)
        for (size_t i = 0; i < count; ++i)
            table[i] = value;
}

// Takes the pointer by reference and clears it, so freeing the same table again does nothing.
template <typename T>
void FreeTable(WriterContext *ctx, T *&table)
{
    WriterFree(ctx, table);
    table = nullptr;
}

}  // namespace

// ---- reports, memory, clocks -----------------------------------------------

void ReportError(WriterContext *ctx, int code, const char *text)
{
    if (ctx && ctx->errorHook)
        ctx->errorHook(ctx, code, text ? text : "");
}

// The failed mark is set before the hook runs, so a hook that looks at the context already sees
// it.
void ReportFailure(WriterContext *ctx, int code, const char *text)
{
    if (ctx)
        ctx->failed = 1;
    ReportError(ctx, code, text);
}

// Scopes are tested as bits of the mask. A mismatch is reported without setting failed, and
// control returns to the caller as usual.
void CheckScope(WriterContext *ctx, int32_t mask, const char *function)
{
    if (!(CurrentScope(ctx) & mask)) {
        char text[160];
        // The name is cut at 100 characters so that the scope number after it still fits into the
        // 160 bytes.
        std::snprintf(text, sizeof text, "%.100s: called outside its scope (%d)", function ? function : "?",
                      int(CurrentScope(ctx)));
        ReportError(ctx, kErrorScope, text);
    }
}

void *WriterAlloc(WriterContext *ctx, size_t size, const char *what)
{
    void *block = ctx->allocHook(ctx, size, what);
    if (!block)
        ReportFailure(ctx, kErrorNoMemory, what);
    return block;
}

void *WriterAllocZeroed(WriterContext *ctx, size_t size, const char *what)
{
    void *block = WriterAlloc(ctx, size, what);
    if (block)
        std::memset(block, 0, size);
    return block;
}

// On null the caller must keep its old pointer: a failed realloc leaves the old block allocated.
void *WriterRealloc(WriterContext *ctx, void *block, size_t size, const char *what)
{
    void *grown = ctx->reallocHook(ctx, block, size, what);
    if (!grown)
        ReportFailure(ctx, kErrorNoMemory, what);
    return grown;
}

void WriterFree(WriterContext *ctx, void *block)
{
    if (block)
        ctx->freeHook(ctx, block);
}

// Growing 128 elements of 4 bytes to 256 asks for 1024 bytes and clears the upper 512. The new
// part is 0, not -1, so a table that marks empty entries with -1 needs them filled by its caller.
bool GrowArray(WriterContext *ctx, void **array, size_t elementSize, size_t count, size_t newCount, const char *what)
{
    if (newCount <= count)
        return true;
    // Dividing avoids the product wrapping round to a small size that would pass as a successful
    // allocation. elementSize must not be 0.
    if (newCount > SIZE_MAX / elementSize) {
        ReportFailure(ctx, kErrorNoMemory, what);
        return false;
    }
    void *grown = *array ? WriterRealloc(ctx, *array, newCount * elementSize, what)
                         : WriterAlloc(ctx, newCount * elementSize, what);
    if (!grown)
        return false;
    std::memset(static_cast<char *>(grown) + count * elementSize, 0, (newCount - count) * elementSize);
    *array = grown;
    return true;
}

// Copies up to the first NUL, which would cut a UTF-16 text short; DuplicateText handles those.
char *WriterDuplicate(WriterContext *ctx, const char *text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text);
    auto *copy = static_cast<char *>(WriterAlloc(ctx, n + 1, "text"));
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

uint64_t TickCount(WriterContext *ctx)
{
    if (ctx && ctx->tickFn)
        return ctx->tickFn(ctx);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds, the rest dropped: 2 s and 345678901 ns give 2345.
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

int64_t WallTime(WriterContext *ctx)
{
    if (ctx && ctx->timeFn)
        return ctx->timeFn(ctx);
    return int64_t(time(nullptr));
}

// ---- the record --------------------------------------------------------------

WriterContext *NewWriterContextWith(const ContentModule *const *modules, WriterErrorHook errorHook,
                                    WriterAllocHook allocHook, WriterReallocHook reallocHook, WriterFreeHook freeHook,
                                    int32_t userValue)
{
    if (!errorHook)
        errorHook = SilentErrorHook;
    // Without an allocation hook all three are replaced together, so that a block from malloc
    // never reaches a caller's own release function.
    if (!allocHook) {
        allocHook = DefaultAlloc;
        reallocHook = DefaultRealloc;
        freeHook = DefaultFree;
    }
    if (!reallocHook)
        reallocHook = DefaultRealloc;
    if (!freeHook)
        freeHook = DefaultFree;

    // No context exists yet, so an allocation hook must accept null as its first argument here.
    auto *ctx = static_cast<WriterContext *>(allocHook(nullptr, sizeof(WriterContext), " "));
    if (!ctx) {
        // The hook may want to know whose creation failed: give it a
        // record that carries only the magic word and the user value.
        WriterContext temporary;
        std::memset(&temporary, 0, sizeof temporary);
        temporary.magic = kWriterMagic;
        temporary.userValue = userValue;
        errorHook(&temporary, kErrorNoMemory, "no memory for the writer context");
        return nullptr;
    }
    // The hook's memory may hold anything; later code relies on null pointers and zero counts in
    // the fields not set below.
    std::memset(ctx, 0, sizeof *ctx);
    ctx->magic = kWriterMagic;
    ctx->versionCode = 14;
    ctx->scopeStates[0] = kScopeNone;
    ctx->outputFlags = 1;
    ctx->floatDigits = 4;
    // WriterAlloc and the report functions read the hooks from the record, so these are set before
    // OutputBuffer::Open gets the context.
    ctx->errorHook = errorHook;
    ctx->allocHook = allocHook;
    ctx->reallocHook = reallocHook;
    ctx->freeHook = freeHook;
    ctx->userValue = userValue;
    // Just the pointer is stored, so the module array must outlive the context.
    ctx->modules = modules;
    ctx->compressionLevel = 6;
    ctx->encryption.mode = 0;
    // -4 is 0xFFFFFFFC: every bit is set except the lowest two, which the PDF standard reserves as
    // 0.
    ctx->encryption.p = -4;
    for (int32_t &flag : ctx->contentFlags)
        flag = 1;
    if (!OutputBuffer::Open(ctx)) {
        OutputBuffer::Free(ctx);
        ctx->magic = 0;
        freeHook(ctx, ctx);
        // The real record is already released, so the hook again gets a temporary one, valid
        // during the call alone.
        WriterContext temporary;
        std::memset(&temporary, 0, sizeof temporary);
        temporary.magic = kWriterMagic;
        temporary.userValue = userValue;
        errorHook(&temporary, kErrorNoMemory, "no memory for the output buffer");
        return nullptr;
    }
    ContentContextCreated(ctx);
    return ctx;
}

void FreeWriterContext(WriterContext *ctx)
{
    // Null and a record without the magic word are ignored.
    if (!IsLiveContext(ctx) || !ctx->errorHook)
        return;
    // Asked before the output buffer is released below.
    if (HasUnfetchedOutput(ctx))
        ReportError(ctx, kErrorNoPages, "in-memory output was never fetched");
    if (CurrentScope(ctx) != kScopeNone) {
        // An abandoned document: its output never replaces anything.
        ctx->failed = 1;
        FreeDocumentTables(ctx);
    }
    ContentContextFree(ctx);
    ClearEncryption(ctx);  // no password or key outlives the context
    OutputBuffer::Free(ctx);
    // Cleared while the memory is still ours, so a free hook that tests the context finds it dead.
    ctx->magic = 0;
    WriterFreeHook freeHook = ctx->freeHook;
    freeHook(ctx, ctx);
}

void DeleteWriterContext(WriterContext *ctx) { FreeWriterContext(ctx); }

// The session is a C++ object with a virtual destructor, so it is deleted rather than passed to
// the free hook. Clearing the pointer makes a second call harmless.
void FreeUpdateLink(WriterContext *ctx)
{
    if (ctx && ctx->update) {
        delete ctx->update;
        ctx->update = nullptr;
    }
}

// ---- per-document tables -----------------------------------------------------

void AllocDocumentTables(WriterContext *ctx)
{
    // The table pointers are overwritten without being freed, so an earlier document's tables must
    // be gone by now. Both object tables share one capacity; if either is missing it becomes 0, so
    // that a check against it keeps code off the null pointer.
    ctx->objectCapacity = 2048;
    ctx->objectOffsets = AllocTable<int64_t>(ctx, size_t(ctx->objectCapacity), "object offsets");
    ctx->objectGenerations = AllocTable<int32_t>(ctx, size_t(ctx->objectCapacity), "object generations");
    if (!ctx->objectOffsets || !ctx->objectGenerations)
        ctx->objectCapacity = 0;
    ctx->lastObjectId = 0;

    ctx->pageCapacity = 512;
    ctx->pageIds = AllocTable<int32_t>(ctx, size_t(ctx->pageCapacity), "page table");
    if (!ctx->pageIds)
        ctx->pageCapacity = 0;
    // Empty page entries are -1, which the zeroed allocation does not give.
    FillTable(ctx->pageIds, size_t(ctx->pageCapacity), -1);
    ctx->pageCount = 0;

    ctx->pagesNodeCapacity = 64;
    ctx->pagesNodes = AllocTable<int32_t>(ctx, size_t(ctx->pagesNodeCapacity), "pages nodes");
    if (!ctx->pagesNodes)
        ctx->pagesNodeCapacity = 0;
    ctx->pagesNodeCount = 0;

    ctx->updateMapCapacity = 10240;
    ctx->updateMap = AllocTable<int32_t>(ctx, size_t(ctx->updateMapCapacity), "update map");
    ctx->updateGenerations = AllocTable<int32_t>(ctx, size_t(ctx->updateMapCapacity), "update generations");
    if (!ctx->updateMap || !ctx->updateGenerations)
        ctx->updateMapCapacity = 0;
    // Here -1 means that a source object has no number in this output yet.
    FillTable(ctx->updateMap, size_t(ctx->updateMapCapacity), -1);
    FillTable(ctx->updateGenerations, size_t(ctx->updateMapCapacity), -1);

    ctx->modifiedCapacity = 128;
    ctx->modifiedObjects = AllocTable<int32_t>(ctx, size_t(ctx->modifiedCapacity), "modified objects");
    if (!ctx->modifiedObjects)
        ctx->modifiedCapacity = 0;
    // The list is ended by -1, so filling it makes it empty.
    FillTable(ctx->modifiedObjects, size_t(ctx->modifiedCapacity), -1);

    ctx->numberOffset = 0;
    ctx->prevOffset = 0;
    ctx->storedInfoId = ctx->storedCatalogId = ctx->storedPagesId = ctx->sourceEncryptId = 0;
    ctx->pagesTouched = 0;
    std::memset(&ctx->page, 0, sizeof ctx->page);
    std::memset(&ctx->stream, 0, sizeof ctx->stream);

    ctx->fileIdDigest = AllocTable<tolvane::crypto::Md5Context>(ctx, 1, "file id digest");
    if (ctx->fileIdDigest)
        tolvane::crypto::Md5Init(ctx->fileIdDigest);

    ctx->rewriteCapacity = 512;
    ctx->rewriteList = AllocTable<int32_t>(ctx, size_t(ctx->rewriteCapacity), "rewrite list");
    if (!ctx->rewriteList)
        ctx->rewriteCapacity = 0;

    ctx->sourceFileCapacity = 2048;
    ctx->sourceFiles = AllocTable<SourceFileEntry>(ctx, size_t(ctx->sourceFileCapacity), "source files");
    if (!ctx->sourceFiles)
        ctx->sourceFileCapacity = 0;
    ctx->sourceFileCount = 0;
    ctx->currentSourceFile = 0;

    // From here on FreeWriterContext sees an open document and releases these tables.
    SetCurrentScope(ctx, kScopeDocument);
}

void FreeDocumentTables(WriterContext *ctx)
{
    // The file is closed and the content modules are released first, while the tables below still
    // exist. A second run finds null pointers and zero capacities and frees no table twice.
    CloseOutputFile(ctx);
    ContentDocumentFree(ctx);
    FreeInfoSlots(ctx);

    FreeTable(ctx, ctx->objectOffsets);
    FreeTable(ctx, ctx->objectGenerations);
    ctx->objectCapacity = 0;
    ctx->lastObjectId = 0;
    FreeTable(ctx, ctx->pageIds);
    ctx->pageCapacity = ctx->pageCount = 0;
    FreeTable(ctx, ctx->pagesNodes);
    ctx->pagesNodeCapacity = ctx->pagesNodeCount = 0;
    FreeTable(ctx, ctx->rewriteList);
    ctx->rewriteCapacity = 0;
    FreeTable(ctx, ctx->updateMap);
    FreeTable(ctx, ctx->updateGenerations);
    ctx->updateMapCapacity = 0;
    FreeTable(ctx, ctx->modifiedObjects);
    ctx->modifiedCapacity = 0;
    // Must be freed before the memset below erases the only pointer to it in the page record.
    FreeTable(ctx, ctx->page.contentIds);
    std::memset(&ctx->page, 0, sizeof ctx->page);
    std::memset(&ctx->stream, 0, sizeof ctx->stream);
    FreeTable(ctx, ctx->fileIdDigest);
    if (ctx->sourceFiles) {
        // Runs over the capacity, not the count: unused entries were zeroed, and WriterFree skips
        // their null pointers. The strings and maps belong to the entries and must go before the
        // table itself.
        for (int32_t i = 0; i < ctx->sourceFileCapacity; ++i) {
            WriterFree(ctx, ctx->sourceFiles[i].fileName);
            WriterFree(ctx, ctx->sourceFiles[i].objectMap);
            WriterFree(ctx, ctx->sourceFiles[i].copiedPages);
        }
    }
    FreeTable(ctx, ctx->sourceFiles);
    ctx->sourceFileCapacity = ctx->sourceFileCount = ctx->currentSourceFile = 0;
    // Both catalog buffers are owned and go before the record is cleared.
    FreeTable(ctx, ctx->catalog.baseUri);
    FreeTable(ctx, ctx->catalog.copiedCatalog);
    std::memset(&ctx->catalog, 0, sizeof ctx->catalog);
    std::memset(&ctx->copy, 0, sizeof ctx->copy);
    ctx->infoId = 0;
    ctx->numberOffset = 0;
    ctx->prevOffset = 0;
}

void InitWriterDocument(WriterContext *ctx)
{
    AllocDocumentTables(ctx);
    ResetInfoSlots(ctx);
    ctx->failed = 0;
    ctx->documentEnded = 0;
    ctx->durationSetting = 0;
    // Clears offsets, label and rotation left by an earlier document; the size then gets its
    // default.
    ctx->pageDefaults = PageDefaults{};
    ctx->pageDefaults.width = 594;
    ctx->pageDefaults.height = 792;
    if (!OutputBuffer::Open(ctx))
        ctx->failed = 1;
    ctx->stateLevel = 0;
    for (int32_t &word : ctx->pageWords)
        word = 0;
    ContentDocumentInit(ctx);
    MakeResourceTag(ctx);
}

void MakeResourceTag(WriterContext *ctx)
{
    static const char kAlphabet[] = "XVUTEQYONMLGIHJZFSDCBARKWP";
    char field[16];
    // All 16 bytes are hashed, including those after the digits, so without clearing them equal
    // ticks could give different tags.
    std::memset(field, 0, sizeof field);
    // At most 15 digits fit; a longer tick value is cut, not overflowed.
    std::snprintf(field, sizeof field, "%llu", static_cast<unsigned long long>(TickCount(ctx)));
    uint8_t digest[16];
    tolvane::crypto::md5(field, sizeof field, digest);
    // Each of the first five digest bytes picks a letter by its remainder: 200 % 26 is 18, which
    // selects D.
    for (int i = 0; i < 5; ++i)
        ctx->resourceTag[i] = kAlphabet[digest[i] % 26];
    ctx->resourceTag[5] = '\0';
}

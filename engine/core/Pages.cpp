// Pages of a new document: the page table, the /Pages leaf each page is
// attached to, BeginPage/EndPage and the page dictionary.
#include <cmath>

#include "ContentHooks.h"
#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"

namespace {

constexpr int32_t kKidsPerNode = 10;

// The /Pages leaf of the page just added (pages are grouped by 10 in the
// order they are created); allocates a new leaf for every 10th page.
int32_t GetPagesNodeId(WriterContext *ctx)
{
    // pageCount already includes the new page, so pages 1 to 10 give leaf 0 and page 11 gives (11
    // - 1) / 10 = 1.
    int32_t leaf = (ctx->pageCount - 1) / kKidsPerNode;
    // AddPageObject adds one page per call and takes it back on failure, so a single append is
    // enough to reach the leaf.
    if (leaf >= ctx->pagesNodeCount) {
        if (ctx->pagesNodeCount == ctx->pagesNodeCapacity) {
            int32_t capacity = ctx->pagesNodeCapacity ? ctx->pagesNodeCapacity * 2 : 64;
            void *nodes = ctx->pagesNodes;
            // Growth works on a local pointer; the table and its capacity are updated together
            // only once it has succeeded.
            if (!GrowArray(ctx, &nodes, sizeof(int32_t), size_t(ctx->pagesNodeCapacity), size_t(capacity),
                           "pages nodes"))
                return 0;
            ctx->pagesNodes = static_cast<int32_t *>(nodes);
            ctx->pagesNodeCapacity = capacity;
        }
        int32_t id = AllocObjectId(ctx);
        if (!id)
            return 0;
        ctx->pagesNodes[ctx->pagesNodeCount++] = id;
    }
    return ctx->pagesNodes[leaf];
}

// Page sizes outside what readers accept are reported and clamped.
float CheckPageSize(WriterContext *ctx, float value, const char *what)
{
    float low = 3, high = 14400;
    int code = kErrorPageSize;
    // Up to versionCode 12 the accepted range is narrower, and a violation is reported under a
    // different error code.
    if (ctx->versionCode <= 12) {
        low = 72;
        high = 3240;
        code = kErrorNoPages;
    }
    // The negated test also catches NaN, which fails every comparison. With versionCode 14, 20000
    // becomes 14400 and 1 becomes 3; NaN becomes the lower limit.
    if (!(value >= low && value <= high)) {
        ReportErrorFormat(ctx, code, "page %s %f outside %f..%f", what, double(value), double(low), double(high));
        value = std::isnan(value) || value < low ? low : high;
    }
    return value;
}

void WriteBox(WriterContext *ctx, const char *name, const PageBox &box)
{
    if (box.set)
        WriteFormat(ctx, "/%s [%f %f %f %f] ", name, double(box.llx), double(box.lly), double(box.urx),
                    double(box.ury));
}

}  // namespace

// Returns the id of the /Pages leaf, which the page dictionary needs as its /Parent, not the
// page's own id; 0 means the page was not added.
int32_t AddPageObject(WriterContext *ctx, int32_t id)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeAnyDocument, "AddPageObject");
    if (id <= 0 || CurrentScope(ctx) == kScopeNone)
        return 0;
    // Entry 0 is unused: page n sits at index n.
    if (ctx->pageCount + 1 >= ctx->pageCapacity) {
        // Because index 0 is unused, the first 512 entries hold pages 1 to 511, and adding page
        // 512 doubles the table to 1024.
        int32_t capacity = ctx->pageCapacity ? ctx->pageCapacity * 2 : 512;
        void *pages = ctx->pageIds;
        if (!GrowArray(ctx, &pages, sizeof(int32_t), size_t(ctx->pageCapacity), size_t(capacity), "page table"))
            return 0;
        ctx->pageIds = static_cast<int32_t *>(pages);
        for (int32_t i = ctx->pageCapacity; i < capacity; ++i)
            ctx->pageIds[i] = -1;
        ctx->pageCapacity = capacity;
    }
    ctx->pageIds[++ctx->pageCount] = id;
    int32_t parent = GetPagesNodeId(ctx);
    if (!parent) {
        // Undoes the append: the failed page's entry goes back to -1 and the count drops, so page
        // numbers stay without gaps.
        ctx->pageIds[ctx->pageCount--] = -1;
        return 0;
    }
    return parent;
}

int32_t BeginPage(WriterContext *ctx, float width, float height, int32_t position)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeDocument, "BeginPage");
    if (CurrentScope(ctx) == kScopeNone || ctx->page.pageId) {
        ReportError(ctx, kErrorScope, "BeginPage: no document, or a page is already open");
        return 0;
    }
    width = CheckPageSize(ctx, width, "width");
    height = CheckPageSize(ctx, height, "height");
    // The page's id is reserved now, but its dictionary is written only by EndPage, when the
    // content streams and resources are known.
    int32_t pageId = AllocObjectId(ctx);
    int32_t parentId = pageId ? AddPageObject(ctx, pageId) : 0;
    if (!parentId)
        return 0;
    PageState &page = ctx->page;
    // The reset must come before the fields are filled in, or it would wipe them.
    ResetPageState(page);
    page.pageId = pageId;
    page.parentId = parentId;
    page.insertPosition = position;
    page.width = width;
    page.height = height;
    page.duration = ctx->durationSetting;
    SetCurrentScope(ctx, kScopePage);
    // Without a content stream the page cannot stay open; scope and pageId go back so that a later
    // BeginPage is not refused.
    if (!BeginStreamObject(ctx)) {
        SetCurrentScope(ctx, kScopeDocument);
        page.pageId = 0;
        return 0;
    }
    ContentPageBegin(ctx);
    return pageId;
}

void EndPage(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return;
    // A page may be ended with a path still open, so both scopes are accepted here.
    CheckScope(ctx, kScopePage | kScopePath, "EndPage");
    if (!ctx->page.pageId)
        return;
    ContentPageEnd(ctx);
    // The content stream is an object of its own and must be closed before the page object begins,
    // since PDF objects cannot nest.
    if (ctx->stream.objectId)
        EndStreamObject(ctx);
    // Back to the page level, whatever path scopes were left open.
    ctx->scopeLevel = 0;

    PageState &page = ctx->page;
    BeginObject(ctx, page.pageId);
    WriteText(ctx, "<</Type /Page /Parent ");
    WriteReference(ctx, page.parentId);
    WriteFormat(ctx, "/MediaBox [0 0 %f %f] ", double(page.width), double(page.height));
    WriteBox(ctx, "CropBox", page.cropBox);
    WriteBox(ctx, "BleedBox", page.bleedBox);
    WriteBox(ctx, "TrimBox", page.trimBox);
    WriteBox(ctx, "ArtBox", page.artBox);
    if (page.rotation)
        WriteFormat(ctx, "/Rotate %d ", page.rotation);
    if (page.duration > 0)
        WriteFormat(ctx, "/Dur %f ", double(page.duration));
    WriteText(ctx, "/Resources <<");
    ContentWritePageResources(ctx);
    WriteText(ctx, ">> /Contents ");
    // A page has several content streams when, for example, the compression level changed halfway;
    // they are then listed in an array in drawing order. No stream at all gives an empty array.
    if (page.contentCount == 1) {
        WriteReference(ctx, page.contentIds[0]);
    } else {
        WriteChar(ctx, '[');
        for (int32_t i = 0; i < page.contentCount; ++i)
            WriteReference(ctx, page.contentIds[i]);
        WriteChar(ctx, ']');
    }
    ContentWritePageEntries(ctx);
    WriteText(ctx, ">> endobj ");

    // Comes after the dictionary, which reads its ids, boxes and sizes from this same state.
    ResetPageState(page);
    SetCurrentScope(ctx, kScopeDocument);
}

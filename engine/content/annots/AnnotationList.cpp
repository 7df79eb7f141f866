// The annotation list of the page being written and its adders.
#include <cstring>
#include <new>

#include "ContentHooks.h"
#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"
#include "annots/Annotations.h"

namespace {

// Collects the links of the open page and passes them on to the end of the document. An adder
// checks context and arguments, builds an Annotation and appends it to the list's page vector with
// the border in force at that moment. When the page is written, WritePageAnnots gives its links
// object ids, names them in /Annots and moves them to pending, where WriteAnnotations finds them.
// The list hangs on ctx->annotations, so InitAnnotationDefaults has to run before an adder has any
// effect.
constexpr int kPageScopes = 0x1C;

// The checks of an adder: a live context in page scope (reported, goes
// on) with its list.
AnnotationList *BeginAdder(WriterContext *ctx, const char *function)
{
    if (!IsLiveContext(ctx))
        return nullptr;
    // The result is not looked at: a call in the wrong scope still gets the list, and only a dead
    // context or a missing list stops the adder.
    CheckScope(ctx, kPageScopes, function);
    return GetAnnotationList(ctx);
}

int DestinationIndex(const char *name, int fallback)
{
    // The order is the numbering of Annotation::destination and of the format tables that write
    // it, so "fitwidth" gives 2. Null or empty text gives the caller's fallback, unknown text -1.
    static const char *const kNames[] = {"retain", "fitpage", "fitwidth", "fitheight", "fitbbox"};
    if (!name || !*name)
        return fallback;
    for (int i = 0; i < 5; ++i)
        if (!std::strcmp(name, kNames[i]))
            return i;
    return -1;
}

void Append(AnnotationList *list, Annotation a, float llx, float lly, float urx, float ury)
{
    a.rect[0] = llx, a.rect[1] = lly, a.rect[2] = urx, a.rect[3] = ury;
    // The border is copied, so a later SetBorderStyle changes only links added after it.
    a.border = list->border;
    list->page.push_back(std::move(a));
}

bool CheckText(WriterContext *ctx, const char *text, const char *function)
{
    if (text && *text)
        return true;
    ReportErrorFormat(ctx, kErrorBadValue, "%s: no target", function);
    return false;
}

bool CheckPage(WriterContext *ctx, int page, const char *function)
{
    // Only the lower bound is tested here, as a link may point to a page that is still to come.
    // WriteAnnotations looks the page up at the end and writes a null object if there is none.
    if (page >= 1)
        return true;
    ReportErrorFormat(ctx, kErrorBadValue, "%s: page %d", function, page);
    return false;
}

// A link that holds nothing but its target: an address, or a file to
// launch.
void AddTargetLink(WriterContext *ctx, const char *function, int kind, const char *target, float llx, float lly,
                   float urx, float ury)
{
    AnnotationList *list = BeginAdder(ctx, function);
    if (!list || !CheckText(ctx, target, function))
        return;
    Annotation a;
    a.kind = kind;
    a.target = target;
    Append(list, std::move(a), llx, lly, urx, ury);
}

}  // namespace

AnnotationList *GetAnnotationList(WriterContext *ctx) { return ctx ? ctx->annotations : nullptr; }

void InitAnnotationDefaults(WriterContext *ctx)
{
    // A list left from an earlier document is reused and only reset below. A new one lives in raw
    // writer memory, hence the placement new; if the allocation fails the pointer stays null and
    // the adders do nothing.
    if (!ctx->annotations) {
        void *block = WriterAllocZeroed(ctx, sizeof(AnnotationList), "annotations");
        if (!block)
            return;
        ctx->annotations = new (block) AnnotationList;
    }
    ctx->annotations->page.clear();
    ctx->annotations->pending.clear();
    ctx->annotations->border = AnnotationBorder{};
}

void ClearAnnotationList(WriterContext *ctx)
{
    // Pending stays untouched: those links are already named in a written page's /Annots and still
    // need their objects.
    if (AnnotationList *list = GetAnnotationList(ctx))
        list->page.clear();
}

void FreeAnnotationList(WriterContext *ctx)
{
    if (AnnotationList *list = GetAnnotationList(ctx)) {
        // Placement new needs the destructor called by hand before the block goes back to the
        // writer. The pointer is then cleared, so a second call finds nothing to free.
        list->~AnnotationList();
        WriterFree(ctx, list);
        ctx->annotations = nullptr;
    }
}

void SetBorderStyle(WriterContext *ctx, const char *style, float width)
{
    AnnotationList *list = BeginAdder(ctx, "SetBorderStyle");
    if (!list)
        return;
    // Gives 0 for "solid", 1 for "dashed" and -1 for anything else, null included. On -1 both the
    // old style and the old width stay.
    int index = style && !std::strcmp(style, "solid") ? 0 : style && !std::strcmp(style, "dashed") ? 1 : -1;
    if (index < 0) {
        ReportErrorFormat(ctx, kErrorBadValue, "SetBorderStyle: unknown style %s", style ? style : "(none)");
        return;
    }
    list->border.style = index;
    list->border.width = width;
}

void AddLocalLink(WriterContext *ctx, float llx, float lly, float urx, float ury, int page, const char *destination)
{
    AnnotationList *list = BeginAdder(ctx, "AddLocalLink");
    int dest = DestinationIndex(destination, 0);
    if (!list || !CheckPage(ctx, page, "AddLocalLink"))
        return;
    if (dest < 0) {
        // The name cannot be null here, since null or empty text took the fallback 0 above.
        ReportErrorFormat(ctx, kErrorBadValue, "AddLocalLink: unknown destination %s", destination);
        return;
    }
    Annotation a;
    a.kind = kAnnotLocalLink;
    a.page = page;
    a.destination = dest;
    Append(list, std::move(a), llx, lly, urx, ury);
}

void AddPdfLink(WriterContext *ctx, float llx, float lly, float urx, float ury, const char *file, int page,
                const char *destination)
{
    AnnotationList *list = BeginAdder(ctx, "AddPdfLink");
    // The fallback is 1, "fitpage", where a local link falls back to 0, "retain".
    int dest = DestinationIndex(destination, 1);
    if (!list || !CheckText(ctx, file, "AddPdfLink") || !CheckPage(ctx, page, "AddPdfLink"))
        return;
    if (dest < 0) {
        ReportErrorFormat(ctx, kErrorBadValue, "AddPdfLink: unknown destination %s", destination);
        return;
    }
    Annotation a;
    a.kind = kAnnotPdfLink;
    a.target = file;
    a.page = page;
    a.destination = dest;
    Append(list, std::move(a), llx, lly, urx, ury);
}

void AddWebLink(WriterContext *ctx, float llx, float lly, float urx, float ury, const char *address)
{
    AddTargetLink(ctx, "AddWebLink", kAnnotWebLink, address, llx, lly, urx, ury);
}

void AddLaunchLink(WriterContext *ctx, float llx, float lly, float urx, float ury, const char *file)
{
    AddTargetLink(ctx, "AddLaunchLink", kAnnotLaunchLink, file, llx, lly, urx, ury);
}

void WritePageAnnots(WriterContext *ctx)
{
    AnnotationList *list = GetAnnotationList(ctx);
    if (!list || list->page.empty())
        return;
    WriteText(ctx, "/Annots[");
    for (Annotation &a : list->page) {
        // The id is set before the move so that it travels with the annotation, and
        // WriteAnnotations later opens the object under the same id. With object numbers 12 and 13
        // the entry reads "/Annots[12 0 R 13 0 R ] ".
        a.objectId = AllocObjectId(ctx);
        WriteFormat(ctx, "%ld 0 R ", ObjectNumber(ctx, a.objectId));
        list->pending.push_back(std::move(a));
    }
    list->page.clear();
    WriteText(ctx, "] ");
}

// A const at namespace scope is local to its source file by default; extern lets other files link
// to this table.
extern const ContentModule kAnnotationModule = {
    .name = "annotations",
    .documentInit = InitAnnotationDefaults,
    .documentFree = FreeAnnotationList,
    .pageBegin = ClearAnnotationList,
    .writePageEntries = WritePageAnnots,
    .documentEnd = WriteAnnotations,
};

// The font table on the writer context; see FontLookup.h.
#include "fonts/FontLookup.h"

#include <cstring>
#include <new>

#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"
#include "fonts/FontCatalog.h"

using tolvane::fonts::FontLookupHost;
using tolvane::fonts::FontRecord;

namespace {

// Made anew for each lookup, so the version is the one in force at that call. The callbacks hold
// the bare context pointer and must not outlive it.
FontLookupHost HostOf(WriterContext *ctx)
{
    FontLookupHost host;
    host.versionCode = ctx->versionCode;
    host.reserveObjectId = [ctx] { return AllocObjectId(ctx); };
    host.report = [ctx](int code, const std::string &text) { ReportError(ctx, code, text.c_str()); };
    return host;
}

}  // namespace

// Frees an earlier table first, so calling it again starts with an empty one, and handles from
// before no longer count. `ctx->fonts` is set only when both allocations have succeeded; after a
// failure it stays null and the lookups return -1.
void InitFontTable(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return;
    FreeFontTable(ctx);
    void *block = WriterAllocZeroed(ctx, sizeof(FontTable), "font table");
    if (!block)
        return;
    // Two allocators are in play: the holder lives in memory from the context, the catalog comes
    // from plain new. Each must be released in its own way, as FreeFontTable does.
    auto *holder = new (block) FontTable{nullptr};
    holder->table = new (std::nothrow) tolvane::fonts::FontCatalog;
    if (!holder->table) {
        ReportError(ctx, kErrorNoMemory, "font table");
        WriterFree(ctx, block);
        return;
    }
    ctx->fonts = holder;
}

void FreeFontTable(WriterContext *ctx)
{
    if (!ctx || !ctx->fonts)
        return;
    // The catalog goes first because its pointer is stored in the holder. Clearing `ctx->fonts`
    // afterwards makes a second call do nothing.
    delete ctx->fonts->table;
    WriterFree(ctx, ctx->fonts);
    ctx->fonts = nullptr;
}

tolvane::fonts::FontCatalog *GetFontTable(WriterContext *ctx)
{
    return IsLiveContext(ctx) && ctx->fonts ? ctx->fonts->table : nullptr;
}

int FindFont(WriterContext *ctx, const char *fontName, const char *encoding, int embed)
{
    if (!IsLiveContext(ctx))
        return -1;
    CheckScope(ctx, 0x1E, "FindFont");
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    return table ? table->FindFont(fontName, encoding, embed, HostOf(ctx)) : -1;
}

int FindFontByName(WriterContext *ctx, const char *fontName, int embed)
{
    if (!IsLiveContext(ctx))
        return -1;
    CheckScope(ctx, 0x1E, "FindFontByName");
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    return table ? table->FindFontByName(fontName, embed, HostOf(ctx)) : -1;
}

// Resources are consulted while a font is being looked up, so one must be added before the
// FindFont call that needs it.
int AddFontResource(WriterContext *ctx, const char *category, const char *name, const char *value)
{
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    if (!table || !category || !name || !value)
        return 0;
    return table->resources.Add(category, name, value) ? 1 : 0;
}

void SetFontWarning(WriterContext *ctx, int on)
{
    if (tolvane::fonts::FontCatalog *table = GetFontTable(ctx))
        table->fontWarning = on != 0;
}

// Writes the /Font entry for the page being finished and clears each mark, so it must run once per
// page. The opening text waits for the first used font, so a page without fonts gets no entry.
void WritePageFonts(WriterContext *ctx)
{
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    if (!table)
        return;
    bool any = false;
    for (int i = 0; i < table->count(); ++i) {
        FontRecord *r = table->Record(i);
        if (!r->usedOnPage)
            continue;
        if (!any)
            WriteText(ctx, "/Font <<");
        any = true;
        r->usedOnPage = 0;
        // The resource name is built from the handle: handle 2 with tag "x" and object 7 gives
        // "/Fx2 7 0 R ".
        WriteFormat(ctx, "/F%s%d %ld 0 R ", ctx->resourceTag, i, ObjectNumber(ctx, r->objectId));
    }
    if (any)
        WriteText(ctx, ">> ");
}

// Any handle outside the table, including the -1 of a failed lookup, returns false. `value` is
// written only on success, so a caller's default survives an unknown metric name.
bool GetFontMetric(WriterContext *ctx, int font, const char *name, int &value)
{
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    const FontRecord *r = table ? table->Record(font) : nullptr;
    if (!r || !name)
        return false;
    if (!std::strcmp(name, "capheight"))
        value = r->capHeight;
    else if (!std::strcmp(name, "ascender"))
        value = r->ascender;
    else if (!std::strcmp(name, "descender"))
        value = r->descender;
    else
        return false;
    return true;
}

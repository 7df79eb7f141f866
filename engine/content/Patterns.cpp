/*
 * Keeps the per-document table of patterns, writes the operators that make one the fill or stroke
 * colour, and lists the used ones in page resources. SetPatternColor checks a handle against the
 * table, updates or reads the current colour record and sets the entry's used flag.
 * WritePagePatterns later turns those flags into the /Pattern group and clears them, so it has to
 * run once per page, after the page's selections. kPatternModule hooks setup, release and the
 * resource step into the document's life.
 */
#include "Patterns.h"

#include "ColorState.h"
#include "ContentHooks.h"
#include "ContentStream.h"
#include "PageResourceEntries.h"


namespace {

constexpr int32_t kInitialCapacity = 4;

}  // namespace

void ResetPatternTable(WriterContext *ctx)
{
    FreePatternTable(ctx);
    auto *t = static_cast<PatternTable *>(WriterAllocZeroed(ctx, sizeof(PatternTable), "patterns"));
    if (!t)
        return;
    t->entries =
        static_cast<PatternEntry *>(WriterAllocZeroed(ctx, sizeof(PatternEntry) * kInitialCapacity, "patterns"));
    // If the entries cannot be allocated the table is still installed, with capacity and count 0,
    // so every handle is refused rather than followed into a null array.
    t->capacity = t->entries ? kInitialCapacity : 0;
    for (int32_t i = 0; i < t->capacity; i++)
        t->entries[i].objectId = -1;
    ctx->patterns = t;
}

void FreePatternTable(WriterContext *ctx)
{
    if (PatternTable *t = ctx->patterns) {
        WriterFree(ctx, t->entries);
        WriterFree(ctx, t);
        ctx->patterns = nullptr;
    }
}

void WriteColorComponents(WriterContext *ctx, int fill)
{
    ColorState *cs = CurrentColorState(ctx);
    if (!cs)
        return;
    const ColorValue &v = fill ? cs->fill : cs->stroke;
    switch (v.kind) {
    case kDeviceGray:
    case kSeparation: WriteFormat(ctx, "%f", v.c[0]); break;
    case kDeviceRGB: WriteFormat(ctx, "%f %f %f", v.c[0], v.c[1], v.c[2]); break;
    case kDeviceCMYK: WriteFormat(ctx, "%f %f %f %f", v.c[0], v.c[1], v.c[2], v.c[3]); break;
    // kPatternSpace lands here: its c[0] holds a pattern handle, which must not be printed as a
    // colour component.
    default: ReportError(ctx, kContentErrorState, "pattern: colour kind without components"); break;
    }
}

void SetPatternColor(WriterContext *ctx, const char *which, int handle)
{
    if (!IsLiveContext(ctx))
        return;
    PatternTable *t = ctx->patterns;
    ColorState *cs = CurrentColorState(ctx);
    ColorSide side = ParseColorSide(ctx, which);
    if (!t || !cs || handle < 0 || handle >= t->count) {
        ReportErrorFormat(ctx, kContentErrorValue, "SetColor: unknown pattern %d", handle);
        return;
    }
    // Scope 8 is a pattern being defined: it may not paint with itself.
    if (CurrentScope(ctx) == 8 && handle == t->count - 1) {
        ReportError(ctx, kContentErrorValue, "SetColor: a pattern cannot use itself");
        return;
    }
    PatternEntry &p = t->entries[handle];
    // Without an open stream no operators are written, but a coloured selection is still recorded
    // and the entry still marked used.
    bool write = ContentStreamOpen(ctx);
    auto select = [&](bool fill) {
        ColorValue &v = fill ? cs->fill : cs->stroke;
        const char *space = fill ? "cs " : "CS ";
        const char *scn = fill ? "scn " : "SCN ";
        if (p.paintKind != 2) {
            if (write)
                WriteFormat(ctx, "/Pattern %s/P%s%d %s", space, ctx->resourceTag, handle, scn);
            v.kind = kPatternSpace;
            v.c[0] = float(handle);
            return;
        }
        if (v.kind == kSeparation)
            ReportError(ctx, kContentErrorValue, "SetColor: uncoloured pattern over a spot colour");
        // An uncoloured pattern takes the current colour, in a Pattern
        // space over that colour's space; the colour record stays.
        int spaceHandle = AddColorSpace(ctx, kPatternSpace);
        if (spaceHandle < 0 || !write)
            return;
        // For a fill with tag T, space handle 1, gray 0.5 and pattern 3 this gives "/CST1 cs
        // 0.5/PT3 scn ", digits as WriteFormat prints them. The components need no blank after
        // them because the slash starts a new PDF token.
        WriteFormat(ctx, "/CS%s%d %s", ctx->resourceTag, spaceHandle, space);
        WriteColorComponents(ctx, fill ? 1 : 0);
        WriteFormat(ctx, "/P%s%d %s", ctx->resourceTag, handle, scn);
    };
    // The side is a bit mask: "both" runs the two selections one after the other, fill first.
    if (side & kSideFill)
        select(true);
    if (side & kSideStroke)
        select(false);
    p.used = 1;
}

std::string TakeUsedPatternEntries(WriterContext *ctx)
{
    return TakeUsedResourceEntries(ctx, ctx->patterns, "/P%s%d %ld 0 R ");
}

void WritePagePatterns(WriterContext *ctx) { WriteResourceGroup(ctx, "/Pattern", TakeUsedPatternEntries(ctx)); }

// A namespace-scope const is local to its source file by default; extern lets other sources refer
// to the module.
extern const ContentModule kPatternModule = {
    .name = "patterns",
    .documentInit = ResetPatternTable,
    .documentFree = FreePatternTable,
    .writePageResources = WritePagePatterns,
};

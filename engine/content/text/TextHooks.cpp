// The text and font module's content hooks; see TextHooks.h.
#include "text/TextHooks.h"

#include <cstring>

#include "ContentHooks.h"
#include "Formatter.h"
#include "WriterInternal.h"
#include "fonts/FontLookup.h"
#include "text/TextContent.h"
#include "text/TextOperators.h"

// The stack comes first, because the reset writes into the text state that it holds.
void TextDocumentInit(WriterContext *ctx)
{
    AllocTextStack(ctx);
    ResetTextState(ctx);
    InitFontTable(ctx);
}

void TextDocumentFree(WriterContext *ctx)
{
    FreeFontTable(ctx);
    FreeTextStack(ctx);
}

void TextPageBegin(WriterContext *ctx) { ResetTextState(ctx); }

// EndTextObject writes ET if a text object is still open, so this has to run while the page's
// content stream can take operators. The reset follows, so the text state set on this page does
// not carry over.
void TextPageEnd(WriterContext *ctx)
{
    EndTextObject(ctx);
    ResetTextState(ctx);
}

void TextWritePageResources(WriterContext *ctx) { WritePageFonts(ctx); }

void TextDocumentEnd(WriterContext *ctx) { WriteFontObjects(ctx); }

void TextSaveLevel(WriterContext *ctx, int from, int to) { CopyTextLevel(ctx, from, to); }

// Finds the setter by an exact, case-sensitive match of the name and passes the value on. The
// result tells whether the name was known, not whether the setter accepted the value.
bool TextSetParameter(WriterContext *ctx, const char *name, float value)
{
    struct Setter {
        const char *name;
        void (*set)(WriterContext *, float);
    };
    // Setters that take an int are wrapped in lambdas to fit the common signature. A rendering
    // mode is cut to a whole number, so 2.9 becomes 2, while the switches compare with 0, so 0.5
    // turns one on.
    static const Setter kSetters[] = {
        {"leading", SetLeading},
        {"textrise", SetTextRise},
        {"horizscaling", SetHorizScaling},
        {"charspacing", SetCharSpacing},
        {"wordspacing", SetWordSpacing},
        {"textrendering", [](WriterContext *c, float v) { SetTextRendering(c, int(v)); }},
        {"underline", [](WriterContext *c, float v) { SetUnderline(c, v != 0); }},
        {"overline", [](WriterContext *c, float v) { SetOverline(c, v != 0); }},
        {"strikeout", [](WriterContext *c, float v) { SetStrikeout(c, v != 0); }},
        {"fontwarning", [](WriterContext *c, float v) { SetFontWarning(c, v != 0); }},
    };
    if (!name)
        return false;
    for (const Setter &s : kSetters)
        if (!std::strcmp(name, s.name)) {
            s.set(ctx, value);
            return true;
        }
    return false;
}

// Answers in three stages: font metrics, for which modifier is the font handle, then the current
// font and its size, then the fields of the text state. A name that matches none of them returns
// false and leaves value untouched.
bool TextGetParameter(WriterContext *ctx, const char *name, int modifier, float &value)
{
    if (!name)
        return false;
    TextState *t = CurrentTextState(ctx);
    if (!std::strcmp(name, "capheight") || !std::strcmp(name, "ascender") || !std::strcmp(name, "descender")) {
        int metric = 0;
        if (!GetFontMetric(ctx, modifier, name, metric)) {
            ReportErrorFormat(ctx, kTextErrorBadValue, !std::strcmp(name, "capheight") ? "%d%s" : "%d %s", modifier,
                              name);
            value = 0;
        } else {
            // Metrics are in thousandths of the font size, so 718 reads as 0.718. A font without
            // the metric is reported and reads 0, but still returns true because the name is
            // known.
            value = float(metric) * 0.001f;
        }
        return true;
    }
    if (!std::strcmp(name, "font")) {
        value = float(GetCurrentFont(ctx));
        return true;
    }
    if (!std::strcmp(name, "fontsize")) {
        value = GetCurrentFontSize(ctx);
        return true;
    }
    // The table below copies out of the text state, so a missing state has to be caught first; the
    // names above are answered without it.
    if (!t)
        return false;
    // The text position is elements 4 and 5 of the text matrix. Horizontal scaling is held as a
    // factor and read as a percentage: 0.8 gives 80.
    struct Field {
        const char *name;
        float value;
    } fields[] = {
        {"textx", t->tm[4]},
        {"texty", t->tm[5]},
        {"leading", t->leading},
        {"textrise", t->rise},
        {"charspacing", t->charSpacing},
        {"wordspacing", t->wordSpacing},
        {"horizscaling", t->horizScaling * 100},
        {"textrendering", float(t->renderingMode)},
    };
    for (const Field &f : fields)
        if (!std::strcmp(name, f.name)) {
            value = f.value;
            return true;
        }
    return false;
}

// The writer reaches this module through these pointers. The explicit extern is needed because a
// const object at namespace scope is otherwise private to its source file in C++.
extern const ContentModule kTextModule = {
    .name = "text",
    .documentInit = TextDocumentInit,
    .documentFree = TextDocumentFree,
    .pageBegin = TextPageBegin,
    .pageEnd = TextPageEnd,
    .writePageResources = TextWritePageResources,
    .documentEnd = TextDocumentEnd,
    .saveLevel = TextSaveLevel,
    .setParameter = TextSetParameter,
    .getParameter = TextGetParameter,
};

// The font of the text state, measuring strings, and showing them with
// their decoration lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Formatter.h"
#include "OutputBuffer.h"
#include "StringWriters.h"
#include "WriterInternal.h"
#include "fonts/FontCatalog.h"
#include "fonts/FontLookup.h"
#include "fonts/TrueTypeLoader.h"
#include "text/TextContent.h"
#include "text/TextOperators.h"

using tolvane::fonts::FontRecord;

namespace {

// Gives null when the context has no font table yet, and callers treat null as "no such font".
// CurrentTextState starts with handle -1, so a state without a font goes through this same test.
FontRecord *FontOf(WriterContext *ctx, int font)
{
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    return table ? table->Record(font) : nullptr;
}

// A length of 0 means NUL-terminated text, so a caller with an explicitly empty string must return
// before it gets here.
size_t LengthOf(const char *text, size_t length) { return length ? length : std::strlen(text); }

// The string operand of a show. A font shown with two-byte codes gets the
// code of each character, given out in the order of first use; its
// subset and ToUnicode map are built from that list when the document ends.
void WriteShownString(WriterContext *ctx, const char *text, size_t length)
{
    // The table is used below without a test: FontOf found the record through it, so it exists
    // once f is not null.
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    FontRecord *f = FontOf(ctx, CurrentTextState(ctx)->font);
    // The map is indexed by the character itself, so it needs an entry for each value below 65536.
    // A font without the full map is written with its plain one-byte codes.
    if (!f || !f->identity || f->cidOfUnicode.size() < 65536) {
        WriteLiteralString(ctx, text, length);
        return;
    }
    const tolvane::fonts::EncodingVector *encoding = table->Slot(f->encodingSlot);
    std::string codes;
    codes.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        std::uint32_t u = tolvane::fonts::CharacterOfCode(*f, encoding, static_cast<unsigned char>(text[i]));
        std::uint16_t cid = 0;  // a code with no character shows .notdef
        if (u && u < 65536) {
            cid = f->cidOfUnicode[u];
            // Ids are list positions plus one, which keeps 0 free for .notdef. The first new
            // character gets 1 and a repeat finds its id in the map. The bound keeps the largest
            // id at 65535; with the list full, a new character stays 0.
            if (!cid && f->unicodeMap.size() < 65535) {
                cid = std::uint16_t(f->unicodeMap.size() + 1);
                f->cidOfUnicode[u] = cid;
                f->unicodeMap.emplace_back(cid, std::uint16_t(u));
            }
        }
        // High byte first: id 300 (0x012C) goes out as 01 2C, so the string is twice as long as
        // the text.
        codes += char(cid >> 8);
        codes += char(cid & 0xFF);
    }
    WriteLiteralString(ctx, codes.data(), codes.size());
}

// TL always (the "'" operator moves by it), Tw and Tc when not 0, once per
// text object and change.
void WriteSpacing(WriterContext *ctx)
{
    // The flag is cleared by BeginTextObject when it opens an object and by the setters when a
    // value changes. Strings that follow one another with the same settings therefore write these
    // operators once.
    TextStack *s = GetTextStack(ctx);
    const TextState *t = CurrentTextState(ctx);
    if (s->spacingWritten)
        return;
    WriteFormat(ctx, "%f TL ", double(t->leading));
    if (t->wordSpacing != 0)
        WriteFormat(ctx, "%f Tw ", double(t->wordSpacing));
    if (t->charSpacing != 0)
        WriteFormat(ctx, "%f Tc ", double(t->charSpacing));
    s->spacingWritten = 1;
}

// The lines under, over and through a string that starts at (x, y).
void DrawDecorations(WriterContext *ctx, const char *text, size_t length, float x, float y)
{
    TextStack *s = GetTextStack(ctx);
    if (!s->underline && !s->overline && !s->strikeout)
        return;
    const TextState *t = CurrentTextState(ctx);
    const FontRecord *f = FontOf(ctx, t->font);
    if (!f || f->encodingSlot == tolvane::fonts::kSlotCjk)
        return;
    // Uses the same width as Advance, so the line ends where the next string starts. Empty text
    // measures 0 and draws nothing.
    float w = MeasureText(ctx, text, length, t->font, t->fontSize);
    if (w == 0)
        return;
    float scale = std::max(std::fabs(t->tm[0]), std::fabs(t->tm[3]));
    float size = t->fontSize, th = t->horizScaling;
    // Font metrics are in thousandths of the size. With size 12, scaling 1, an unrotated unit
    // matrix and no rise, a thickness of 50 gives 0.6, a position of -100 an offset of -1.2, and
    // an ascender of 700 an ascent of 8.4. The underline is then at y - 1.2, the overline at y +
    // 9.6 and the strikeout at y + 3.
    float thickness = std::fabs(float(f->underlineThickness) * th * size * scale / 1000);
    float offset = (float(f->underlinePosition) * size / 1000 + t->rise) * std::fabs(th) * scale;
    float ascent = float(f->ascender) * size / 1000;
    if (s->underline)
        StrokeDecoration(ctx, thickness, x, x + w, y + offset);
    if (s->overline)
        StrokeDecoration(ctx, thickness, x, x + w, y + ascent - offset);
    if (s->strikeout)
        StrokeDecoration(ctx, thickness, x, x + w, y + ascent * 0.5f + offset);
}

// Call this after the string is written, since decorations and Tm need its start. Only tm moves;
// lm keeps the start of the line, which ContinueText goes back to. If the object was ended, the
// next BeginTextObject writes the advanced position as Tm.
void Advance(WriterContext *ctx, const char *text, size_t length)
{
    TextState *t = CurrentTextState(ctx);
    if (t->renderingMode >= 4)
        EndTextObject(ctx);  // clipping modes end the object after each string
    t->tm[4] += MeasureText(ctx, text, length, t->font, t->fontSize);
}

// The checks of a show: a live context with text state, a page, an open
// content stream and a current font.
TextState *BeginShow(WriterContext *ctx, const char *function)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, function);
    if (!t || !ContentStreamReady(ctx, function))
        return nullptr;
    if (!FontOf(ctx, t->font)) {
        ReportErrorFormat(ctx, kTextErrorNoFont, "%s: no current font", function);
        return nullptr;
    }
    return t;
}

}  // namespace

// Sets the text position and the line start together, so a later ContinueText returns to this x.
// Passing 1 writes Tm even inside an open text object; the scale and rotation parts of tm stay as
// they are.
void SetTextPos(WriterContext *ctx, float x, float y)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "SetTextPos");
    if (!t || !ContentStreamReady(ctx, "SetTextPos"))
        return;
    t->tm[4] = t->lm[4] = x;
    t->tm[5] = t->lm[5] = y;
    BeginTextObject(ctx, 1);
}

void SetFont(WriterContext *ctx, int font, float size)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "SetFont");
    if (!t)
        return;
    // The handle is checked before the state changes, so a bad one leaves the earlier font in use.
    FontRecord *f = FontOf(ctx, font);
    if (!f) {
        ReportErrorFormat(ctx, kTextErrorBadValue, "SetFont: bad font handle %d", font);
        return;
    }
    if (size == 0)
        ReportError(ctx, kTextErrorBadValue, "SetFont: font size 0");
    if (!ContentStreamReady(ctx, "SetFont"))
        return;
    f->usedOnPage = 1;
    t->font = font;
    t->fontSize = size;
    BeginTextObject(ctx, 0);
    WriteFormat(ctx, "/F%s%d %f Tf ", ctx->resourceTag, font, double(size));
    // Leading follows the font size: after SetFont with 12, ContinueText drops 12 units. A caller
    // who wants another leading has to set it after the font, not before.
    SetLeading(ctx, size);
}

// The result is -1 both when the setter check fails and when no font was set; only the second case
// is reported here.
int GetCurrentFont(WriterContext *ctx)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "GetCurrentFont");
    if (!t)
        return -1;
    if (t->font < 0)
        ReportError(ctx, kTextErrorNoFont, "GetCurrentFont: no current font");
    return t->font;
}

float GetCurrentFontSize(WriterContext *ctx)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "GetCurrentFontSize");
    if (!t)
        return 0;
    if (t->font < 0)
        ReportError(ctx, kTextErrorNoFont, "GetCurrentFontSize: no current font");
    return t->fontSize;
}

// Font and size come from the caller, but spacing, scaling and the matrix come from the current
// state, so the same text can measure differently after a setter call.
float MeasureText(WriterContext *ctx, const char *text, size_t length, int font, float size)
{
    const FontRecord *f = FontOf(ctx, font);
    const TextState *t = CurrentTextState(ctx);
    if (!f || !t || !text || f->encodingSlot == tolvane::fonts::kSlotCjk)
        return 0;
    length = LengthOf(text, length);
    // Both spacings are text-space values, scaled like the glyph widths.
    float sum = 0;
    for (size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Character spacing is added after the last character too. Two glyphs of width 500 at size
        // 12 with spacing 0.5 give 2 * (6 + 0.5) = 13, and horizontal scaling of 0.8 makes that
        // 10.4.
        sum += float(f->Width(c)) * size * 0.001f + t->charSpacing;
        if (c == 32)
            sum += t->wordSpacing;
    }
    return sum * t->tm[0] * t->horizScaling;
}

float StringWidth(WriterContext *ctx, const char *text, size_t length, int font, float size)
{
    if (!BeginTextSetter(ctx, kTextScopeMeasure, "StringWidth"))
        return 0;
    // Empty text is answered before the handle is looked at, so a bad font is not reported for it.
    if (!text || (!length && !*text))
        return 0;
    if (!FontOf(ctx, font)) {
        ReportErrorFormat(ctx, kTextErrorBadValue, "StringWidth: bad font handle %d", font);
        return 0;
    }
    if (size == 0)
        ReportError(ctx, kTextErrorBadValue, "StringWidth: font size 0");
    return MeasureText(ctx, text, length, font, size);
}

float StringWidth(WriterContext *ctx, const char *text, int font, float size)
{
    return StringWidth(ctx, text, size_t(0), font, size);
}

void ShowText(WriterContext *ctx, const char *text, size_t length)
{
    TextState *t = BeginShow(ctx, "ShowText");
    // Tests for empty text here because LengthOf would read a length of 0 as "measure it".
    if (!t || !text || (!length && !*text))
        return;
    length = LengthOf(text, length);
    DrawDecorations(ctx, text, length, t->tm[4], t->tm[5]);
    // The mode is read after the decorations are drawn. If no text object is open by then, the new
    // one gets Tm with the current position; in an open one the reader is already where the last
    // string ended.
    BeginTextObject(ctx, ctx->contentMode != kContentModeText ? 1 : 0);
    WriteSpacing(ctx);
    WriteShownString(ctx, text, length);
    WriteText(ctx, "Tj ");
    Advance(ctx, text, length);
}

void Show(WriterContext *ctx, const char *text) { ShowText(ctx, text, 0); }

void ContinueText(WriterContext *ctx, const char *text)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "ContinueText");
    if (!t || !ContentStreamReady(ctx, "ContinueText"))
        return;
    // Null still moves down a line, like an empty string.
    if (!text)
        text = "";
    // Back to the line's start and down by the leading: y 700 with leading 12 becomes 688. This
    // happens before the font check, so the position moves even when that fails.
    t->tm[4] = t->lm[4];
    t->tm[5] -= t->leading;
    if (!FontOf(ctx, t->font)) {
        ReportError(ctx, kTextErrorNoFont, "ContinueText: no current font");
        return;
    }
    size_t length = std::strlen(text);
    DrawDecorations(ctx, text, length, t->tm[4], t->tm[5]);
    if (ctx->contentMode != kContentModeText) {
        // The new object's Tm already holds the lowered position, so Tj shows the string; "'"
        // would move down a second time.
        BeginTextObject(ctx, 1);
        WriteSpacing(ctx);
        WriteShownString(ctx, text, length);
        WriteText(ctx, "Tj ");
    } else {
        // The "'" operator moves by the reader's TL, so a changed leading must be written before
        // it or the reader and tm would disagree.
        WriteSpacing(ctx);
        WriteShownString(ctx, text, length);
        WriteText(ctx, "'\n");
    }
    Advance(ctx, text, length);
}

void ShowTextAt(WriterContext *ctx, const char *text, float x, float y)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "ShowTextAt");
    if (!t)
        return;
    if (!text) {
        t->tm[4] = t->lm[4] = x;
        t->tm[5] = t->lm[5] = y;
        return;
    }
    // Checks the font before anything is drawn or moved, so a failed call leaves the position
    // alone.
    if (!BeginShow(ctx, "ShowTextAt"))
        return;
    size_t length = std::strlen(text);
    DrawDecorations(ctx, text, length, x, y);
    // Comes after the decorations: its Tm places the string whether or not a text object is still
    // open then.
    SetTextPos(ctx, x, y);
    WriteSpacing(ctx);
    WriteShownString(ctx, text, length);
    WriteText(ctx, "Tj ");
    Advance(ctx, text, length);
}

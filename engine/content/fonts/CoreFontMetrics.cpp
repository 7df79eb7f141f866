// Built-in records of the standard fonts, made once from the generated AFM
// table.
#include "fonts/CoreFontMetrics.h"

#include <array>

#include "fonts/CoreFontData.h"
#include "fonts/EncodingVector.h"

namespace tolvane::fonts {
namespace {

// Turns the generated tables of the standard fonts into ready FontRecords and finds them by name.
// ToAfm copies a table row into the AfmMetrics form, MakeRecord applies that to a record with the
// right encoding, and Records keeps the finished set, built on first use. Names and data are tied
// by index alone, so CoreFontName and kCoreFontData must keep the same order.
AfmMetrics ToAfm(const CoreFontData &d)
{
    AfmMetrics afm;
    afm.fontName = d.name;
    afm.weight = d.weight;
    afm.encodingScheme = d.encodingScheme;
    afm.italicAngle = d.italicAngle;
    afm.fixedPitch = d.fixedPitch;
    afm.hasBox = true;
    for (int i = 0; i < 4; ++i)
        afm.fontBox[i] = d.box[i];
    // Each bit tells a value the file gave from a mere filler. A mask of 21 (1 + 4 + 16) means
    // underline position, cap height and ascender were given.
    afm.hasUnderlinePosition = d.hasMask & 1;
    afm.hasUnderlineThickness = d.hasMask & 2;
    afm.hasCapHeight = d.hasMask & 4;
    afm.hasXHeight = d.hasMask & 8;
    afm.hasAscender = d.hasMask & 16;
    afm.hasDescender = d.hasMask & 32;
    afm.underlinePosition = d.underlinePosition;
    afm.underlineThickness = d.underlineThickness;
    afm.capHeight = d.capHeight;
    afm.xHeight = d.xHeight;
    afm.ascender = d.ascender;
    afm.descender = d.descender;
    afm.stdHW = d.stdHW;
    afm.stdVW = d.stdVW;
    afm.chars.reserve(size_t(d.glyphCount));
    // Glyphs with code -1 are copied as well; outside the font's own encoding their name is the
    // only way to find them.
    for (int i = 0; i < d.glyphCount; ++i) {
        AfmCharMetric m;
        m.code = d.glyphs[i].code;
        m.width = d.glyphs[i].width;
        m.name = d.glyphs[i].name;
        afm.chars.push_back(std::move(m));
    }
    return afm;
}

FontRecord MakeRecord(int index)
{
    const CoreFontData &d = kCoreFontData[index];
    std::string name = d.name;
    // These two are symbol fonts with codes of their own, so they get the builtin slot and no
    // encoding vector, while the other twelve use winansi in slot 0.
    bool ownEncoding = name == "Symbol" || name == "ZapfDingbats";
    FontRecord r;
    r.name = name;
    r.encodingSlot = ownEncoding ? kSlotBuiltin : 0;
    r.kind = kFontType1;
    r.collection = kCollectionNone;
    r.afm = ToAfm(d);
    ApplyAfmMetrics(r.afm, ownEncoding ? nullptr : BuiltinEncoding("winansi"), r);
    // Comparing rfind(..., 0) with 0 tests for a prefix: "Times-Bold" gets 500,
    // "Helvetica-Oblique" 556, and the Courier fonts fall through to 600.
    if (!ownEncoding) {
        // The Euro sign at 128 has the width of the family's figures even
        // where a metric file predates the glyph.
        r.widths[128] = name.rfind("Times", 0) == 0 ? 500 : name.rfind("Helvetica", 0) == 0 ? 556 : 600;
    }
    return r;
}

const std::array<FontRecord, kCoreFontCount> &Records()
{
    // A local static is initialised once, even when several threads arrive together, and
    // references to its records hold until the program ends.
    static const std::array<FontRecord, kCoreFontCount> records = [] {
        std::array<FontRecord, kCoreFontCount> a;
        for (int i = 0; i < kCoreFontCount; ++i)
            a[size_t(i)] = MakeRecord(i);
        return a;
    }();
    return records;
}

}  // namespace

const char *CoreFontName(int index)
{
    static const char *const kNames[kCoreFontCount] = {
        "Courier-Bold",          "Courier-BoldOblique", "Courier-Oblique", "Courier",      "Helvetica-Bold",
        "Helvetica-BoldOblique", "Helvetica-Oblique",   "Helvetica",       "Symbol",       "Times-Bold",
        "Times-BoldItalic",      "Times-Italic",        "Times-Roman",     "ZapfDingbats",
    };
    return index >= 0 && index < kCoreFontCount ? kNames[index] : nullptr;
}

int CoreFontIndex(const std::string &name)
{
    for (int i = 0; i < kCoreFontCount; ++i)
        if (name == CoreFontName(i))
            return i;
    return -1;
}

// The index is not checked: pass 0 to kCoreFontCount - 1, such as a result of CoreFontIndex that
// is not -1.
const FontRecord &CoreFontRecord(int index) { return Records()[size_t(index)]; }

int FindCoreFontMetrics(FontRecord &record, const std::string &name, int slot)
{
    int i = CoreFontIndex(name);
    // The name alone is not enough: Helvetica is found only with slot 0 and Symbol only with
    // kSlotBuiltin. Otherwise the caller's record is left as it was.
    if (i < 0 || CoreFontRecord(i).encodingSlot != slot)
        return 0;
    // This is a copy, so the caller may change it without touching the shared record.
    record = CoreFontRecord(i);
    return 1;
}

}  // namespace tolvane::fonts

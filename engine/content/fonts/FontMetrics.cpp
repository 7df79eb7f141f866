// Turning AFM and PFM data into a font record's metrics and widths.
#include <cmath>
#include <fstream>
#include <iterator>

#include "fonts/EncodingVector.h"
#include "fonts/FontRecord.h"
#include "fonts/PfmReader.h"

namespace tolvane::fonts {
namespace {

// Halves round away from zero, so -100.5 gives -101. A value outside the open range -1e6 to 1e6
// becomes 0, which keeps the conversion to int within range.
int Round(float v)
{
    if (!(v > -1e6f && v < 1e6f))  // also catches NaN
        return 0;
    return int(std::lround(v));
}

// A metric the AFM file gave replaces the record's default; one it left
// out keeps the default.
void TakeIfGiven(bool given, float value, int &metric)
{
    if (given)
        metric = Round(value);
}

}  // namespace

// The bits add up: an upright fixed-pitch font of weight "Bold" without a font-specific encoding
// gives 32 + 1 + 262144 = 262177. Exactly one of 4 and 32 is set for any font.
int Type1Flags(bool fixedPitch, bool fontSpecific, float italicAngle, const std::string &weight)
{
    int flags = fontSpecific ? 4 : 32;
    if (fixedPitch)
        flags |= 1;
    if (italicAngle != 0)
        flags |= 64;
    // The match is a case-sensitive substring search: "ExtraBold" counts as bold, "bold" does not.
    if (weight.find("Bold") != std::string::npos || weight.find("Black") != std::string::npos ||
        weight.find("Heavy") != std::string::npos)
        flags |= 262144;
    return flags;
}

void ApplyAfmMetrics(const AfmMetrics &afm, const EncodingVector *encoding, FontRecord &record)
{
    record.italicAngle = afm.italicAngle;
    record.fixedPitch = afm.fixedPitch ? 1 : 0;
    // Without a box in the AFM data the record keeps the box it came with; the four values are
    // replaced together or not at all.
    if (afm.hasBox)
        for (int i = 0; i < 4; ++i)
            record.fontBox[i] = afm.fontBox[i];
    TakeIfGiven(afm.hasUnderlinePosition, afm.underlinePosition, record.underlinePosition);
    TakeIfGiven(afm.hasUnderlineThickness, afm.underlineThickness, record.underlineThickness);
    TakeIfGiven(afm.hasCapHeight, afm.capHeight, record.capHeight);
    TakeIfGiven(afm.hasXHeight, afm.xHeight, record.xHeight);
    TakeIfGiven(afm.hasAscender, afm.ascender, record.ascender);
    TakeIfGiven(afm.hasDescender, afm.descender, record.descender);
    record.stemV = Round(afm.stdVW);
    record.stemH = Round(afm.stdHW);
    record.encodingScheme = afm.encodingScheme;
    record.flags = Type1Flags(afm.fixedPitch, afm.encodingScheme == "FontSpecific", afm.italicAngle, afm.weight);

    // With an encoding, glyphs are found by name, so the space is too; without one the font's own
    // code 32 is asked. A font that has no space falls back to 250.
    const AfmCharMetric *space = encoding ? afm.Find("space") : afm.FindCode(32);
    int spaceWidth = space ? Round(space->width) : 250;
    for (int code = 0; code < 256; ++code) {
        const AfmCharMetric *m = nullptr;
        if (!encoding)
            m = afm.FindCode(code);
        else if (!encoding->glyph[code].empty())
            m = afm.Find(encoding->glyph[code]);
        // m stays null both for a code without a glyph name and for a name the font lacks, so all
        // 256 entries are set on each call and no width of an earlier load survives.
        record.widths[code] = m ? Round(m->width) : spaceWidth;
    }
}

bool LoadPfmFile(FontRecord &record, const std::string &path, const EncodingVector *encoding)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The data is parsed into a local first. Both failure returns come before the first write to
    // the record, so a false result leaves the record as it was.
    PfmMetrics m;
    if (!ParsePfm(bytes, m))
        return false;

    auto ownWidth = [&](int code) {
        return code >= m.firstChar && code <= m.lastChar ? m.widths[size_t(code - m.firstChar)] : -1;
    };
    int space = ownWidth(32);
    if (space < 0)
        space = m.defaultWidth;
    // An ANSI font's codes are those of Windows-1252; another encoding is
    // measured through the Unicode value both codes stand for.
    const EncodingVector *ansi = BuiltinEncoding("winansi");
    bool symbolic = m.charset == 2;
    for (int code = 0; code < 256; ++code) {
        int w = -1;
        // A symbol font's codes have no counterpart in Windows-1252, so its widths are taken code
        // for code even when an encoding was asked for.
        if (!encoding || symbolic) {
            w = ownWidth(code);
        } else if (encoding->unicode[size_t(code)]) {
            // Example: é is code 0x8E in MacRoman and 0xE9 in Windows-1252, so widths[0x8E] takes
            // the PFM width of 0xE9. The scan goes on past a match outside the file's character
            // range, in case a later code has the same Unicode value.
            for (int a = 0; a < 256 && w < 0; ++a)
                if (ansi->unicode[size_t(a)] == encoding->unicode[size_t(code)])
                    w = ownWidth(a);
        }
        record.widths[code] = w < 0 ? space : w;
    }
    record.kind = kFontType1;
    record.collection = kCollectionNone;
    record.fixedPitch = m.fixedPitch ? 1 : 0;
    record.italicAngle = m.italicAngle;
    record.ascender = m.ascent;
    record.capHeight = m.capHeight;
    record.xHeight = m.xHeight;
    record.descender = m.descender;
    record.underlinePosition = m.underlinePosition;
    record.underlineThickness = m.underlineThickness;
    record.encodingScheme = symbolic ? "FontSpecific" : "AdobeStandardEncoding";
    record.fontFile2 = m.postScriptName;
    // Type1Flags sees only whether the angle is zero, so -12 stands in for an italic font that
    // states no angle. The record's own italicAngle stays 0 in that case.
    record.flags = Type1Flags(m.fixedPitch, symbolic, m.italic ? (m.italicAngle ? m.italicAngle : -12.0f) : 0.0f,
                              m.weight >= 600 ? "Bold" : "Medium");
    return true;
}

}  // namespace tolvane::fonts

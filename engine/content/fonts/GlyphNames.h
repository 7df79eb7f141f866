// Glyph names of the Latin text set, the Symbol set and the ZapfDingbats
// set, with the Unicode value and the codes each name has in the four
// built-in Latin encodings. The encoding vectors and the ToUnicode maps
// are both built from these rows, so a glyph never has two meanings.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::fonts {

// Which code column of the Latin rows.
enum class LatinColumn { Standard, MacRoman, WinAnsi, PdfDoc };

struct LatinGlyph {
    const char *name;
    std::uint16_t unicode;
    // Code in StandardEncoding, MacRomanEncoding, WinAnsiEncoding and
    // PDFDocEncoding; 0 = the glyph is not in that encoding.
    std::uint8_t standard, macRoman, winAnsi, pdfDoc;
};

// The Latin rows (229 glyphs), sorted by name.
const LatinGlyph *LatinGlyphs(int *count);

// Code of a Latin row in one column (0 = not encoded there).
std::uint8_t LatinCode(const LatinGlyph &g, LatinColumn column);

// Unicode value of a glyph name from any of the three sets, or of the
// "uniXXXX" form; 0 when the name is unknown.
std::uint16_t GlyphUnicode(std::string_view name);

// Latin glyph name of a Unicode value, nullptr when none.
const char *LatinGlyphName(std::uint16_t unicode);

// Unicode value of a code of ZapfDingbats' own encoding (0 = empty code).
std::uint16_t DingbatUnicode(int code);

}  // namespace tolvane::fonts

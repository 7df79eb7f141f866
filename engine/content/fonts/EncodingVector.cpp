// The built-in encoding vectors, made once from the glyph rows.
#include "fonts/EncodingVector.h"

#include "fonts/GlyphNames.h"

namespace tolvane::fonts {
namespace {

// Does no range check, so `code` must be 0 to 255, and `glyph` must not be null because it is
// assigned to a std::string. A second call for the same code replaces the first.
void Put(EncodingVector &v, int code, const char *glyph, std::uint16_t unicode)
{
    v.glyph[code] = glyph;
    v.unicode[code] = unicode;
}

// Picks one column of the shared glyph table. A code of 0 marks a glyph that the column lacks, so
// such rows are skipped and code 0 itself stays empty, as does every other code that no row names.
EncodingVector FromColumn(const char *shortName, const char *baseName, LatinColumn column)
{
    EncodingVector v;
    v.shortName = shortName;
    v.baseName = baseName;
    int count = 0;
    const LatinGlyph *rows = LatinGlyphs(&count);
    for (int i = 0; i < count; ++i)
        if (std::uint8_t code = LatinCode(rows[i], column))
            Put(v, code, rows[i].name, rows[i].unicode);
    return v;
}

// The fixed codes are put after the column has been copied, so they win over anything the column
// placed there.
EncodingVector MakeWinAnsi()
{
    EncodingVector v = FromColumn("winansi", "WinAnsiEncoding", LatinColumn::WinAnsi);
    // The codes that Windows-1252 leaves undefined show a bullet, as the
    // PDF standard's table says; 160 and 173 are a second space and hyphen
    // (kept as no-break space and soft hyphen for text extraction).
    for (int code : {127, 129, 141, 143, 144, 157})
        Put(v, code, "bullet", 0x2022);
    Put(v, 160, "space", 0x00A0);
    Put(v, 173, "hyphen", 0x00AD);
    return v;
}

EncodingVector MakeMacRoman()
{
    EncodingVector v = FromColumn("macroman", "MacRomanEncoding", LatinColumn::MacRoman);
    // Code 202 draws the ordinary space glyph but keeps the no-break space as its character, like
    // code 160 in the WinAnsi vector.
    Put(v, 202, "space", 0x00A0);
    return v;
}

// Fills codes 64 to 254 from a table indexed by code - 64: code 193 reads entry 129, 0x0041, the
// letter A, and code 240 reads entry 176, 0x0030, the digit 0. Codes below 64 and code 255 keep no
// glyph and the Unicode value 0. The loop bounds and the 191 entries must change together.
EncodingVector MakeEbcdic()
{
    // EBCDIC Latin-1 code page, codes 64 to 254 by Unicode value.
    static const std::uint16_t kValues[191] = {
        0x0020, 0x0020, 0x00E2, 0x00E4, 0x00E0, 0x00E1, 0x00E3, 0x00E5, 0x00E7, 0x00F1, 0x00A2, 0x002E, 0x003C, 0x0028,
        0x002B, 0x007C, 0x0026, 0x00E9, 0x00EA, 0x00EB, 0x00E8, 0x00ED, 0x00EE, 0x00EF, 0x00EC, 0x00DF, 0x0021, 0x0024,
        0x002A, 0x0029, 0x003B, 0x005E, 0x2212, 0x002F, 0x00C2, 0x00C4, 0x00C0, 0x00C1, 0x00C3, 0x00C5, 0x00C7, 0x00D1,
        0x00A6, 0x002C, 0x0025, 0x005F, 0x003E, 0x003F, 0x00F8, 0x00C9, 0x00CA, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF,
        0x00CC, 0x0060, 0x003A, 0x0023, 0x0040, 0x0027, 0x003D, 0x0022, 0x00D8, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065,
        0x0066, 0x0067, 0x0068, 0x0069, 0x00AB, 0x00BB, 0x00F0, 0x00FD, 0x00FE, 0x00B1, 0x00B0, 0x006A, 0x006B, 0x006C,
        0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x00AA, 0x00BA, 0x00E6, 0x00B8, 0x00C6, 0x00A4, 0x03BC, 0x007E,
        0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x00A1, 0x00BF, 0x00D0, 0x005B, 0x00DE, 0x00AE,
        0x00AC, 0x00A3, 0x00A5, 0x02D9, 0x00A9, 0x00A7, 0x00B6, 0x00BC, 0x00BD, 0x00BE, 0x00DD, 0x00A8, 0x00AF, 0x005D,
        0x00B4, 0x00D7, 0x007B, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x002D, 0x00F4,
        0x00F6, 0x00F2, 0x00F3, 0x00F5, 0x007D, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052,
        0x00B9, 0x00FB, 0x00FC, 0x00F9, 0x00FA, 0x00FF, 0x005C, 0x00F7, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058,
        0x0059, 0x005A, 0x00B2, 0x00D4, 0x00D6, 0x00D2, 0x00D3, 0x00D5, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035,
        0x0036, 0x0037, 0x0038, 0x0039, 0x00B3, 0x00DB, 0x00DC, 0x00D9, 0x00DA,
    };
    EncodingVector v;
    // The base name stays empty, since PDF defines no base encoding for EBCDIC.
    v.shortName = "ebcdic";
    for (int code = 64; code <= 254; ++code) {
        std::uint16_t u = kValues[code - 64];
        // The Greek small mu has no Latin glyph of its own; fonts draw it
        // with the "mu" glyph (which stands for the micro sign there).
        const char *name = u == 0x03BC ? "mu" : LatinGlyphName(u);
        // A character without a Latin glyph name still records its Unicode value; the empty string
        // stands in because Put cannot take a null name.
        Put(v, code, name ? name : "", u);
    }
    return v;
}

// Holds the five vectors by value, each made by its initializer when the one instance is
// constructed.
struct Builtins {
    EncodingVector winAnsi = MakeWinAnsi();
    EncodingVector macRoman = MakeMacRoman();
    EncodingVector ebcdic = MakeEbcdic();
    EncodingVector standard = FromColumn("standard", "StandardEncoding", LatinColumn::Standard);
    EncodingVector pdfDoc = FromColumn("pdfdoc", "PDFDocEncoding", LatinColumn::PdfDoc);
};

// Built on first use and then shared. Initialization of a local static is thread-safe, and the
// object is const, so later readers need no lock.
const Builtins &TheBuiltins()
{
    static const Builtins builtins;
    return builtins;
}

}  // namespace

// Compares exactly, case included. The pointer leads into the shared static object, so the caller
// must not free it; whoever wants to change a vector copies it first, as the font catalog and the
// encoding file parser do.
const EncodingVector *BuiltinEncoding(const std::string &shortName)
{
    const Builtins &b = TheBuiltins();
    for (const EncodingVector *v : {&b.winAnsi, &b.macRoman, &b.ebcdic, &b.standard, &b.pdfDoc})
        if (v->shortName == shortName)
            return v;
    return nullptr;
}

// Translates in both directions: "WinAnsiEncoding" gives "winansi" and "winansi" gives
// "WinAnsiEncoding". The EBCDIC vector has no pair here, so its short name finds nothing.
std::string ShortNameOfBaseEncoding(const std::string &pdfName)
{
    static const char *const kPairs[][2] = {
        {"winansi", "WinAnsiEncoding"},
        {"macroman", "MacRomanEncoding"},
        {"standard", "StandardEncoding"},
        {"pdfdoc", "PDFDocEncoding"},
    };
    for (const auto &p : kPairs) {
        if (pdfName == p[1])
            return p[0];
        if (pdfName == p[0])
            return p[1];
    }
    return "";
}

}  // namespace tolvane::fonts

// One entry of a document's font table: the metrics the text operators
// measure with and everything the font dictionary is written from.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fonts/AfmParser.h"

namespace tolvane::fonts {

// Font kinds.
enum FontKind : int {
    kFontType1 = 0,        // metrics only, or a PFA/PFB program
    kFontOpenTypeCff = 1,  // OpenType data with a CFF (Type1C) program
    kFontTrueType = 2,     // TrueType data (glyf outlines), from a file or installed
    kFontMultipleMaster = 3,
    kFontCjk = 6,  // CJK font with a predefined CMap
};

// Encoding slots with a meaning of their own.
constexpr int kSlotBuiltin = -1;
constexpr int kSlotCjk = -2;

// Character collections (index into the ordering table); 5 = none.
constexpr int kCollectionNone = 5;

struct FontRecord {
    std::string name;
    int encodingSlot = kSlotBuiltin;
    // The slot FindFont was asked for, where a TrueType font's encoding
    // check chose another, so that asking again finds this entry.
    int askedSlot = kSlotBuiltin;
    int usedOnPage = 0;
    int embed = 0;
    std::string fontFile;
    int objectId = 0;
    int flags = 0;
    int kind = kFontType1;
    std::string fontFile2;  // the font program's PostScript name, where the loader knows it
    std::string encodingScheme;
    int collection = kCollectionNone;
    float italicAngle = 0;
    int fixedPitch = 0;
    float fontBox[4] = {-50, -200, 1000, 900};
    int underlinePosition = -100;
    int underlineThickness = 50;
    int capHeight = 700;
    int xHeight = 0;
    int ascender = 800;
    int descender = -200;
    int stemV = 0;
    int stemH = 0;
    AfmMetrics afm;  // character metrics, kerning, composites (AFM-loaded fonts)
    int widths[256] = {};
    std::vector<std::uint8_t> fontData;  // a whole TrueType/OpenType file held in memory
    // An installed font found by name and embedded is shown with two-byte
    // codes (Identity-H): code i + 1 is the i-th character shown, code 0
    // the font's .notdef. cidOfUnicode maps a character to its code (0 =
    // not shown yet; 65536 entries once the font is found), unicodeMap
    // lists (code, Unicode) in code order for the subset and ToUnicode.
    bool identity = false;
    std::vector<std::uint16_t> cidOfUnicode;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> unicodeMap;
    bool installed = false;  // found among the installed fonts
    // A symbol font's characters: code c is character symbolPage + c.
    std::uint16_t symbolPage = 0;
    std::uint8_t charset = 0;
    int cjk = 0;

    // Width of a byte code; the code is taken unsigned so that bytes above
    // 127 of a signed char never index below the table.
    int Width(unsigned char code) const { return widths[code]; }
};

// The defaults every loader starts from.
inline void SetFontDefaults(FontRecord &record) { record = FontRecord{}; }

// Descriptor flags of a Type 1 font from its AFM facts: fixed pitch 1,
// symbolic 4 (font-specific encoding) or non-symbolic 32, italic 64,
// force-bold 262144.
int Type1Flags(bool fixedPitch, bool fontSpecific, float italicAngle, const std::string &weight);

// Fills the record's metrics from parsed AFM data, and its 256 widths for
// the given encoding (nullptr = the font's own codes). A code whose glyph
// the font lacks, or that names no glyph, gets the width of the space.
struct EncodingVector;
void ApplyAfmMetrics(const AfmMetrics &afm, const EncodingVector *encoding, FontRecord &record);

// Fills `record` from a PFM file for an encoding slot (nullptr = the
// font's own codes). False when the file cannot be read.
bool LoadPfmFile(FontRecord &record, const std::string &path, const EncodingVector *encoding);

}  // namespace tolvane::fonts

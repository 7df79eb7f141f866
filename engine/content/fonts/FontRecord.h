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
    kFontTrueType = 1,     // TrueType/OpenType data
    kFontTrueTypeHost = 2, // installed TrueType font
    kFontMultipleMaster = 3,
    kFontCjk = 6,          // CJK font with a predefined CMap
};

// Encoding slots with a meaning of their own.
constexpr int kSlotBuiltin = -1;
constexpr int kSlotCjk = -2;

// Character collections (index into the ordering table); 5 = none.
constexpr int kCollectionNone = 5;

struct FontRecord {
    std::string name;
    int encodingSlot = kSlotBuiltin;
    int usedOnPage = 0;
    int embed = 0;
    std::string fontFile;
    int objectId = 0;
    int flags = 0;
    int kind = kFontType1;
    std::string fontFile2;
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
    std::vector<std::uint8_t> fontData;
    std::vector<std::uint8_t> usedGlyphs;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> unicodeMap;  // (code, Unicode)
    std::uint8_t charset = 0;
    int cjk = 0;
    void *hostTables = nullptr;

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

// The tables of a TrueType or OpenType font file as plain records, decoded
// from big-endian. Only what the font writers and the subset builder need
// is kept; the bytes stay with the caller.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::truetype {

struct TableEntry {
    char tag[5] = {};  // four characters and a terminator
    std::uint32_t checkSum = 0, offset = 0, length = 0;
};

struct HeadTable {
    std::uint32_t version = 0, fontRevision = 0, checkSumAdjustment = 0, magicNumber = 0;
    std::uint16_t flags = 0, unitsPerEm = 0;
    std::uint64_t created = 0, modified = 0;
    std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint16_t macStyle = 0, lowestRecPPEM = 0;
    std::int16_t fontDirectionHint = 0, indexToLocFormat = 0, glyphDataFormat = 0;
};

struct HheaTable {
    std::uint32_t version = 0;
    std::int16_t ascender = 0, descender = 0, lineGap = 0;
    std::uint16_t advanceWidthMax = 0;
    std::int16_t minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
    std::int16_t caretSlopeRise = 0, caretSlopeRun = 0, caretOffset = 0;
    std::int16_t reserved[4] = {};
    std::int16_t metricDataFormat = 0;
    std::uint16_t numberOfHMetrics = 0;
};

struct MaxpTable {
    std::uint32_t version = 0;
    // numGlyphs .. maxComponentDepth in table order; a version 0.5 table
    // (CFF fonts) has only the first.
    std::uint16_t numGlyphs = 0;
    std::uint16_t rest[13] = {};
};

struct HmtxTable {
    std::vector<std::uint16_t> advanceWidth;    // numberOfHMetrics entries
    std::vector<std::int16_t> leftSideBearing;  // numGlyphs entries
};

struct NameTable {
    std::uint16_t format = 0, count = 0, stringOffset = 0;
    // Name IDs 0 to 6 as single-byte strings; present[i] false = absent.
    std::array<std::string, 7> strings;
    std::array<bool, 7> present{};
};

struct PostTable {
    std::uint32_t version = 0;
    float italicAngle = 0;
    std::int16_t underlinePosition = 0, underlineThickness = 0;
    std::uint32_t isFixedPitch = 0, minMemType42 = 0, maxMemType42 = 0, minMemType1 = 0, maxMemType1 = 0;
};

struct Os2Table {
    std::uint16_t version = 0;
    std::int16_t xAvgCharWidth = 0;
    std::uint16_t usWeightClass = 0, usWidthClass = 0, fsType = 0;
    std::int16_t subSuperStrike[10] = {};  // ySubscriptXSize .. yStrikeoutPosition
    std::int16_t sFamilyClass = 0;
    std::uint8_t panose[10] = {};
    std::uint32_t ulUnicodeRange[4] = {};
    char achVendID[4] = {};
    std::uint16_t fsSelection = 0, usFirstCharIndex = 0, usLastCharIndex = 0;
    std::int16_t sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
    std::uint16_t usWinAscent = 0, usWinDescent = 0;
    std::uint32_t ulCodePageRange1 = 0, ulCodePageRange2 = 0;  // version 1 and up
    std::int16_t sxHeight = 0, sCapHeight = 0;                 // version 2 and up
    std::uint16_t usDefaultChar = 0, usBreakChar = 0, usMaxContext = 0;
};

// The Windows format-4 subtable (platform 3, encoding 0 symbol or 1
// Unicode).
struct WindowsCmap {
    bool present = false;
    std::uint16_t encodingId = 0, format = 0, length = 0, language = 0;
    std::uint16_t segCountX2 = 0, searchRange = 0, entrySelector = 0, rangeShift = 0;
    std::vector<std::uint16_t> endCount, startCount, idDelta, idRangeOffset, glyphIdArray;

    // The glyph of a character code, 0 when none (or no subtable).
    std::uint16_t GlyphOf(std::uint32_t code) const;
};

// The Macintosh Roman subtable (platform 1, encoding 0, format 0 or 6),
// reduced to one glyph byte per code.
struct MacCmap {
    bool present = false;
    std::uint16_t format = 0, length = 0, language = 0, firstCode = 0, entryCount = 0;
    std::array<std::uint8_t, 256> glyph{};
};

}  // namespace tolvane::truetype

// Reads a TrueType or OpenType font file held in memory into plain
// records. Every read is checked against the end of the bytes, so a
// damaged or hostile file gives no font, never a read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "truetype/TrueTypeTables.h"

namespace tolvane::truetype {

// A parsed font. It points into nothing: the caller keeps the file bytes
// when it needs them again (embedding, subsetting).
struct TrueTypeFont {
    std::uint32_t sfntVersion = 0;
    std::vector<TableEntry> tables;
    HeadTable head;
    HheaTable hhea;
    MaxpTable maxp;
    HmtxTable hmtx;
    NameTable name;
    PostTable post;
    Os2Table os2;
    bool hasCff = false;
    std::uint32_t cffOffset = 0, cffLength = 0;
    WindowsCmap windows;
    MacCmap mac;

    // Index of the table with exactly this four-character tag, or -1.
    int FindTable(const char *tag) const;
    const TableEntry *Table(const char *tag) const;

    // Glyph of a code through the Macintosh subtable (0 .. 255) or the
    // Windows subtable; 0 (.notdef) when the code maps to nothing.
    std::uint16_t CharToGlyphFormat0(int code) const;
    std::uint16_t CharToGlyphFormat4(std::uint32_t code) const;
    // Advance of a glyph in 1000 units per em, truncated; glyphs past the
    // last metric take its advance.
    int GlyphWidth(std::uint32_t glyph) const;
    // Advance and bearing in font units.
    std::uint16_t AdvanceWidth(std::uint32_t glyph) const;
    std::int16_t LeftSideBearing(std::uint32_t glyph) const;
};

// Why a read failed; the loaders only need to know that it did, the tests
// and tools like to see where.
struct ReadFailure {
    std::string where;
};

// Reads the directory and the tables a font record is made from: cmap,
// head, hhea, maxp, hmtx, name, post and OS/2 (each required), the CFF
// location when there is one. Without a CFF table "glyf" and "loca" must
// exist. False, with `why` filled when given, for any bounds or format
// failure.
bool ReadTrueTypeFont(const std::uint8_t *data, std::size_t size, TrueTypeFont &font, ReadFailure *why = nullptr);

// The Windows and Macintosh subtables of a cmap table on its own (its bytes
// from offset 0). False for a malformed table.
bool ReadCmapTable(const std::uint8_t *data, std::size_t size, WindowsCmap &windows, MacCmap &mac);

// Byte offsets of every glyph in "glyf" (numGlyphs + 1 entries) from the
// loca table, checked to rise and to stay inside glyf. False when loca or
// glyf is missing, short or inconsistent.
bool ReadGlyphLocations(const std::uint8_t *data, std::size_t size, const TrueTypeFont &font,
                        std::vector<std::uint32_t> &offsets);

// Big-endian helpers for the writers; the caller has checked the bounds.
inline std::uint16_t GetU16(const std::uint8_t *p) { return std::uint16_t(p[0] << 8 | p[1]); }
inline std::uint32_t GetU32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}  // namespace tolvane::truetype

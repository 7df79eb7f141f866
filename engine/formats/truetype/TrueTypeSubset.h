// Builds a smaller TrueType file that holds only chosen glyphs of a font:
// bytes of the whole font in, bytes of the subset out.
//
// Glyph i of the subset is the i-th glyph of the list. Glyphs that
// composite glyphs of the list are built from are added after the list,
// and the composites point at their new numbers. The file holds twelve
// tables: head, hhea, maxp, fpgm, "cvt ", prep, post, loca, hmtx, cmap,
// name and glyf, each padded to four bytes, laid out in that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "truetype/TrueTypeReader.h"

namespace tolvane::truetype {

struct TrueTypeSubset {
    std::vector<std::uint8_t> bytes;
    // Old glyph index of each new glyph: the list, then added components.
    std::vector<std::uint16_t> glyphs;
};

// False (with `why` filled when given) when a table or a glyph cannot be
// read whole: then nothing is built, never a file whose directory does not
// match its tables. `font` must have been read from the same bytes.
bool BuildTrueTypeSubset(const std::uint8_t *data, std::size_t size, const TrueTypeFont &font,
                         const std::vector<std::uint16_t> &glyphs, TrueTypeSubset &out, ReadFailure *why = nullptr);

}  // namespace tolvane::truetype

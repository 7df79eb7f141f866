// Feeds outside bytes to the TrueType reader, the font records made from
// it and the subset builder. None may crash, hang or read outside the
// bytes, whatever they hold.
#include <cstdint>
#include <vector>

#include "fonts/EncodingVector.h"
#include "fonts/TrueTypeLoader.h"
#include "truetype/TrueTypeReader.h"
#include "truetype/TrueTypeSubset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tolvane;
    truetype::TrueTypeFont font;
    if (!truetype::ReadTrueTypeFont(data, size, font))
        return 0;
    auto slots = [](int slot) { return slot == 0 ? fonts::BuiltinEncoding("winansi") : nullptr; };
    for (int asked : {-1, 0, 1}) {
        fonts::FontRecord record;
        int slot = asked;
        fonts::LoadTrueTypeFont(record, std::vector<std::uint8_t>(data, data + size), slot, true, slots);
    }
    std::vector<std::uint16_t> glyphs = {0};
    for (std::uint32_t code : {0x41u, 0xE9u, 0xF041u, 0xFFFFu})
        glyphs.push_back(font.CharToGlyphFormat4(code));
    for (std::uint16_t g = 1; g < 8 && g < font.maxp.numGlyphs; ++g)
        glyphs.push_back(g);
    glyphs.push_back(std::uint16_t(font.maxp.numGlyphs ? font.maxp.numGlyphs - 1 : 0));
    truetype::TrueTypeSubset subset;
    if (truetype::BuildTrueTypeSubset(data, size, font, glyphs, subset)) {
        // The subset is a font file too; the cmap reader takes its table.
        truetype::WindowsCmap windows;
        truetype::MacCmap mac;
        truetype::ReadCmapTable(subset.bytes.data(), subset.bytes.size(), windows, mac);
    }
    return 0;
}

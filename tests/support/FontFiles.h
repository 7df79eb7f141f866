// Real font files from Debian packages, and byte edits that turn one into
// the small fault or edge case a test needs.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testkit {

inline const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char kDejaVuSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline const char kLiberationSans[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const char kLiberationMono[] = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
// A symbol font: its only Windows subtable is (3,0), at F020 and up.
inline const char kMarlett[] = "/usr/share/wine/fonts/marlett.ttf";
// An OpenType font with a CFF program.
inline const char kNimbusSansOtf[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

class FontBytes {
public:
    explicit FontBytes(const std::string &path);
    std::vector<std::uint8_t> bytes;

    bool ok() const { return bytes.size() > 12; }
    // Offset of a table in the file, 0 when it is missing.
    std::uint32_t Table(const char *tag) const;
    std::uint32_t U16(std::size_t at) const { return std::uint32_t(bytes[at] << 8 | bytes[at + 1]); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
    void SetU16(std::size_t at, std::uint32_t v)
    {
        bytes[at] = std::uint8_t(v >> 8);
        bytes[at + 1] = std::uint8_t(v);
    }
    void SetU32(std::size_t at, std::uint32_t v)
    {
        SetU16(at, v >> 16);
        SetU16(at + 2, v & 0xFFFF);
    }
    // Offset of the cmap encoding record (platform, encoding), 0 when none.
    std::uint32_t CmapRecord(int platform, int encoding) const;
    std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace testkit

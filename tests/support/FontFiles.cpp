/*
 * Loads a font file into memory and finds tables and cmap records in its big-endian directories,
 * returning file offsets that the U16 and SetU16 family can read or patch.
 */
#include "FontFiles.h"

#include "TestKit.h"

namespace testkit {

FontBytes::FontBytes(const std::string &path)
{
    std::string s = ReadFile(path);
    bytes.assign(s.begin(), s.end());
}

std::uint32_t FontBytes::Table(const char *tag) const
{
    if (!ok())
        return 0;
    // Directory entries are 16 bytes each after a 12-byte header, with the table offset 8 bytes
    // in: entry 2 starts at 44 and its offset is read at 52.
    for (std::uint32_t i = 0, n = U16(4); i < n; ++i)
        if (std::memcmp(&bytes[12 + 16 * i], tag, 4) == 0)
            return U32(12 + 16 * i + 8);
    return 0;
}

std::uint32_t FontBytes::CmapRecord(int platform, int encoding) const
{
    std::uint32_t cmap = Table("cmap");
    if (!cmap)
        return 0;
    for (std::uint32_t i = 0, n = U16(cmap + 2); i < n; ++i) {
        std::uint32_t at = cmap + 4 + 8 * i;
        if (int(U16(at)) == platform && int(U16(at + 2)) == encoding)
            return at;
    }
    return 0;
}

}  // namespace testkit

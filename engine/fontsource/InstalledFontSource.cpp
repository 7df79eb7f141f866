// Table reads served from the whole file; see InstalledFontSource.h.
#include "InstalledFontSource.h"

#include <cstring>

namespace tolvane::fontsource {

// Copies one table, or a range of it, out of a font file held in memory. FontTable gets the whole
// file from the virtual FontFile, then TableOfFontFile searches the table directory after the
// 12-byte header. The big-endian reads do no checking of their own, so a size test comes before
// them, and `out` is assigned only on success.
bool TableOfFontFile(const std::vector<std::uint8_t> &file, const char *tag, std::uint32_t offset, std::uint32_t size,
                     std::vector<std::uint8_t> &out)
{
    auto u16 = [&](std::size_t at) { return std::uint32_t(file[at] << 8 | file[at + 1]); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (file.size() < 12)
        return false;
    std::size_t numTables = u16(4);
    for (std::size_t i = 0; i < numTables; ++i) {
        std::size_t at = 12 + 16 * i;
        if (at + 16 > file.size())
            return false;
        if (std::memcmp(&file[at], tag, 4) != 0)
            continue;
        std::uint64_t start = u32(at + 8), length = u32(at + 12);
        // Comparing with what remains after start avoids an overflowing sum: start 100 with length
        // 50 needs a file of at least 150 bytes.
        if (start > file.size() || length > file.size() - start || offset > length)
            return false;
        // For a 50-byte table and offset 10, size 0 yields 40 bytes and size 41 fails.
        std::uint64_t n = size ? size : length - offset;
        if (n > length - offset)
            return false;
        out.assign(file.begin() + std::ptrdiff_t(start + offset), file.begin() + std::ptrdiff_t(start + offset + n));
        return true;
    }
    return false;
}

bool InstalledFontSource::FontTable(const FaceRequest &request, const char *tag, std::uint32_t offset,
                                    std::uint32_t size, std::vector<std::uint8_t> &out) const
{
    std::vector<std::uint8_t> file;
    return FontFile(request, file) && TableOfFontFile(file, tag, offset, size, out);
}

}  // namespace tolvane::fontsource

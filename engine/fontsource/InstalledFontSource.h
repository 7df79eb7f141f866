// Where the bytes of installed fonts come from. The font table asks for a
// face by name (with a bold and an italic request) and gets the whole font
// file, or one table of it by tag, offset and size. The desktop's font
// configuration answers in the program; tests put a source of their own in
// its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::fontsource {

struct FaceRequest {
    std::string face;  // a family or full name, as the user knows the font
    bool bold = false;
    bool italic = false;
};

class InstalledFontSource {
public:
    virtual ~InstalledFontSource() = default;

    // The whole file of the installed font of that name. False when no
    // installed font carries that name: a look-alike that the platform
    // would substitute for an unknown name is not that font.
    virtual bool FontFile(const FaceRequest &request, std::vector<std::uint8_t> &out) const = 0;

    // `size` bytes of the table `tag` (four characters) from `offset` into
    // it; size 0 means up to the table's end. False when the font, the
    // table or the range is not there.
    virtual bool FontTable(const FaceRequest &request, const char *tag, std::uint32_t offset, std::uint32_t size,
                           std::vector<std::uint8_t> &out) const;
};

// The installed fonts of this desktop, through fontconfig.
const InstalledFontSource &DesktopFontSource();

// One table of a whole font file, for sources that hold whole files.
bool TableOfFontFile(const std::vector<std::uint8_t> &file, const char *tag, std::uint32_t offset, std::uint32_t size,
                     std::vector<std::uint8_t> &out);

}  // namespace tolvane::fontsource

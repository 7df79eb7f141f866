// One single-byte encoding: which glyph and which Unicode character each
// code stands for. The font table keeps 128 slots of these; the first
// three are built in, the others are filled from encoding files.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tolvane::fonts {

struct EncodingVector {
    std::string shortName;                     // the name a caller asks for ("winansi")
    std::string baseName;                      // PDF name of the base encoding, "" for none
    std::array<std::uint16_t, 256> unicode{};  // 0 = no character
    std::array<std::string, 256> glyph;        // "" = empty code

    bool empty() const { return shortName.empty(); }
};

// Built-in vectors by short name: the three slot encodings "winansi",
// "macroman" and "ebcdic", and "standard" and "pdfdoc", which encoding
// files and AFM files may name as their base. nullptr for another name.
const EncodingVector *BuiltinEncoding(const std::string &shortName);

// PDF base-encoding name of a built-in short name ("WinAnsiEncoding"), or
// the short name of a PDF base-encoding name; "" when there is none.
std::string ShortNameOfBaseEncoding(const std::string &pdfName);

}  // namespace tolvane::fonts

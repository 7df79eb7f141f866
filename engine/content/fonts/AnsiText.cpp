// UTF-8 to Windows-1252; see AnsiText.h.
#include "AnsiText.h"

#include <cstdint>

#include "fonts/EncodingVector.h"

namespace tolvane {
namespace {

// Code of a Unicode value in Windows-1252, 0 when it has none. The codes
// that the font encoding fills with bullets are not characters of the
// code page and never chosen.
unsigned char AnsiCode(std::uint32_t u)
{
    static const fonts::EncodingVector &win = *fonts::BuiltinEncoding("winansi");
    if (u == 0 || u > 0xFFFF)
        return 0;
    for (int code = 128; code < 256; ++code) {
        if (code == 127 || code == 129 || code == 141 || code == 143 || code == 144 || code == 157)
            continue;
        if (win.unicode[size_t(code)] == u)
            return static_cast<unsigned char>(code);
    }
    return 0;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        std::uint32_t u = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + size_t(k) >= utf8.size()) {
                ok = false;
                break;
            }
            auto c = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                u = (u << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static const std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (u < kMin[extra] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF))
            ok = false;
        if (!ok) {
            out += replacement;
            ++i;
            // Skip the continuation bytes of the broken sequence.
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        unsigned char code = u < 0x80 ? static_cast<unsigned char>(u) : AnsiCode(u);
        out += code ? char(code) : replacement;
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace tolvane

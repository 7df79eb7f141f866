// Encoding file reader; see EncodingFile.h.
#include "fonts/EncodingFile.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "fonts/GlyphNames.h"

namespace tolvane::fonts {
namespace {

// Cuts the next word off the front of `s` and returns it. Carriage return counts as a blank, so
// lines ending in CR LF parse like plain ones. An empty result means that nothing is left; the
// callers use this both to detect a missing field and to prove that a line has no extra words.
std::string_view NextWord(std::string_view &s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        s = {};
        return {};
    }
    s.remove_prefix(b);
    size_t e = s.find_first_of(" \t\r");
    std::string_view w = s.substr(0, e);
    s.remove_prefix(e == std::string_view::npos ? s.size() : e);
    return w;
}

// Succeeds only when the whole word is consumed: "12x" stops at the x and fails, as does a value
// too large for unsigned.
bool ParseNumber(std::string_view w, int base, unsigned &out)
{
    if (w.empty())
        return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out, base);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// "0xA4" drops its prefix and is read in base 16, giving 164; "164" gives the same code. "256"
// parses but is refused, which keeps every accepted code a valid index into the 256-entry arrays.
bool ParseCode(std::string_view w, int &code)
{
    unsigned v = 0;
    bool ok = w.size() > 2 && (w.substr(0, 2) == "0x" || w.substr(0, 2) == "0X") ? ParseNumber(w.substr(2), 16, v)
                                                                                 : ParseNumber(w, 10, v);
    if (!ok || v > 255)
        return false;
    code = int(v);
    return true;
}

}  // namespace

// Builds the result in a local vector, so `out` changes only after the last line has passed. When
// two lines give the same code, the later one wins.
bool ParseEncodingText(std::string_view text, const std::string &shortName, EncodingVector &out)
{
    EncodingVector v;
    v.shortName = shortName;
    bool first = true, any = false;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        std::string_view rest = line;
        std::string_view w = NextWord(rest);
        if (w.empty() || w.front() == '#' || w.front() == '%')
            continue;
        // Comments and blank lines leave `first` set, so they may stand above the base line. After
        // any code line, "base" is read as a code and fails the parse.
        if (first && w == "base") {
            first = false;
            std::string base(NextWord(rest));
            // Accepts either form of the name: "winansi" is found directly, "WinAnsiEncoding" is
            // first turned into "winansi".
            std::string shortBase = BuiltinEncoding(base) ? base : ShortNameOfBaseEncoding(base);
            const EncodingVector *b = BuiltinEncoding(shortBase);
            if (!b || !NextWord(rest).empty())
                return false;
            v.glyph = b->glyph;
            v.unicode = b->unicode;
            v.baseName = b->baseName;
            continue;
        }
        first = false;
        int code = 0;
        if (!ParseCode(w, code))
            return false;
        std::string_view glyph = NextWord(rest);
        if (glyph.empty() || glyph.size() > 127)
            return false;
        std::uint16_t unicode = GlyphUnicode(glyph);
        std::string_view u = NextWord(rest);
        if (!u.empty()) {
            unsigned value = 0;
            if (u.size() < 3 || u.substr(0, 2) != "U+" || !ParseNumber(u.substr(2), 16, value) || value > 0xFFFF)
                return false;
            unicode = std::uint16_t(value);
        }
        if (!NextWord(rest).empty())
            return false;
        v.glyph[size_t(code)] = std::string(glyph);
        v.unicode[size_t(code)] = unicode;
        any = true;
    }
    // A base line with a PDF name is enough by itself; a text of comments alone is refused.
    if (!any && v.baseName.empty())
        return false;
    out = std::move(v);
    return true;
}

bool ReadEncodingFile(const std::string &path, const std::string &shortName, EncodingVector &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseEncodingText(text, shortName, out);
}

}  // namespace tolvane::fonts

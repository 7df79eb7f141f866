// Type 1 font programs; see Type1Program.h.
#include "fonts/Type1Program.h"

#include <fstream>
#include <iterator>

namespace tolvane::fonts {
namespace {

// Splits a Type 1 font program into clear text, binary encrypted data and trailer. A first byte of
// 0x80 selects ParsePfb, which joins length-prefixed segments; anything else goes to ParsePfa,
// which searches the text for the boundaries and decodes the hex between them. Both fill a local
// Type1Parts and move it to `out` only on success.
bool ParsePfb(const std::string &b, Type1Parts &out)
{
    Type1Parts parts;
    size_t at = 0;
    int segment = 0;
    while (at + 2 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0x80)
            return false;
        int type = static_cast<unsigned char>(b[at + 1]);
        if (type == 3)
            break;
        if (at + 6 > b.size() || (type != 1 && type != 2))
            return false;
        size_t length = 0;
        // The length is little-endian, so it is built from the last byte down: 00 02 00 00 gives
        // 512.
        for (int i = 3; i >= 0; --i)
            length = length * 256 + static_cast<unsigned char>(b[at + 2 + size_t(i)]);
        at += 6;
        if (length > b.size() - at)
            return false;
        std::string data = b.substr(at, length);
        at += length;
        // Position decides the role of a text segment: before any encrypted data it is clear text,
        // after it trailer.
        if (type == 2)
            parts.encrypted += data;
        else if (parts.encrypted.empty())
            parts.clear += data;
        else
            parts.trailer += data;
        ++segment;
    }
    // The trailer may be missing; the other two parts may not.
    if (parts.clear.empty() || parts.encrypted.empty())
        return false;
    out = std::move(parts);
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParsePfa(const std::string &b, Type1Parts &out)
{
    if (b.compare(0, 2, "%!") != 0)
        return false;
    size_t eexec = b.find("eexec");
    if (eexec == std::string::npos)
        return false;
    size_t body = eexec + 5;
    // These blanks stay at the end of the clear part, which is cut at `body`.
    while (body < b.size() && (b[body] == '\r' || b[body] == '\n' || b[body] == ' ' || b[body] == '\t'))
        ++body;
    // The private part ends where the trailer's lines of zeros begin.
    size_t trailer = b.find(std::string(64, '0'), body);
    if (trailer == std::string::npos)
        return false;
    Type1Parts parts;
    parts.clear = b.substr(0, body);
    // Holds the first digit of a pair, or -1 between pairs. It survives blanks, so "4", a line
    // break and "1" still give 0x41.
    int high = -1;
    for (size_t i = body; i < trailer; ++i) {
        int v = HexValue(b[i]);
        if (v < 0) {
            if (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')
                continue;
            return false;
        }
        if (high < 0) {
            high = v;
        } else {
            parts.encrypted += char(high * 16 + v);
            high = -1;
        }
    }
    parts.trailer = b.substr(trailer);
    if (parts.encrypted.empty())
        return false;
    out = std::move(parts);
    return true;
}

}  // namespace

bool ParseType1Program(const std::string &bytes, Type1Parts &out)
{
    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0x80)
        return ParsePfb(bytes, out);
    return ParsePfa(bytes, out);
}

bool ReadType1Program(const std::string &path, Type1Parts &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseType1Program(bytes, out);
}

}  // namespace tolvane::fonts

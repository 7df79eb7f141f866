/*
 * Converts between bytes and hex text, two digits per byte with the high half first; the string
 * and vector overloads of BytesToHex pass through the pointer version.
 */
#include "HexText.h"

namespace testkit {

std::string HexToBytes(const std::string &hex)
{
    std::string out;
    // A last unpaired digit is dropped, so "abc" gives the single byte 0xAB. std::stoi throws when
    // a pair doesn't start with a hex digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::vector<uint8_t> HexToByteVector(const std::string &hex)
{
    const std::string bytes = HexToBytes(hex);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string BytesToHex(const uint8_t *bytes, size_t size)
{
    static const char *d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < size; ++i) {
        s += d[bytes[i] >> 4];
        s += d[bytes[i] & 15];
    }
    return s;
}

std::string BytesToHex(const std::string &bytes)
{
    return BytesToHex(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

std::string BytesToHex(const std::vector<uint8_t> &bytes) { return BytesToHex(bytes.data(), bytes.size()); }

}  // namespace testkit

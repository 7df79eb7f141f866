// PFM reader; see PfmReader.h.
#include "fonts/PfmReader.h"

namespace tolvane::fonts {
namespace {

// Little-endian reads that fail instead of running past the end.
struct Bytes {
    const std::vector<std::uint8_t> &b;
    // Stays false once a read has failed. Failed reads return 0, so a run of them can be checked
    // once at its end.
    bool ok = true;
    unsigned U8(size_t at)
    {
        if (at >= b.size()) {
            ok = false;
            return 0;
        }
        return b[at];
    }
    unsigned U16(size_t at) { return U8(at) | (U8(at + 1) << 8); }
    // Going through 16 bits restores the sign: 0xFF38 becomes -200.
    int S16(size_t at) { return std::int16_t(std::uint16_t(U16(at))); }
    std::uint32_t U32(size_t at) { return U16(at) | (std::uint32_t(U16(at + 2)) << 16); }
};

constexpr size_t kHeaderSize = 117;
constexpr size_t kExtensionSize = 30;

}  // namespace

// Reads fields at fixed offsets, then follows the stored offsets to the extended metrics, widths
// and driver name. Everything collects in `m`, so a failure leaves `out` untouched.
bool ParsePfm(const std::vector<std::uint8_t> &bytes, PfmMetrics &out)
{
    Bytes in{bytes};
    // The required 147 bytes cover the header reads below, the last being four bytes at 139.
    if (bytes.size() < kHeaderSize + kExtensionSize)
        return false;
    unsigned version = in.U16(0);
    if (version != 0x100 && version != 0x200 && version != 0x300)
        return false;
    PfmMetrics m;
    m.italic = in.U8(80) != 0;
    m.weight = int(in.U16(83));
    m.charset = int(in.U8(85));
    unsigned pixHeight = in.U16(88);
    // Bit 0 of the pitch byte is set for variable pitch.
    m.fixedPitch = (in.U8(90) & 1) == 0;
    unsigned avgWidth = in.U16(91);
    m.firstChar = int(in.U8(95));
    m.lastChar = int(in.U8(96));
    std::uint32_t extMetrics = in.U32(119);
    std::uint32_t extentTable = in.U32(123);
    std::uint32_t driverInfo = in.U32(139);
    int ascent = in.S16(74);
    if (!in.ok || m.lastChar < m.firstChar)
        return false;

    // Extended metrics: master units and the vertical values.
    double scale = 1.0;
    if (extMetrics) {
        unsigned masterUnits = in.U16(extMetrics + 12);
        // Zero units keep scale 1 and avoid a division by zero. With 2048 units, a stored cap
        // height of 1434 becomes 700.
        if (masterUnits)
            scale = 1000.0 / masterUnits;
        m.capHeight = int(in.S16(extMetrics + 14) * scale);
        m.xHeight = int(in.S16(extMetrics + 16) * scale);
        m.descender = -int(in.S16(extMetrics + 20) * scale);
        m.italicAngle = float(in.S16(extMetrics + 22)) / 10.0f;
        m.underlinePosition = -int(in.S16(extMetrics + 32) * scale);
        m.underlineThickness = int(in.S16(extMetrics + 34) * scale);
        if (!in.ok)
            return false;
    } else if (pixHeight) {
        // Here the pixel height counts as 1000 units: height 20 gives scale 50, so width 11
        // becomes 550.
        scale = 1000.0 / pixHeight;
    }
    m.ascent = int(ascent * scale);
    m.defaultWidth = int(avgWidth * scale);

    if (extentTable) {
        // Both limits come from single bytes and are in order, so at most 256 widths are read.
        // Adding 0.5 rounds to nearest.
        for (int c = m.firstChar; c <= m.lastChar; ++c)
            m.widths.push_back(int(in.U16(extentTable + size_t(c - m.firstChar) * 2) * scale + 0.5));
        if (!in.ok)
            return false;
    } else {
        m.widths.assign(size_t(m.lastChar - m.firstChar + 1), m.defaultWidth);
    }

    // An offset beyond the file leaves the name empty instead of failing.
    if (driverInfo && driverInfo < bytes.size()) {
        for (size_t i = driverInfo; i < bytes.size() && bytes[i] && i - driverInfo < 127; ++i)
            m.postScriptName += char(bytes[i]);
    }
    out = std::move(m);
    return true;
}

}  // namespace tolvane::fonts

// PFM reader; see PfmReader.h.
#include "fonts/PfmReader.h"

#include <fstream>
#include <iterator>

#include "fonts/EncodingVector.h"

namespace tolvane::fonts {
namespace {

// Little-endian reads that fail instead of running past the end.
struct Bytes {
    // Refers to the caller's buffer without copying it, so the buffer must outlive the reader.
    const std::vector<std::uint8_t> &b;
    // Once false it stays false, so a run of reads can be checked once at the end. Values read
    // before that check may be zeros standing in for absent bytes.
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
    // The 16 bits are reinterpreted as signed: 0xFF9C reads as -100.
    int S16(size_t at) { return std::int16_t(std::uint16_t(U16(at))); }
    std::uint32_t U32(size_t at) { return U16(at) | (std::uint32_t(U16(at + 2)) << 16); }
};

// Together the two sizes make 147 bytes, which covers the reads at fixed offsets; the last is the
// four-byte value at 139.
constexpr size_t kHeaderSize = 117;
constexpr size_t kExtensionSize = 30;

}  // namespace

// Fills a local result and moves it to out only at the end, so out is untouched when the data is
// refused. On success widths holds exactly lastChar - firstChar + 1 entries, which LoadPfmFile
// relies on when it indexes by code - firstChar.
bool ParsePfm(const std::vector<std::uint8_t> &bytes, PfmMetrics &out)
{
    Bytes in{bytes};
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
    // A reversed range is refused here, so the width table below has at least one entry.
    if (!in.ok || m.lastChar < m.firstChar)
        return false;

    // Extended metrics: master units and the vertical values.
    double scale = 1.0;
    // Offsets of 0 mean that the table is absent. Without this one the pixel height sets the
    // scale; with it, a master unit count of 0 leaves the scale at 1.
    if (extMetrics) {
        unsigned masterUnits = in.U16(extMetrics + 12);
        if (masterUnits)
            scale = 1000.0 / masterUnits;
        // With 2000 master units the scale is 0.5, so a stored cap height of 1400 becomes 700. The
        // casts here cut fractions off, while the widths below are rounded.
        m.capHeight = int(in.S16(extMetrics + 14) * scale);
        m.xHeight = int(in.S16(extMetrics + 16) * scale);
        // Stored as a distance below the baseline, but the record counts upwards: 212 becomes -212
        // at scale 1. The underline position is turned round in the same way.
        m.descender = -int(in.S16(extMetrics + 20) * scale);
        // The slant is stored in tenths of a degree, so -120 gives -12.0. It is an angle and is
        // not scaled.
        m.italicAngle = float(in.S16(extMetrics + 22)) / 10.0f;
        m.underlinePosition = -int(in.S16(extMetrics + 32) * scale);
        m.underlineThickness = int(in.S16(extMetrics + 34) * scale);
        if (!in.ok)
            return false;
    } else if (pixHeight) {
        scale = 1000.0 / pixHeight;
    }
    m.ascent = int(ascent * scale);
    m.defaultWidth = int(avgWidth * scale);

    if (extentTable) {
        // Two bytes per character, starting with firstChar. At 2048 units an extent of 1139 gives
        // 556.15 and is stored as 556.
        for (int c = m.firstChar; c <= m.lastChar; ++c)
            m.widths.push_back(int(in.U16(extentTable + size_t(c - m.firstChar) * 2) * scale + 0.5));
        if (!in.ok)
            return false;
    } else {
        m.widths.assign(size_t(m.lastChar - m.firstChar + 1), m.defaultWidth);
    }

    // The name is optional: an offset outside the data leaves it empty instead of failing the
    // parse. It ends at a zero byte, at the end of the data or after 127 characters.
    if (driverInfo && driverInfo < bytes.size()) {
        for (size_t i = driverInfo; i < bytes.size() && bytes[i] && i - driverInfo < 127; ++i)
            m.postScriptName += char(bytes[i]);
    }
    out = std::move(m);
    return true;
}

bool LoadPfmFile(FontRecord &record, const std::string &path, const EncodingVector *encoding)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    PfmMetrics m;
    if (!ParsePfm(bytes, m))
        return false;

    // -1 marks a code outside the file's range and is kept apart from a real width of 0.
    auto ownWidth = [&](int code) {
        return code >= m.firstChar && code <= m.lastChar ? m.widths[size_t(code - m.firstChar)] : -1;
    };
    // When code 32 is outside the range, the scaled average width takes its place as the fallback.
    int space = ownWidth(32);
    if (space < 0)
        space = m.defaultWidth;
    // An ANSI font's codes are those of Windows-1252; another encoding is
    // measured through the Unicode value both codes stand for.
    const EncodingVector *ansi = BuiltinEncoding("winansi");
    bool symbolic = m.charset == 2;
    for (int code = 0; code < 256; ++code) {
        int w = -1;
        if (!encoding || symbolic) {
            // No encoding means the codes are the font's own, so no detour through Unicode is
            // needed.
            w = ownWidth(code);
        } else if (encoding->unicode[size_t(code)]) {
            for (int a = 0; a < 256 && w < 0; ++a)
                if (ansi->unicode[size_t(a)] == encoding->unicode[size_t(code)])
                    w = ownWidth(a);
        }
        // Only a negative value falls back, so a glyph of width 0 keeps it.
        record.widths[code] = w < 0 ? space : w;
    }
    record.kind = kFontType1;
    record.collection = kCollectionNone;
    record.fixedPitch = m.fixedPitch ? 1 : 0;
    record.italicAngle = m.italicAngle;
    record.ascender = m.ascent;
    record.capHeight = m.capHeight;
    record.xHeight = m.xHeight;
    record.descender = m.descender;
    record.underlinePosition = m.underlinePosition;
    record.underlineThickness = m.underlineThickness;
    record.encodingScheme = symbolic ? "FontSpecific" : "AdobeStandardEncoding";
    record.fontFile2 = m.postScriptName;
    // A weight of 700 passes "Bold" and sets the force-bold bit; 400 passes "Medium", which sets
    // none.
    record.flags = Type1Flags(m.fixedPitch, symbolic, m.italic ? (m.italicAngle ? m.italicAngle : -12.0f) : 0.0f,
                              m.weight >= 600 ? "Bold" : "Medium");
    return true;
}

}  // namespace tolvane::fonts

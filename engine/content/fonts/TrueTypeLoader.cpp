// Font records from TrueType and OpenType data; see TrueTypeLoader.h.
#include "fonts/TrueTypeLoader.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace tolvane::fonts {
namespace {

// ComputeFontFlags sets this bit and CharacterOfCode tests it, so a record's flags must be filled
// in before characters are looked up through it.
constexpr int kSymbolicFlag = 4;

// v x 1000 / unitsPerEm, rounded half away from zero.
int Scale(int v, int unitsPerEm)
{
    double x = double(v) * 1000.0 / unitsPerEm;
    // Adding the half before the floor, or taking it off before the ceil, treats both signs alike:
    // at 2000 units per em, 25 gives 12.5 and becomes 13, and -25 becomes -13.
    return int(x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5));
}

// The encoding check: which slot the font is measured in, and whether it
// is a symbol font. False when the font has no table for the encoding.
bool CheckEncoding(const truetype::TrueTypeFont &font, int &slot, bool &symbolic)
{
    const truetype::WindowsCmap &w = font.windows;
    symbolic = false;
    // Builtin follows the tables the font has: a Windows symbol table keeps the slot, another
    // Windows table moves it to 0, and a Macintosh table alone moves it to 1. With neither, the
    // slot stays builtin and the check still passes.
    if (slot == kSlotBuiltin) {
        if (w.present && w.encodingId == 0)
            symbolic = true;
        else if (w.present)
            slot = 0;
        else if (font.mac.present)
            slot = 1;
        return true;
    }
    if (slot == 0) {
        if (!w.present)
            return false;
        if (w.encodingId == 0) {
            symbolic = true;
            slot = kSlotBuiltin;
        }
        return true;
    }
    // From here on the slot is left as asked and `symbolic` stays false: slot 1 needs the
    // Macintosh table, any other slot the Windows one.
    if (slot == 1)
        return font.mac.present;
    return w.present;
}

// Everything but the widths, from the parsed tables.
void ApplyMetrics(const truetype::TrueTypeFont &font, FontRecord &record)
{
    int em = font.head.unitsPerEm;
    // The stem width is estimated from the weight class: 400 gives about 6.15, squared 37.9, and
    // with 50 added 87 after truncation; 700 gives 165.
    float weight = float(font.os2.usWeightClass) * 0.015384615f;
    record.stemV = int(weight * weight + 50);
    record.italicAngle = font.post.italicAngle;
    record.fixedPitch = font.post.isFixedPitch ? 1 : 0;
    record.fontBox[0] = float(Scale(font.head.xMin, em));
    record.fontBox[1] = float(Scale(font.head.yMin, em));
    record.fontBox[2] = float(Scale(font.head.xMax, em));
    record.fontBox[3] = float(Scale(font.head.yMax, em));
    record.underlinePosition = Scale(font.post.underlinePosition, em);
    record.underlineThickness = Scale(font.post.underlineThickness, em);
    // A cap height of 0 counts as absent. The substitute is already in thousandths of the em, so
    // it is not scaled.
    record.capHeight = font.os2.sCapHeight ? Scale(font.os2.sCapHeight, em) : 666;
    record.xHeight = Scale(font.os2.sxHeight, em);
    record.ascender = Scale(font.os2.sTypoAscender, em);
    record.descender = Scale(font.os2.sTypoDescender, em);
    record.encodingScheme =
        font.windows.present && font.windows.encodingId == 1 ? "AdobeStandardEncoding" : "FontSpecific";
    const truetype::NameTable &n = font.name;
    // Name 6 is preferred, and name 4 steps in when it is missing or empty; the loop below drops
    // blanks, which a PostScript name cannot contain.
    std::string ps = n.present[6] && !n.strings[6].empty() ? n.strings[6] : n.strings[4];
    record.fontFile2.clear();
    for (char c : ps)
        if (c != ' ')
            record.fontFile2 += c;
}

void ApplyWidths(const truetype::TrueTypeFont &font, FontRecord &record, const EncodingVector *encoding)
{
    for (int c = 0; c < 256; ++c) {
        std::uint32_t glyph;
        // Slot 1 looks the byte up directly in the format 0 table. The other slots first turn it
        // into a character, which depends on the record's flags and symbol page.
        if (record.encodingSlot == 1)
            glyph = font.CharToGlyphFormat0(c);
        else
            glyph = font.CharToGlyphFormat4(CharacterOfCode(record, encoding, static_cast<unsigned char>(c)));
        record.widths[c] = font.GlyphWidth(glyph);
    }
}

bool ReadWholeFile(const std::string &path, std::vector<std::uint8_t> &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, so the parser is not handed zero bytes.
    return !in.bad() && !out.empty();
}

}  // namespace

std::uint32_t CharacterOfCode(const FontRecord &record, const EncodingVector *encoding, unsigned char code)
{
    // A symbol font ignores the encoding: page 0xF000 and code 0x41 give 0xF041. Otherwise a null
    // encoding makes the byte its own character value.
    if (record.flags & kSymbolicFlag)
        return std::uint32_t(record.symbolPage) + code;
    return encoding ? encoding->unicode[code] : code;
}

int ComputeFontFlags(const truetype::TrueTypeFont &font, bool symbolic)
{
    int flags = symbolic ? kSymbolicFlag : 32;
    if (font.post.isFixedPitch)
        flags |= 1;
    // sFamilyClass 1 to 7 are the serif classes (8 is sans serif); a font
    // without a class may still say so in its Latin PANOSE serif style.
    int family = font.os2.sFamilyClass >> 8;
    bool panoseSerif = font.os2.panose[0] == 2 && font.os2.panose[1] >= 2 && font.os2.panose[1] <= 10;
    if ((family >= 1 && family <= 7) || (family == 0 && panoseSerif))
        flags |= 2;
    // One of the three italic signs is enough; they need not agree.
    if (font.post.italicAngle != 0 || (font.os2.fsSelection & 1) || (font.head.macStyle & 2))
        flags |= 64;
    if (font.os2.usWeightClass >= 700 || (font.head.macStyle & 1))
        flags |= 262144;
    return flags;
}

// The first matching bit decides, so a font with both bits 17 and 18 gets 128, and bit 31 counts
// only when none of bits 17 to 21 is set.
std::uint8_t CharsetOfCodePages(std::uint32_t r)
{
    // The far-eastern pages first: such fonts also cover Latin 1.
    if (r & (1u << 17))
        return 128;
    if (r & (1u << 18))
        return 134;
    if (r & (1u << 19))
        return 129;
    if (r & (1u << 20))
        return 136;
    if (r & (1u << 21))
        return 130;
    if (r & (1u << 31))
        return 2;
    return 0;
}

bool LoadTrueTypeFont(FontRecord &record, std::vector<std::uint8_t> file, int &slot, bool embed,
                      const SlotVector &slots)
{
    // This runs before the first check, so a caller must not count on the record's earlier values
    // after a false return.
    SetFontDefaults(record);
    truetype::TrueTypeFont font;
    if (!truetype::ReadTrueTypeFont(file.data(), file.size(), font))
        return false;
    // The check works on a copy; the caller's slot is changed only once the load has succeeded.
    int finalSlot = slot;
    bool symbolic = false;
    if (!CheckEncoding(font, finalSlot, symbolic))
        return false;
    // fsType 2: restricted licence embedding.
    if (embed && font.os2.fsType == 2)
        return false;
    record.kind = font.hasCff ? kFontOpenTypeCff : kFontTrueType;
    record.encodingSlot = finalSlot;
    record.name = font.name.strings[4];
    ApplyMetrics(font, record);
    record.flags = ComputeFontFlags(font, symbolic);
    // Keeps the page of the first character: 0xF020 gives 0xF000, to which CharacterOfCode adds
    // the byte code.
    record.symbolPage = std::uint16_t(font.os2.usFirstCharIndex & 0xFF00);
    // Must follow the setting of encodingSlot, flags and symbolPage, since the glyph lookup reads
    // all three. `slots` is asked only for a slot of 0 or more, and may itself be empty.
    ApplyWidths(font, record, finalSlot >= 0 && slots ? slots(finalSlot) : nullptr);
    record.fontData = std::move(file);
    slot = finalSlot;
    return true;
}

bool LoadTrueTypeFontFile(FontRecord &record, const std::string &path, int &slot, bool embed, const SlotVector &slots)
{
    std::vector<std::uint8_t> file;
    // When the file cannot be read, the second call is skipped and the record stays untouched.
    return ReadWholeFile(path, file) && LoadTrueTypeFont(record, std::move(file), slot, embed, slots);
}

bool LoadSystemFontFile(const fontsource::InstalledFontSource &source, const fontsource::FaceRequest &request,
                        std::vector<std::uint8_t> &file)
{
    file.clear();
    if (request.face.empty() || request.face.size() > 31)
        return false;
    if (!source.FontFile(request, file))
        return false;
    static const std::uint8_t kTrueType[4] = {0, 1, 0, 0};
    // The size test comes first so that both four-byte comparisons stay inside the data.
    bool accepted = file.size() > 9 && (std::equal(kTrueType, kTrueType + 4, file.begin()) ||
                                        std::equal(file.begin(), file.begin() + 4, "OTTO"));
    if (!accepted)
        file.clear();
    return accepted;
}

bool LoadHostFont(FontRecord &record, const fontsource::InstalledFontSource &source,
                  const fontsource::FaceRequest &request, bool embed, const SlotVector &slots)
{
    std::vector<std::uint8_t> file;
    if (!LoadSystemFontFile(source, request, file))
        return false;
    truetype::TrueTypeFont font;
    // This parse picks the slot; LoadTrueTypeFont parses the bytes again for the record. A font
    // with only a Macintosh table is refused here.
    if (!truetype::ReadTrueTypeFont(file.data(), file.size(), font) || !font.windows.present)
        return false;
    int slot = font.windows.encodingId == 0 ? kSlotBuiltin : 0;
    if (!LoadTrueTypeFont(record, std::move(file), slot, embed, slots))
        return false;
    // These fields are set after the load because LoadTrueTypeFont writes the font's own name into
    // the record.
    record.name = request.face;
    record.installed = true;
    record.charset = CharsetOfCodePages(font.os2.ulCodePageRange1);
    record.cjk = record.charset == 128 || record.charset == 129 || record.charset == 134 || record.charset == 136;
    return true;
}

}  // namespace tolvane::fonts

// Font dictionaries of fonts loaded from TrueType and OpenType data: a
// simple font with the whole program embedded, and the Type 0 font over a
// CIDFontType2 font with a subset program that installed fonts found by
// name are embedded as.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"
#include "fonts/FontDictionaryParts.h"
#include "fonts/FontLookup.h"
#include "fonts/TrueTypeLoader.h"
#include "truetype/TrueTypeReader.h"
#include "truetype/TrueTypeSubset.h"

namespace tolvane::fonts {
namespace {

// A font program stream: /FontFile2 (TrueType, with /Length1) or
// /FontFile3 of a bare CFF program.
int WriteProgramStream(WriterContext *ctx, const std::uint8_t *bytes, std::size_t size, bool cff)
{
    char entries[64];
    if (cff) {
        std::snprintf(entries, sizeof entries, "/Subtype /Type1C ");
    } else {
        const FormatArg args[] = {MakeFormatArg(int64_t(size))};
        FormatText(ctx, entries, sizeof entries, "/Length1 %ld ", args, 1);
    }
    int id = BeginDataStreamObject(ctx, entries);
    if (!id)
        return 0;
    WriteBytes(ctx, bytes, size);
    EndStreamObject(ctx);
    return id;
}

// Six capital letters that name a subset, taken from what it holds, so the
// same text gives the same file.
std::string SubsetTag(const FontRecord &r)
{
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::uint32_t v) {
        h ^= v;
        h *= 16777619u;
    };
    for (char c : r.fontFile2)
        mix(std::uint8_t(c));
    for (const auto &pair : r.unicodeMap)
        mix(pair.second);
    std::string tag(6, 'A');
    for (char &c : tag) {
        c = char('A' + h % 26);
        h /= 26;
        h = h * 2654435761u + 1;
    }
    return tag;
}

// Glyph of each shown character, asked of the font's source; a failed
// read gives false.
bool GlyphsOfCharacters(const FontCatalog &table, const FontRecord &r, std::vector<std::uint16_t> &glyphs)
{
    glyphs.assign(1, 0);  // code 0: .notdef
    std::vector<std::uint8_t> cmap;
    fontsource::FaceRequest request;
    request.face = r.name;
    request.bold = table.boldRequest;
    request.italic = table.italicRequest;
    truetype::WindowsCmap windows;
    truetype::MacCmap mac;
    if (!table.installedFonts || !table.installedFonts->FontTable(request, "cmap", 0, 0, cmap) ||
        !truetype::ReadCmapTable(cmap.data(), cmap.size(), windows, mac) || !windows.present)
        return false;
    for (const auto &pair : r.unicodeMap)
        glyphs.push_back(windows.GlyphOf(pair.second));
    return true;
}

int WriteCidToUnicode(WriterContext *ctx, const FontRecord &r)
{
    std::vector<std::pair<int, int>> codes;
    for (const auto &pair : r.unicodeMap)
        codes.emplace_back(int(pair.first), int(pair.second));
    return WriteToUnicodeCMap(ctx, codes, 2);
}

}  // namespace

void WriteTrueTypeFont(WriterContext *ctx, const FontCatalog &table, const FontRecord &r)
{
    bool cff = r.kind == kFontOpenTypeCff;
    int programId = 0;
    if (r.embed && !r.fontData.empty()) {
        if (!cff) {
            programId = WriteProgramStream(ctx, r.fontData.data(), r.fontData.size(), false);
        } else {
            truetype::TrueTypeFont font;
            if (truetype::ReadTrueTypeFont(r.fontData.data(), r.fontData.size(), font) && font.hasCff)
                programId = WriteProgramStream(ctx, r.fontData.data() + font.cffOffset, font.cffLength, true);
        }
        if (!programId)
            ReportErrorFormat(ctx, kErrorBadValue, "font %s: its program could not be embedded", r.name.c_str());
    }
    int toUnicodeId = WriteEncodingToUnicode(ctx, table, r);
    int descriptorId = AllocObjectId(ctx);
    const std::string &baseFont = r.fontFile2.empty() ? r.name : r.fontFile2;
    // A bare CFF program is a Type 1 font's compact form.
    WriteSimpleFontDictionary(ctx, table, r, cff ? "Type1" : "TrueType", baseFont, toUnicodeId, descriptorId);
    WriteFontDescriptor(ctx, descriptorId, baseFont, r, cff ? "FontFile3" : "FontFile2", programId);
}

void WriteEmbeddedCidFont(WriterContext *ctx, const FontCatalog &table, const FontRecord &r)
{
    std::string baseFont = SubsetTag(r) + "+" + (r.fontFile2.empty() ? r.name : r.fontFile2);
    truetype::TrueTypeFont font;
    truetype::TrueTypeSubset subset;
    std::vector<std::uint16_t> glyphs;
    truetype::ReadFailure why;
    bool built = truetype::ReadTrueTypeFont(r.fontData.data(), r.fontData.size(), font, &why) &&
                 GlyphsOfCharacters(table, r, glyphs) &&
                 truetype::BuildTrueTypeSubset(r.fontData.data(), r.fontData.size(), font, glyphs, subset, &why);
    int programId = 0;
    if (built)
        programId = WriteProgramStream(ctx, subset.bytes.data(), subset.bytes.size(), false);
    else
        ReportErrorFormat(ctx, kErrorBadValue, "font %s: no subset embedded (%s)", r.name.c_str(),
                          why.where.empty() ? "its glyphs could not be read" : why.where.c_str());
    int toUnicodeId = WriteCidToUnicode(ctx, r);
    int cidFontId = AllocObjectId(ctx);
    int descriptorId = AllocObjectId(ctx);

    BeginObject(ctx, r.objectId);
    WriteText(ctx, "<</Type /Font /Subtype /Type0 /BaseFont ");
    WriteFontName(ctx, baseFont);
    WriteText(ctx, " /Encoding /Identity-H /DescendantFonts [");
    WriteReference(ctx, cidFontId);
    WriteText(ctx, "] ");
    if (toUnicodeId) {
        WriteText(ctx, "/ToUnicode ");
        WriteReference(ctx, toUnicodeId);
    }
    WriteText(ctx, ">> endobj ");

    BeginObject(ctx, cidFontId);
    WriteText(ctx, "<</Type /Font /Subtype /CIDFontType2 /BaseFont ");
    WriteFontName(ctx, baseFont);
    WriteText(ctx, " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor ");
    WriteReference(ctx, descriptorId);
    // Code i is glyph i of the subset: the identity map.
    WriteFormat(ctx, " /CIDToGIDMap /Identity /DW %d /W [0 [", font.GlyphWidth(0));
    for (size_t i = 0; i < glyphs.size(); ++i)
        WriteFormat(ctx, i ? " %d" : "%d", font.GlyphWidth(glyphs[i]));
    WriteText(ctx, "]] >> endobj ");
    WriteFontDescriptor(ctx, descriptorId, baseFont, r, "FontFile2", programId);
}

}  // namespace tolvane::fonts

// The font objects written when a document ends: simple fonts for the
// standard and metric-file fonts, Type0 fonts for the CJK fonts.
//
// The 14 standard fonts are named only: every reader carries their
// metrics, so they get neither /Widths nor a descriptor. Any other font
// gets both, so that a reader that substitutes it keeps our spacing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "StringWriters.h"
#include "WriterInternal.h"
#include "fonts/CjkFonts.h"
#include "fonts/CoreFontMetrics.h"
#include "fonts/FontCatalog.h"
#include "fonts/FontDictionaryParts.h"
#include "fonts/FontLookup.h"
#include "fonts/Type1FontFile.h"

using tolvane::fonts::EncodingVector;
using tolvane::fonts::FontRecord;

namespace tolvane::fonts {

// The slash is written apart from the name, because it starts the PDF name and must not pass
// through the escaping of the body.
void WriteFontName(WriterContext *ctx, const std::string &name)
{
    WriteChar(ctx, '/');
    WriteNameBody(ctx, name.data(), name.size());
}

// /Encoding of a simple font: the standard encodings by name, any other
// as a dictionary with the codes that differ from its base (every code for
// an encoding without a base, empty codes as .notdef).
void WriteSimpleEncoding(WriterContext *ctx, const FontCatalog &table, const FontRecord &r)
{
    const EncodingVector *v = table.Slot(r.encodingSlot);
    if (!v)
        return;  // the font's own encoding
    // These two slots match a predefined PDF encoding completely, so its name alone is enough and
    // no differences are needed.
    if (r.encodingSlot == 0 || r.encodingSlot == 1) {
        WriteFormat(ctx, "/Encoding /%s ", v->baseName.c_str());
        return;
    }
    // base stays null when the encoding names no base or the name is not a built-in one. The loop
    // below then has nothing to compare with and lists all 256 codes.
    const EncodingVector *base = nullptr;
    if (!v->baseName.empty())
        base = tolvane::fonts::BuiltinEncoding(tolvane::fonts::ShortNameOfBaseEncoding(v->baseName));
    WriteText(ctx, "/Encoding <</Type /Encoding ");
    // The base is named only when it was found, because the differences are worked out against
    // that same table. A reader starting from another base would show wrong glyphs for the codes
    // left out.
    if (base)
        WriteFormat(ctx, "/BaseEncoding /%s ", v->baseName.c_str());
    WriteText(ctx, "/Differences [");
    int next = -1;  // the code the last name stands for + 1
    for (int code = 0; code < 256; ++code) {
        const std::string &glyph = v->glyph[size_t(code)];
        // Equal names are left to the base, and this includes codes that are empty in both. A code
        // that is empty here but filled in the base does differ and has to be listed.
        if (base && base->glyph[size_t(code)] == glyph)
            continue;
        if (code != next)
            WriteFormat(ctx, "%d", code);
        WriteFontName(ctx, glyph.empty() ? ".notdef" : glyph);
        next = code + 1;
    }
    WriteText(ctx, "] >> ");
}

// The Unicode values of an encoding that readers cannot know by its name:
// the EBCDIC page and encoding files (whose glyph names may be any). The
// standard encodings and a font's own need none.
int WriteEncodingToUnicode(WriterContext *ctx, const FontCatalog &table, const FontRecord &r)
{
    const EncodingVector *v = table.Slot(r.encodingSlot);
    // A result of 0 means that there is no map, and WriteSimpleFontDictionary then leaves out
    // /ToUnicode. The null test covers slots that have no vector.
    if (!v || r.encodingSlot < 2)
        return 0;
    std::vector<std::pair<int, int>> codes;
    // Codes without a Unicode value are left out rather than mapped to U+0000. If none remains, no
    // stream object is started.
    for (int code = 0; code < 256; ++code)
        if (v->unicode[size_t(code)])
            codes.emplace_back(code, int(v->unicode[size_t(code)]));
    if (codes.empty())
        return 0;
    return WriteToUnicodeCMap(ctx, codes, 1);
}

// Writes the whole map as a stream object of its own and returns its id, or 0 if the stream could
// not be started. codeBytes is 1 for simple fonts; any other value is treated as two-byte codes.
// The pairs are written in the order given, and an empty list gives a map without bfchar blocks.
int WriteToUnicodeCMap(WriterContext *ctx, const std::vector<std::pair<int, int>> &codeToUnicode, int codeBytes)
{
    int id = BeginDataStreamObject(ctx, nullptr);
    if (!id)
        return 0;
    WriteText(ctx, "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n");
    // The code space must have the same byte length as the source codes written below, or a reader
    // would split the shown strings wrongly.
    WriteText(ctx, codeBytes == 1 ? "<00> <FF>" : "<0000> <FFFF>");
    WriteText(ctx, "\nendcodespacerange\n");
    // At most 100 entries per block.
    for (size_t first = 0; first < codeToUnicode.size(); first += 100) {
        // The count has to be known before the block opens. For 250 entries the blocks hold 100,
        // 100 and 50.
        size_t n = std::min<size_t>(100, codeToUnicode.size() - first);
        WriteFormat(ctx, "%d beginbfchar\n", int(n));
        // Code 0x41 for U+0041 is written <41> <0041> with one-byte codes and <0041> <0041> with
        // two-byte codes.
        for (size_t i = first; i < first + n; ++i)
            WriteFormat(ctx, codeBytes == 1 ? "<%02X> <%04X>\n" : "<%04X> <%04X>\n", codeToUnicode[i].first,
                        codeToUnicode[i].second);
        WriteText(ctx, "endbfchar\n");
    }
    WriteText(ctx, "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    EndStreamObject(ctx);
    return id;
}

// Writes only the entries taken from the record. The caller opens the dictionary, writes the font
// name and closes it, so simple, CID and CJK descriptors can share this part.
void WriteDescriptorMetrics(WriterContext *ctx, const FontRecord &r)
{
    WriteFormat(ctx, "/Flags %d /FontBBox [%f %f %f %f] /ItalicAngle %f /Ascent %d /Descent %d /CapHeight %d ", r.flags,
                double(r.fontBox[0]), double(r.fontBox[1]), double(r.fontBox[2]), double(r.fontBox[3]),
                double(r.italicAngle), r.ascender, r.descender, r.capHeight);
    // An x-height or horizontal stem of 0 means unknown here, and both keys are optional in PDF.
    // /StemV is required, so it is written even when it is 0.
    if (r.xHeight)
        WriteFormat(ctx, "/XHeight %d ", r.xHeight);
    WriteFormat(ctx, "/StemV %d ", r.stemV);
    if (r.stemH)
        WriteFormat(ctx, "/StemH %d ", r.stemH);
}

// /FirstChar and /LastChar promise 256 entries, so the loop must write one for each code,
// including codes that have no glyph.
void WriteWidthsArray(WriterContext *ctx, const FontRecord &r)
{
    WriteText(ctx, "/FirstChar 0 /LastChar 255 /Widths [");
    for (int code = 0; code < 256; ++code)
        WriteFormat(ctx, code ? " %d" : "%d", r.widths[code]);
    WriteText(ctx, "] ");
}

// The object number comes from the record; toUnicodeId and descriptorId may be 0 to leave their
// entries out. /Widths depends on descriptorId as well, so a font gets both or neither.
void WriteSimpleFontDictionary(WriterContext *ctx, const FontCatalog &table, const FontRecord &r, const char *subtype,
                               const std::string &baseFont, int toUnicodeId, int descriptorId)
{
    BeginObject(ctx, r.objectId);
    WriteText(ctx, "<</Type /Font /Subtype /");
    WriteText(ctx, subtype);
    WriteText(ctx, " /BaseFont ");
    WriteFontName(ctx, baseFont);
    WriteChar(ctx, ' ');
    WriteSimpleEncoding(ctx, table, r);
    if (toUnicodeId) {
        WriteText(ctx, "/ToUnicode ");
        WriteReference(ctx, toUnicodeId);
    }
    if (descriptorId) {
        WriteWidthsArray(ctx, r);
        WriteText(ctx, "/FontDescriptor ");
        WriteReference(ctx, descriptorId);
    }
    WriteText(ctx, ">> endobj ");
}

// id must be the number that the font dictionary already refers to. A programId of 0 gives a
// descriptor without a font program, and programKey is then not used.
void WriteFontDescriptor(WriterContext *ctx, int id, const std::string &fontName, const FontRecord &r,
                         const char *programKey, int programId)
{
    BeginObject(ctx, id);
    WriteText(ctx, "<</Type /FontDescriptor /FontName ");
    WriteFontName(ctx, fontName);
    WriteChar(ctx, ' ');
    WriteDescriptorMetrics(ctx, r);
    if (programId) {
        WriteFormat(ctx, "/%s ", programKey);
        WriteReference(ctx, programId);
    }
    WriteText(ctx, ">> endobj ");
}

}  // namespace tolvane::fonts

namespace {

using tolvane::fonts::WriteDescriptorMetrics;
using tolvane::fonts::WriteEncodingToUnicode;
using tolvane::fonts::WriteFontName;
using tolvane::fonts::WriteSimpleEncoding;

void WriteSimpleFont(WriterContext *ctx, const tolvane::fonts::FontCatalog &table, const FontRecord &r)
{
    // A standard font that is to be embedded is treated like any other font and gets widths and a
    // descriptor, since its program needs a descriptor to hang on.
    bool standard = tolvane::fonts::CoreFontIndex(r.name) >= 0 && !r.embed;
    int descriptorId = 0, programId = 0;
    // The map and the font program are complete objects of their own, so they are written before
    // the font dictionary is opened. The descriptor is different: only its number is reserved
    // here, and the object follows the dictionary that refers to it.
    int toUnicodeId = WriteEncodingToUnicode(ctx, table, r);
    if (!standard) {
        if (r.embed && !r.fontFile.empty())
            programId = tolvane::fonts::WriteType1Program(ctx, r.fontFile);
        descriptorId = AllocObjectId(ctx);
    }
    tolvane::fonts::WriteSimpleFontDictionary(ctx, table, r, "Type1", r.name, toUnicodeId, descriptorId);
    if (!standard)
        tolvane::fonts::WriteFontDescriptor(ctx, descriptorId, r.name, r, "FontFile", programId);
}

// The BaseFont of a CJK font: the known names are written as they are
// (some are given with their name escapes already), any other escaped.
void WriteCjkName(WriterContext *ctx, const FontRecord &r)
{
    WriteChar(ctx, '/');
    if (tolvane::fonts::IsKnownCjkFont(r.name))
        WriteText(ctx, r.name.c_str());
    else
        WriteNameBody(ctx, r.name.data(), r.name.size());
}

// Writes three objects that form a chain: the Type0 font, its CIDFont and the descriptor. No font
// program is attached, so the reader has to supply the glyphs.
void WriteCjkFont(WriterContext *ctx, const FontRecord &r)
{
    const tolvane::fonts::CjkCMap *cmap = tolvane::fonts::FindCjkCMap(r.encodingScheme);
    // The CMap decides the collection, except that collection 4 leaves the choice to the record.
    // The record's value also serves when the CMap name is unknown.
    int collection = cmap && cmap->collection != 4 ? cmap->collection : r.collection;
    int supplement = 0;
    const char *ordering = tolvane::fonts::CjkOrdering(collection, &supplement);
    // The second call fills in supplement again, so ordering and supplement come from the same
    // table entry.
    if (!ordering)
        ordering = tolvane::fonts::CjkOrdering(4, &supplement);
    // Both numbers are reserved before anything is written, because each object refers to the next
    // one in the chain.
    int cidFontId = AllocObjectId(ctx);
    int descriptorId = AllocObjectId(ctx);

    BeginObject(ctx, r.objectId);
    WriteText(ctx, "<</Type /Font /Subtype /Type0 /BaseFont ");
    WriteCjkName(ctx, r);
    WriteText(ctx, " /Encoding ");
    WriteFontName(ctx, r.encodingScheme);
    WriteText(ctx, " /DescendantFonts [");
    WriteReference(ctx, cidFontId);
    WriteText(ctx, "] >> endobj ");

    BeginObject(ctx, cidFontId);
    WriteText(ctx, "<</Type /Font /Subtype /CIDFontType0 /BaseFont ");
    WriteCjkName(ctx, r);
    // There is no /W array, so /DW makes the reader advance 1000 units, one em, for each
    // character.
    WriteFormat(ctx, " /CIDSystemInfo <</Registry (Adobe) /Ordering (%s) /Supplement %d>> /DW 1000 /FontDescriptor ",
                ordering, supplement);
    WriteReference(ctx, descriptorId);
    WriteText(ctx, ">> endobj ");

    BeginObject(ctx, descriptorId);
    WriteText(ctx, "<</Type /FontDescriptor /FontName ");
    WriteCjkName(ctx, r);
    WriteChar(ctx, ' ');
    WriteDescriptorMetrics(ctx, r);
    WriteText(ctx, ">> endobj ");
}

}  // namespace

void WriteFontObjects(WriterContext *ctx)
{
    tolvane::fonts::FontCatalog *table = GetFontTable(ctx);
    if (!table)
        return;
    for (int i = 0; i < table->count(); ++i) {
        const FontRecord &r = *table->Record(i);
        // An entry without an object number has nothing to be written under and is passed over.
        if (r.objectId <= 0)
            continue;
        // The order of these tests matters. An identity font can hold TrueType data too, and by
        // its kind alone it would be written as a simple font, while its text is shown with
        // two-byte codes.
        if (r.kind == tolvane::fonts::kFontCjk)
            WriteCjkFont(ctx, r);
        else if (r.identity)
            tolvane::fonts::WriteEmbeddedCidFont(ctx, *table, r);
        else if (r.kind == tolvane::fonts::kFontTrueType || r.kind == tolvane::fonts::kFontOpenTypeCff)
            tolvane::fonts::WriteTrueTypeFont(ctx, *table, r);
        else
            WriteSimpleFont(ctx, *table, r);
    }
}

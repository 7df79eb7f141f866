// The TrueType file reader and the font records made from it: the
// reader's edge cases on byte edits of real fonts, the encoding check,
// metrics and widths.
#include "fonts/TrueTypeLoader.h"
#include "truetype/TrueTypeReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "FontFiles.h"

using namespace tolvane;
using testkit::FontBytes;

namespace {

// `why` is filled in on success too, so a row that unexpectedly reads or fails can print it.
bool Reads(const FontBytes &f, truetype::TrueTypeFont &font, std::string *why = nullptr)
{
    truetype::ReadFailure failure;
    bool ok = truetype::ReadTrueTypeFont(f.bytes.data(), f.bytes.size(), font, &failure);
    if (why)
        *why = failure.where;
    return ok;
}

// The loader gets this as its callback for turning a slot into an encoding: 0 is winansi, 1 is
// macroman, and any other slot, such as -1 for builtin, has no vector and gives null.
const fonts::EncodingVector *Winansi(int slot)
{
    return slot == 0 ? fonts::BuiltinEncoding("winansi") : slot == 1 ? fonts::BuiltinEncoding("macroman") : nullptr;
}

// `slot` goes in as the encoding asked for and comes back as the one the loader settled on, so
// callers need a variable of their own.
bool Load(const FontBytes &f, fonts::FontRecord &record, int &slot, bool embed = false)
{
    return fonts::LoadTrueTypeFont(record, f.bytes, slot, embed, Winansi);
}

TEST(TrueTypeReader, EdgeCasesOfRealFonts)
{
    // Each row makes one edit to a real font, so a refusal can be laid to that edit. The unedited
    // rows show that the fonts read as they are.
    struct Case {
        const char *what;
        const char *file;
        std::function<void(FontBytes &)> edit;
        bool reads;
    } cases[] = {
        {"DejaVu Sans as shipped, its (3,10) subtable ignored", testkit::kDejaVuSans, [](FontBytes &) {}, true},
        {"a (3,0) subtable beside the (3,1) one", testkit::kDejaVuSans,
         [](FontBytes &f) {
             std::uint32_t r = f.CmapRecord(0, 3);  // points at the same format-4 table as (3,1)
             // The platform and encoding numbers are rewritten in place while the record's offset
             // stays, so the subtable itself is still good and only its label conflicts.
             f.SetU16(r, 3);
             f.SetU16(r + 2, 0);
         },
         false},
        {"format 6 codes 200 + 57 run past 255", testkit::kDejaVuSans,
         [](FontBytes &f) {
             // A cmap record holds its subtable's offset at byte 4, counted from the start of the
             // cmap table.
             std::uint32_t sub = f.Table("cmap") + f.U32(f.CmapRecord(1, 0) + 4);
             // Format 6 keeps the first code at byte 6 and the number of codes at byte 8. Here the
             // last code is 200 + 57 - 1 = 256, one too many for a byte.
             f.SetU16(sub + 6, 200);
             f.SetU16(sub + 8, 57);
         },
         false},
        {"format 6 codes 200 + 56 end at 255", testkit::kDejaVuSans,
         [](FontBytes &f) {
             std::uint32_t sub = f.Table("cmap") + f.U32(f.CmapRecord(1, 0) + 4);
             // The last code is 200 + 56 - 1 = 255, the highest that still fits, so this pins the
             // limit from the accepted side.
             f.SetU16(sub + 6, 200);
             f.SetU16(sub + 8, 56);
         },
         true},
        {"unitsPerEm 0", testkit::kDejaVuSans, [](FontBytes &f) { f.SetU16(f.Table("head") + 18, 0); }, false},
        {"numberOfHMetrics 0", testkit::kDejaVuSans, [](FontBytes &f) { f.SetU16(f.Table("hhea") + 34, 0); }, false},
        {"numberOfHMetrics above numGlyphs", testkit::kDejaVuSans,
         [](FontBytes &f) { f.SetU16(f.Table("hhea") + 34, 0xFFFF); }, false},
        {"last cmap segment not ending at FFFF", testkit::kDejaVuSans,
         [](FontBytes &f) {
             std::uint32_t sub = f.Table("cmap") + f.U32(f.CmapRecord(3, 1) + 4);
             // Format 4 stores twice the segment count at byte 6, and its array of end codes
             // starts at byte 14. With four segments segX2 is 8, and the last end code is at 14 +
             // 8 - 2 = 20. The format requires that entry to be FFFF.
             std::uint32_t segX2 = f.U16(sub + 6);
             f.SetU16(sub + 14 + segX2 - 2, 0xFFFE);
         },
         false},
        {"cmap subtable length too short for its segments", testkit::kDejaVuSans,
         [](FontBytes &f) { f.SetU16(f.Table("cmap") + f.U32(f.CmapRecord(3, 1) + 4) + 2, 16); }, false},
        {"name records past the end of the file", testkit::kDejaVuSans,
         [](FontBytes &f) { f.SetU16(f.Table("name") + 2, 0xFFFF); }, false},
        {"a name table of format 1", testkit::kDejaVuSans, [](FontBytes &f) { f.SetU16(f.Table("name"), 1); }, false},
        {"table directory longer than the file", testkit::kDejaVuSans, [](FontBytes &f) { f.SetU16(4, 0xFFFF); },
         false},
        {"head table offset beyond the file", testkit::kDejaVuSans,
         [](FontBytes &f) {
             // Directory records are 16 bytes each, after a 12-byte header: tag, checksum, offset
             // at byte 8 and length at byte 12. The new offset is close to the top of the signed
             // 32-bit range and far beyond the file.
             for (std::uint32_t i = 0; i < f.U16(4); ++i)
                 if (!std::memcmp(&f.bytes[12 + 16 * i], "head", 4))
                     f.SetU32(12 + 16 * i + 8, 0x7FFFFFF0);
         },
         false},
        {"no glyf table", testkit::kDejaVuSans,
         [](FontBytes &f) {
             // Renaming the tag hides the table from a lookup while its bytes and the rest of the
             // directory stay as they were.
             for (std::uint32_t i = 0; i < f.U16(4); ++i)
                 if (!std::memcmp(&f.bytes[12 + 16 * i], "glyf", 4))
                     f.bytes[12 + 16 * i] = 'x';
         },
         false},
        {"a CFF font without glyf and loca", testkit::kNimbusSansOtf, [](FontBytes &) {}, true},
        {"a symbol font with only (3,0)", testkit::kMarlett, [](FontBytes &) {}, true},
    };
    for (const Case &c : cases) {
        // The file is loaded anew for each row, so edits do not pile up. It has to be found before
        // the edit runs, since the edits index into its bytes.
        FontBytes f(c.file);
        ASSERT_TRUE(f.ok()) << c.file;
        c.edit(f);
        truetype::TrueTypeFont font;
        std::string why;
        EXPECT_EQ(Reads(f, font, &why), c.reads) << c.what << ": " << why;
    }
}

TEST(TrueTypeReader, TruncatedFilesGiveNoFont)
{
    FontBytes whole(testkit::kLiberationSans);
    ASSERT_TRUE(whole.ok());
    // The sizes cover an empty file, one byte less than the 12-byte header, the header alone, and
    // cuts further in. The bytes behind the cut are still in memory, so the reader must go by the
    // size it is given.
    for (std::size_t size : {std::size_t(0), std::size_t(11), std::size_t(12), std::size_t(200), whole.bytes.size() / 3,
                             whole.bytes.size() - 1}) {
        truetype::TrueTypeFont font;
        // The last table of the file decides whether a cut near the end
        // is seen; the cuts before it always are.
        bool ok = truetype::ReadTrueTypeFont(whole.bytes.data(), size, font);
        // The cut of a single byte is still read, but its result is left open.
        if (size < whole.bytes.size() / 2)
            EXPECT_FALSE(ok) << size;
    }
}

TEST(TrueTypeReader, GlyphsPastTheLastMetricTakeItsAdvance)
{
    FontBytes f(testkit::kDejaVuSans);
    // Byte 34 of hhea is the number of full metrics. Set to 10, it leaves glyphs 0 to 9 with an
    // advance of their own.
    f.SetU16(f.Table("hhea") + 34, 10);
    truetype::TrueTypeFont font;
    ASSERT_TRUE(Reads(f, font));
    // Glyph 6000 lies far past the last full metric and must get the advance of glyph 9, not a
    // value read from beyond the metrics.
    EXPECT_EQ(font.GlyphWidth(6000), font.GlyphWidth(9));
    // A full metric takes 4 bytes, so glyph 9 is at 9 x 4 = 36. The expected value scales 2048
    // units per em to 1000 with integer division, which drops the fraction.
    EXPECT_EQ(font.GlyphWidth(9), int(f.U16(f.Table("hmtx") + 36)) * 1000 / 2048);
}

TEST(TrueTypeFontRecord, EncodingCheckMetricsAndWidths)
{
    struct Case {
        const char *what;
        const char *file;
        // -1 asks for builtin, 0 for winansi and 1 for macroman. `slot` below is what the loader
        // makes of it and may differ.
        int askedSlot;
        bool loads;
        // The flags are those of a PDF font descriptor: 32 is nonsymbolic, 33 adds fixed pitch, 34
        // adds serif, and 4 is symbolic. A capHeight of -1 means that the row does not check it.
        int slot, flags, kind, capHeight;
        // A code of -1 skips the width check. Widths are in thousandths of the em: 'A' gives 1401
        // x 1000 / 2048 = 684 and eacute 1260 x 1000 / 2048 = 615, with fractions dropped.
        int code, width;
    } cases[] = {
        // 'A' 1401 units of 2048; the space 651; eacute 1260 (winansi E9).
        {"DejaVu Sans in winansi", testkit::kDejaVuSans, 0, true, 0, 32, 2, 666, 'A', 684},
        {"DejaVu Sans builtin turns winansi", testkit::kDejaVuSans, -1, true, 0, 32, 2, 666, 0xE9, 615},
        {"DejaVu Sans in macroman", testkit::kDejaVuSans, 1, true, 1, 32, 2, 666, 0x8E, 615},  // eacute
        {"Liberation Sans has a cap height", testkit::kLiberationSans, 0, true, 0, 32, 2, 688, ' ', 277},
        {"Liberation Mono is fixed pitch", testkit::kLiberationMono, 0, true, 0, 33, 2, -1, 'i', 600},
        {"DejaVu Serif is a serif font", testkit::kDejaVuSerif, 0, true, 0, 34, 2, -1, -1, 0},
        // Marlett's characters start at F020: code 0x30 is F030 ("zero").
        {"a symbol font asked for winansi is builtin", testkit::kMarlett, 0, true, -1, 4, 2, -1, 0x30, 1000},
        {"a symbol font in macroman", testkit::kMarlett, 1, true, 1, 32, 2, -1, -1, 0},
        {"a CFF font is kind 1", testkit::kNimbusSansOtf, 0, true, 0, 32, 1, -1, -1, 0},
    };
    for (const Case &c : cases) {
        FontBytes f(c.file);
        fonts::FontRecord r;
        // A copy, because Load overwrites it with the slot it chose.
        int slot = c.askedSlot;
        ASSERT_EQ(Load(f, r, slot), c.loads) << c.what;
        EXPECT_EQ(slot, c.slot) << c.what;
        // The choice is reported twice, through the argument and in the record, and the two must
        // agree.
        EXPECT_EQ(r.encodingSlot, c.slot) << c.what;
        EXPECT_EQ(r.flags, c.flags) << c.what;
        EXPECT_EQ(r.kind, c.kind) << c.what;
        if (c.capHeight >= 0)
            EXPECT_EQ(r.capHeight, c.capHeight) << c.what;
        if (c.code >= 0)
            EXPECT_EQ(r.widths[c.code], c.width) << c.what;
        EXPECT_EQ(r.fontData, f.bytes) << c.what << ": the whole file is kept";
    }
}

TEST(TrueTypeFontRecord, WidthsScaleByTheEmAndMetricsRound)
{
    FontBytes f(testkit::kDejaVuSans);
    // Each metric is 4 bytes with the advance first, so only the width of this glyph changes.
    f.SetU16(f.Table("hmtx") + 36 * 4, 1000);  // glyph 36 is 'A'
    fonts::FontRecord r;
    int slot = 0;
    ASSERT_TRUE(Load(f, r, slot));
    EXPECT_EQ(r.widths['A'], 488);  // 1000 x 1000 / 2048, truncated
    // bbox -2090 -948 3673 2524 and typo ascender/descender 1556/-492,
    // rounded half away from zero.
    EXPECT_FLOAT_EQ(r.fontBox[0], -1021);
    // -948 x 1000 / 2048 is -462.9 and gives -463; cutting off the fraction as the widths do would
    // give -462.
    EXPECT_FLOAT_EQ(r.fontBox[1], -463);
    EXPECT_FLOAT_EQ(r.fontBox[2], 1793);
    EXPECT_FLOAT_EQ(r.fontBox[3], 1232);
    // 1556 scales to 759.8 and rounds up to 760, while -492 scales to -240.2 and stays at -240.
    EXPECT_EQ(r.ascender, 760);
    EXPECT_EQ(r.descender, -240);
    // The formula comes to 87.9, so this value is truncated and not rounded like the metrics
    // above.
    EXPECT_EQ(r.stemV, 87);  // (400 / 65)^2 + 50
    // The record holds the font's name here; the bytes of the file are in fontData.
    EXPECT_EQ(r.fontFile2, "DejaVuSans");
    EXPECT_EQ(r.encodingScheme, "AdobeStandardEncoding");
}

TEST(TrueTypeFontRecord, EmbeddingFollowsTheLicenceBits)
{
    FontBytes f(testkit::kDejaVuSans);
    f.SetU16(f.Table("OS/2") + 8, 2);  // restricted licence
    fonts::FontRecord r;
    int slot = 0;
    // The licence is enforced only when embedding is asked for: the same bytes load on the next
    // line without it.
    EXPECT_FALSE(Load(f, r, slot, true));
    EXPECT_TRUE(Load(f, r, slot, false));
    f.SetU16(f.Table("OS/2") + 8, 8);  // editable embedding
    EXPECT_TRUE(Load(f, r, slot, true));
}

TEST(TrueTypeFontRecord, CharsetsFromCodePages)
{
    // Each bit of the range stands for a code page. The second row sets the Latin bit 0 together
    // with the Japanese bit 17 and expects 128, so the East Asian page must win over Latin.
    struct Case {
        std::uint32_t range;
        int charset;
    } cases[] = {{1u, 0},         {1u | 1u << 17, 128}, {1u << 18, 134}, {1u << 19, 129},
                 {1u << 20, 136}, {1u << 21, 130},      {1u << 31, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(fonts::CharsetOfCodePages(c.range), c.charset) << std::hex << c.range;
}

}  // namespace

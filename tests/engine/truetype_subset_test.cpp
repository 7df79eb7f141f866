// The subset file builder: composites keep pointing at their own
// components, the file passes an independent validator and draws the
// original outlines (fontTools is the independent reader), and a font that cannot be read whole gives no file.
#include "truetype/TrueTypeReader.h"
#include "truetype/TrueTypeSubset.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "FontFiles.h"
#include "TestKit.h"

using namespace tolvane;
using testkit::FontBytes;

namespace {

// DejaVu Sans: glyph 36 "A", 171 "eacute" (built from 72 "e" and 118
// "acute"), 444 "Aringacute" (from 135 "Aring" and 5923 "Acute").
constexpr std::uint16_t kA = 36, kEacute = 171, kE = 72, kAcute = 118, kAringAcute = 444;

bool Subset(const FontBytes &f, const std::vector<std::uint16_t> &glyphs, truetype::TrueTypeSubset &out,
            std::string *why = nullptr)
{
    truetype::TrueTypeFont font;
    truetype::ReadFailure failure;
    // The subset is built only if the font reads, and both steps report into the same `failure`,
    // so `why` tells the cause from either one.
    bool ok = truetype::ReadTrueTypeFont(f.bytes.data(), f.bytes.size(), font, &failure) &&
              truetype::BuildTrueTypeSubset(f.bytes.data(), f.bytes.size(), font, glyphs, out, &failure);
    if (why)
        *why = failure.where;
    return ok;
}

// Offset of glyph g in the file, for either loca format.
std::uint32_t GlyphAt(const FontBytes &f, int g)
{
    std::uint32_t loca = f.Table("loca");
    // Byte 50 of head selects the loca format. Long entries are byte offsets; short ones hold half
    // the offset, so a stored 100 means 200 bytes into glyf.
    bool longLoca = f.U16(f.Table("head") + 50) != 0;
    return f.Table("glyf") + (longLoca ? f.U32(loca + 4 * g) : f.U16(loca + 2 * g) * 2);
}

// A glyph ends where the next one starts, so this writes entry g + 1 and moves the start of the
// following glyph as well. In a short loca the offset is halved, so an odd one loses its last bit.
void SetGlyphEnd(FontBytes &f, int g, std::uint32_t offsetInGlyf)
{
    std::uint32_t loca = f.Table("loca");
    if (f.U16(f.Table("head") + 50) != 0)
        f.SetU32(loca + 4 * (g + 1), offsetInGlyf);
    else
        f.SetU16(loca + 2 * (g + 1), offsetInGlyf / 2);
}

// The lists are compared as text so that a failure prints the glyph numbers.
std::string Joined(const std::vector<std::uint16_t> &v)
{
    std::string s;
    for (std::uint16_t g : v)
        s += std::to_string(g) + " ";
    return s;
}

TEST(TrueTypeSubset, CompositesGetTheirComponentsUnderNewNumbers)
{
    FontBytes f(testkit::kDejaVuSans);
    truetype::TrueTypeSubset subset;
    ASSERT_TRUE(Subset(f, {0, kA, kEacute, kAringAcute}, subset));
    // The components follow the list, each once.
    EXPECT_EQ(Joined(subset.glyphs), Joined({0, kA, kEacute, kAringAcute, kE, kAcute, 135, 5923}));

    // Read back: eacute (new glyph 2) names new glyphs 4 and 5.
    FontBytes back("");
    // Putting the result into a FontBytes lets the same table lookups read the subset and the
    // source font.
    back.bytes = subset.bytes;
    // Four glyphs were asked for and four components were added, so maxp must count 8.
    EXPECT_EQ(back.U16(back.Table("maxp") + 4), 8u);
    std::uint32_t eacute = GlyphAt(back, 2);
    // A glyph starts with a 10-byte header. A component follows with 2 bytes of flags and then its
    // glyph number, which must now be the place of "e" in the new list, 4, and no longer 72.
    EXPECT_EQ(back.U16(eacute + 10 + 2), 4u);
    std::uint32_t flags = back.U16(eacute + 10);
    // Steps over the first component: 4 bytes of flags and number, then its two arguments, which
    // take 4 bytes if flag bit 0 is set and 2 if not. The last 2 skip the flags of the second
    // component. There is no allowance for a scale, so this fits only a first component without
    // one.
    EXPECT_EQ(back.U16(eacute + 10 + 4 + ((flags & 1) ? 4 : 2) + 2), 5u);

    testkit::TempDir dir;
    ASSERT_TRUE(testkit::WriteFile(dir.file("subset.ttf"), back.str()));
    // fontTools decompiles every table of the subset and draws each glyph.
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     std::string(TOLVANE_SOURCE_DIR) + "/tests/support/same_outlines.py",
                                     testkit::kDejaVuSans, dir.file("subset.ttf")};
    // The source font's numbers are passed in the order of the subset, so position i in the list
    // is new glyph i.
    for (std::uint16_t g : subset.glyphs)
        argv.push_back(std::to_string(g));
    testkit::CommandResult same = testkit::Run(argv);
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
}

TEST(TrueTypeSubset, TablesAndDirectory)
{
    struct Case {
        const char *file;
        std::vector<std::uint16_t> glyphs;
        // Table lengths in bytes; 0xFFFFFFFF means not checked. For n glyphs loca has n + 1
        // entries of 4 bytes, hmtx takes 4n, and cmap 24 + 2(n - 1). The row that lists "A" twice
        // counts as three glyphs, so duplicates in the list are kept.
        std::uint32_t loca, hmtx, cmap, fpgm, cvt, prep;
    } cases[] = {
        // One glyph: loca 8, hmtx 4, cmap 12 + 10 + 2.
        {testkit::kDejaVuSans, {0}, 8, 4, 24, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {testkit::kDejaVuSans, {0, kA, kA}, 16, 12, 28, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        // Marlett has a cvt table, but no fpgm or prep.
        {testkit::kMarlett, {0, 5}, 12, 8, 26, 0, 0xFFFFFFFF, 0},
    };
    for (const Case &c : cases) {
        FontBytes f(c.file);
        truetype::TrueTypeSubset subset;
        ASSERT_TRUE(Subset(f, c.glyphs, subset)) << c.file;
        FontBytes out("");
        out.bytes = subset.bytes;
        // The directory always has 12 entries. A table that the source font lacks is still listed,
        // with length 0, as Marlett's fpgm and prep show.
        ASSERT_EQ(out.U16(4), 12u);
        std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> table;  // offset, length
        std::string previous;
        for (int i = 0; i < 12; ++i) {
            std::string tag(reinterpret_cast<const char *>(&out.bytes[12 + 16 * i]), 4);
            EXPECT_LT(previous, tag) << "directory sorted by tag";
            previous = tag;
            table[tag] = {out.U32(12 + 16 * i + 8), out.U32(12 + 16 * i + 12)};
        }
        // The 12-byte header and 12 records of 16 bytes end at 12 + 192 = 204, so the first table
        // follows with no gap.
        EXPECT_EQ(table["head"].first, 204u) << "head is the first table";
        for (const auto &t : table)
            EXPECT_LE(t.second.first, table["glyf"].first) << t.first << " before glyf";
        EXPECT_EQ(table["loca"].second, c.loca);
        EXPECT_EQ(table["hmtx"].second, c.hmtx);
        EXPECT_EQ(table["cmap"].second, c.cmap);
        if (c.fpgm != 0xFFFFFFFF)
            EXPECT_EQ(table["fpgm"].second, c.fpgm);
        if (c.prep != 0xFFFFFFFF)
            EXPECT_EQ(table["prep"].second, c.prep);
        EXPECT_EQ(out.U16(table["maxp"].first + 4), c.glyphs.size());
        // As many full metrics as glyphs: every glyph in the subset has its own advance, which is
        // why hmtx is 4 bytes per glyph.
        EXPECT_EQ(out.U16(table["hhea"].first + 34), c.glyphs.size());
        EXPECT_EQ(out.U16(table["head"].first + 50), 1u) << "long loca";
    }
}

TEST(TrueTypeSubset, FontsThatDoNotReadWholeGiveNoFile)
{
    struct Case {
        // The composite rows edit eacute's first component at bytes 10 and 12 of the glyph. The
        // self-naming one must end because a glyph already listed is not walked again. The
        // shortened one ends at byte 12, after the flags and before the glyph number.
        const char *what;
        const char *file;
        std::function<void(FontBytes &)> edit;
        bool builds;
    } cases[] = {
        {"a composite naming itself ends its walk", testkit::kDejaVuSans,
         [](FontBytes &f) { f.SetU16(GlyphAt(f, kEacute) + 10 + 2, kEacute); }, true},
        {"a composite naming a glyph past the font", testkit::kDejaVuSans,
         [](FontBytes &f) { f.SetU16(GlyphAt(f, kEacute) + 10 + 2, 0xFFF0); }, false},
        {"a composite cut short by its loca entry", testkit::kDejaVuSans,
         [](FontBytes &f) { SetGlyphEnd(f, kEacute, GlyphAt(f, kEacute) - f.Table("glyf") + 12); }, false},
        {"loca beyond glyf", testkit::kDejaVuSans,
         [](FontBytes &f) {
             // Changes loca entries 6000 to 6253, far above the glyphs asked for, so the refusal
             // shows that the whole of loca is checked and not just the entries in use.
             for (int g = 5999; g < 6253; ++g)
                 SetGlyphEnd(f, g, 0xFFFFFF);
         },
         false},
        {"a CFF font has no glyf", testkit::kNimbusSansOtf, [](FontBytes &) {}, false},
    };
    for (const Case &c : cases) {
        FontBytes f(c.file);
        c.edit(f);
        truetype::TrueTypeSubset subset;
        std::string why;
        // The list includes eacute, so its edited component record is really visited.
        EXPECT_EQ(Subset(f, {0, kA, kEacute}, subset, &why), c.builds) << c.what << ": " << why;
        // A failed build must leave no partial bytes that a caller could embed by mistake.
        if (!c.builds)
            EXPECT_TRUE(subset.bytes.empty()) << c.what;
    }
}

}  // namespace

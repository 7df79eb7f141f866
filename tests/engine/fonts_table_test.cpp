// Font table: the built-in metrics of the standard fonts, the built-in
// encodings, and lookups by name and encoding through every source.
#include "fonts/AfmParser.h"
#include "fonts/CoreFontMetrics.h"
#include "fonts/EncodingFile.h"
#include "fonts/FontCatalog.h"
#include "fonts/PfmReader.h"
#include "fonts/Type1Program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestKit.h"

using namespace tolvane::fonts;

namespace {

// Folder of AFM files installed with matplotlib. The resource test uses it in two ways: as the
// start of a full path to one metric file, and as a search folder.
const char kAfmDir[] = "/usr/share/matplotlib/mpl-data/fonts/pdfcorefonts";

// Stands in for the document that a lookup serves: it gives out object numbers and keeps the
// reports, so a test can see afterwards what a lookup took and said. Both callbacks hold a pointer
// to this object, so a Host must stay where it was made; a copy's callbacks would still write to
// the first one.
struct Host {
    // Counting starts at 10, so the first font made has object 10 and after two fonts the counter
    // stands at 12.
    int nextId = 10;
    std::vector<std::pair<int, std::string>> reports;
    FontLookupHost host;
    explicit Host(int version = 14)
    {
        host.versionCode = version;
        host.reserveObjectId = [this] { return nextId++; };
        host.report = [this](int code, const std::string &text) { reports.emplace_back(code, text); };
    }
};

// Give the name in its exact case: CoreFontIndex yields -1 for a name it does not know, and that
// index is passed on unchecked.
const FontRecord &Core(const char *name) { return CoreFontRecord(CoreFontIndex(name)); }

// Checks the built-in width tables code by code. A text font is measured through winansi, where
// unused codes from 127 up count as bullets (350 in Times-Roman) and codes below 32 as the space
// (250). Symbol and ZapfDingbats are measured by their own codes, so 0xA5 is infinity in Symbol.
TEST(CoreFonts, WidthsFollowTheAfmFilesAndTheFillRules)
{
    // The code is an int so that a failure prints it as a number; an unsigned char would be
    // printed as a character.
    struct Case {
        const char *font;
        int code, width;
    } cases[] = {
        // clang-format off
        {"Times-Roman", 32, 250},      {"Times-Roman", 'A', 722},     {"Times-Roman", 'B', 667},
        {"Times-Roman", 0xE9, 444},    // eacute through winansi
        {"Times-Roman", 128, 500},     // Euro
        {"Helvetica", 128, 556},       {"Helvetica-BoldOblique", 128, 556}, {"Courier-Bold", 128, 600},
        {"Helvetica", 'A', 667},       {"Helvetica-Bold", 'W', 944},  {"Times-Bold", 0x97, 1000},  // emdash
        {"Times-Roman", 127, 350},     {"Times-Roman", 129, 350},     {"Times-Roman", 157, 350},   // bullets
        {"Times-Roman", 160, 250},     {"Times-Roman", 173, 333},     // space, hyphen
        {"Times-Roman", 5, 250},       // no glyph: the space
        {"Courier", 'i', 600},         {"Courier-Oblique", 0xFF, 600},
        {"Symbol", 'a', 631},          {"Symbol", 32, 250},           {"Symbol", 0xA5, 713},       // infinity
        {"ZapfDingbats", 32, 278},     {"ZapfDingbats", 0x6C, 791},   {"ZapfDingbats", 5, 278},
        // clang-format on
    };
    for (const Case &c : cases)
        EXPECT_EQ(Core(c.font).Width(static_cast<unsigned char>(c.code)), c.width) << c.font << " " << c.code;
}

// Flags are the sum of PDF font descriptor bits: 1 fixed pitch, 4 symbolic, 32 nonsymbolic, 64
// italic, 262144 bold. Courier-BoldOblique is therefore 1 + 32 + 64 + 262144 = 262241. The serif
// bit, 2, is not set even for the Times fonts.
TEST(CoreFonts, RecordsCarryFlagsSlotsAndDescriptorValues)
{
    // Slot 0 is the winansi encoding; -1 means that the font keeps its own encoding, as the two
    // symbol fonts do.
    struct Case {
        const char *font;
        int flags, slot;
    } cases[] = {
        // clang-format off
        {"Times-Roman", 32, 0},         {"Helvetica", 32, 0},             {"Times-Italic", 96, 0},
        {"Helvetica-Oblique", 96, 0},   {"Times-Bold", 262176, 0},        {"Helvetica-Bold", 262176, 0},
        {"Times-BoldItalic", 262240, 0}, {"Helvetica-BoldOblique", 262240, 0}, {"Courier", 33, 0},
        {"Courier-Oblique", 97, 0},     {"Courier-Bold", 262177, 0},      {"Courier-BoldOblique", 262241, 0},
        {"Symbol", 4, -1},              {"ZapfDingbats", 4, -1},
        // clang-format on
    };
    for (const Case &c : cases) {
        const FontRecord &r = Core(c.font);
        EXPECT_EQ(r.flags, c.flags) << c.font;
        EXPECT_EQ(r.encodingSlot, c.slot) << c.font;
        // Kind 0 and collection 5 are shared by all fourteen standard fonts; the CJK test below
        // expects other values for both.
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.collection, 5);
    }
    const FontRecord &t = Core("Times-Roman");
    EXPECT_EQ(t.encodingScheme, "AdobeStandardEncoding");
    EXPECT_EQ(t.underlinePosition, -100);
    EXPECT_EQ(t.underlineThickness, 50);
    EXPECT_EQ(t.capHeight, 662);
    EXPECT_EQ(t.ascender, 683);
    EXPECT_EQ(t.descender, -217);
    EXPECT_EQ(t.stemV, 84);
    EXPECT_FLOAT_EQ(t.fontBox[0], -168);
    EXPECT_FLOAT_EQ(Core("Times-Italic").italicAngle, -15.5f);
    EXPECT_EQ(Core("Courier").fixedPitch, 1);
    // Symbol and ZapfDingbats give no vertical metrics: the defaults stay.
    for (const char *f : {"Symbol", "ZapfDingbats"}) {
        const FontRecord &r = Core(f);
        EXPECT_EQ(r.encodingScheme, "FontSpecific");
        EXPECT_EQ(r.capHeight, 700);
        EXPECT_EQ(r.xHeight, 0);
        EXPECT_EQ(r.ascender, 800);
        EXPECT_EQ(r.descender, -200);
    }
    // Indexes 0 and 13 are the two ends of the table of fourteen fonts. The lookup by name is
    // case-sensitive, so the lower-case spelling gives -1.
    EXPECT_EQ(CoreFontName(0), std::string("Courier-Bold"));
    EXPECT_EQ(CoreFontName(13), std::string("ZapfDingbats"));
    EXPECT_EQ(CoreFontIndex("times-roman"), -1);
}

TEST(Encodings, BuiltInTablesHoldTheStandardCodes)
{
    const EncodingVector &win = *BuiltinEncoding("winansi");
    const EncodingVector &mac = *BuiltinEncoding("macroman");
    const EncodingVector &ebc = *BuiltinEncoding("ebcdic");
    EXPECT_EQ(win.baseName, "WinAnsiEncoding");
    EXPECT_EQ(mac.baseName, "MacRomanEncoding");
    // PDF has no predefined base encoding for EBCDIC, so the name stays empty.
    EXPECT_EQ(ebc.baseName, "");
    // An empty glyph name with Unicode 0 marks a code without a character. Glyph and Unicode are
    // checked apart because they can differ in meaning: winansi 160 draws the plain space glyph
    // but stands for U+00A0, and 173 draws the hyphen but stands for U+00AD.
    struct Case {
        const EncodingVector *v;
        int code;
        const char *glyph;
        unsigned unicode;
    } cases[] = {
        // clang-format off
        {&win, 31, "", 0},          {&win, 32, "space", 0x20},   {&win, 128, "Euro", 0x20AC},
        {&win, 0x8C, "OE", 0x152},  {&win, 0x9F, "Ydieresis", 0x178}, {&win, 0x93, "quotedblleft", 0x201C},
        {&win, 127, "bullet", 0x2022}, {&win, 141, "bullet", 0x2022}, {&win, 160, "space", 0xA0},
        {&win, 173, "hyphen", 0xAD}, {&win, 0xFF, "ydieresis", 0xFF},
        {&mac, 0x80, "Adieresis", 0xC4}, {&mac, 219, "currency", 0xA4}, {&mac, 202, "space", 0xA0},
        {&mac, 0xDE, "fi", 0xFB01},  {&mac, 173, "", 0},          {&mac, 240, "", 0},
        {&mac, 127, "", 0},          {&mac, 0xA5, "bullet", 0x2022},
        {&ebc, 63, "", 0},           {&ebc, 64, "space", 0x20},   {&ebc, 65, "space", 0x20},
        {&ebc, 96, "minus", 0x2212}, {&ebc, 193, "A", 0x41},      {&ebc, 240, "zero", 0x30},
        {&ebc, 0x4B, "period", 0x2E}, {&ebc, 255, "", 0},
        // clang-format on
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.v->glyph[size_t(c.code)], c.glyph) << c.v->shortName << " " << c.code;
        EXPECT_EQ(c.v->unicode[size_t(c.code)], c.unicode) << c.v->shortName << " " << c.code;
    }
    // Every code of the EBCDIC page from 64 to 254 names a glyph.
    for (int code = 64; code <= 254; ++code)
        EXPECT_FALSE(ebc.glyph[size_t(code)].empty()) << code;
}

// Follows the handles through a fresh table: a new pair of font and encoding gets the next handle
// and one object number, a repeated pair gets its old handle, and a failed lookup changes neither
// count.
TEST(FontLookup, StandardFontsByNameAndEncoding)
{
    Host h;
    FontCatalog table;
    int t = table.FindFont("Times-Roman", "host", 0, h.host);
    ASSERT_EQ(t, 0);
    EXPECT_EQ(table.FindFont("Times-Roman", "winansi", 0, h.host), t);  // "host" is winansi
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.Record(t)->encodingSlot, 0);
    EXPECT_EQ(table.Record(t)->Width(' '), 250);
    EXPECT_EQ(table.Record(t)->Width('A'), 722);
    // The first number the host gives out. Repeating the lookup above took no second one, and
    // Symbol below takes 11.
    EXPECT_EQ(table.Record(t)->objectId, 10);

    EXPECT_EQ(table.FindFont("Symbol", "builtin", 0, h.host), 1);
    EXPECT_EQ(table.Record(1)->encodingSlot, -1);
    // The text fonts are built in for winansi only, Symbol for its own
    // encoding only; without metric files the other pairs find nothing.
    EXPECT_EQ(table.FindFont("Symbol", "winansi", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("Times-Roman", "builtin", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("Times-Roman", "macroman", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("NoSuchFont", "winansi", 0, h.host), -1);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(h.nextId, 12);  // failures reserve no object
    EXPECT_FALSE(h.reports.empty());
    // Code 3 is the report for a font that was not found, here left by the NoSuchFont lookup.
    EXPECT_EQ(h.reports.back().first, 3);

    // Switching the warning off silences the report only; the lookup still fails with -1.
    table.fontWarning = false;
    h.reports.clear();
    EXPECT_EQ(table.FindFont("NoSuchFont", "winansi", 0, h.host), -1);
    EXPECT_TRUE(h.reports.empty());
}

// Each lookup here has one thing wrong with it, or asks to embed a font whose program cannot be
// had. All must give -1 and leave the table as it was.
TEST(FontLookup, BadArgumentsAndNamesFindNothing)
{
    Host h;
    FontCatalog table;
    EXPECT_EQ(table.FindFont(nullptr, "host", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("", "host", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("Times-Roman", "", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("Times-Roman", nullptr, 0, h.host), -1);
    // The third argument asks for embedding and takes 0 or 1, so 2 is refused even for a font that
    // would be found.
    EXPECT_EQ(table.FindFont("Times-Roman", "host", 2, h.host), -1);
    EXPECT_EQ(table.FindFont("Times-Roman", "WinAnsi", 0, h.host), -1);  // names are case-sensitive
    // A multiple-master instance cannot be embedded.
    EXPECT_EQ(table.FindFont("MyriadMM_400_600_", "host", 1, h.host), -1);
    // A name the 63-byte working name cannot hold.
    EXPECT_EQ(table.FindFont((std::string(64, 'T')).c_str(), "host", 0, h.host), -1);
    // A standard font has no program to embed unless an outline is found.
    EXPECT_EQ(table.FindFont("Times-Roman", "host", 1, h.host), -1);
    // No refusal above leaves an entry behind, unlike the CJK lookup for a PDF 1.2 document in the
    // next test.
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.FindFontByName("Arial", 0, h.host), -1);
}

// A CJK font is named together with a CMap, and the document's version decides whether that CMap
// may be used: UniJIS-UCS2-H is accepted at 13, while GBKp-EUC-H is refused at 13 and accepted at
// 14.
TEST(FontLookup, CjkFontsNeedTheirCMapsVersion)
{
    Host v13(13);
    FontCatalog table;
    int h = table.FindFont("HeiseiMin-W3", "UniJIS-UCS2-H", 0, v13.host);
    ASSERT_GE(h, 0);
    // Every use of this reference comes before the next lookup, so the test does not rely on
    // records staying in place while the table grows.
    const FontRecord &r = *table.Record(h);
    // Slot -2 marks an encoding that is a CMap and not a table of 256 codes. The CMap's name is
    // kept in encodingScheme, and the width by single byte stays 0.
    EXPECT_EQ(r.encodingSlot, -2);
    EXPECT_EQ(r.kind, 6);
    EXPECT_EQ(r.collection, 2);
    // Symbolic (4) plus serif (2).
    EXPECT_EQ(r.flags, 6);
    EXPECT_EQ(r.encodingScheme, "UniJIS-UCS2-H");
    EXPECT_EQ(r.Width('A'), 0);
    EXPECT_EQ(table.FindFont("HeiseiMin-W3", "UniJIS-UCS2-H", 0, v13.host), h);
    EXPECT_EQ(table.FindFont("STSong-Light", "GBKp-EUC-H", 0, v13.host), -1);
    Host v14(14);
    EXPECT_GE(table.FindFont("STSong-Light", "GBKp-EUC-H", 0, v14.host), 0);
    // A font of another collection is reported and still made.
    v14.reports.clear();
    // CJK names match in any case: the lower-case name still gets collection 2, where an unknown
    // name would get 0. The Korean CMap does not fit this Japanese font, which gives the single
    // report with code 9.
    int k = table.FindFont("heiseimin-w3", "KSC-EUC-H", 0, v14.host);
    ASSERT_GE(k, 0);
    EXPECT_EQ(table.Record(k)->collection, 2);
    ASSERT_EQ(v14.reports.size(), 1u);
    EXPECT_EQ(v14.reports[0].first, 9);
    // Unknown names take the STSong-Light values.
    int u = table.FindFont("SomeSong", "GB-EUC-H", 0, v14.host);
    ASSERT_GE(u, 0);
    EXPECT_EQ(table.Record(u)->capHeight, 857);
    EXPECT_EQ(table.Record(u)->collection, 0);
    // PDF 1.2 documents get no CJK handle, though the entry is made.
    Host v12(12);
    // Counted just before the lookup, because this one returns -1 and yet adds an entry.
    int before = table.count();
    EXPECT_EQ(table.FindFont("MSung-Light", "ETen-B5-H", 0, v12.host), -1);
    EXPECT_EQ(table.count(), before + 1);
}

// Shows what registered files add to the built-in data. The steps share one table and build on
// each other: the search folder added for Courier also supplies the Helvetica metrics needed later
// for the encoding read from a file, since the built-in metrics serve winansi only.
TEST(FontLookup, MetricFilesAndEncodingFilesFromResources)
{
    Host h;
    FontCatalog table;
    ASSERT_TRUE(table.resources.Add("FontAFM", "Times-Roman", std::string(kAfmDir) + "/Times-Roman.afm"));
    int mac = table.FindFont("Times-Roman", "macroman", 0, h.host);
    ASSERT_GE(mac, 0);
    // Slot 0 is winansi and 1 is macroman; the first encoding read from a file comes out in slot 3
    // further down.
    EXPECT_EQ(table.Record(mac)->encodingSlot, 1);
    EXPECT_EQ(table.Record(mac)->Width(0x80), 722);  // Adieresis
    EXPECT_EQ(table.Record(mac)->Width(0xDE), 556);  // fi
    EXPECT_EQ(table.Record(mac)->flags, 32);

    // Search folders answer by file name; names never become paths.
    ASSERT_TRUE(table.resources.Add("SearchPath", "afm", kAfmDir));
    int c = table.FindFont("Courier", "ebcdic", 0, h.host);
    ASSERT_GE(c, 0);
    // Code 193 is A in EBCDIC, and every Courier glyph is 600 wide.
    EXPECT_EQ(table.Record(c)->Width(193), 600);
    // Joined to the search folder, this name would lead back to the same folder and its
    // Courier.afm. Getting -1 shows that the name was refused, not that the file was absent.
    EXPECT_EQ(table.FindFont("../pdfcorefonts/Courier", "ebcdic", 0, h.host), -1);

    testkit::TempDir dir;
    // The base line fills all the codes, and the lines after it replace single ones. Codes may be
    // hex or decimal. A line without a U+ value takes its Unicode from the glyph name, so 66
    // becomes U+2022, while 67 is still the C of the base.
    ASSERT_TRUE(testkit::WriteFile(dir.file("greek.enc"), "# two codes changed\nbase WinAnsiEncoding\n"
                                                          "0x41 Alpha U+0391\n66 bullet\n"));
    ASSERT_TRUE(table.resources.Add("Encoding", "greek", dir.file("greek.enc")));
    int g = table.FindFont("Helvetica", "greek", 0, h.host);
    ASSERT_GE(g, 0);
    int slot = table.Record(g)->encodingSlot;
    EXPECT_EQ(slot, 3);
    const EncodingVector *v = table.Slot(slot);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->glyph[0x41], "Alpha");
    EXPECT_EQ(v->unicode[0x41], 0x391);
    EXPECT_EQ(v->unicode[66], 0x2022);
    EXPECT_EQ(v->glyph[67], "C");
    EXPECT_EQ(v->baseName, "WinAnsiEncoding");
    EXPECT_EQ(table.Record(g)->Width(66), 350);    // Helvetica bullet
    EXPECT_EQ(table.Record(g)->Width(0x41), 278);  // no Alpha in Helvetica: the space
    // A second font in the same encoding reuses the slot.
    int cg = table.FindFont("Courier", "greek", 0, h.host);
    ASSERT_GE(cg, 0);
    EXPECT_EQ(table.Record(cg)->encodingSlot, 3);

    ASSERT_TRUE(testkit::WriteFile(dir.file("bad.enc"), "300 A\n"));
    // Adding the file succeeds although its code 300 is above 255; the content is judged when a
    // lookup needs it.
    ASSERT_TRUE(table.resources.Add("Encoding", "bad", dir.file("bad.enc")));
    int before = table.count();
    EXPECT_EQ(table.FindFont("Helvetica", "bad", 0, h.host), -1);
    EXPECT_EQ(table.FindFont("Helvetica", "nosuchencoding", 0, h.host), -1);
    EXPECT_EQ(table.count(), before);
    // Slot 3 was the last one filled: the refused encoding took no slot, just as it added no font.
    EXPECT_EQ(table.Slot(4), nullptr);
}

// One bad line refuses the whole text, and so does a text that sets no code at all. The samples
// cover a code above 255, a code that is no number, a missing glyph name, a five-digit Unicode
// value, extra words and an unknown base.
TEST(EncodingFiles, MalformedTextIsRefused)
{
    EncodingVector v;
    const char *bad[] = {"",
                         "# only a comment\n",
                         "256 A\n",
                         "x41 A\n",
                         "65\n",
                         "65 A U+12345\n",
                         "65 A extra words\n",
                         "base NoSuchEncoding\n"};
    for (const char *text : bad)
        EXPECT_FALSE(ParseEncodingText(text, "e", v)) << text;
    // The vector was used for all the refused texts before this. The good text has no base line,
    // so an empty base name also shows that nothing of them stayed. It mixes CRLF and LF line ends
    // as well.
    ASSERT_TRUE(ParseEncodingText("65 A\r\n0xff ydieresis\n", "e", v));
    EXPECT_EQ(v.glyph[65], "A");
    EXPECT_EQ(v.unicode[255], 0xFF);
    EXPECT_EQ(v.baseName, "");
}

// Unlike an encoding file, an AFM text survives bad lines: "C garbage" and "KPX broken" are
// dropped and the rest is read. The parsed metrics are then turned into a font record.
TEST(AfmParser, ReadsHeadersMetricsKerningAndSkipsBadLines)
{
    const char text[] = "StartFontMetrics 4.1\n"
                        "Comment Copyright 1999 Someone\n"
                        "FontName Test-Roman\nWeight Bold\nItalicAngle -12.5\nIsFixedPitch true\n"
                        "FontBBox -10 -20 1000 900\nCapHeight 650\nEncodingScheme FontSpecific\n"
                        "StartCharMetrics 3\n"
                        "C 32 ; WX 300 ; N space ; B 0 0 0 0 ;\n"
                        "C 65 ; WX 700.5 ; N A ;\n"
                        "C -1 ; WX 500 ; N Aring ;\n"
                        "C garbage\n"
                        "C 999 ; WX 10 ; N toohigh ;\n"
                        "EndCharMetrics\n"
                        "StartKernData\nStartKernPairs 1\nKPX A space -40\nKPX broken\nEndKernPairs\nEndKernData\n"
                        "StartComposites 1\nCC Aring 2 ; PCC A 0 0 ; PCC ring 200 170 ;\nEndComposites\n"
                        "EndFontMetrics\n";
    AfmMetrics m;
    ASSERT_TRUE(ParseAfm(text, m));
    EXPECT_EQ(m.fontName, "Test-Roman");
    EXPECT_FLOAT_EQ(m.italicAngle, -12.5f);
    EXPECT_TRUE(m.fixedPitch);
    EXPECT_TRUE(m.hasCapHeight);
    EXPECT_FALSE(m.hasXHeight);
    EXPECT_EQ(m.notices.size(), 1u);
    ASSERT_NE(m.Find("A"), nullptr);
    EXPECT_FLOAT_EQ(m.Find("A")->width, 700.5f);
    EXPECT_EQ(m.Find("Aring")->code, -1);
    // 999 is no byte code, so the glyph is kept but counts as unencoded, like Aring with its -1.
    EXPECT_EQ(m.Find("toohigh")->code, -1);
    ASSERT_EQ(m.kernPairs.size(), 1u);
    EXPECT_FLOAT_EQ(m.kernPairs[0].dx, -40);
    ASSERT_EQ(m.composites.size(), 1u);
    EXPECT_EQ(m.composites[0].parts.size(), 2u);

    FontRecord r;
    // With no encoding given, the codes written in the AFM itself are used.
    ApplyAfmMetrics(m, nullptr, r);
    // 700.5 is rounded up to a whole width.
    EXPECT_EQ(r.Width(65), 701);
    EXPECT_EQ(r.Width(66), 300);  // not in the font: the space
    // Symbolic from the FontSpecific scheme, fixed pitch from IsFixedPitch, italic from the angle
    // of -12.5 and bold from the Weight line.
    EXPECT_EQ(r.flags, 4 | 1 | 64 | 262144);
    EXPECT_EQ(r.xHeight, 0);  // left at the default

    EXPECT_FALSE(ParseAfm("FontName X\n", m));
    // Proper start and end lines are not enough; without character metrics the parse fails.
    EXPECT_FALSE(ParseAfm("StartFontMetrics 4.1\nEndFontMetrics\n", m));
}

// A PFM file with the fields the reader uses: 8 codes from 32, ANSI.
std::vector<std::uint8_t> SmallPfm()
{
    // Starts as zeros, so fields not set below read as 0 and the font name written at 300 ends
    // with a zero byte.
    std::vector<std::uint8_t> b(400, 0);
    // PFM numbers are little-endian: 720 is stored as D0 02.
    auto put16 = [&](size_t at, int v) {
        b[at] = std::uint8_t(v & 0xFF);
        b[at + 1] = std::uint8_t((v >> 8) & 0xFF);
    };
    auto put32 = [&](size_t at, std::uint32_t v) {
        put16(at, int(v & 0xFFFF));
        put16(at + 2, int(v >> 16));
    };
    put16(0, 0x100);
    put16(74, 720);  // ascent
    put16(83, 700);  // weight
    b[90] = 1;       // variable pitch
    put16(91, 450);  // average width
    // First and last code, both included: 39 - 32 + 1 = 8 widths, which must match the loop that
    // writes them.
    b[95] = 32;
    b[96] = 39;
    // These offsets count from the start of the file, and the fields below are placed relative to
    // them. Moving a block means changing both.
    put32(119, 160);  // extended metrics
    put32(123, 220);  // extent table
    put32(139, 300);  // driver info
    put16(160 + 12, 1000);
    put16(160 + 14, 660);
    put16(160 + 16, 470);
    // Depths below the baseline are stored as positive numbers and negated by the reader: 210
    // becomes a descender of -210, and 90 an underline position of -90.
    put16(160 + 20, 210);
    put16(160 + 32, 90);
    put16(160 + 34, 40);
    // Widths run 250, 260 and so on up to 320, all different, so a shift by one code shows. Code
    // 33 is the second and must give 260.
    for (int i = 0; i < 8; ++i)
        put16(220 + size_t(i) * 2, 250 + i * 10);
    const char name[] = "Test-Bold";
    for (size_t i = 0; name[i]; ++i)
        b[300 + i] = std::uint8_t(name[i]);
    return b;
}

TEST(PfmReader, ReadsWidthsAndMetricsAndRefusesShortFiles)
{
    PfmMetrics m;
    std::vector<std::uint8_t> pfm = SmallPfm();
    ASSERT_TRUE(ParsePfm(pfm, m));
    EXPECT_EQ(m.postScriptName, "Test-Bold");
    EXPECT_EQ(m.widths.size(), 8u);
    EXPECT_EQ(m.widths[1], 260);
    EXPECT_EQ(m.descender, -210);
    EXPECT_EQ(m.underlinePosition, -90);
    EXPECT_FALSE(m.fixedPitch);

    testkit::TempDir dir;
    // The string is built from the two ends of the vector, which keeps the zero bytes; a C string
    // would stop at the first one.
    ASSERT_TRUE(testkit::WriteFile(dir.file("t.pfm"), std::string(pfm.begin(), pfm.end())));
    Host h;
    FontCatalog table;
    table.resources.Add("FontPFM", "Test-Bold", dir.file("t.pfm"));
    int f = table.FindFont("Test-Bold", "winansi", 0, h.host);
    ASSERT_GE(f, 0);
    EXPECT_EQ(table.Record(f)->Width(33), 260);
    EXPECT_EQ(table.Record(f)->Width(65), 250);  // outside the table: the space
    EXPECT_EQ(table.Record(f)->ascender, 720);
    // Nonsymbolic through winansi, and bold from the weight of 700 in the file.
    EXPECT_EQ(table.Record(f)->flags, 32 | 262144);

    // An extent table that runs past the end of the file.
    std::vector<std::uint8_t> cut(pfm.begin(), pfm.begin() + 225);
    // The table needs bytes 220 to 235, and the cut file ends after byte 224, in the middle of the
    // third width.
    EXPECT_FALSE(ParsePfm(cut, m));
    std::vector<std::uint8_t> wrongVersion = pfm;
    // Changes the high byte of the version, from 0x0100 to 0x0700.
    wrongVersion[1] = 7;
    EXPECT_FALSE(ParsePfm(wrongVersion, m));
}

}  // namespace

#include "AnsiText.h"

namespace {

// A character that has no place in Windows-1252 and a malformed sequence each become one
// replacement, however many bytes they take: the four bytes of an emoji give a single question
// mark, and so do the three of a surrogate.
TEST(AnsiText, Utf8BecomesWindows1252WithReplacements)
{
    // A hex escape in C++ swallows every hex digit that follows it, so the plain characters put
    // right after an escape here (q, x, y, z, !) are ones that are not hex digits.
    struct Case {
        const char *utf8, *ansi;
    } cases[] = {
        // clang-format off
        {"plain ASCII\n", "plain ASCII\n"},
        {"caf\xC3\xA9 \xE2\x82\xAC 5", "caf\xE9 \x80 5"},         // e acute, Euro
        {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\xA2", "\x93q\x94 \x95"},  // quotes, bullet (not 127)
        {"\xC5\x92\xC5\xB8\xC2\xA0", "\x8C\x9F\xA0"},               // OE, Ydieresis, no-break space
        {"\xCE\xB1\xE4\xB8\xAD", "??"},                             // Greek alpha, CJK
        {"\xF0\x9F\x98\x80!", "?!"},                                 // outside the BMP
        {"a\xC3", "a?"},                                             // cut sequence
        {"\xC0\xAFx", "?x"},                                          // overlong
        {"\xED\xA0\x80y", "?y"},                                      // surrogate
        {"\x80z", "?z"},                                              // stray continuation byte
        // clang-format on
    };
    for (const Case &c : cases)
        EXPECT_EQ(tolvane::Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(tolvane::Utf8ToAnsi("\xCE\xB1", '_'), "_");
}

}  // namespace

namespace {

// Builds one PFB segment: the marker 0x80, the type, a four-byte little-endian length and the
// data. The length is passed separately so that a test can claim more than it supplies: 700 is
// written as BC 02 00 00 in front of seven bytes.
std::string Pfb(int type, const std::string &data, size_t claimed)
{
    std::string s = {char(0x80), char(type)};
    for (int i = 0; i < 4; ++i)
        s += char((claimed >> (8 * i)) & 0xFF);
    return s + data;
}

// Reads the same three parts from both forms of a Type 1 file: the plain text form, where the
// encrypted part is hex, and the PFB form, where segments carry it as bytes.
TEST(Type1Programs, SplitIntoClearEncryptedAndTrailer)
{
    const std::string zeros(64, '0');
    Type1Parts p;
    // The clear part runs through the line end after eexec, here CR LF. Hex digits may be in
    // either case and broken by blanks and line ends, so "A0 b1", newline, "2c" gives three bytes.
    // The trailer begins with the zeros; the line end before them belongs to no part.
    ASSERT_TRUE(ParseType1Program("%!FontType1\ncurrentfile eexec\r\nA0 b1\n2c\n" + zeros + "\ncleartomark\n", p));
    EXPECT_EQ(p.clear, "%!FontType1\ncurrentfile eexec\r\n");
    EXPECT_EQ(p.encrypted, "\xA0\xB1\x2C");
    EXPECT_EQ(p.trailer, zeros + "\ncleartomark\n");

    // Segment types 1 and 2 hold text and binary data; type 3 ends the file and has no length. The
    // trailer is known by its place after the binary segment, so it needs no zeros.
    std::string pfb = Pfb(1, "%!clear", 7) + Pfb(2, "\x01\x02", 2) + Pfb(1, "tail", 4) + "\x80\x03";
    ASSERT_TRUE(ParseType1Program(pfb, p));
    EXPECT_EQ(p.clear, "%!clear");
    EXPECT_EQ(p.encrypted, "\x01\x02");
    EXPECT_EQ(p.trailer, "tail");

    const std::string bad[] = {
        // clang-format off
        "",
        "not a font",
        "%!no eexec here\n" + zeros,
        "%!x eexec\nZZ\n" + zeros,                       // not hex
        "%!x eexec\n0A0B\n",                             // no trailer
        Pfb(1, "%!clear", 700),                          // segment past the end
        Pfb(1, "%!clear", 7) + Pfb(5, "", 0),           // unknown segment
        Pfb(1, "%!clear", 7) + "\x80\x03",               // no encrypted part
        // clang-format on
    };
    for (const std::string &b : bad)
        EXPECT_FALSE(ParseType1Program(b, p)) << b;
}

}  // namespace

// TrueType and OpenType fonts in written documents, judged by poppler's
// tools and qpdf: from a font file through FindFont and from the installed
// fonts by face name, embedded and not.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FontFiles.h"
#include "InstalledFontSource.h"
#include "SecurityHandler.h"
#include "TestKit.h"
#include "TextPage.h"
#include "fonts/FontCatalog.h"
#include "fonts/FontLookup.h"
#include "text/TextOperators.h"

namespace {

// Installed fonts of our own: a face name to a font file.
class FakeFonts : public tolvane::fontsource::InstalledFontSource {
public:
    // Matched exactly and case-sensitively; a face that is not listed here is a miss, and the
    // value is the path that FontFile reads.
    std::map<std::string, std::string> files;
    // Mutable because FontTable is const. It counts attempts, including those that are made to
    // fail.
    mutable int tableReads = 0;
    // Set this to fail table reads while FontFile keeps working, so a font still loads and trouble
    // starts only when its tables are fetched.
    bool failTables = false;
    bool FontFile(const tolvane::fontsource::FaceRequest &request, std::vector<std::uint8_t> &out) const override
    {
        // Of the request only the face counts here; anything else asked for is ignored.
        auto it = files.find(request.face);
        if (it == files.end())
            return false;
        std::string s = testkit::ReadFile(it->second);
        out.assign(s.begin(), s.end());
        // An unreadable or empty file is reported as a font that is not installed, not as one with
        // no bytes.
        return !out.empty();
    }
    bool FontTable(const tolvane::fontsource::FaceRequest &request, const char *tag, std::uint32_t offset,
                   std::uint32_t size, std::vector<std::uint8_t> &out) const override
    {
        // Counted before the failure switch is looked at, so a test can prove that this path was
        // reached even when it yields nothing.
        ++tableReads;
        // The qualified name runs the base version; an unqualified call would come straight back
        // into this override.
        return !failTables && InstalledFontSource::FontTable(request, tag, offset, size, out);
    }
};

// The columns as pdffonts prints them: emb, sub and uni hold the words "yes" or "no".
struct PdfFont {
    std::string name, type, emb, sub, uni;
};

// pdffonts' table: name, type (one or two words), encoding, emb, sub, uni.
std::vector<PdfFont> Fonts(const std::string &path)
{
    // The exit code is not looked at. A run that prints no table gives an empty vector, so callers
    // assert the size before they index it.
    testkit::CommandResult r = testkit::Run({"pdffonts", path});
    std::vector<PdfFont> fonts;
    std::istringstream lines(r.out);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
        // The first two lines are the column titles and the row of dashes.
        if (row++ < 2)
            continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;)
            w.push_back(x);
        // The columns are counted from the right because the type may take two words. Fewer than
        // seven words would make the indexes below meaningless.
        if (w.size() < 7)
            continue;
        // Take "ABCDEF+Name CID TrueType Identity-H yes yes yes 5 0": n is 9, so emb is w[4], sub
        // w[5] and uni w[6]. The last two words are the object number and generation, and w[n - 6]
        // is the encoding, which is dropped.
        size_t n = w.size();
        PdfFont f;
        f.name = w[0];
        f.emb = w[n - 5];
        f.sub = w[n - 4];
        f.uni = w[n - 3];
        // Stops before the encoding: with n = 9 it takes words 1 and 2 and gives "CID TrueType";
        // with n = 8 it takes word 1 alone.
        for (size_t i = 1; i + 6 < n; ++i)
            f.type += (f.type.empty() ? "" : " ") + w[i];
        fonts.push_back(f);
    }
    return fonts;
}

// The road decides how WriteText reads its `file` argument: a font file for File, a folder for
// SearchPath, and ignored for the other two. ByName ignores the encoding as well.
enum class Road { File, SearchPath, Installed, ByName };

// A negative handle means the font was not found. The path is filled in either way, but the page
// has then not been closed by WriteText, so check the handle before reading the file.
struct Written {
    int handle = -1;
    std::string path;
};

// One page with `text` (Windows-1252) in the font.
Written WriteText(const testkit::TempDir &dir, const FakeFonts *fake, Road road, const std::string &font,
                  const std::string &file, const char *encoding, int embed, const std::string &text,
                  const std::string &name = "out.pdf")
{
    Written w;
    w.path = dir.file(name);
    textpage::Page page(w.path);
    // The font table belongs to the page's context, so sources and switches are set after the page
    // is made and before the first lookup.
    tolvane::fonts::FontCatalog *table = GetFontTable(page.ctx);
    // A null `fake` leaves the context's own source in place, which is how some rows reach the
    // fonts of the host.
    if (fake)
        table->installedFonts = fake;
    if (road == Road::File) {
        // Without this, a host font of the same name could satisfy the lookup and hide a resource
        // that does not work.
        table->noHostFonts = true;
        AddFontResource(page.ctx, "FontOutline", font.c_str(), file.c_str());
        w.handle = FindFont(page.ctx, font.c_str(), encoding, embed);
    } else if (road == Road::SearchPath) {
        // `file` is a folder that holds <font>.ttf.
        table->noHostFonts = true;
        AddFontResource(page.ctx, "SearchPath", "fonts", file.c_str());
        w.handle = FindFont(page.ctx, font.c_str(), encoding, embed);
    } else if (road == Road::Installed) {
        w.handle = FindFont(page.ctx, font.c_str(), encoding, embed);
    } else {
        w.handle = FindFontByName(page.ctx, font.c_str(), embed);
    }
    if (w.handle < 0)
        return w;
    // The same text goes out twice, at a set position and then on the following line, so extracted
    // text must show it on two lines.
    SetFont(page.ctx, w.handle, 24);
    ShowTextAt(page.ctx, text.c_str(), 40, 700);
    ContinueText(page.ctx, text.c_str());
    // EXPECT and not ASSERT, because gtest's fatal checks can be used only in functions that
    // return void.
    EXPECT_EQ(page.Close(), 1);
    return w;
}

// A hex escape swallows every hex digit after it. Each one here is followed by a letter outside a
// to f; keep to that, or split the literal, when changing the text.
const std::string kLatin = "H\xE9llo w\xF6rld \xC5ngstr\xF6m";
const std::string kLatinUtf8 = "Héllo wörld Ångström";
// The same words in Mac Roman bytes: 8E, 9A and 81 for é, ö and Å. A row with the macroman
// encoding needs them to read back as the same UTF-8 text.
const std::string kMacRoman = "H\x8Ello w\x9Arld \x81ngstr\x9Am";

TEST(TrueTypePdf, FontsFromFilesAndInstalledFontsReadBack)
{
    FakeFonts fake;
    fake.files["Test Sans"] = testkit::kDejaVuSans;
    fake.files["Marlett"] = testkit::kMarlett;
    // `text` is off for the Marlett rows, whose symbols do not read back as these Latin words.
    // `input` falls back to kLatin when a row leaves it out. In the table, embedding through
    // FindFont keeps the whole font, while embedding by name gives a CID subset.
    struct Case {
        const char *what;
        Road road;
        const FakeFonts *source;
        const char *font, *file, *encoding;
        int embed;
        const char *type, *emb, *sub;
        bool text;
        const std::string *input = &kLatin;
    } cases[] = {
        // clang-format off
        {"DejaVu file", Road::File, nullptr, "DejaVuSans", testkit::kDejaVuSans, "winansi", 0, "TrueType", "no", "no", true},
        {"DejaVu file embedded", Road::File, nullptr, "DejaVuSans", testkit::kDejaVuSans, "winansi", 1, "TrueType", "yes", "no", true},
        {"Liberation file in macroman", Road::File, nullptr, "Lib", testkit::kLiberationSans, "macroman", 1, "TrueType", "yes", "no", true, &kMacRoman},
        {"symbol font file", Road::File, nullptr, "Marlett", testkit::kMarlett, "winansi", 1, "TrueType", "yes", "no", false},
        {"a font file in a search folder", Road::SearchPath, nullptr, "DejaVuSans", "/usr/share/fonts/truetype/dejavu", "winansi", 1, "TrueType", "yes", "no", true},
        {"CFF font file", Road::File, nullptr, "Nimbus", testkit::kNimbusSansOtf, "winansi", 1, "Type 1C", "yes", "no", true},
        {"installed font through FindFont", Road::Installed, nullptr, "DejaVu Sans", "", "winansi", 1, "TrueType", "yes", "no", true},
        {"installed by name", Road::ByName, nullptr, "Liberation Serif", "", nullptr, 0, "TrueType", "no", "no", true},
        {"installed by name embedded", Road::ByName, nullptr, "DejaVu Sans", "", nullptr, 1, "CID TrueType", "yes", "yes", true},
        {"installed by name embedded, composites", Road::ByName, nullptr, "DejaVu Serif", "", nullptr, 1, "CID TrueType", "yes", "yes", true},
        {"Liberation by name embedded", Road::ByName, nullptr, "Liberation Sans", "", nullptr, 1, "CID TrueType", "yes", "yes", true},
        {"a source of our own", Road::ByName, &fake, "Test Sans", "", nullptr, 1, "CID TrueType", "yes", "yes", true},
        {"a symbol font by name", Road::ByName, &fake, "Marlett", "", nullptr, 0, "TrueType", "no", "no", false},
        {"a symbol font by name embedded", Road::ByName, &fake, "Marlett", "", nullptr, 1, "CID TrueType", "yes", "yes", false},
        // clang-format on
    };
    for (const Case &c : cases) {
        testkit::TempDir dir;
        // The folder is new for each row, so a document left by an earlier row cannot be judged in
        // its place.
        Written w = WriteText(dir, c.source, c.road, c.font, c.file, c.encoding, c.embed, *c.input);
        ASSERT_GE(w.handle, 0) << c.what;
        testkit::QpdfCheck check = testkit::CheckWithQpdf(w.path);
        EXPECT_TRUE(check.ok) << c.what << "\n" << check.output;
        std::vector<PdfFont> fonts = Fonts(w.path);
        // Both lines of text share one handle, so a second entry would mean that the font was
        // written twice. The assert also guards the indexing below.
        ASSERT_EQ(fonts.size(), 1u) << c.what;
        EXPECT_EQ(fonts[0].type, c.type) << c.what;
        EXPECT_EQ(fonts[0].emb, c.emb) << c.what;
        EXPECT_EQ(fonts[0].sub, c.sub) << c.what;
        // A subset's name starts with six letters and a plus sign, so the plus is at index 6. The
        // size test keeps the index in range and asks for a name behind the prefix. The codes of a
        // subset are numbered by first use, so text can be read back only with a ToUnicode map,
        // the uni column.
        if (std::string(c.sub) == "yes") {
            EXPECT_EQ(fonts[0].name.size() > 7 ? fonts[0].name[6] : ' ', '+') << fonts[0].name;
            EXPECT_EQ(fonts[0].uni, "yes") << c.what;
        }
        if (c.text) {
            std::string text = testkit::PdfText(w.path);
            EXPECT_NE(text.find(kLatinUtf8 + "\n" + kLatinUtf8), std::string::npos) << c.what << ": " << text;
        }
    }
}

TEST(TrueTypePdf, SubsetRendersLikeTheWholeFont)
{
    FakeFonts fake;
    fake.files["Marlett"] = testkit::kMarlett;
    // Marlett's glyphs sit at F030 and up: codes 0x30 and up.
    const std::string symbols = "0123456789:;<=>?@ABC";
    struct Case {
        const char *face, *file;
        const FakeFonts *source;
        const std::string *text;
    } cases[] = {
        // clang-format off
        {"DejaVu Sans", testkit::kDejaVuSans, nullptr, &kLatin},
        {"DejaVu Serif", testkit::kDejaVuSerif, nullptr, &kLatin},
        {"Liberation Sans", testkit::kLiberationSans, nullptr, &kLatin},
        {"Liberation Mono", testkit::kLiberationMono, nullptr, &kLatin},
        {"Marlett", testkit::kMarlett, &fake, &symbols},
        // clang-format on
    };
    for (const Case &c : cases) {
        testkit::TempDir dir;
        // The two documents share a folder and therefore need names of their own; with the default
        // name the second would overwrite the first.
        Written subset = WriteText(dir, c.source, Road::ByName, c.face, "", nullptr, 1, *c.text, "subset.pdf");
        // The reference takes the other road: the same font file, embedded whole with one-byte
        // codes. Any outline or width that the subset loses shows up as a difference.
        Written whole = WriteText(dir, nullptr, Road::File, "Whole", c.file, "winansi", 1, *c.text, "whole.pdf");
        ASSERT_GE(subset.handle, 0) << c.face;
        ASSERT_GE(whole.handle, 0) << c.face;
        // An empty string means that the renders agree; otherwise it describes the difference.
        EXPECT_EQ(testkit::CompareRenders(subset.path, 1, whole.path, 1, 72), "") << c.face;
        // Two blank pages would also compare equal, so dark pixels are counted to show that
        // something was drawn.
        testkit::Image image = testkit::DecodePnm(testkit::RenderPage(subset.path, 1, 72, "", true));
        int ink = 0;
        for (unsigned char p : image.pixels)
            ink += p < 128;
        EXPECT_GT(ink, 200) << c.face << ": the text is drawn";
    }
}

TEST(TrueTypePdf, InstalledNamesAreMatchedNotApproximated)
{
    testkit::TempDir dir;
    textpage::Page page(dir.file("out.pdf"));
    // A name that is not installed must fail and not fall back to a similar family.
    EXPECT_LT(FindFontByName(page.ctx, "No Such Family Anywhere", 0), 0);
    // One character more than the longest accepted name; the next test shows 31 passing and 32
    // failing with a file behind both.
    EXPECT_LT(FindFontByName(page.ctx, std::string(32, 'D').c_str(), 0), 0);
    int byFamily = FindFontByName(page.ctx, "DejaVu Sans Mono", 0);
    EXPECT_GE(byFamily, 0);
    // The other embed value still gives the first handle, so the name alone identifies the record
    // here.
    EXPECT_EQ(FindFontByName(page.ctx, "DejaVu Sans Mono", 1), byFamily) << "found again by name";
    const tolvane::fonts::FontRecord *r = GetFontTable(page.ctx)->Record(byFamily);
    ASSERT_NE(r, nullptr);
    // Bit 0 of the PDF font descriptor flags is FixedPitch.
    EXPECT_EQ(r->flags & 1, 1) << "fixed pitch";
    EXPECT_EQ(r->charset, 0);
    EXPECT_EQ(r->cjk, 0);
}

TEST(TrueTypePdf, InstalledFilesAreCheckedBeforeUse)
{
    testkit::TempDir dir;
    // "ttcf" opens a TrueType collection, which holds several fonts and is refused here.
    testkit::WriteFile(dir.file("collection.ttc"), "ttcf" + std::string(64, '\0'));
    // The length is passed because the bytes start with a NUL, where a plain C string would end.
    // They are the TrueType version number with nothing behind it.
    testkit::WriteFile(dir.file("short.ttf"), std::string("\0\1\0\0", 4));
    FakeFonts fake;
    struct Case {
        std::string face, file;
        bool found;
    } cases[] = {
        // clang-format off
        {std::string(31, 'F'), testkit::kDejaVuSans, true},
        {std::string(32, 'F'), testkit::kDejaVuSans, false},
        {"Collection", dir.file("collection.ttc"), false},
        {"Short", dir.file("short.ttf"), false},
        {"Not A Font", std::string(TOLVANE_FIXTURES_DIR) + "/src-plain.pdf", false},
        {"Cff", testkit::kNimbusSansOtf, true},
        // clang-format on
    };
    // All faces are registered before the first lookup, so a refusal comes from the name's length
    // or the file's content and not from a missing entry.
    for (const Case &c : cases)
        fake.files[c.face] = c.file;
    for (const Case &c : cases) {
        // A new context for each row, so that no record loaded for an earlier row can answer the
        // lookup.
        textpage::Page page(dir.file("out.pdf"));
        GetFontTable(page.ctx)->installedFonts = &fake;
        EXPECT_EQ(FindFontByName(page.ctx, c.face.c_str(), 0) >= 0, c.found) << c.face;
        EXPECT_EQ(FindFont(page.ctx, c.face.c_str(), "winansi", 0) >= 0, c.found) << c.face;
    }
    // A font whose encoding check chose another slot is found again by
    // the encoding asked for.
    {
        textpage::Page page(dir.file("again.pdf"));
        GetFontTable(page.ctx)->installedFonts = &fake;
        // DejaVu asked for as builtin is loaded as winansi. A search that compared only the final
        // encoding would miss the record and load the file again, which the count of 1 below rules
        // out.
        int first = FindFont(page.ctx, std::string(31, 'F').c_str(), "builtin", 0);
        EXPECT_GE(first, 0);
        EXPECT_EQ(FindFont(page.ctx, std::string(31, 'F').c_str(), "builtin", 0), first);
        EXPECT_EQ(GetFontTable(page.ctx)->count(), 1);
    }
    // A CFF font's program cannot become a TrueType subset.
    textpage::Page page(dir.file("out.pdf"));
    // The table above shows this face loading without embedding, so the refusal here comes from
    // the embed flag.
    GetFontTable(page.ctx)->installedFonts = &fake;
    EXPECT_LT(FindFontByName(page.ctx, "Cff", 1), 0);
}

TEST(TrueTypePdf, AFailedGlyphReadEmbedsNothingAndSaysSo)
{
    FakeFonts fake;
    fake.files["Test Sans"] = testkit::kDejaVuSans;
    // Set before the page is written. The handle stays valid because the font file itself still
    // reads; what fails is the later fetch of tables for the subset.
    fake.failTables = true;
    testkit::TempDir dir;
    Written w = WriteText(dir, &fake, Road::ByName, "Test Sans", "", nullptr, 1, kLatin);
    ASSERT_GE(w.handle, 0);
    // Shows that the failing path was really taken; otherwise the checks below could pass for
    // another reason.
    EXPECT_GT(fake.tableReads, 0);
    bool reported = false;
    // The message text is the second half of each entry, and this looks for a phrase inside it.
    for (const auto &e : textpage::Errors())
        reported = reported || e.second.find("no subset embedded") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(testkit::CheckWithQpdf(w.path).ok);
    std::vector<PdfFont> fonts = Fonts(w.path);
    ASSERT_EQ(fonts.size(), 1u);
    // The document stays valid and still names the font; it just carries no font program.
    EXPECT_EQ(fonts[0].emb, "no");
}

TEST(TrueTypePdf, EmbeddedProgramsAreCompressedAndEncryptedWithTheirStreams)
{
    // RC4 40 and 128 bits, AES 128 bits.
    for (int kind : {40, 128, 3}) {
        testkit::TempDir dir;
        std::string path = dir.file("enc.pdf");
        WriterContext *ctx = CreateWriter(path.c_str(), 14);
        ASSERT_NE(ctx, nullptr);
        ASSERT_EQ(SetOutputEncryption(ctx, kind, 7, "owner", "user"), 1) << kind;
        AddFontResource(ctx, "FontOutline", "Whole", testkit::kLiberationSans);
        BeginPage(ctx, 600, 400, 0);
        // One font goes in as a subset and the other whole, so both ways of embedding are checked
        // under each cipher.
        int subset = FindFontByName(ctx, "DejaVu Sans", 1);
        int whole = FindFont(ctx, "Whole", "winansi", 1);
        ASSERT_GE(subset, 0);
        ASSERT_GE(whole, 0);
        SetFont(ctx, subset, 20);
        ShowTextAt(ctx, kLatin.c_str(), 20, 300);
        SetFont(ctx, whole, 20);
        ShowTextAt(ctx, kLatin.c_str(), 20, 200);
        EndPage(ctx);
        ASSERT_EQ(CloseWriterContext(ctx), 1);

        EXPECT_TRUE(testkit::CheckWithQpdf(path, "user").ok) << kind;
        testkit::CommandResult fonts = testkit::Run({"pdffonts", "-upw", "user", path});
        EXPECT_EQ(testkit::Count(fonts.out, " yes "), 4u) << fonts.out;  // emb of both, sub and uni of the subset
        std::string text = testkit::PdfText(path, 0, "user");
        // The line is shown once in each font, so two hits prove that both decode after
        // decryption.
        EXPECT_EQ(testkit::Count(text, kLatinUtf8), 2u) << kind << ": " << text;
        // Compressed and encrypted: no font table tag stands in the file.
        std::string bytes = testkit::ReadFile(path);
        EXPECT_EQ(bytes.find("glyf"), std::string::npos) << kind;
    }
}

TEST(TrueTypePdf, TwoByteCodesInTheOrderOfFirstUse)
{
    testkit::TempDir dir;
    textpage::Page page;
    // With compression off, the operators written to the page can be compared as plain bytes.
    page.ctx->compressionLevel = 0;
    int f = FindFontByName(page.ctx, "DejaVu Sans", 1);
    ASSERT_GE(f, 0);
    SetFont(page.ctx, f, 10);
    page.Mark();
    // a, b and c get the codes 1, 2 and 3, and the second a reuses 1. That makes 8 code bytes;
    // with "(" and ")Tj " the expected string is 13 bytes long. The length is spelled out because
    // the literal contains NULs.
    Show(page.ctx, "abca");
    std::string written = page.Take();
    EXPECT_NE(written.find(std::string("(\0\1\0\2\0\3\0\1)Tj ", 13)), std::string::npos);
    // Widths are measured from the byte codes as for any simple font.
    EXPECT_GT(StringWidth(page.ctx, "abca", f, 10), 0);
}

}  // namespace

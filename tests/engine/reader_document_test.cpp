// The reader adapter against the source fixtures and their qpdf-made
// variants. Facts are checked against qpdf's own view of the same file
// where one exists (keys, /ID), never against our own parser.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "HexText.h"
#include "SimplePdf.h"
#include "SourceVariants.h"
#include "TestKit.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderGlobals.h"

using testkit::BytesToHex;
using tolvane::ReaderDocument;
using tolvane::SourceValue;

namespace {

std::unique_ptr<ReaderDocument> OpenPath(const std::string &path, const char *owner = nullptr,
                                         const char *user = nullptr, int *error = nullptr, int *progress = nullptr,
                                         int openMode = 0)
{
    std::string o = owner ? owner : "", u = user ? user : "";
    return ReaderDocument::OpenFile(path.c_str(), owner ? &o : nullptr, user ? &u : nullptr, progress, openMode, error);
}

// The value after "key = " in qpdf's output.
std::string QpdfLine(const std::string &text, const std::string &key)
{
    const size_t at = text.find(key + " = ");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 3;
    return text.substr(start, text.find('\n', start) - start);
}

// The stored bytes of the content stream of page n.
std::string ContentBytes(const ReaderDocument &doc, int n)
{
    int num = 0, gen = 0;
    if (!doc.PageRef(n, &num, &gen))
        return "<no page>";
    const SourceValue page = doc.Fetch(num, gen);
    const SourceValue *contents = page.Find("Contents");
    if (!contents)
        return "<no contents>";
    const SourceValue stream = doc.Resolve(*contents);
    return stream.kind == SourceValue::kStream ? stream.bytes : "<not a stream>";
}

}  // namespace

// Every variant opens with the right passwords only, and reads the same
// pages, geometry and stream bytes as the plain fixture.
TEST(ReaderDocument, VariantsOpenAndReadTheSameContent)
{
    testkit::TempDir dir;
    auto plain = OpenPath(testkit::FixturePath("src-plain.pdf"));
    ASSERT_TRUE(plain);
    for (const auto &v : sourcevariants::All()) {
        SCOPED_TRACE(v.name);
        const std::string path = sourcevariants::Make(dir, "src-plain.pdf", v);
        ASSERT_FALSE(path.empty());
        const std::vector<std::pair<const char *, const char *>> good =
            v.encrypted ? std::vector<std::pair<const char *, const char *>>{{"owner", nullptr},
                                                                             {nullptr, "user"},
                                                                             {"owner", "user"},
                                                                             {"user", "user"}}
                        : std::vector<std::pair<const char *, const char *>>{{nullptr, nullptr}, {"x", "y"}};
        for (auto [owner, user] : good) {
            int error = -1;
            auto doc = OpenPath(path, owner, user, &error);
            ASSERT_TRUE(doc) << "owner " << (owner ? owner : "-") << " user " << (user ? user : "-");
            EXPECT_EQ(error, 0);
            EXPECT_EQ(doc->PageCount(), 3);
            EXPECT_EQ(doc->EncryptionKind(), v.kind);
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(ContentBytes(*doc, n), ContentBytes(*plain, n)) << "page " << n;
            tolvane::SourcePageGeometry g;
            ASSERT_TRUE(doc->PageGeometry(3, &g));
            EXPECT_EQ(g.rotate, 90);
            EXPECT_DOUBLE_EQ(g.cropX2 - g.cropX1, 400);
            EXPECT_DOUBLE_EQ(g.cropY2 - g.cropY1, 300.5);
            const SourceValue info = doc->Info();
            ASSERT_NE(info.Find("Title"), nullptr);
            EXPECT_EQ(info.Find("Title")->bytes, "Plain source");
        }
        if (v.encrypted) {
            for (auto [owner, user] : std::vector<std::pair<const char *, const char *>>{
                     {nullptr, nullptr}, {"wrong", nullptr}, {nullptr, "wrong"}, {"", ""}}) {
                int error = -1;
                EXPECT_FALSE(OpenPath(path, owner, user, &error));
                EXPECT_EQ(error, tolvane::kReaderEncrypted);
            }
        }
    }
}

// The encryption material is what qpdf reads from the same file: the key
// the password gives and the exact /ID bytes; /O and /U stay as stored.
TEST(ReaderDocument, EncryptionMaterialMatchesQpdf)
{
    testkit::TempDir dir;
    for (const auto &v : sourcevariants::All()) {
        if (!v.encrypted)
            continue;
        SCOPED_TRACE(v.name);
        const std::string path = sourcevariants::Make(dir, "src-plain.pdf", v);
        auto doc = OpenPath(path, nullptr, "user");
        ASSERT_TRUE(doc);
        const tolvane::SourceEncryption &e = doc->Encryption();
        const std::string shown =
            testkit::Run({"qpdf", "--password=user", "--show-encryption", "--show-encryption-key", path}).out;
        unsigned char key[32];
        const int n = doc->FileKey(key);
        EXPECT_EQ(BytesToHex(key, size_t(n)), QpdfLine(shown, "Encryption key"));
        EXPECT_EQ(std::to_string(e.r), QpdfLine(shown, "R"));
        EXPECT_EQ(std::to_string(e.p), QpdfLine(shown, "P"));
        EXPECT_EQ(e.filter, "Standard");
        EXPECT_EQ(e.o.size(), e.r >= 5 ? 48u : 32u);
        EXPECT_EQ(e.u.size(), e.r >= 5 ? 48u : 32u);
        EXPECT_EQ(e.oe.size(), e.r >= 5 ? 32u : 0u);
        EXPECT_GT(e.encryptNum, 0);
        const std::string trailer = testkit::Run({"qpdf", "--password=user", "--show-object=trailer", path}).out;
        ASSERT_TRUE(e.hasId);
        EXPECT_NE(trailer.find("/ID [ <" + BytesToHex(e.id0) + "> <" + BytesToHex(e.id1) + "> ]"), std::string::npos)
            << trailer;
        EXPECT_EQ(e.algorithm, v.kind == 4 ? 2 : v.kind == 3 ? 1 : 0);
    }
    auto plain = OpenPath(testkit::FixturePath("src-plain.pdf"));
    ASSERT_TRUE(plain);
    unsigned char key[32];
    EXPECT_EQ(plain->FileKey(key), 0);
    EXPECT_FALSE(plain->Encryption().encrypted);
    EXPECT_TRUE(plain->Encryption().o.empty());
}

// Which sources need a rewrite before an update with a classic table.
TEST(ReaderDocument, CrossReferenceKindAndRewriteNeed)
{
    testkit::TempDir dir;
    struct Case {
        const char *fixture;
        const char *variant;
        bool newestIsStream, needsRewrite;
    } cases[] = {
        {"src-plain.pdf", "as-is", false, false},
        {"src-plain.pdf", "objstreams", true, true},
        {"src-plain.pdf", "aes-128", false, false},
        {"src-badxref.pdf", "as-is", false, true},  // rebuilt by scanning
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.variant);
        const sourcevariants::Variant *variant = nullptr;
        for (const auto &v : sourcevariants::All())
            if (std::string(v.name) == c.variant)
                variant = &v;
        ASSERT_NE(variant, nullptr);
        auto doc = OpenPath(sourcevariants::Make(dir, c.fixture, *variant), nullptr, "user");
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->NewestXRefIsStream(), c.newestIsStream);
        EXPECT_EQ(doc->NeedsRewrite(), c.needsRewrite);
        EXPECT_EQ(doc->PageCount(), 3);
        EXPECT_GT(doc->LastXRefOffset(), 0);
    }
}

// Open failures carry the reader's reason; only a Standard handler's
// password failure is "encrypted".
TEST(ReaderDocument, OpenFailures)
{
    testkit::TempDir dir;
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {dir.file("missing.pdf"), tolvane::kReaderOpenFile},
        {testkit::FixturePath("not-a-pdf.pdf"), -1},
        {testkit::FixturePath("src-truncated.pdf"), -1},
        {testkit::FixturePath("src-otherhandler.pdf"), tolvane::kReaderUnsupportedSecurity},
        {"", tolvane::kReaderOpenFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        EXPECT_FALSE(OpenPath(c.path, "owner", "user", &error));
        EXPECT_NE(error, 0);
        EXPECT_NE(error, tolvane::kReaderEncrypted);
        if (c.error >= 0) {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(ReaderDocument, PageMarksProgressAndLightMode)
{
    int progress = 0;
    auto doc = OpenPath(testkit::FixturePath("src-plain.pdf"), nullptr, nullptr, nullptr, &progress, 0);
    ASSERT_TRUE(doc);
    EXPECT_GE(progress, 7);
    for (int n = 1; n <= doc->PageCount(); ++n) {
        int num = 0;
        ASSERT_TRUE(doc->PageRef(n, &num, nullptr));
        EXPECT_EQ(doc->IsPageObject(num), 1);
    }
    EXPECT_EQ(doc->IsPageObject(1), 0);  // the catalog
    EXPECT_EQ(doc->IsPageObject(7), 0);  // the font
    EXPECT_EQ(doc->IsPageObject(-1), 0);
    EXPECT_EQ(doc->IsPageObject(1 << 30), 0);
    EXPECT_FALSE(doc->PageRef(0, nullptr, nullptr));
    EXPECT_FALSE(doc->PageRef(4, nullptr, nullptr));

    auto light = OpenPath(testkit::FixturePath("src-plain.pdf"), nullptr, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(light);
    int num = 0;
    ASSERT_TRUE(light->PageRef(1, &num, nullptr));
    EXPECT_EQ(light->IsPageObject(num), 0);
}

// A name that exists only in another letter case still opens.
TEST(ReaderDocument, NameInAnotherCase)
{
    testkit::TempDir dir;
    ASSERT_TRUE(testkit::WriteFile(dir.file("lower.pdf"), testkit::ReadFile(testkit::FixturePath("src-plain.pdf"))));
    auto doc = OpenPath(dir.file("LOWER.PDF"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->FileName(), dir.file("lower.pdf"));
}

// A hostile page tree and object graph: the page count is what the tree
// really holds, absurd references read as null, nothing hangs or crashes.
TEST(ReaderDocument, HostileSource)
{
    auto doc = OpenPath(testkit::FixturePath("src-hostile.pdf"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->PageCount(), 2);
    EXPECT_EQ(doc->Fetch(2000000000, 0).kind, SourceValue::kNull);
    EXPECT_EQ(doc->Fetch(99999, 0).kind, SourceValue::kNull);
    EXPECT_EQ(doc->Fetch(-4, 0).kind, SourceValue::kNull);
    (void)doc->Fetch(13, 0);  // nested 600 deep: any value, but no crash
    const SourceValue loop = doc->Fetch(11, 0);
    ASSERT_EQ(loop.kind, SourceValue::kArray);
    EXPECT_EQ(loop.items[0].kind, SourceValue::kRef);  // references stay references
}

TEST(ReaderDocument, MemorySourceAndSharedConfiguration)
{
    const int before = tolvane::ReaderGlobalsUsers();
    const std::string bytes = testkit::ReadFile(testkit::FixturePath("src-inherit.pdf"));
    {
        int error = -1;
        auto doc = ReaderDocument::OpenMemory(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(),
                                              nullptr, nullptr, &error);
        ASSERT_TRUE(doc);
        EXPECT_EQ(tolvane::ReaderGlobalsUsers(), before + 1);
        EXPECT_TRUE(tolvane::ReaderGlobalsExist());
        EXPECT_EQ(doc->PageCount(), 2);
        EXPECT_TRUE(doc->FileName().empty());
        tolvane::SourcePageGeometry g;
        ASSERT_TRUE(doc->PageGeometry(1, &g));
        EXPECT_EQ(g.rotate, 270);
        EXPECT_DOUBLE_EQ(g.cropX1, 10);
        EXPECT_DOUBLE_EQ(g.cropX2, 410.25);
        int error2 = -1;
        EXPECT_FALSE(
            ReaderDocument::OpenMemory(reinterpret_cast<const unsigned char *>(""), 0, nullptr, nullptr, &error2));
        EXPECT_NE(error2, 0);
    }
    EXPECT_EQ(tolvane::ReaderGlobalsUsers(), before);
    if (before == 0) {
        EXPECT_FALSE(tolvane::ReaderGlobalsExist());
    }
}

namespace {

// Exact equality, reals to the bit: a value we parse must be written back
// as the reader library's would be.
bool SameValue(const SourceValue &a, const SourceValue &b)
{
    if (a.kind != b.kind || a.boolean != b.boolean || a.integer != b.integer || a.num != b.num || a.gen != b.gen ||
        a.bytes != b.bytes || std::memcmp(&a.real, &b.real, sizeof a.real) != 0 || a.items.size() != b.items.size() ||
        a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!SameValue(a.items[i], b.items[i]))
            return false;
    for (size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].key != b.entries[i].key || !SameValue(a.entries[i].value, b.entries[i].value))
            return false;
    return true;
}

// Objects of odd but valid syntax, each its own object, in a classic file
// and (through qpdf) in object streams.
std::string OddSyntaxSource()
{
    const char *bodies[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612.5 792.25] /Contents 4 0 R >>",
        "[0.1 .5 -.5 5. -0 -12 123456789012 3.14159265358979 694.12 0.000001 99999.99999 -2147483649]",
        "(esc \\n\\r\\t\\b\\f\\(\\)\\\\ \\101\\7\\777 nested (a (b)) line\\\ncontinued)",
        "<48 65 6C6c6f 7>",
        "/Name#20with#23hash",
        "<</A[1 2/B]/C<</D(x)>>/E true/F false/G null/H 5 0 R>>",
        "% a comment\n[1 % another\n 2]",
        "[1 0 R 2 0 R 1 2 3 4 5 R]",
        "<< /Dup 1 /Dup 2 >>",
        "5",
        // Streams: the line after "stream" ends in CR LF, a lone CR or
        // after blanks; "endstream" after a comment or at once; and the
        // lengths the library mends (too short, too long, indirect, or
        // followed by another word).
        "<< /Length 5 >>\nstream\r\nhello\r\nendstream",
        "<< /Length 5 >>\nstream\rhello\nendstream",
        "<< /Length 5 /Filter /FlateDecode >>stream   \nhello\nendstream",
        "<< /Length 5 >>\nstream\nhello % note\nendstream",
        "<< /Length 5 >>\nstream\nhelloendstream",
        "<< /Length 3 >>\nstream\nhello\nendstream",
        "<< /Length 50 >>\nstream\nhello\nendstream",
        "<< /Length 12 0 R >>\nstream\nhello\nendstream",
        "<< /Length 5 >>\nstream\nhello\nendstreams",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::size(bodies); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    // Object 4 of the list is the content; give the page a stream instead.
    offsets.push_back(out.size());
    const size_t streamNum = offsets.size();
    out += std::to_string(streamNum) + " 0 obj\n<< /Length 0 >>\nstream\n\nendstream\nendobj\n";
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Page trees whose inner nodes are shared (by two parents, by a loop,
// also past the pages the top node claims) are refused, since the
// library's page cache would walk them for hours; a page listed twice is
// no such tree.
TEST(ReaderDocument, PageTreesWithSharedInnerNodes)
{
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>";
    const struct {
        const char *name;
        std::vector<std::string> objects;
        int pages;  // -1: refused
    } cases[] = {
        {"inner node under two parents",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>", page},
         -1},
        {"shared past the claimed pages",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [4 0 R 3 0 R 3 0 R] /Count 1 >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>", page},
         -1},
        {"a loop to the top node",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [4 0 R 3 0 R] /Count 2 >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>", page},
         -1},
        {"a page listed twice",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>", page},
         2},
        {"a sound tree",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>", page, page},
         2},
    };
    testkit::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("tree.pdf");
        ASSERT_TRUE(testkit::WriteFile(path, testkit::AssemblePdf(c.objects)));
        int error = -1;
        auto doc = OpenPath(path, nullptr, nullptr, &error);
        if (c.pages < 0) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(error, tolvane::kReaderBadCatalog);
        } else {
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->PageCount(), c.pages);
        }
    }
}

// Sources to hold our readings against the library's: a file of odd
// syntax (and its object-stream form), a real document, the fixtures with
// their qpdf-made variants and the fuzz seeds of damaged sources.
// (path, user password or "" )
std::vector<std::pair<std::string, std::string>> Corpus(const testkit::TempDir &dir)
{
    const std::string odd = dir.file("odd.pdf");
    testkit::WriteFile(odd, OddSyntaxSource());
    const std::string oddStreams = dir.file("odd-objstreams.pdf");
    testkit::Run({"qpdf", "--object-streams=generate", odd, oddStreams});
    std::vector<std::pair<std::string, std::string>> out = {
        {odd, ""}, {oddStreams, ""}, {"/usr/share/doc/libtasn1-doc/libtasn1.pdf", ""}};
    for (const char *fixture : {"src-plain.pdf", "src-dests.pdf", "src-annots.pdf", "src-generation.pdf",
                                "src-inherit.pdf", "src-hostile.pdf"})
        for (const auto &v : sourcevariants::All())
            out.emplace_back(sourcevariants::Make(dir, fixture, v), v.encrypted ? "user" : "");
    out.emplace_back(testkit::FixturePath("src-badxref.pdf"), "");
    for (const char *seeds : {"source_copy", "delete"}) {
        const std::string folder = testkit::FixturePath(std::string("../../fuzz/seeds/") + seeds);
        for (const std::string &f : testkit::FilesIn(folder))
            out.emplace_back(folder + "/" + f, "");
    }
    return out;
}

// Calls `check` with every source of the corpus the reader opens.
template <typename F>
void ForEachSource(F check)
{
    testkit::TempDir dir;
    for (const auto &[path, user] : Corpus(dir)) {
        if (path.empty() || !testkit::FileExists(path))
            continue;
        SCOPED_TRACE(path);
        auto doc = OpenPath(path, nullptr, user.empty() ? nullptr : user.c_str());
        if (doc)  // (some seeds the reader refuses)
            check(*doc);
    }
}

}  // namespace

// Our parser and the reader library agree on every object of the corpus
// (encrypted sources are still read by the library itself).
TEST(ReaderDocument, OurParserReadsWhatTheLibraryReads)
{
    int compared = 0;
    ForEachSource([&compared](const ReaderDocument &doc) {
        for (int num = 1; num < doc.XRefSize() && num < 100000; ++num) {
            const tolvane::SourceXRefEntry e = doc.XRefEntry(num);
            if (e.type == tolvane::SourceXRefEntry::kFree)
                continue;
            const int gen = e.type == tolvane::SourceXRefEntry::kCompressed ? 0 : e.gen;
            EXPECT_TRUE(SameValue(doc.Fetch(num, gen), doc.FetchThroughLibrary(num, gen))) << "object " << num;
            ++compared;
        }
    });
    EXPECT_GT(compared, 1000);
}

// Our walk of the page tree finds the pages, boxes and rotation the
// library finds, on every source of the corpus it walks (and it walks the
// usual ones).
TEST(ReaderDocument, OurPageTreeIsTheLibrarys)
{
    int walked = 0;
    ForEachSource([&walked](const ReaderDocument &doc) {
        walked += doc.WalkedPageTree();
        int libraryPages = 0;
        while (doc.LibraryPage(libraryPages + 1, nullptr, nullptr, nullptr))
            ++libraryPages;
        ASSERT_EQ(doc.PageCount(), libraryPages);
        for (int n = 1; n <= libraryPages; ++n) {
            int num = 0, gen = 0, libNum = 0, libGen = 0;
            tolvane::SourcePageGeometry ours, lib;
            ASSERT_TRUE(doc.PageRef(n, &num, &gen) && doc.PageGeometry(n, &ours));
            ASSERT_TRUE(doc.LibraryPage(n, &libNum, &libGen, &lib));
            EXPECT_EQ(num, libNum) << "page " << n;
            EXPECT_EQ(gen, libGen) << "page " << n;
            const double a[] = {ours.mediaX1, ours.mediaY1, ours.mediaX2, ours.mediaY2,
                                ours.cropX1,  ours.cropY1,  ours.cropX2,  ours.cropY2};
            const double b[] = {lib.mediaX1, lib.mediaY1, lib.mediaX2, lib.mediaY2,
                                lib.cropX1,  lib.cropY1,  lib.cropX2,  lib.cropY2};
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(a[k], b[k]) << "page " << n << " box value " << k;
            EXPECT_EQ(ours.rotate, lib.rotate) << "page " << n;
        }
    });
    EXPECT_GT(walked, 40);
}

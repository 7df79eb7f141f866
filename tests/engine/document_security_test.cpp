// The document object's encryption options on real page copies: pages
// split out of qpdf-encrypted sources with the source's encryption (177)
// open with the source's passwords, and pages copied into an output with
// encryption of its own (313) open with the passwords given. Every copy
// renders like its source page.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "DocumentAccess.h"
#include "EncryptionKit.h"
#include "PdfDocument.h"
#include "SourceVariants.h"
#include "TestKit.h"
#include "WriterRecord.h"

namespace {

const char kFixture[] = "src-annots.pdf";

// Looks a variant up by its exact name. An unknown name gives a null pointer, so a caller that
// cannot be sure of the name has to test the result before it uses it.
const sourcevariants::Variant *FindVariant(const std::string &name)
{
    for (const auto &v : sourcevariants::All())
        if (name == v.name)
            return &v;
    return nullptr;
}

// One page of `src` into a new output at `path`, after `setup` ran on it.
template <typename Setup>
int SplitPage(PdfDocument &src, int page, const std::string &path, Setup setup)
{
    // The result of `setup` is passed through, so a caller that expects 1 notices a refused option
    // as well as the two failures of its own: -1 when the output cannot be created, -2 when
    // copying or closing fails.
    PdfDocument out;
    if (out.Create(path.c_str(), 14) != 1)
        return -1;
    // Options have to be set between Create and the first Add: once a page is written, the
    // encryption options are refused.
    int r = setup(out);
    // The conditions run from left to right and stop at the first failure, so the catalog is
    // copied only after the page went in, and Close comes last.
    if (out.Add(src.SelectPage(page), -1, -1) != 1 || out.CopyCatalog(&src) != 1 || out.Close() != 1)
        return -2;
    return r;
}

}  // namespace

// Takes the source's encryption report as the reference and holds every split page against it.
// Source pages are split one at a time into the same file name, so each output has to be checked
// before the next one replaces it.
TEST(DocumentSecurity, PagesSplitWithTheSourcesEncryptionOpenWithItsPasswords)
{
    testkit::TempDir dir;
    for (const char *fixture : {kFixture, "src-plain.pdf"})
        for (const char *name : {"rc4-40", "rc4-128", "aes-128"}) {
            const sourcevariants::Variant *v = FindVariant(name);
            ASSERT_NE(nullptr, v);
            const std::string source = sourcevariants::Make(dir, fixture, *v);
            ASSERT_FALSE(source.empty());
            const testkit::EncryptionReport want = testkit::ReadEncryption(source, "user");
            ASSERT_TRUE(want.ok) << want.text;
            // Opened with either password, the copy is the same.
            for (const char *opener : {"user", "owner"}) {
                SCOPED_TRACE(std::string(fixture) + " " + name + " opened with " + opener);
                PdfDocument src;
                ASSERT_EQ(1, std::string(opener) == "user" ? src.Open(source.c_str(), nullptr, "user", nullptr, 0)
                                                           : src.Open(source.c_str(), "owner", nullptr, nullptr, 0));
                // Makes sure the source was recognised as the kind the variant stands for;
                // otherwise a copy of the wrong kind could be compared without anyone noticing.
                ASSERT_EQ(v->kind, src.GetEncryptionKind());
                for (int page = 1; page <= src.GetPageCount(); ++page) {
                    const std::string out = dir.file("page.pdf");
                    // The option takes the source document as an integer holding its address, so
                    // `src` has to be alive and open when the option is set. It stays open for the
                    // page copy that follows.
                    ASSERT_EQ(1, SplitPage(src, page, out, [&](PdfDocument &o) {
                                  return o.SetOption(kOptionCopyEncryption, reinterpret_cast<intptr_t>(&src), 0,
                                                     nullptr, nullptr);
                              }));
                    for (const char *pw : {"user", "owner"}) {
                        testkit::QpdfCheck check = testkit::CheckWithQpdf(out, pw);
                        EXPECT_TRUE(check.ok) << pw << "\n" << check.output;
                    }
                    EXPECT_FALSE(testkit::CheckWithQpdf(out, "wrong").ok);
                    const testkit::EncryptionReport got = testkit::ReadEncryption(out, "user");
                    // The standard security handler derives the file key from the password, /O, /P
                    // and the first /ID string, and /U verifies the result. A change to one of
                    // these would stop the source's passwords from opening the copy, so they are
                    // compared directly and not just through a successful open.
                    EXPECT_EQ(want.R, got.R);
                    EXPECT_EQ(want.V, got.V);
                    EXPECT_EQ(want.P, got.P);
                    EXPECT_EQ(want.o, got.o);
                    EXPECT_EQ(want.u, got.u);
                    EXPECT_EQ(want.id0, got.id0);
                    EXPECT_EQ(want.id1, got.id1);
                    // The copy holds a single page, so its page 1 is compared with page `page` of
                    // the source, both opened with the user password.
                    EXPECT_EQ("", testkit::CompareRenders(out, 1, source, page, 50, "user", "user")) << "page " << page;
                }
            }
        }
}

TEST(DocumentSecurity, CopyingEncryptionIsRefusedWhereItCannotBeKept)
{
    testkit::TempDir dir;
    // AES-256 has no output mode: refused, and the output stays plain.
    const std::string aes256 = sourcevariants::Make(dir, kFixture, *FindVariant("aes-256"));
    PdfDocument src;
    ASSERT_EQ(1, src.Open(aes256.c_str(), nullptr, "user", nullptr, 0));
    PdfDocument out;
    ASSERT_EQ(1, out.Create(dir.file("o.pdf").c_str(), 14));
    EXPECT_EQ(0, out.SetOption(kOptionCopyEncryption, reinterpret_cast<intptr_t>(&src), 1, nullptr, nullptr));
    // The refusal is also checked in the writer's own settings: mode 0 means that no encryption is
    // on, so the pages added further down are written plain.
    EXPECT_EQ(0, DocumentWriter(out)->encryption.mode);
    // A NULL source and a plain one do nothing and are no failure.
    EXPECT_EQ(1, out.SetOption(kOptionCopyEncryption, 0, 0, nullptr, nullptr));
    PdfDocument plain;
    ASSERT_EQ(1, plain.Open(testkit::FixturePath(kFixture).c_str(), nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(1, out.SetOption(kOptionCopyEncryption, reinterpret_cast<intptr_t>(&plain), 0, nullptr, nullptr));
    EXPECT_EQ(0, DocumentWriter(out)->encryption.mode);

    // Once a page is out, neither option can apply any more.
    ASSERT_EQ(1, out.Add(plain.SelectPage(1), -1, -1));
    // An RC4 source is used here because its encryption can be copied, as the test above shows.
    // The refusal that follows therefore comes from the page already written, not from the kind of
    // encryption.
    const std::string rc4 = sourcevariants::Make(dir, kFixture, *FindVariant("rc4-128"));
    PdfDocument encrypted;
    ASSERT_EQ(1, encrypted.Open(rc4.c_str(), nullptr, "user", nullptr, 0));
    EXPECT_EQ(0, out.SetOption(kOptionCopyEncryption, reinterpret_cast<intptr_t>(&encrypted), 1, nullptr, nullptr));
    // The arguments are acceptable in themselves; kind 3 works on a fresh output. Only the moment
    // is wrong.
    EXPECT_EQ(0, out.SetOption(kOptionEncryptOutput, 3, 7, "o", "u"));
    EXPECT_EQ(1, out.Close());
    // Opens without a password: after all the refused requests the file is still a valid,
    // unencrypted document.
    EXPECT_TRUE(testkit::CheckWithQpdf(dir.file("o.pdf")).ok);

    // An opened source takes no output encryption: its update keeps its own.
    EXPECT_EQ(0, encrypted.SetOption(kOptionEncryptOutput, 3, 7, "o", "u"));
}

// AES-256 (kind 4) has no output mode: option 313 refuses it and leaves
// whatever was asked before, rather than writing RC4 in its place.
TEST(DocumentSecurity, OwnAes256IsRefusedAndChangesNothing)
{
    testkit::TempDir dir;
    PdfDocument src;
    ASSERT_EQ(1, src.Open(testkit::FixturePath(kFixture).c_str(), nullptr, nullptr, nullptr, 0));
    // -1 stands for no earlier request; the other two set up AES-128 and 128-bit RC4 first. The
    // refused call therefore meets settings that are off as well as settings that are on.
    for (int earlier : {-1, int(kEncryptAes128), 128}) {
        SCOPED_TRACE(earlier);
        const std::string out = dir.file("o.pdf");
        PdfDocument o;
        ASSERT_EQ(1, o.Create(out.c_str(), 14));
        if (earlier >= 0) {
            ASSERT_EQ(1, o.SetOption(kOptionEncryptOutput, earlier, 1, "own", "usr"));
        }
        // Copied by value before the refused call, because the writer's own structure is what that
        // call could alter. Passwords, keys and mode are then compared in one go.
        const EncryptionSettings before = DocumentWriter(o)->encryption;
        EXPECT_EQ(0, o.SetOption(kOptionEncryptOutput, kEncryptAes256, 1, "o", "u"));
        EXPECT_EQ(0, std::memcmp(&before, &DocumentWriter(o)->encryption, sizeof before));
        ASSERT_EQ(1, o.Add(src.SelectPage(1), -1, -1));
        ASSERT_EQ(1, o.Close());
        // The refused call passes "o" and "u", so opening with "usr" shows that the earlier
        // passwords are still the ones in force.
        const char *pw = earlier >= 0 ? "usr" : "";
        EXPECT_TRUE(testkit::CheckWithQpdf(out, pw).ok);
        // The /Encrypt entry is not itself encrypted, so it can be found in the raw bytes. It has
        // to be there exactly when an earlier request was made.
        EXPECT_EQ(earlier >= 0, testkit::ReadFile(out).find("/Encrypt") != std::string::npos);
        if (earlier >= 0) {
            // Revision 4 belongs to the AES-128 request and revision 3 to 128-bit RC4. A refused
            // call that had switched the method would show up here.
            EXPECT_EQ(earlier == kEncryptAes128 ? 4 : 3, testkit::ReadEncryption(out, pw).R);
        }
    }
}

TEST(DocumentSecurity, CopiedPagesTakeTheOutputsOwnEncryption)
{
    testkit::TempDir dir;
    for (int kind : {40, 128, 3}) {
        SCOPED_TRACE(kind);
        PdfDocument src;
        const std::string source = testkit::FixturePath(kFixture);
        ASSERT_EQ(1, src.Open(source.c_str(), nullptr, nullptr, nullptr, 0));
        for (int page = 1; page <= src.GetPageCount(); ++page) {
            const std::string out = dir.file("enc.pdf");
            // The source is plain, so both the passwords and the permissions in the result can
            // only come from this option.
            ASSERT_EQ(1, SplitPage(src, page, out, [&](PdfDocument &o) {
                          return o.SetOption(kOptionEncryptOutput, kind, 1, "own", "usr");
                      }));
            // The streamed second run of qpdf happens only if the expectation fails; gtest does
            // not evaluate the message otherwise.
            EXPECT_TRUE(testkit::CheckWithQpdf(out, "usr").ok) << testkit::CheckWithQpdf(out, "usr").output;
            EXPECT_TRUE(testkit::CheckWithQpdf(out, "own").ok);
            EXPECT_FALSE(testkit::CheckWithQpdf(out).ok);
            // Flag 1 grants printing: the value without any permission is -3904, and the two print
            // bits add 4 + 2048, which gives -1852.
            EXPECT_EQ(-1852, testkit::ReadEncryption(out, "usr").P);
            EXPECT_EQ("", testkit::CompareRenders(out, 1, source, page, 50, "usr", "")) << "page " << page;
        }
    }
}

// The copied catalog is written at the very end, from text made when it
// was copied: its strings must still be encrypted for the catalog object.
TEST(DocumentSecurity, CopiedCatalogStringsAreEncryptedForTheCatalog)
{
    testkit::TempDir dir;
    const std::string raw = dir.file("raw.pdf"), source = dir.file("lang.pdf");
    // Written without a cross-reference table, which qpdf rebuilds in the next step. The stream's
    // /Length of 24 counts the drawing operators and their final line feed, so it has to follow
    // any edit of that text.
    testkit::WriteFile(raw, "%PDF-1.4\n"
                            "1 0 obj << /Type /Catalog /Pages 2 0 R /Lang (en-US) "
                            "/AcroForm << /Fields [] /DA (/Helv 0 Tf 0 g) >> >> endobj\n"
                            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >> endobj\n"
                            "4 0 obj << /Length 24 >> stream\n0 0 1 rg 0 0 50 50 re f\nendstream endobj\n"
                            "trailer << /Root 1 0 R /Size 5 >>\n%%EOF\n");
    ASSERT_EQ(0, testkit::Run({"qpdf", raw, source}).exitCode % 3);  // 0, or 3 for the repaired xref
    const std::string encryptedSource = dir.file("lang-enc.pdf");
    ASSERT_TRUE(testkit::EncryptWithQpdf(source, encryptedSource, "user", "owner", 128, {"--use-aes=y"}));

    // Reads the catalog back in two steps: the trailer names the object number behind /Root, and a
    // second run prints that object with its strings decrypted. The pattern expects generation 0.
    // If no /Root is found the result holds no text, and the searches below fail.
    auto catalogOf = [](const std::string &path, const std::string &pw) {
        testkit::CommandResult t = testkit::Run({"qpdf", "--password=" + pw, "--show-object=trailer", path});
        std::smatch m;
        std::regex root("/Root (\\d+) 0 R");
        if (!std::regex_search(t.out, m, root))
            return std::string();
        return testkit::Run({"qpdf", "--password=" + pw, "--show-object=" + m[1].str(), path}).out;
    };
    const struct {
        const char *name;
        const std::string *path;
        int code, kind;
    } cases[] = {
        {"aes of our own", &source, kOptionEncryptOutput, 3},
        {"rc4 of our own", &source, kOptionEncryptOutput, 128},
        {"copied aes", &encryptedSource, kOptionCopyEncryption, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PdfDocument src;
        ASSERT_EQ(1, src.Open(c.path->c_str(), "owner", "user", nullptr, 0));
        const std::string out = dir.file("out.pdf");
        ASSERT_EQ(1, SplitPage(src, 1, out, [&](PdfDocument &o) {
                      // Set before SplitPage copies the catalog, so that the /DA string inside
                      // /AcroForm reaches the output. The lambda returns the result of the
                      // encryption option alone.
                      o.SetOption(kOptionCopyAcroForm, 1, 0, nullptr, nullptr);
                      return c.code == kOptionEncryptOutput
                                 ? o.SetOption(c.code, c.kind, 7, "owner", "user")
                                 : o.SetOption(c.code, reinterpret_cast<intptr_t>(&src), 0, nullptr, nullptr);
                  }));
        EXPECT_TRUE(testkit::CheckWithQpdf(out, "user").ok);
        const std::string catalog = catalogOf(out, "user");
        // The key of a string depends on its object number. A string left plain, or encrypted for
        // another object, would come out of qpdf's decryption as other bytes and not be found.
        EXPECT_NE(std::string::npos, catalog.find("/Lang (en-US)")) << catalog;
        EXPECT_NE(std::string::npos, catalog.find("/DA (/Helv 0 Tf 0 g)")) << catalog;
    }
}

// Encrypted documents written by the writer, judged by qpdf and poppler:
// every kind opens with the user and the owner password and with no
// other, renders like its unencrypted twin, shows the permissions asked
// for, and gives back every stream and string byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "EncryptionKit.h"
#include "OutputBuffer.h"
#include "SecurityHandler.h"
#include "StringWriters.h"
#include "TestKit.h"
#include "WriterContext.h"
#include "WriterInternal.h"

namespace {

const char kUser[] = "user pw";
const char kOwner[] = "owner pw";
// "Aé" as UTF-16BE text, the way Info values read from sources arrive.
const char kUtf16Author[] = "\xFE\xFF\x00"
                            "A\x00\xE9\x00\x00";

// Constant replacements for the writer's clocks. Together with the counting random source they
// take out everything that would differ between two runs.
uint64_t FixedTick(WriterContext *) { return 4242; }
int64_t FixedTime(WriterContext *) { return 1767225600; }
// Shared by all calls of CountingRandom and set back to 0 by WriteDoc. It wraps after 255: two
// requests of 16 bytes on a fresh counter get 0 to 15 and 16 to 31, so successive IVs differ but
// repeat from run to run.
unsigned char gNextRandom = 0;
int CountingRandom(WriterContext *, unsigned char *bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] = gNextRandom++;
    return 1;
}

// `closed` stays 0 if the writer cannot be created or refuses the encryption, so a test that
// expects 1 covers these failures as well as a failed close.
struct Output {
    int closed = 0;
    std::string fileKeyHex;  // as the settings hold it
};

// What WriteDoc puts into a document. Two documents written with the same options but a different
// `kind` have the same content, which is what makes the plain twin comparable.
struct DocOptions {
    int kind = 0;  // option kind; -1 writes no encryption at all
    int flags = 7;
    const char *owner = kOwner;
    const char *user = kUser;
    int level = 6;
    int pages = 2;
    int stringObjects = 0;
    bool fixedRandom = false;
};

// Builds a body that is unique through its page number, so that a search for it cannot be
// satisfied by another page. The first text line is a PDF comment and draws nothing, but it puts
// the word "stream" inside the data, where a reader that looks for keywords might stumble. The
// line's end point moves with the page: page 1 draws to x = 61, and so does page 121.
std::string PageContent(int page)
{
    // Every other body begins with LF, right after the keyword's end of line.
    char text[200];
    std::snprintf(
        text, sizeof text,
        "%s%% page %04d: the word stream inside the body\n0.2 0.4 0.8 rg 20 20 150 100 re f 1 0 0 RG 6 w 10 10 m %d 250 l S",
        page % 2 ? "\n" : "", page, 60 + page % 120);
    return text;
}

std::string StringText(int i)
{
    char text[64];
    std::snprintf(text, sizeof text, "string %04d of the test", i);
    return text;
}

// The order matters: random source and clocks first, then encryption, then the first object.
// Encryption is refused after an object is out, and the injected functions have to be in place
// before something draws on them.
Output WriteDoc(const std::string &path, const DocOptions &o)
{
    Output out;
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    if (!ctx)
        return out;
    ctx->compressionLevel = o.level;
    if (o.fixedRandom) {
        gNextRandom = 0;
        ctx->randomFn = CountingRandom;
        ctx->tickFn = FixedTick;
        ctx->timeFn = FixedTime;
    }
    // A negative kind skips the call altogether and leaves the writer at its defaults. On refusal
    // the context is still closed, but the result keeps `closed` at 0.
    if (o.kind >= 0 && SetOutputEncryption(ctx, o.kind, o.flags, o.owner, o.user) != 1) {
        CloseWriterContext(ctx);
        return out;
    }
    // Taken from the settings while the context is still open, so that a test can compare it with
    // the key qpdf works out from the finished file.
    out.fileKeyHex = testkit::BytesToHex(
        std::string(reinterpret_cast<const char *>(ctx->encryption.fileKey), size_t(ctx->encryption.keyLength)));
    // Title and Subject get the same text on purpose: the test on IVs compares their encrypted
    // forms.
    SetInfoValue(ctx, "Title", "Encrypted title");
    SetInfoValue(ctx, "Subject", "Encrypted title");
    // The text goes in as a bare pointer, although its third byte is already zero: FE FF, 00 41,
    // 00 E9, 00 00. Its end therefore has to be found by the two-byte terminator, not by the first
    // zero byte. The literal is split before the A because a hex escape would otherwise take that
    // letter as another digit.
    SetInfoValue(ctx, "Author", kUtf16Author);
    for (int i = 1; i <= o.pages; ++i) {
        BeginPage(ctx, 200, 300, 0);
        WriteContentText(ctx, PageContent(i).c_str());
        EndPage(ctx);
    }
    if (o.stringObjects) {
        // String objects of their own, reachable from the catalog so that
        // a decrypting rewrite keeps them.
        std::string catalog = "<</Type /Catalog /TestStrings [";
        for (int i = 1; i <= o.stringObjects; ++i) {
            // The number returned here is needed twice: the string has to be encrypted under the
            // key of the object that holds it, and the catalog needs it for the reference.
            int32_t id = BeginObject(ctx, 0);
            WriteText(ctx, "<");
            WriteHexString(ctx, id, 0, StringText(i).c_str());
            WriteText(ctx, "> endobj ");
            catalog += std::to_string(id) + " 0 R ";
        }
        catalog += "] >>";
        // The writer needs text of its own, because `catalog` goes out of scope at the end of this
        // block, before the context is closed. The length is handed over separately and has to
        // match.
        ctx->catalog.copiedCatalog = WriterDuplicate(ctx, catalog.c_str());
        ctx->catalog.copiedCatalogLength = int32_t(catalog.size());
    }
    out.closed = CloseWriterContext(ctx);
    return out;
}

// Returns the rest of the line after "field:" from pdfinfo's output. `flag` decides whether the
// password is given as the user's (-upw) or the owner's (-opw). Without a match the result is
// pdfinfo's error output in angle brackets, so a failed comparison shows the cause.
std::string PdfInfoField(const std::string &path, const std::string &flag, const std::string &password,
                         const std::string &field)
{
    testkit::CommandResult r = testkit::Run({"pdfinfo", flag, password, path});
    std::smatch m;
    // The field must begin a line, so a name inside another line does not match. The second group
    // holds the value. `field` is pasted into the pattern as it is and must not contain regex
    // characters.
    std::regex re("(^|\n)" + field + ":\\s*([^\n]*)");
    return std::regex_search(r.out, m, re) ? m[2].str() : "<" + r.err + ">";
}

// One kind of encryption with the values its dictionary must show. `kind` is the number given to
// the option, not /V or /R; `length` is text because the report gives it as text.
struct Kind {
    const char *name;
    int kind, R, V;
    const char *length;
};
const Kind kKinds[] = {
    {"rc4-40", 40, 2, 2, "40"},
    {"rc4-128", 128, 3, 2, "128"},
    {"aes-128", 3, 4, 4, "128"},
};

}  // namespace

TEST(EncryptedOutput, EachKindOpensWithEitherPasswordOnlyAndRendersLikeItsTwin)
{
    testkit::TempDir dir;
    for (const Kind &k : kKinds) {
        // Level 0 leaves the page content uncompressed, so that only the encryption can hide it.
        // At level 6 the search for "150 100 re" at the end would find nothing even in a plain
        // file.
        for (int level : {6, 0}) {
            SCOPED_TRACE(std::string(k.name) + " level " + std::to_string(level));
            DocOptions o;
            o.kind = k.kind;
            o.level = level;
            const std::string enc = dir.file("enc.pdf"), plain = dir.file("plain.pdf");
            Output w = WriteDoc(enc, o);
            ASSERT_EQ(1, w.closed);
            // The twin differs in encryption alone; level, pages and text stay the same.
            o.kind = -1;
            ASSERT_EQ(1, WriteDoc(plain, o).closed);

            for (const char *pw : {kUser, kOwner}) {
                testkit::QpdfCheck check = testkit::CheckWithQpdf(enc, pw);
                EXPECT_TRUE(check.ok) << pw << "\n" << check.output;
            }
            EXPECT_FALSE(testkit::CheckWithQpdf(enc, "wrong").ok);
            EXPECT_FALSE(testkit::CheckWithQpdf(enc).ok);

            testkit::EncryptionReport rep = testkit::ReadEncryption(enc, kUser);
            ASSERT_TRUE(rep.ok) << rep.text;
            EXPECT_EQ(k.R, rep.R);
            EXPECT_EQ(k.V, rep.V);
            EXPECT_EQ(k.length, rep.length);
            // qpdf derives the key from the password and the dictionary, while WriteDoc read it
            // from the writer's settings. Agreement shows that the entries written really belong
            // to the key used for the data.
            EXPECT_EQ(w.fileKeyHex, rep.key);
            // A new encryption writes the same value for both /ID strings. A copied one keeps the
            // two of its source, which may differ.
            EXPECT_EQ(rep.id0, rep.id1);
            // Opening alone does not tell in which role a password was accepted, so qpdf's own
            // statement is checked.
            EXPECT_NE(std::string::npos,
                      testkit::ReadEncryption(enc, kOwner).text.find("Supplied password is owner password"));

            // Strings decrypt under their object's key, UTF-16 ones whole.
            EXPECT_EQ("Encrypted title", PdfInfoField(enc, "-upw", kUser, "Title"));
            EXPECT_EQ("Encrypted title", PdfInfoField(enc, "-opw", kOwner, "Title"));
            // The UTF-16 unit 00 E9 comes back as the UTF-8 bytes C3 A9. A value cut at its first
            // zero byte would lose both letters.
            EXPECT_EQ("A\xC3\xA9", PdfInfoField(enc, "-upw", kUser, "Author"));
            EXPECT_NE(std::string::npos, PdfInfoField(enc, "-upw", kUser, "Encrypted").find("yes"));
            EXPECT_EQ("", testkit::CompareRenders(enc, 2, plain, 2, 50, kUser, ""));
            // Runs pdftoppm directly to pass the password as the owner's. The image arrives on
            // standard output and is compared with the twin's as raw bytes.
            testkit::CommandResult ownerRender =
                testkit::Run({"pdftoppm", "-f", "1", "-l", "1", "-r", "50", "-opw", kOwner, enc});
            EXPECT_EQ(testkit::RenderPage(plain, 1, 50), ownerRender.out);

            // Nothing of the content stays readable, uncompressed or not.
            EXPECT_EQ(std::string::npos, testkit::ReadFile(enc).find("150 100 re"));
        }
    }
}

TEST(EncryptedOutput, OptionKindsAndFlagsReachTheDictionary)
{
    // With no flag set /P is -3904. Flag 1 adds the print bits 4 + 2048 and gives -1852; flag 2
    // adds the extraction bits 16 + 512 and gives -3376; flag 4 adds the modification bits 8 + 32
    // + 256 + 1024 and gives -2584. All three together give -4.
    struct Case {
        // Kinds 0, 2, 7 and 128 end as 128-bit revision 3, kinds 1, 5 and 40 as 40-bit revision 2,
        // and kind 3 as revision 4. The flags 0x7ff8 have their lowest three bits clear and give
        // the same /P as 0, so higher bits must not leak into the permissions.
        int kind, flags;
        int R;
        const char *length;
        int P;
        // qpdf's permission lines that must read "allowed"; the others of
        // this list must not.
        std::vector<std::string> allowed;
    } cases[] = {
        {0, 1, 3, "128", -1852, {"print low resolution", "print high resolution"}},
        {128, 2, 3, "128", -3376, {"extract for accessibility", "extract for any purpose"}},
        {3, 4, 4, "128", -2584, {"modify document assembly", "modify forms", "modify annotations", "modify other"}},
        {2, 0, 3, "128", -3904, {}},
        {7,
         7,
         3,
         "128",
         -4,
         {"print low resolution", "print high resolution", "extract for accessibility", "extract for any purpose",
          "modify document assembly", "modify forms", "modify annotations", "modify other"}},
        {1, 0x7ff8, 2, "40", -3904, {}},
        {5, 1, 2, "40", -1852, {"print low resolution", "print high resolution"}},
        {40,
         7,
         2,
         "40",
         -4,
         {"print low resolution", "print high resolution", "extract for accessibility", "extract for any purpose",
          "modify document assembly", "modify forms", "modify annotations", "modify other"}},
    };
    const std::vector<std::string> lines = {
        "print low resolution",     "print high resolution", "extract for accessibility", "extract for any purpose",
        "modify document assembly", "modify forms",          "modify annotations",        "modify other"};
    testkit::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " flags " + std::to_string(c.flags));
        DocOptions o;
        o.kind = c.kind;
        o.flags = c.flags;
        o.pages = 1;
        const std::string path = dir.file("p.pdf");
        ASSERT_EQ(1, WriteDoc(path, o).closed);
        EXPECT_TRUE(testkit::CheckWithQpdf(path, kUser).ok);
        testkit::EncryptionReport rep = testkit::ReadEncryption(path, kUser);
        ASSERT_TRUE(rep.ok) << rep.text;
        EXPECT_EQ(c.R, rep.R);
        EXPECT_EQ(c.length, rep.length);
        EXPECT_EQ(c.P, rep.P);
        for (const std::string &line : lines) {
            // Every line of the list is checked in both directions, so a permission granted by
            // mistake fails as surely as a missing one.
            bool want = std::find(c.allowed.begin(), c.allowed.end(), line) != c.allowed.end();
            // The colon is part of the search text. Without it, "allowed" would also be found
            // inside "not allowed".
            EXPECT_NE(std::string::npos, rep.text.find(line + ": " + (want ? "allowed" : "not allowed"))) << line;
        }
    }
}

TEST(EncryptedOutput, OptionSwitchesOffAndIsRefusedOnceObjectsAreWritten)
{
    testkit::TempDir dir;
    const std::string path = dir.file("o.pdf");

    // All zero/NULL switches an earlier request off.
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    ASSERT_EQ(1, SetOutputEncryption(ctx, 3, 7, "o", "u"));
    // Kind 0 by itself does not mean off: with passwords and flags it asks for 128-bit RC4, as the
    // table in the test before shows. Here all four arguments are zero or null.
    ASSERT_EQ(1, SetOutputEncryption(ctx, 0, 0, nullptr, nullptr));
    EXPECT_EQ(0, ctx->encryption.mode);
    BeginPage(ctx, 200, 300, 0);
    // Too late: the page's objects are out unencrypted.
    EXPECT_EQ(0, SetOutputEncryption(ctx, 3, 7, "o", "u"));
    EXPECT_EQ(0, ctx->encryption.mode);
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterContext(ctx));
    // Opening without a password shows that the refused late request left no half-encrypted file
    // behind.
    EXPECT_TRUE(testkit::CheckWithQpdf(path).ok);
    EXPECT_EQ(std::string::npos, testkit::ReadFile(path).find("/Encrypt"));
}

TEST(EncryptedOutput, EmptyOwnerPasswordGrantsNothingToTheEmptyPassword)
{
    testkit::TempDir dir;
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.name);
        DocOptions o;
        o.kind = k.kind;
        o.flags = 0;
        o.owner = "";
        o.user = "secret";
        const std::string path = dir.file("e.pdf");
        ASSERT_EQ(1, WriteDoc(path, o).closed);
        EXPECT_FALSE(testkit::CheckWithQpdf(path).ok);
        EXPECT_FALSE(testkit::CheckWithQpdf(path, "").ok);
        EXPECT_TRUE(testkit::CheckWithQpdf(path, "secret").ok);
    }
    // 40 characters act as their first 32.
    DocOptions o;
    o.kind = 128;
    // The standard handler pads or cuts a password to 32 bytes. The hex digits written twice fill
    // these exactly, so TAIL-IGNORED takes no part and the first 32 characters alone open the
    // file.
    o.user = "0123456789abcdef0123456789abcdefTAIL-IGNORED";
    const std::string path = dir.file("long.pdf");
    ASSERT_EQ(1, WriteDoc(path, o).closed);
    EXPECT_TRUE(testkit::CheckWithQpdf(path, "0123456789abcdef0123456789abcdef").ok);
}

// More than a thousand streams and string objects, so that some bodies
// begin with an encrypted LF: a decrypting rewrite by qpdf must give every
// one back byte for byte.
TEST(EncryptedOutput, ThousandsOfStreamsAndStringsReadBackExactly)
{
    // Covers AES with and without compression, 128-bit RC4 on uncompressed bodies and 40-bit RC4
    // on compressed ones.
    const struct {
        int kind, level;
    } cases[] = {{3, 6}, {3, 0}, {128, 0}, {40, 6}};
    testkit::TempDir dir;
    // An encrypted body starts with a line feed in about 1 of 256 cases, so 1100 pages give
    // roughly four per file. With a few pages the case would hardly ever come up.
    const int pages = 1100, strings = 1000;
    for (const auto &c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level));
        DocOptions o;
        o.kind = c.kind;
        o.level = c.level;
        o.pages = pages;
        o.stringObjects = strings;
        const std::string enc = dir.file("many.pdf"), dec = dir.file("dec.pdf");
        ASSERT_EQ(1, WriteDoc(enc, o).closed);
        testkit::QpdfCheck check = testkit::CheckWithQpdf(enc, kUser);
        ASSERT_TRUE(check.ok) << check.output.substr(0, 2000);
        testkit::CommandResult r =
            testkit::Run({"qpdf", std::string("--password=") + kUser, "--decrypt", "--stream-data=uncompress",
                          "--object-streams=disable", "--normalize-content=n", "--newline-before-endstream", enc, dec});
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string bytes = testkit::ReadFile(dec);
        int missing = 0;
        // `missing` is increased on the right of &&, so it counts every body that is not found,
        // but only the first four are reported one by one. With ten lost pages there are four
        // messages and a final count of 10. The loop over the strings goes on with the same
        // counter.
        for (int i = 1; i <= pages; ++i)
            if (bytes.find("stream\n" + PageContent(i) + "\nendstream") == std::string::npos && ++missing < 5)
                ADD_FAILURE() << "stream of page " << i << " not given back";
        for (int i = 1; i <= strings; ++i)
            if (bytes.find("(" + StringText(i) + ")") == std::string::npos && ++missing < 5)
                ADD_FAILURE() << "string " << i << " not given back";
        EXPECT_EQ(0, missing);
    }
}

TEST(EncryptedOutput, AesIvsAreFreshPerStringAndInjectable)
{
    testkit::TempDir dir;
    DocOptions o;
    o.kind = 3;
    o.fixedRandom = true;
    const std::string a = dir.file("a.pdf"), b = dir.file("b.pdf");
    ASSERT_EQ(1, WriteDoc(a, o).closed);
    // Read before the second run, which writes to the same path. The name has to stay the same,
    // because the file identifier depends on it.
    const std::string fa = testkit::ReadFile(a);
    ASSERT_EQ(1, WriteDoc(a, o).closed);
    // Injected clocks and random bytes make the file repeatable.
    EXPECT_EQ(fa, testkit::ReadFile(a));

    // Title and Subject hold the same text in the same object: only the
    // IV tells them apart, and it differs.
    std::smatch title, subject;
    // The match results point into `fa`, which therefore must stay unchanged until the last
    // comparison.
    ASSERT_TRUE(std::regex_search(fa, title, std::regex("/Title\\s*<([0-9A-F]+)>")));
    ASSERT_TRUE(std::regex_search(fa, subject, std::regex("/Subject\\s*<([0-9A-F]+)>")));
    // The first 32 hex digits are the 16-byte IV, the rest is ciphertext. The 15 characters of the
    // title and one byte of padding fill a single block, so each value is 64 digits long. Both
    // strings share one object and thus one key, so equal IVs would give equal ciphertext.
    EXPECT_NE(title[1].str().substr(0, 32), subject[1].str().substr(0, 32));
    EXPECT_NE(title[1].str().substr(32), subject[1].str().substr(32));
    EXPECT_TRUE(testkit::CheckWithQpdf(a, kUser).ok);

    // With the system's source the file still opens.
    o.fixedRandom = false;
    ASSERT_EQ(1, WriteDoc(b, o).closed);
    EXPECT_TRUE(testkit::CheckWithQpdf(b, kOwner).ok);
}

TEST(EncryptedOutput, FileIdIsRepeatableFromItsInputs)
{
    // Fixed clocks and random bytes give the same /ID for the same name;
    // another output name gives another.
    auto idOf = [](const std::string &path) {
        WriterContext *ctx = CreateWriter(path.c_str(), 14);
        // A constant fill is enough here, since the identifier must repeat and IVs play no part
        // with RC4.
        ctx->randomFn = [](WriterContext *, unsigned char *bytes, size_t n) {
            std::memset(bytes, 0x5A, n);
            return 1;
        };
        ctx->tickFn = FixedTick;
        ctx->timeFn = FixedTime;
        SetOutputEncryption(ctx, 128, 7, kOwner, kUser);
        BeginPage(ctx, 200, 300, 0);
        EndPage(ctx);
        CloseWriterContext(ctx);
        // The identifier can be read only after the close, when the file is complete.
        return testkit::ReadEncryption(path, kUser).id0;
    };
    testkit::TempDir dir;
    const std::string first = idOf(dir.file("x.pdf"));
    // 32 hex digits are the 16 bytes of an /ID string.
    EXPECT_EQ(32u, first.size());
    EXPECT_EQ(first, idOf(dir.file("x.pdf")));
    EXPECT_NE(first, idOf(dir.file("y.pdf")));
}

TEST(EncryptedOutput, PasswordChecksAgainstTheSettings)
{
    // No output file is needed: the checks work on the settings held in the context.
    WriterContext *ctx = NewDefaultWriterContext();
    ASSERT_NE(nullptr, ctx);
    for (int kind : {40, 128, 3}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(1, SetOutputEncryption(ctx, kind, 7, "own", "usr"));
        unsigned char key[32];
        // Kept as the reference, since setFields wipes the key. All 32 bytes are compared later,
        // so the bytes behind a shorter key have to agree too.
        std::memcpy(key, ctx->encryption.fileKey, 32);
        // Replaces both passwords but leaves the other settings alone. The fields are cleared
        // first, so nothing of a longer earlier password remains behind the new one. The key is
        // zeroed so that a later match proves the check worked it out again. A password given here
        // must fit into the 32 bytes.
        auto setFields = [&](const char *owner, const char *user) {
            std::memset(ctx->encryption.ownerPassword, 0, 32);
            std::memset(ctx->encryption.userPassword, 0, 32);
            std::memcpy(ctx->encryption.ownerPassword, owner, std::strlen(owner));
            std::memcpy(ctx->encryption.userPassword, user, std::strlen(user));
            std::memset(ctx->encryption.fileKey, 0, 32);
        };
        setFields("x", "usr");
        // The owner password is wrong here, so the right user password has to be enough by itself.
        EXPECT_EQ(1, CheckPassword(ctx));
        EXPECT_EQ(0, std::memcmp(key, ctx->encryption.fileKey, 32));
        setFields("own", "x");
        // First shows that the user field does not match, so the key found next can only come from
        // the owner password.
        EXPECT_EQ(0, CheckUserPassword(ctx));
        EXPECT_EQ(1, CheckOwnerPassword(ctx));
        EXPECT_EQ(0, std::memcmp(key, ctx->encryption.fileKey, 32));
        // Both passwords are right but swapped. Neither may be accepted in the other's role.
        setFields("usr", "own");
        EXPECT_EQ(0, CheckPassword(ctx));
    }
    FreeWriterContext(ctx);
}

namespace {

// A source's encryption as qpdf reports it, in the form the copy takes.
struct QpdfSource {
    testkit::EncryptionReport rep;
    std::string key;
    CopiedEncryption facts;
};

// Encrypts an empty document with qpdf and turns the report on it into the facts CopyEncryption
// takes. If qpdf fails, the result comes back unfilled, so callers test rep.ok before using it.
QpdfSource EncryptedByQpdf(const testkit::TempDir &dir, const std::string &name, int bits,
                           const std::vector<std::string> &extra)
{
    QpdfSource s;
    const std::string blank = dir.file("blank.pdf"), path = dir.file(name);
    testkit::Run({"qpdf", "--empty", blank});
    if (!testkit::EncryptWithQpdf(blank, path, "src user", "src owner", bits, extra))
        return s;
    s.rep = testkit::ReadEncryption(path, "src user");
    s.key = testkit::HexToBytes(s.rep.key);
    CopiedEncryption &f = s.facts;
    // The copy's kind follows from /V: 1 gives kind 1, 4 gives kind 3 for AES-128, and any other
    // value gives kind 2. The AES-256 case further down sets its fields by hand.
    f.kind = s.rep.V == 1 ? 1 : s.rep.V == 4 ? 3 : 2;
    f.filter = "Standard";
    f.v = s.rep.V;
    f.r = s.rep.R;
    // A report without a length is taken as 40 bits.
    f.lengthBits = s.rep.length.empty() ? 40 : std::stoi(s.rep.length);
    f.p = s.rep.P;
    f.streamMethod = s.rep.V == 4 ? "AESV2" : "";
    // The report holds these values as hex text, while the copy takes raw bytes: 64 digits of /O
    // become 32 bytes.
    f.o = testkit::HexToBytes(s.rep.o);
    f.u = testkit::HexToBytes(s.rep.u);
    f.hasId = true;
    f.id0 = testkit::HexToBytes(s.rep.id0);
    f.id1 = testkit::HexToBytes(s.rep.id1);
    f.fileKey = reinterpret_cast<const unsigned char *>(s.key.data());
    f.keyLength = int(s.key.size());
    return s;
}

}  // namespace

TEST(CopiedEncryption, OutputsOpenWithTheSourcePasswords)
{
    testkit::TempDir dir;
    const struct {
        const char *name;
        int bits;
        std::vector<std::string> extra;
    } cases[] = {
        {"rc4-40", 40, {"--print=n"}},
        {"rc4-128", 128, {"--use-aes=n", "--modify=none"}},
        {"aes-128", 128, {"--use-aes=y"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QpdfSource src = EncryptedByQpdf(dir, "src.pdf", c.bits, c.extra);
        ASSERT_TRUE(src.rep.ok) << src.rep.text;
        ASSERT_NE(src.rep.id0, src.rep.id1);  // qpdf's two IDs differ: both must be kept

        const std::string out = dir.file("copy.pdf");
        WriterContext *ctx = CreateWriter(out.c_str(), 14);
        // Has to come before the first object. The result alone proves little, because kCopyDone
        // is also returned when there is nothing to copy; the comparisons with the source's report
        // below show that the copy took place.
        ASSERT_EQ(kCopyDone, CopyEncryption(ctx, src.facts, false));
        SetInfoValue(ctx, "Title", "copied");
        BeginPage(ctx, 200, 300, 0);
        WriteContentText(ctx, PageContent(1).c_str());
        EndPage(ctx);
        ASSERT_EQ(1, CloseWriterContext(ctx));

        for (const char *pw : {"src user", "src owner"}) {
            testkit::QpdfCheck check = testkit::CheckWithQpdf(out, pw);
            EXPECT_TRUE(check.ok) << pw << "\n" << check.output;
        }
        EXPECT_FALSE(testkit::CheckWithQpdf(out, "wrong").ok);
        testkit::EncryptionReport rep = testkit::ReadEncryption(out, "src user");
        EXPECT_EQ(src.rep.R, rep.R);
        EXPECT_EQ(src.rep.V, rep.V);
        EXPECT_EQ(src.rep.P, rep.P);
        EXPECT_EQ(src.rep.o, rep.o);
        EXPECT_EQ(src.rep.u, rep.u);
        EXPECT_EQ(src.rep.id0, rep.id0);
        EXPECT_EQ(src.rep.id1, rep.id1);
        // The key follows from the password and the entries compared above, so the copy must be
        // using the source's key and not a new one.
        EXPECT_EQ(src.rep.key, rep.key);
        // An Info string written after the copy must be readable with the source's owner password,
        // so new text is encrypted with the copied key.
        EXPECT_EQ("copied", PdfInfoField(out, "-opw", "src owner", "Title"));
    }
}

TEST(CopiedEncryption, WhatCannotBeReproducedIsRefused)
{
    testkit::TempDir dir;
    QpdfSource aes = EncryptedByQpdf(dir, "aes.pdf", 128, {"--use-aes=y"});
    ASSERT_TRUE(aes.rep.ok) << aes.rep.text;
    // One bit is flipped and the length stays right, so the mistake shows only when the key is
    // checked against /U.
    std::string wrongKey = aes.key;
    wrongKey[3] ^= 1;

    // Each case starts from AES-128 facts that are accepted further down and spoils them in one
    // respect, so the refusal can be traced to that change.
    const struct {
        const char *name;
        std::function<void(CopiedEncryption &)> change;
    } cases[] = {
        {"AES-256",
         [](CopiedEncryption &f) {
             // Kind, version, revision and method all change together, so the facts describe
             // AES-256 consistently and are refused for being that, not for contradicting each
             // other.
             f.kind = 4;
             f.v = 5;
             f.r = 6;
             f.streamMethod = "AESV3";
         }},
        {"metadata left plain", [](CopiedEncryption &f) { f.encryptMetadata = false; }},
        {"another handler", [](CopiedEncryption &f) { f.filter = "Adobe.PubSec"; }},
        {"RC4 crypt filter",
         [](CopiedEncryption &f) {
             // /V stays 4 while the method becomes RC4, a combination the writer does not produce.
             f.kind = 2;
             f.streamMethod = "V2";
         }},
        {"unknown revision", [](CopiedEncryption &f) { f.r = 5; }},
        {"key not the one /U was made with",
         [&](CopiedEncryption &f) { f.fileKey = reinterpret_cast<const unsigned char *>(wrongKey.data()); }},
        {"key too long", [](CopiedEncryption &f) { f.keyLength = 17; }},
        {"RC4 /Length not the key's",
         [](CopiedEncryption &f) {
             // Turned into revision 3 RC4 that claims 40 bits, which is 5 bytes, while the key
             // taken from the AES source has 16.
             f.kind = 2;
             f.v = 2;
             f.r = 3;
             f.lengthBits = 40;
             f.streamMethod = "";
         }},
        {"short /O", [](CopiedEncryption &f) { f.o.resize(31); }},
        {"long first /ID", [](CopiedEncryption &f) { f.id0 += "xx"; }},
        {"no /ID", [](CopiedEncryption &f) { f.hasId = false; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that changes do not add up.
        CopiedEncryption f = aes.facts;
        c.change(f);
        WriterContext *ctx = NewDefaultWriterContext();
        // Asks with force, so a refusal cannot be mistaken for existing settings being kept. The
        // mode checked next must still be off.
        EXPECT_EQ(kCopyRefused, CopyEncryption(ctx, f, true));
        EXPECT_EQ(0, ctx->encryption.mode);
        FreeWriterContext(ctx);
    }

    // A plain source copies nothing and is no failure.
    WriterContext *ctx = NewDefaultWriterContext();
    EXPECT_EQ(kCopyDone, CopyEncryption(ctx, CopiedEncryption{}, true));
    EXPECT_EQ(0, ctx->encryption.mode);
    // Settings already on stay unless the copy is forced.
    ASSERT_EQ(1, SetOutputEncryption(ctx, 128, 7, "o", "u"));
    // Without force the call reports success although it changes nothing; the mode, still 1 from
    // the RC4 request, is what shows it. With force the same facts replace it by mode 3.
    EXPECT_EQ(kCopyDone, CopyEncryption(ctx, aes.facts, false));
    EXPECT_EQ(1, ctx->encryption.mode);
    EXPECT_EQ(kCopyDone, CopyEncryption(ctx, aes.facts, true));
    EXPECT_EQ(3, ctx->encryption.mode);
    FreeWriterContext(ctx);

    // Too late once an object is out.
    const std::string path = dir.file("late.pdf");
    // A context with a real output file is needed here, because BeginPage writes an object.
    ctx = CreateWriter(path.c_str(), 14);
    BeginPage(ctx, 200, 300, 0);
    // The same facts were accepted with force just before, so the refusal is due to the object
    // already written. The page is then finished, and the file must open without a password.
    EXPECT_EQ(kCopyRefused, CopyEncryption(ctx, aes.facts, true));
    EndPage(ctx);
    EXPECT_EQ(1, CloseWriterContext(ctx));
    EXPECT_TRUE(testkit::CheckWithQpdf(path).ok);
}

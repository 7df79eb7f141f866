// The Standard security handler's key algorithms, held against files that
// qpdf encrypted: for the same passwords, permissions and /ID, our /O, /U
// and file key must equal what qpdf wrote and derived.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EncryptionKit.h"
#include "TestKit.h"
#include "crypto/StandardSecurity.h"

using namespace tolvane::crypto;

namespace {

const uint8_t *U8(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }
std::string Str(const uint8_t *p, size_t n) { return std::string(reinterpret_cast<const char *>(p), n); }

}  // namespace

TEST(StandardSecurity, KeysEqualThoseOfQpdfEncryptedFiles)
{
    struct Case {
        const char *name;
        int bits;
        std::vector<std::string> extra;
        std::string user, owner;
    } cases[] = {
        // clang-format off
        {"rc4-40", 40, {"--print=n", "--modify=n"}, "usr", "own"},
        {"rc4-128 empty user", 128, {"--use-aes=n", "--extract=n"}, "", "owner pw"},
        {"aes-128", 128, {"--use-aes=y"}, "user", "owner"},
        // qpdf, like the standard, hashes the user password in place of an
        // empty owner password.
        {"aes-128 empty owner", 128, {"--use-aes=y"}, "u", ""},
        {"long passwords cut to 32", 128, {"--use-aes=n"}, std::string(40, 'x') + "tail", "0123456789abcdef0123456789abcdefXYZ"},
        // clang-format on
    };
    testkit::TempDir dir;
    const std::string blank = dir.file("blank.pdf");
    ASSERT_EQ(0, testkit::Run({"qpdf", "--empty", blank}).exitCode);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = dir.file("enc.pdf");
        ASSERT_TRUE(testkit::EncryptWithQpdf(blank, out, c.user, c.owner, c.bits, c.extra));
        testkit::EncryptionReport rep = testkit::ReadEncryption(out, c.user);
        ASSERT_TRUE(rep.ok) << rep.text;
        const int keyLength = c.bits / 8;
        const std::string id0 = testkit::HexToBytes(rep.id0);

        uint8_t o[32];
        ComputeOwnerValue(U8(c.owner), c.owner.size(), U8(c.user), c.user.size(), rep.R, keyLength, o);
        EXPECT_EQ(rep.o, testkit::BytesToHex(Str(o, 32)));

        uint8_t key[16];
        ComputeFileKey(U8(c.user), c.user.size(), o, rep.P, U8(id0), id0.size(), rep.R, keyLength, key);
        EXPECT_EQ(rep.key, testkit::BytesToHex(Str(key, size_t(keyLength))));

        uint8_t u[32];
        ComputeUserValue(key, keyLength, U8(id0), id0.size(), rep.R, u);
        const size_t significant = rep.R == 2 ? 32 : 16;
        EXPECT_EQ(rep.u.substr(0, 2 * significant), testkit::BytesToHex(Str(u, significant)));
        EXPECT_TRUE(UserValueMatches(key, keyLength, U8(id0), id0.size(), rep.R, U8(testkit::HexToBytes(rep.u))));

        // The owner password recovers the user password from /O.
        const std::string owner = c.owner.empty() ? c.user : c.owner;
        uint8_t recovered[32];
        size_t recoveredLength = 99;
        RecoverUserPassword(U8(owner), owner.size(), o, rep.R, keyLength, recovered, &recoveredLength);
        EXPECT_EQ(c.user.substr(0, 32), Str(recovered, recoveredLength));
    }
}

TEST(StandardSecurity, PermissionValues)
{
    struct Case {
        int flags;
        int32_t p;
    } cases[] = {
        // clang-format off
        {0, -3904},  // nothing granted
        {1, -1852},  // printing
        {2, -3376},  // copying and extraction
        {4, -2584},  // changes, annotations, forms, assembly
        {7, -4},     // everything
        {0x7ff8, -3904},  // unknown bits grant nothing
        // clang-format on
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.p, PermissionValue(PermissionBitsFromFlags(c.flags))) << "flags " << c.flags;
    // Bits 1-2 never survive, whatever is asked.
    EXPECT_EQ(-4, PermissionValue(0xFFFFFFFFu));
}

TEST(StandardSecurity, PaddingAndPasswordFields)
{
    uint8_t out[32];
    PadPassword(nullptr, 0, out);
    EXPECT_EQ(0, std::memcmp(out, kPasswordPadding, 32));
    PadPassword(U8(std::string("ab")), 2, out);
    EXPECT_EQ("ab" + Str(kPasswordPadding, 30), Str(out, 32));
    const std::string forty(40, 'p');
    PadPassword(U8(forty), forty.size(), out);
    EXPECT_EQ(forty.substr(0, 32), Str(out, 32));

    uint8_t field[32] = {'a', 'b', 0};
    EXPECT_EQ(2u, PasswordFieldLength(field));
    std::memset(field, 'z', 32);  // full: no terminating NUL
    EXPECT_EQ(32u, PasswordFieldLength(field));
}

TEST(StandardSecurity, ObjectKeys)
{
    const uint8_t fileKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    uint8_t a[16], b[16];
    EXPECT_EQ(10, Rc4ObjectKey(fileKey, 5, 12, 0, a));
    EXPECT_EQ(16, Rc4ObjectKey(fileKey, 16, 12, 0, a));
    // Number and generation both enter the key; the number only through its
    // low three bytes.
    Rc4ObjectKey(fileKey, 16, 12, 1, b);
    EXPECT_NE(Str(a, 16), Str(b, 16));
    Rc4ObjectKey(fileKey, 16, 12 + (1 << 24), 0, b);
    EXPECT_EQ(Str(a, 16), Str(b, 16));
    AesObjectKey(fileKey, 16, 12, 0, b);
    EXPECT_NE(Str(a, 16), Str(b, 16));
}

// The padded CBC output must be exactly what a standard AES-CBC decryptor
// with PKCS#5 padding (openssl) turns back into the input.
TEST(StandardSecurity, AesObjectDataDecryptsWithStandardTools)
{
    const uint8_t key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                             0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    const uint8_t iv[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    testkit::TempDir dir;
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        std::string plain;
        for (size_t i = 0; i < n; ++i)
            plain += char('A' + i % 26);
        std::vector<uint8_t> buf(n + 32);
        std::memcpy(buf.data(), plain.data(), n);
        size_t total = AesEncryptObject(key, iv, buf.data(), n, buf.data());  // in place
        ASSERT_EQ(AesEncryptedLength(n), total);
        EXPECT_EQ(16 + (n / 16 + 1) * 16, total) << n;
        EXPECT_EQ(Str(iv, 16), Str(buf.data(), 16));

        const std::string file = dir.file("c.bin");
        testkit::WriteFile(file, Str(buf.data() + 16, total - 16));
        testkit::CommandResult dec =
            testkit::Run({"openssl", "enc", "-d", "-aes-128-cbc", "-in", file, "-K", testkit::BytesToHex(Str(key, 16)),
                          "-iv", testkit::BytesToHex(Str(iv, 16))});
        EXPECT_EQ(0, dec.exitCode) << dec.err;
        EXPECT_EQ(plain, dec.out) << n;
    }
}

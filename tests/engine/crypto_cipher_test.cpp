// RC4 and AES against their published vectors (RFC 6229, FIPS-197,
// SP 800-38A), plus the interface rules the writer leans on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HexText.h"
#include "crypto/AesCipher.h"
#include "crypto/Rc4.h"

using namespace tolvane::crypto;

using testkit::BytesToHex;
using testkit::HexToByteVector;

// RFC 6229 keystream at offsets 0, 16, 240 and 4096 for a 40-bit and a
// 128-bit key; the keystream is read in odd-sized calls so that the state
// must carry across them.
TEST(Rc4, Rfc6229Keystreams)
{
    struct Case {
        const char *key;
        size_t offset;
        const char *stream;
    } cases[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
        {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
        {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> key = HexToByteVector(c.key);
        Rc4State st;
        Rc4Init(&st, int(key.size()), key.data());
        std::vector<uint8_t> zeros(c.offset + 16, 0), out(zeros.size());
        for (size_t at = 0; at < zeros.size(); at += 7) {
            size_t n = std::min<size_t>(7, zeros.size() - at);
            Rc4Crypt(&st, n, zeros.data() + at, out.data() + at);
        }
        EXPECT_EQ(c.stream, BytesToHex(out.data() + c.offset, 16)) << c.key << " @" << c.offset;
    }
}

TEST(Rc4, InPlaceTwiceRestoresInput)
{
    const std::string text("stream\nendstream (parens) \\ and \0 bytes", 39);
    std::vector<uint8_t> buf(text.begin(), text.end());
    const uint8_t key[] = {0xde, 0xad, 0xbe, 0xef, 0x01};
    for (int pass = 0; pass < 2; ++pass) {
        Rc4State st;
        Rc4Init(&st, sizeof key, key);
        Rc4Crypt(&st, buf.size(), buf.data(), buf.data());
        if (pass == 0) {
            EXPECT_NE(std::string(buf.begin(), buf.end()), text);
        }
    }
    EXPECT_EQ(std::string(buf.begin(), buf.end()), text);
}

namespace {

// Exposes the byte-wise rounds that larger blocks take, so they can be
// held to the same vectors as the 16-byte fast path.
class GenericRounds : public AesCipher {
public:
    using AesCipher::EncryptBlockGeneric;
};

}  // namespace

// FIPS-197 appendix B and C, through both the fast path and the byte-wise
// rounds, for all three key lengths.
TEST(Aes, Fips197Vectors)
{
    struct Case {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> key = HexToByteVector(c.key), in = HexToByteVector(c.plain), out(16), generic(16);
        GenericRounds aes;
        aes.MakeKey(key.data(), nullptr, int(key.size()), 16);
        ASSERT_TRUE(aes.HasKey());
        aes.EncryptBlock(in.data(), out.data());
        aes.EncryptBlockGeneric(in.data(), generic.data());
        EXPECT_EQ(c.cipher, BytesToHex(out)) << c.key;
        EXPECT_EQ(c.cipher, BytesToHex(generic)) << c.key;
    }
}

// SP 800-38A F.1.1, F.2.1 and F.3.13: four blocks of AES-128 in each
// mode; CBC is also fed in two calls, since the chain must carry over.
TEST(Aes, Sp80038aModes)
{
    const auto key = HexToByteVector("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = HexToByteVector("000102030405060708090a0b0c0d0e0f");
    const auto plain = HexToByteVector("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                       "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        int mode;
        const char *cipher;
    } cases[] = {
        {AesCipher::kEcb, "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                          "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
        {AesCipher::kCbc, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                          "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {AesCipher::kCfb, "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                          "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    };
    for (const Case &c : cases) {
        AesCipher aes;
        aes.MakeKey(key.data(), iv.data(), 16, 16);
        std::vector<uint8_t> out(plain.size());
        aes.Encrypt(plain.data(), out.data(), 32, c.mode);
        aes.Encrypt(plain.data() + 32, out.data() + 32, 32, c.mode);
        EXPECT_EQ(c.cipher, BytesToHex(out)) << "mode " << c.mode;

        AesCipher inPlace;
        inPlace.MakeKey(key.data(), iv.data(), 16, 16);
        std::vector<uint8_t> buf = plain;
        inPlace.Encrypt(buf.data(), buf.data(), buf.size(), c.mode);
        EXPECT_EQ(c.cipher, BytesToHex(buf)) << "in place, mode " << c.mode;
    }
}

// Requests the cipher must not act on: bad lengths leave the output as it
// was, and a rejected key size leaves the object without a key.
TEST(Aes, RefusesWhatItCannotDo)
{
    const auto key = HexToByteVector("2b7e151628aed2a6abf7158809cf4f3c");
    std::vector<uint8_t> in(32, 0x41), out(32, 0xee);
    const std::vector<uint8_t> untouched = out;

    AesCipher aes;
    aes.Encrypt(in.data(), out.data(), 16, AesCipher::kCbc);  // no key yet
    EXPECT_EQ(untouched, out);
    aes.MakeKey(key.data(), nullptr, 16, 16);
    for (size_t len : {0u, 15u, 17u, 31u})
        aes.Encrypt(in.data(), out.data(), len, AesCipher::kCbc);
    EXPECT_EQ(untouched, out);

    for (auto [k, b] : {std::pair{15, 16}, {16, 20}, {8, 8}, {64, 16}}) {
        AesCipher bad;
        bad.MakeKey(key.data(), nullptr, k, b);
        EXPECT_FALSE(bad.HasKey()) << k << "/" << b;
    }
}

// Larger Rijndael blocks: the same plaintext block under CBC encrypts to
// different blocks because the chain carries the first into the second.
TEST(Aes, LargerBlocksChain)
{
    std::vector<uint8_t> key(32, 7), in(64, 0x5a), out(64);
    for (int bl : {24, 32}) {
        AesCipher aes;
        aes.MakeKey(key.data(), nullptr, 32, bl);
        ASSERT_TRUE(aes.HasKey());
        aes.Encrypt(in.data(), out.data(), size_t(2 * bl), AesCipher::kCbc);
        EXPECT_NE(BytesToHex(out.data(), size_t(bl)), BytesToHex(out.data() + bl, size_t(bl)));
        EXPECT_NE(BytesToHex(in.data(), size_t(bl)), BytesToHex(out.data(), size_t(bl)));
    }
}

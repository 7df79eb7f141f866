// MD5 against the RFC 1321 test suite, and the streaming interface
// against the one-call form.
#include <gtest/gtest.h>

#include <string>

#include "HexText.h"
#include "crypto/Md5.h"

using namespace tolvane::crypto;
using testkit::BytesToHex;

namespace {

// Gives the digest of one md5 call as hex text, the form both the fixed vectors and the streaming
// test compare. The length comes from size(), so zero bytes inside a message are hashed too.
std::string Md5Hex(const std::string &msg)
{
    uint8_t digest[16];
    md5(msg.data(), msg.size(), digest);
    return BytesToHex(digest, 16);
}

}  // namespace

TEST(Md5, Rfc1321TestSuite)
{
    struct Case {
        const char *msg;
        const char *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.digest, Md5Hex(c.msg)) << '"' << c.msg << '"';
}

// Split points around the 56- and 64-byte padding boundaries are where a
// buffering fault shows.
TEST(Md5, PiecewiseUpdatesEqualOneCall)
{
    std::string msg;
    // The char cast keeps the low byte: i = 37 gives 262, stored as 6. Since 7 shares no factor
    // with 256, the pattern repeats only after 256 bytes, so neighbouring 64-byte blocks differ
    // and a stale or swapped block changes the digest.
    for (int i = 0; i < 300; ++i)
        msg += char(i * 7 + 3);
    // Padding takes one marker byte and eight length bytes: 55 + 9 fills one block exactly, while
    // 56 needs a second. 119 and 120 repeat this one block later.
    for (size_t len : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 300u}) {
        std::string part = msg.substr(0, len);
        for (size_t step : {1u, 3u, 63u, 64u}) {
            Md5Context ctx;
            Md5Init(&ctx);
            // The last piece is clipped: len 65 with step 64 feeds 64 bytes, then 1.
            for (size_t at = 0; at < len; at += step)
                Md5Update(&ctx, part.data() + at, std::min(step, len - at));
            uint8_t digest[16];
            Md5Final(digest, &ctx);
            EXPECT_EQ(Md5Hex(part), BytesToHex(digest, 16)) << "len " << len << " step " << step;
        }
    }
}

TEST(Md5, MillionAs)
{
    // 1000000 bytes are exactly 15625 blocks, so the padding forms a block of its own.
    std::string msg(1000000, 'a');
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", Md5Hex(msg));
}

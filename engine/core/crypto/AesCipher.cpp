// Rijndael encryption. The tables are derived at compile time from the
// field arithmetic rather than typed in, so a mistyped constant can't
// creep in. 16-byte blocks (AES proper, the only size the writer uses)
// take the usual four-table path; the larger blocks use the plain
// byte-wise rounds.
#include "crypto/AesCipher.h"

#include <algorithm>
#include <cstring>

#include "crypto/SecureWipe.h"

namespace tolvane::crypto {
namespace {

// Doubles a field element; a top bit shifted out is folded back in as 0x1b, so 0x40 gives 0x80 and
// 0x80 gives 0x1b.
constexpr uint8_t XTime(uint8_t x) { return uint8_t((x << 1) ^ ((x & 0x80) ? 0x1b : 0)); }

// Shift-and-add product: each set bit of b XORs in the matching doubling of a. Mul(0x63, 3)
// combines 0x63 and 0xc6 into 0xa5.
constexpr uint8_t Mul(uint8_t a, uint8_t b)
{
    uint8_t r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint32_t Ror8(uint32_t w) { return (w >> 8) | (w << 24); }

struct Tables {
    uint8_t sbox[256] = {};
    uint32_t te[4][256] = {};

    constexpr Tables()
    {
        for (int x = 0; x < 256; ++x) {
            // Multiplicative inverse in GF(2^8); 0 maps to 0.
            uint8_t inv = 0;
            for (int y = 1; y < 256 && x; ++y)
                if (Mul(uint8_t(x), uint8_t(y)) == 1) {
                    inv = uint8_t(y);
                    break;
                }
            // The affine step XORs the inverse with its four left rotations; the cast drops the
            // bits shifted past the byte. For x = 1 the inverse is 1, s becomes 0x1f and the entry
            // 0x7c.
            uint8_t s = inv;
            for (int k = 1; k <= 4; ++k)
                s ^= uint8_t((inv << k) | (inv >> (8 - k)));
            sbox[x] = uint8_t(s ^ 0x63);
        }
        for (int x = 0; x < 256; ++x) {
            uint8_t s = sbox[x];
            // Packs the column-mixing multiples 2, 1, 1, 3 of one S-box byte, top byte first. For
            // x = 0, s is 0x63 and w is 0xc66363a5; te[1] holds it rotated, 0xa5c66363, to serve
            // the next row.
            uint32_t w = uint32_t(Mul(s, 2)) << 24 | uint32_t(s) << 16 | uint32_t(s) << 8 | Mul(s, 3);
            for (int t = 0; t < 4; ++t) {
                te[t][x] = w;
                w = Ror8(w);
            }
        }
    }
};

constexpr Tables kTables;

inline uint32_t LoadBe32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline void StoreBe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

inline uint32_t SubWord(uint32_t w)
{
    const uint8_t *s = kTables.sbox;
    return uint32_t(s[w >> 24]) << 24 | uint32_t(s[(w >> 16) & 255]) << 16 | uint32_t(s[(w >> 8) & 255]) << 8 |
           s[w & 255];
}

bool ValidLength(int n) { return n == 16 || n == 24 || n == 32; }

}  // namespace

AesCipher::AesCipher() = default;

AesCipher::~AesCipher()
{
    SecureWipe(roundKeys_, sizeof roundKeys_);
    SecureWipe(chain_, sizeof chain_);
    SecureWipe(initialChain_, sizeof initialChain_);
}

void AesCipher::MakeKey(const uint8_t *key, const uint8_t *chain, int keyLength, int blockLength)
{
    if (!key || !ValidLength(keyLength) || !ValidLength(blockLength))
        return;
    const int nk = keyLength / 4, nb = blockLength / 4;
    // The longer of key and block sets the round count: 4, 6 or 8 words give 10, 12 or 14 rounds.
    rounds_ = std::max(nk, nb) + 6;
    keyLength_ = keyLength;
    blockLength_ = blockLength;

    // One block of key words per round plus one for the XOR before round 1: 44 for a 16-byte key
    // and block, and 120 at most, which just fills roundKeys_.
    const int words = nb * (rounds_ + 1);
    for (int i = 0; i < nk; ++i)
        roundKeys_[i] = LoadBe32(key + 4 * i);
    uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
        uint32_t t = roundKeys_[i - 1];
        if (i % nk == 0) {
            // Every nk-th word is rotated left by one byte, substituted, and XORed with a round
            // constant that doubles each time.
            t = SubWord((t << 8) | (t >> 24)) ^ (uint32_t(rcon) << 24);
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 8-word keys get this extra substitution, halfway through each group of eight
            // words.
            t = SubWord(t);
        }
        roundKeys_[i] = roundKeys_[i - nk] ^ t;
    }

    if (chain)
        std::memcpy(chain_, chain, size_t(blockLength));
    else
        std::memset(chain_, 0, sizeof chain_);
    std::memcpy(initialChain_, chain_, sizeof chain_);
    keySet_ = true;
}

void AesCipher::EncryptBlock(const uint8_t *in, uint8_t *out)
{
    if (!keySet_)
        return;
    if (blockLength_ == 16)
        EncryptBlock16(in, out);
    else
        EncryptBlockGeneric(in, out);
}

void AesCipher::EncryptBlock16(const uint8_t *in, uint8_t *out) const
{
    const uint32_t *rk = roundKeys_;
    const auto &te = kTables.te;
    const uint8_t *sb = kTables.sbox;
    uint32_t s0 = LoadBe32(in) ^ rk[0], s1 = LoadBe32(in + 4) ^ rk[1];
    uint32_t s2 = LoadBe32(in + 8) ^ rk[2], s3 = LoadBe32(in + 12) ^ rk[3];
    for (int r = 1; r < rounds_; ++r) {
        rk += 4;
        // Each lookup substitutes and column-mixes one byte; taking the four bytes from successive
        // columns performs the row shift. All four results need the old s0 to s3, so they are
        // collected in t0 to t3 first.
        uint32_t t0 = te[0][s0 >> 24] ^ te[1][(s1 >> 16) & 255] ^ te[2][(s2 >> 8) & 255] ^ te[3][s3 & 255] ^ rk[0];
        uint32_t t1 = te[0][s1 >> 24] ^ te[1][(s2 >> 16) & 255] ^ te[2][(s3 >> 8) & 255] ^ te[3][s0 & 255] ^ rk[1];
        uint32_t t2 = te[0][s2 >> 24] ^ te[1][(s3 >> 16) & 255] ^ te[2][(s0 >> 8) & 255] ^ te[3][s1 & 255] ^ rk[2];
        uint32_t t3 = te[0][s3 >> 24] ^ te[1][(s0 >> 16) & 255] ^ te[2][(s1 >> 8) & 255] ^ te[3][s2 & 255] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // The last round has no column mixing, so it takes plain S-box bytes along the same diagonals.
    auto last = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k) {
        return (uint32_t(sb[a >> 24]) << 24 | uint32_t(sb[(b >> 16) & 255]) << 16 | uint32_t(sb[(c >> 8) & 255]) << 8 |
                sb[d & 255]) ^
               k;
    };
    StoreBe32(out, last(s0, s1, s2, s3, rk[0]));
    StoreBe32(out + 4, last(s1, s2, s3, s0, rk[1]));
    StoreBe32(out + 8, last(s2, s3, s0, s1, rk[2]));
    StoreBe32(out + 12, last(s3, s0, s1, s2, rk[3]));
}

void AesCipher::EncryptBlockGeneric(const uint8_t *in, uint8_t *out) const
{
    const int nb = blockLength_ / 4;
    // Row shifts: 1, 2, 3 for 4- and 6-column blocks, 1, 3, 4 for 8.
    const int shift[4] = {0, 1, nb == 8 ? 3 : 2, nb == 8 ? 4 : 3};
    uint8_t s[32], t[32];  // byte 4 * column + row
    std::memcpy(s, in, size_t(blockLength_));

    auto addRoundKey = [&](int round) {
        for (int c = 0; c < nb; ++c) {
            uint32_t k = roundKeys_[round * nb + c];
            for (int r = 0; r < 4; ++r)
                s[4 * c + r] ^= uint8_t(k >> (24 - 8 * r));
        }
    };

    addRoundKey(0);
    for (int round = 1; round <= rounds_; ++round) {
        // Substitution and row shift in one pass. The result needs its own buffer because rows
        // pull bytes from other columns: with nb = 8, row 3 of column 6 reads column (6 + 4) % 8 =
        // 2.
        for (int c = 0; c < nb; ++c)
            for (int r = 0; r < 4; ++r)
                t[4 * c + r] = kTables.sbox[s[4 * ((c + shift[r]) % nb) + r]];
        if (round < rounds_) {
            for (int c = 0; c < nb; ++c) {
                uint8_t *col = t + 4 * c;
                uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                s[4 * c + 0] = uint8_t(XTime(a0) ^ Mul(a1, 3) ^ a2 ^ a3);
                s[4 * c + 1] = uint8_t(a0 ^ XTime(a1) ^ Mul(a2, 3) ^ a3);
                s[4 * c + 2] = uint8_t(a0 ^ a1 ^ XTime(a2) ^ Mul(a3, 3));
                s[4 * c + 3] = uint8_t(Mul(a0, 3) ^ a1 ^ a2 ^ XTime(a3));
            }
        } else {
            std::memcpy(s, t, size_t(blockLength_));
        }
        addRoundKey(round);
    }
    std::memcpy(out, s, size_t(blockLength_));
    SecureWipe(s, sizeof s);
    SecureWipe(t, sizeof t);
}

void AesCipher::Encrypt(const uint8_t *in, uint8_t *out, size_t length, int mode)
{
    const size_t bl = size_t(blockLength_);
    // keySet_ has to be tested first: without a key bl is 0 and the remainder would divide by
    // zero.
    if (!keySet_ || length == 0 || length % bl != 0)
        return;
    uint8_t block[32];
    for (size_t at = 0; at < length; at += bl) {
        switch (mode) {
        case kEcb: EncryptBlock(in + at, out + at); break;
        // The input is XORed into chain_ and encrypted there, so chain_ ends up as the ciphertext
        // the next block or call starts from. Input is read before output is written, so in may
        // equal out.
        case kCbc:
            for (size_t i = 0; i < bl; ++i)
                chain_[i] ^= in[at + i];
            EncryptBlock(chain_, chain_);
            std::memcpy(out + at, chain_, bl);
            break;
        // The encrypted chaining block serves as keystream, and the whole ciphertext block becomes
        // the next chaining block.
        case kCfb:
            EncryptBlock(chain_, block);
            for (size_t i = 0; i < bl; ++i)
                chain_[i] = out[at + i] = uint8_t(block[i] ^ in[at + i]);
            break;
        default: return;
        }
    }
    SecureWipe(block, sizeof block);
}

}  // namespace tolvane::crypto

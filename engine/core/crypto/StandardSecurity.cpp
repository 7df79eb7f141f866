// Algorithms 1 to 5 of the Standard security handler, plus the inverse of
// algorithm 3 used to check an owner password.
#include "crypto/StandardSecurity.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "crypto/AesCipher.h"
#include "crypto/Md5.h"
#include "crypto/Rc4.h"
#include "crypto/SecureWipe.h"

namespace tolvane::crypto {

const uint8_t kPasswordPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                      0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                      0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

namespace {

// Keeps key lengths within the 16 bytes of an MD5 digest and of the local key buffers: 0 becomes
// 1, 32 becomes 16.
int ClampKeyLength(int keyLength) { return std::clamp(keyLength, 1, 16); }

// A fresh state per call starts the keystream from its beginning, so repeating the call with the
// same key restores the data.
void Rc4Once(const uint8_t *key, int keyLength, uint8_t *data, size_t n)
{
    Rc4State st;
    Rc4Init(&st, keyLength, key);
    Rc4Crypt(&st, n, data, data);
    SecureWipe(&st, sizeof st);
}

// Revisions 3 and later run 19 more RC4 passes with the key XORed by the
// pass number; `down` runs them in reverse, which undoes them.
void Rc4Passes(const uint8_t *key, int keyLength, uint8_t *data, size_t n, bool down)
{
    // Callers must clamp keyLength first, since k holds only 16 bytes.
    uint8_t k[16];
    for (int step = 1; step <= 19; ++step) {
        // Going down, step 1 uses pass number 19 and step 19 uses 1.
        int i = down ? 20 - step : step;
        for (int j = 0; j < keyLength; ++j)
            k[j] = uint8_t(key[j] ^ i);
        Rc4Once(k, keyLength, data, n);
    }
    SecureWipe(k, sizeof k);
}

// The RC4 key of algorithm 3: MD5 of the padded owner password (or the
// user password when the owner password is empty), hashed 50 more times
// from revision 3 on.
void OwnerRc4Key(const uint8_t *owner, size_t ownerLength, const uint8_t *user, size_t userLength, int revision,
                 int keyLength, uint8_t key[16])
{
    uint8_t padded[32];
    if (ownerLength == 0)
        PadPassword(user, userLength, padded);
    else
        PadPassword(owner, ownerLength, padded);
    md5(padded, 32, key);
    if (revision >= 3)
        for (int i = 0; i < 50; ++i)
            md5(key, 16, key);
    SecureWipe(padded, sizeof padded);
    (void)keyLength;
}

// Three low bytes of the object number, then two of the generation, low byte first: object 258,
// generation 0 gives 02 01 00 00 00.
void StoreObjectId(uint8_t *p, int32_t number, int32_t generation)
{
    p[0] = uint8_t(number);
    p[1] = uint8_t(number >> 8);
    p[2] = uint8_t(number >> 16);
    p[3] = uint8_t(generation);
    p[4] = uint8_t(generation >> 8);
}

}  // namespace

size_t PasswordFieldLength(const uint8_t field[32])
{
    const void *nul = std::memchr(field, 0, 32);
    return nul ? size_t(static_cast<const uint8_t *>(nul) - field) : 32;
}

void PadPassword(const uint8_t *password, size_t n, uint8_t out[32])
{
    // A null password counts as empty, and the copy below is then skipped, as memcpy must not get
    // a null pointer. "abc" yields its 3 bytes and the first 29 of the padding.
    n = password ? std::min<size_t>(n, 32) : 0;
    if (n)
        std::memcpy(out, password, n);
    std::memcpy(out + n, kPasswordPadding, 32 - n);
}

// Bits set here override the argument: 0 gives 0xFFFFF0C0, or -3904, and 0x804 (printing) gives
// 0xFFFFF8C4, or -1852.
int32_t PermissionValue(uint32_t permissionBits) { return int32_t((permissionBits & 0xFFFFFFFCu) | 0xFFFFF0C0u); }

uint32_t PermissionBitsFromFlags(int flags)
{
    // PDF counts permission bits from 1, so bit(3) is 4 and bit(12) is 0x800.
    auto bit = [](int n) { return uint32_t(1) << (n - 1); };
    uint32_t bits = 0;
    if (flags & 1)
        bits |= bit(3) | bit(12);
    if (flags & 2)
        bits |= bit(5) | bit(10);
    if (flags & 4)
        bits |= bit(4) | bit(6) | bit(9) | bit(11);
    return bits;
}

// The owner password only supplies the key; what gets encrypted, in place in o, is the padded user
// password. That is why RecoverUserPassword can get it back. The result must exist before
// ComputeFileKey, which hashes it.
void ComputeOwnerValue(const uint8_t *owner, size_t ownerLength, const uint8_t *user, size_t userLength, int revision,
                       int keyLength, uint8_t o[32])
{
    keyLength = ClampKeyLength(keyLength);
    uint8_t key[16];
    OwnerRc4Key(owner, ownerLength, user, userLength, revision, keyLength, key);
    PadPassword(user, userLength, o);
    Rc4Once(key, keyLength, o, 32);
    if (revision >= 3)
        Rc4Passes(key, keyLength, o, 32, false);
    SecureWipe(key, sizeof key);
}

void ComputeFileKey(const uint8_t *password, size_t passwordLength, const uint8_t o[32], int32_t p,
                    const uint8_t *fileId, size_t fileIdLength, int revision, int keyLength, uint8_t *key)
{
    keyLength = ClampKeyLength(keyLength);
    uint8_t padded[32], pLe[4], digest[16];
    PadPassword(password, passwordLength, padded);
    // /P is hashed low byte first whatever the host's byte order: -1852 becomes C4 F8 FF FF.
    for (int i = 0; i < 4; ++i)
        pLe[i] = uint8_t(uint32_t(p) >> (8 * i));
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, padded, 32);
    Md5Update(&ctx, o, 32);
    Md5Update(&ctx, pLe, 4);
    if (fileIdLength)
        Md5Update(&ctx, fileId, fileIdLength);
    Md5Final(digest, &ctx);
    // Each extra round hashes only the first keyLength bytes of the previous digest, so the key
    // length affects the result and not just where it is cut.
    if (revision >= 3)
        for (int i = 0; i < 50; ++i)
            md5(digest, size_t(keyLength), digest);
    std::memcpy(key, digest, size_t(keyLength));
    SecureWipe(padded, sizeof padded);
    SecureWipe(digest, sizeof digest);
}

void ComputeUserValue(const uint8_t *key, int keyLength, const uint8_t *fileId, size_t fileIdLength, int revision,
                      uint8_t u[32])
{
    keyLength = ClampKeyLength(keyLength);
    // Revision 2 encrypts the bare padding string and ignores the file ID.
    if (revision < 3) {
        std::memcpy(u, kPasswordPadding, 32);
        Rc4Once(key, keyLength, u, 32);
        return;
    }
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, kPasswordPadding, 32);
    if (fileIdLength)
        Md5Update(&ctx, fileId, fileIdLength);
    // The digest fills only the first half of u; the RC4 passes cover those 16 bytes and leave the
    // zeroed half alone.
    Md5Final(u, &ctx);
    std::memset(u + 16, 0, 16);
    Rc4Once(key, keyLength, u, 16);
    Rc4Passes(key, keyLength, u, 16, false);
}

bool UserValueMatches(const uint8_t *key, int keyLength, const uint8_t *fileId, size_t fileIdLength, int revision,
                      const uint8_t u[32])
{
    uint8_t expected[32];
    ComputeUserValue(key, keyLength, fileId, fileIdLength, revision, expected);
    // Later revisions treat bytes 16-31 as arbitrary filler, so another producer's /U may differ
    // there and still match.
    bool same = std::memcmp(expected, u, revision < 3 ? 32 : 16) == 0;
    SecureWipe(expected, sizeof expected);
    return same;
}

void RecoverUserPassword(const uint8_t *owner, size_t ownerLength, const uint8_t o[32], int revision, int keyLength,
                         uint8_t user[32], size_t *userLength)
{
    keyLength = ClampKeyLength(keyLength);
    uint8_t key[16];
    // The owner password given here is the one being checked; an empty one
    // stands for itself (padded), since the user password is not known.
    OwnerRc4Key(owner, ownerLength, owner, ownerLength, revision, keyLength, key);
    std::memcpy(user, o, 32);
    // Undoes ComputeOwnerValue back to front: the 19 extra passes come off first, then the pass
    // with the plain key.
    if (revision >= 3)
        Rc4Passes(key, keyLength, user, 32, true);
    Rc4Once(key, keyLength, user, 32);
    SecureWipe(key, sizeof key);

    // The padding starts at the first position from which the rest equals
    // the start of the padding string.
    size_t at = 0;
    // For "abc" this stops at 3, where the remaining 29 bytes equal the start of the padding. A
    // full 32-byte password has no padding and ends at 32.
    while (at < 32 && std::memcmp(user + at, kPasswordPadding, 32 - at) != 0)
        ++at;
    *userLength = at;
}

int Rc4ObjectKey(const uint8_t *fileKey, int keyLength, int32_t number, int32_t generation, uint8_t out[16])
{
    keyLength = ClampKeyLength(keyLength);
    uint8_t id[5], digest[16];
    StoreObjectId(id, number, generation);
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, fileKey, size_t(keyLength));
    Md5Update(&ctx, id, 5);
    Md5Final(digest, &ctx);
    // The object key is 5 bytes longer than the file key but cannot exceed the digest: 5 gives 10,
    // while 11 or more gives 16.
    int n = std::min(keyLength + 5, 16);
    std::memcpy(out, digest, size_t(n));
    SecureWipe(digest, sizeof digest);
    return n;
}

void AesObjectKey(const uint8_t *fileKey, int keyLength, int32_t number, int32_t generation, uint8_t out[16])
{
    keyLength = ClampKeyLength(keyLength);
    uint8_t id[5];
    StoreObjectId(id, number, generation);
    Md5Context ctx;
    Md5Init(&ctx);
    Md5Update(&ctx, fileKey, size_t(keyLength));
    Md5Update(&ctx, id, 5);
    // The length 4 leaves out the literal's terminating NUL.
    Md5Update(&ctx, "sAlT", 4);
    Md5Final(out, &ctx);
}

size_t AesEncryptObject(const uint8_t key[16], const uint8_t iv[16], const uint8_t *in, size_t n, uint8_t *out)
{
    // A whole block is added when n is already a multiple of 16, so the padding can always be
    // recognised: n = 16 gives 32. For n = 5 it is 16, with 11 bytes of value 11.
    const size_t padded = (n / 16 + 1) * 16;
    // Shift the plaintext up first: out may be the same buffer as in.
    std::memmove(out + 16, in, n);
    std::memset(out + 16 + n, int(padded - n), padded - n);
    // Written only after the move, since with a shared buffer it would overwrite the first 16
    // plaintext bytes.
    std::memcpy(out, iv, 16);
    AesCipher aes;
    aes.MakeKey(key, iv, 16, 16);
    // The IV went in as the chaining block, so it is mixed into the first data block and is not
    // itself encrypted.
    aes.Encrypt(out + 16, out + 16, padded, AesCipher::kCbc);
    return 16 + padded;
}

}  // namespace tolvane::crypto

// The Standard security handler bound to a writer context. The algorithms
// themselves are pure functions in crypto/StandardSecurity; this file keeps
// the settings consistent, draws the random bytes and writes the dictionary.
#include "SecurityHandler.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "OutputBuffer.h"
#include "WriterInternal.h"
#include "crypto/Md5.h"
#include "crypto/Rc4.h"
#include "crypto/SecureWipe.h"
#include "crypto/StandardSecurity.h"

namespace crypto = tolvane::crypto;

// The RC4 state of the current object, kept in the output buffer.
struct Rc4State {
    crypto::Rc4State state;
};

namespace {

const uint8_t *Bytes(const char *s) { return reinterpret_cast<const uint8_t *>(s); }

size_t FieldLength(const unsigned char field[32]) { return crypto::PasswordFieldLength(field); }

void CopyPassword(unsigned char field[32], const char *password)
{
    std::memset(field, 0, 32);
    if (password)
        std::memcpy(field, password, strnlen(password, 32));
}

// /R of the settings: a copied source's own, else the one the key length
// gives (revision 4 for AES).
int Revision(const EncryptionSettings &e)
{
    if (e.revision)
        return e.revision;
    if (e.mode == 3)
        return 4;
    return e.keyLength == 16 ? 3 : 2;
}

int Version(const EncryptionSettings &e)
{
    if (e.version)
        return e.version;
    return e.mode == 3 ? 4 : 2;
}

void WriteHex(WriterContext *ctx, const unsigned char *bytes, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    char hex[64];
    for (size_t i = 0; i < n && i < 32; ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    WriteBytes(ctx, hex, 2 * (n < 32 ? n : 32));
}

bool SystemRandom(unsigned char *out, size_t n)
{
    while (n > 0) {
        ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        out += got;
        n -= size_t(got);
    }
    if (n == 0)
        return true;
    FILE *f = std::fopen("/dev/urandom", "rb");
    if (!f)
        return false;
    size_t got = std::fread(out, 1, n, f);
    std::fclose(f);
    return got == n;
}

}  // namespace

bool RandomBytes(WriterContext *ctx, unsigned char *out, size_t n)
{
    bool ok = ctx->randomFn ? ctx->randomFn(ctx, out, n) == 1 : SystemRandom(out, n);
    if (!ok) {
        std::memset(out, 0, n);
        ReportFailure(ctx, kErrorBadValue, "no random bytes for encryption");
    }
    return ok;
}

bool AnyObjectWritten(const WriterContext *ctx)
{
    if (!ctx->objectOffsets)
        return false;
    for (int32_t id = 1; id <= ctx->lastObjectId && id < ctx->objectCapacity; ++id)
        if (ctx->objectOffsets[id] > 0)
            return true;
    return false;
}

void ClearEncryption(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return;
    crypto::SecureWipe(&ctx->encryption, sizeof ctx->encryption);
    ctx->encryption.p = -4;
    if (ctx->output && ctx->output->rc4)
        crypto::SecureWipe(ctx->output->rc4, sizeof(Rc4State));
}

int SetEncryption(WriterContext *ctx, int mode, uint32_t permissionBits, int keyLength, const char *ownerPassword,
                  const char *userPassword)
{
    if (!IsLiveContext(ctx))
        return 0;
    ClearEncryption(ctx);
    if (mode == 0)
        return 1;
    EncryptionSettings &e = ctx->encryption;
    e.mode = mode;
    e.keyLength = mode == 3 || keyLength != 5 ? 16 : 5;
    e.p = crypto::PermissionValue(permissionBits);
    CopyPassword(e.ownerPassword, ownerPassword);
    CopyPassword(e.userPassword, userPassword);
    ComputeFileId(ctx);
    ComputeOwnerKey(ctx);
    if (e.keyLength == 16)
        ComputeUserKeyR3(ctx);
    else
        ComputeUserKeyR2(ctx);
    return 1;
}

int SetOutputEncryption(WriterContext *ctx, int kind, int flags, const char *ownerPassword, const char *userPassword)
{
    if (!IsLiveContext(ctx) || AnyObjectWritten(ctx))
        return 0;
    if (kind == 0 && flags == 0 && !ownerPassword && !userPassword)
        return SetEncryption(ctx, 0, 0, 16, nullptr, nullptr);
    // AES-256 has no output mode here; writing RC4 in its place would hand
    // the caller an encryption it did not ask for.
    if (kind == 4)
        return 0;
    const int mode = kind == 3 ? 3 : 1;
    const int keyLength = kind == 1 || kind == 5 || kind == 40 ? 5 : 16;
    return SetEncryption(ctx, mode, crypto::PermissionBitsFromFlags(flags), keyLength, ownerPassword, userPassword);
}

int CopyEncryption(WriterContext *ctx, const CopiedEncryption &s, bool force)
{
    if (!IsLiveContext(ctx) || AnyObjectWritten(ctx))
        return kCopyRefused;
    EncryptionSettings &e = ctx->encryption;
    if (e.mode != 0 && !force)
        return kCopyDone;
    if (s.kind == 0) {
        // A plain source: nothing to copy. Settings of our own stay.
        return kCopyDone;
    }
    const bool aes = s.kind == 3;
    const bool pairOk = (s.v == 1 && s.r == 2) || (s.v == 2 && (s.r == 2 || s.r == 3)) ||
                        (s.v == 4 && s.r == 4 && s.streamMethod == "AESV2");
    if (s.filter != "Standard" || s.kind < 1 || s.kind > 3 || !pairOk || aes != (s.v == 4) || !s.encryptMetadata)
        return kCopyRefused;
    if (!s.fileKey || s.keyLength < 5 || s.keyLength > 16 || (aes && s.keyLength != 16))
        return kCopyRefused;
    // /V 4 gives the key length in its crypt filter; elsewhere /Length must agree.
    if (!aes && s.lengthBits / 8 != s.keyLength)
        return kCopyRefused;
    if (s.o.size() != 32 || s.u.size() != 32 || !s.hasId || s.id0.size() != 16 || s.id1.size() != 16)
        return kCopyRefused;
    // The key must be the one the source's /U was made with, or the output
    // would claim an encryption its key does not open.
    if (!crypto::UserValueMatches(s.fileKey, s.keyLength, Bytes(s.id0.data()), 16, s.r, Bytes(s.u.data())))
        return kCopyRefused;

    ClearEncryption(ctx);
    e.mode = s.kind;
    e.version = s.v;
    e.revision = s.r;
    e.keyLength = s.keyLength;
    e.p = s.p;
    std::memcpy(e.o, s.o.data(), 32);
    std::memcpy(e.u, s.u.data(), 32);
    std::memcpy(e.fileId, s.id0.data(), 16);
    std::memcpy(e.secondFileId, s.id1.data(), 16);
    std::memcpy(e.fileKey, s.fileKey, size_t(s.keyLength));
    return kCopyDone;
}

void ComputeFileId(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return;
    crypto::Md5Context md;
    crypto::Md5Init(&md);
    for (const char *key : {"Keywords", "Subject", "Title", "Creator", "Author"}) {
        const char *value = GetInfoValue(ctx, key);
        if (value)
            crypto::Md5Update(&md, value, std::strlen(value));
    }
    const EncryptionSettings &e = ctx->encryption;
    crypto::Md5Update(&md, e.fileIdText, strnlen(e.fileIdText, sizeof e.fileIdText));
    if (ctx->outputName)
        crypto::Md5Update(&md, ctx->outputName, std::strlen(ctx->outputName));
    const int64_t now = WallTime(ctx);
    const uint64_t tick = TickCount(ctx);
    crypto::Md5Update(&md, &now, sizeof now);
    crypto::Md5Update(&md, &tick, sizeof tick);
    unsigned char random[16];
    RandomBytes(ctx, random, sizeof random);
    crypto::Md5Update(&md, random, sizeof random);
    crypto::Md5Final(ctx->encryption.fileId, &md);
    std::memcpy(ctx->encryption.secondFileId, ctx->encryption.fileId, 16);
}

void ComputeOwnerKey(WriterContext *ctx)
{
    EncryptionSettings &e = ctx->encryption;
    crypto::ComputeOwnerValue(e.ownerPassword, FieldLength(e.ownerPassword), e.userPassword,
                              FieldLength(e.userPassword), Revision(e), e.keyLength, e.o);
}

void ComputeFileKey(WriterContext *ctx, const unsigned char *password, size_t length)
{
    EncryptionSettings &e = ctx->encryption;
    crypto::ComputeFileKey(password, length, e.o, e.p, e.fileId, 16, Revision(e), e.keyLength, e.fileKey);
}

void ComputeUserKeyR2(WriterContext *ctx)
{
    EncryptionSettings &e = ctx->encryption;
    ComputeFileKey(ctx, e.userPassword, FieldLength(e.userPassword));
    crypto::ComputeUserValue(e.fileKey, e.keyLength, e.fileId, 16, 2, e.u);
}

void ComputeUserKeyR3(WriterContext *ctx)
{
    EncryptionSettings &e = ctx->encryption;
    ComputeFileKey(ctx, e.userPassword, FieldLength(e.userPassword));
    crypto::ComputeUserValue(e.fileKey, e.keyLength, e.fileId, 16, 3, e.u);
}

int CheckUserPassword(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return 0;
    EncryptionSettings &e = ctx->encryption;
    const int revision = Revision(e);
    unsigned char key[16];
    crypto::ComputeFileKey(e.userPassword, FieldLength(e.userPassword), e.o, e.p, e.fileId, 16, revision, e.keyLength,
                           key);
    const bool ok = crypto::UserValueMatches(key, e.keyLength, e.fileId, 16, revision, e.u);
    if (ok)
        std::memcpy(e.fileKey, key, size_t(e.keyLength));
    crypto::SecureWipe(key, sizeof key);
    return ok ? 1 : 0;
}

int CheckOwnerPassword(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return 0;
    EncryptionSettings &e = ctx->encryption;
    const int revision = Revision(e);
    unsigned char user[32], key[16];
    size_t userLength = 0;
    crypto::RecoverUserPassword(e.ownerPassword, FieldLength(e.ownerPassword), e.o, revision, e.keyLength, user,
                                &userLength);
    crypto::ComputeFileKey(user, userLength, e.o, e.p, e.fileId, 16, revision, e.keyLength, key);
    const bool ok = crypto::UserValueMatches(key, e.keyLength, e.fileId, 16, revision, e.u);
    if (ok)
        std::memcpy(e.fileKey, key, size_t(e.keyLength));
    crypto::SecureWipe(user, sizeof user);
    crypto::SecureWipe(key, sizeof key);
    return ok ? 1 : 0;
}

int CheckPassword(WriterContext *ctx) { return CheckUserPassword(ctx) || CheckOwnerPassword(ctx) ? 1 : 0; }

void SetRc4ObjectKey(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    if (!ob)
        return;
    if (!ob->rc4) {
        ob->rc4 = static_cast<Rc4State *>(WriterAllocZeroed(ctx, sizeof(Rc4State), "rc4 state"));
        if (!ob->rc4)
            return;
    }
    const EncryptionSettings &e = ctx->encryption;
    uint8_t key[16];
    const int n = crypto::Rc4ObjectKey(e.fileKey, e.keyLength, ob->objectNumber, ob->generation, key);
    crypto::Rc4Init(&ob->rc4->state, n, key);
    crypto::SecureWipe(key, sizeof key);
}

void Rc4CryptObjectData(WriterContext *ctx, const unsigned char *in, int length, unsigned char *out)
{
    OutputBuffer *ob = ctx->output;
    if (!ob || !ob->rc4 || length <= 0)
        return;
    crypto::Rc4Crypt(&ob->rc4->state, size_t(length), in, out);
}

void AesEncryptObjectData(WriterContext *ctx, int length, unsigned char *, unsigned char *data, int number,
                          int generation, int *total)
{
    if (length < 0)
        return;
    const EncryptionSettings &e = ctx->encryption;
    uint8_t key[16], iv[16];
    crypto::AesObjectKey(e.fileKey, e.keyLength, number, generation, key);
    RandomBytes(ctx, iv, sizeof iv);
    const size_t n = crypto::AesEncryptObject(key, iv, data, size_t(length), data);
    crypto::SecureWipe(key, sizeof key);
    if (total)
        *total += int(n) - length;
}

std::string EncryptedStringHex(WriterContext *ctx, int32_t number, int32_t generation, const void *bytes, size_t n)
{
    const EncryptionSettings &e = ctx->encryption;
    std::vector<uint8_t> data(crypto::AesEncryptedLength(n));
    if (n)
        std::memcpy(data.data(), bytes, n);
    size_t length = n;
    uint8_t key[16];
    if (e.mode == 3) {
        uint8_t iv[16];
        crypto::AesObjectKey(e.fileKey, e.keyLength, number, generation, key);
        RandomBytes(ctx, iv, sizeof iv);
        length = crypto::AesEncryptObject(key, iv, data.data(), n, data.data());
    } else if (e.mode != 0) {
        crypto::Rc4State state;
        crypto::Rc4Init(&state, crypto::Rc4ObjectKey(e.fileKey, e.keyLength, number, generation, key), key);
        crypto::Rc4Crypt(&state, n, data.data(), data.data());
        crypto::SecureWipe(&state, sizeof state);
    }
    crypto::SecureWipe(key, sizeof key);
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    return hex;
}

void WriteEncryptDictionary(WriterContext *ctx)
{
    if (!IsLiveContext(ctx) || ctx->encryption.mode == 0)
        return;
    EncryptionSettings &e = ctx->encryption;
    e.encryptObjectId = BeginObject(ctx);
    char text[96];
    if (e.mode == 3) {
        WriteText(ctx, " <</Filter/Standard/Length 128/R 4/V 4/CF<</StdCF<</Length 16/AuthEvent/DocOpen"
                       "/CFM/AESV2>>>>/StrF/StdCF/StmF/StdCF ");
    } else {
        std::snprintf(text, sizeof text, " <</Filter /Standard /V %d /Length %d /R %d ", Version(e), e.keyLength * 8,
                      Revision(e));
        WriteText(ctx, text);
    }
    std::snprintf(text, sizeof text, "/P %d ", int(e.p));
    WriteText(ctx, text);
    WriteText(ctx, "/O<");
    WriteHex(ctx, e.o, 32);
    WriteText(ctx, "> /U<");
    WriteHex(ctx, e.u, 32);
    WriteText(ctx, "> >> endobj ");
}

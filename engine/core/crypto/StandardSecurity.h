// The key algorithms of the PDF Standard security handler, revisions 2 to
// 4: password padding, the /O and /U values, the file key, the per-object
// keys and the permission value. Pure functions over bytes; the writer's
// security handler binds them to a context.
//
// `revision` is the handler revision: 2 (40-bit RC4), 3 (RC4 up to 128
// bits) or 4 (crypt filters; AES-128 or RC4). Revisions 3 and 4 share
// every computation here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane::crypto {

// The 32-byte padding string of the standard handler.
extern const uint8_t kPasswordPadding[32];

// Length of a password field of 32 bytes that holds no NUL when full.
size_t PasswordFieldLength(const uint8_t field[32]);

// The first min(n, 32) bytes of the password, filled up to 32 bytes with
// the start of the padding string.
void PadPassword(const uint8_t *password, size_t n, uint8_t out[32]);

// /P from PDF permission bits: bits 1-2 are always clear, 7, 8 and 13-32
// always set.
int32_t PermissionValue(uint32_t permissionBits);

// The output options' permission flags: bit 0 printing (PDF bits 3, 12),
// bit 1 copying and extraction (5, 10), bit 2 changes, annotations, form
// filling and assembly (4, 6, 9, 11). Other bits grant nothing.
uint32_t PermissionBitsFromFlags(int flags);

// /O (algorithm 3). An empty owner password is replaced by the user
// password, as the standard says; otherwise the empty string would open
// the file with full rights.
void ComputeOwnerValue(const uint8_t *owner, size_t ownerLength, const uint8_t *user, size_t userLength, int revision,
                       int keyLength, uint8_t o[32]);

// File key from a user password (algorithm 2), keyLength bytes into key.
// The first /ID string is hashed whole, whatever its length.
void ComputeFileKey(const uint8_t *password, size_t passwordLength, const uint8_t o[32], int32_t p,
                    const uint8_t *fileId, size_t fileIdLength, int revision, int keyLength, uint8_t *key);

// /U from the file key (algorithms 4 and 5). For revisions 3 and 4 only
// bytes 0-15 are significant; bytes 16-31 are written as zeros.
void ComputeUserValue(const uint8_t *key, int keyLength, const uint8_t *fileId, size_t fileIdLength, int revision,
                      uint8_t u[32]);

// True when u is the /U a reader expects for this key: all 32 bytes for
// revision 2, the first 16 for later ones.
bool UserValueMatches(const uint8_t *key, int keyLength, const uint8_t *fileId, size_t fileIdLength, int revision,
                      const uint8_t u[32]);

// Decrypts /O with the owner password, giving the (padded) user password;
// *userLength is the length before the padding starts.
void RecoverUserPassword(const uint8_t *owner, size_t ownerLength, const uint8_t o[32], int revision, int keyLength,
                         uint8_t user[32], size_t *userLength);

// Per-object keys (algorithm 1). The RC4 key is min(keyLength + 5, 16)
// bytes, its length returned; the AES key is always 16 bytes and also
// hashes "sAlT".
int Rc4ObjectKey(const uint8_t *fileKey, int keyLength, int32_t number, int32_t generation, uint8_t out[16]);
void AesObjectKey(const uint8_t *fileKey, int keyLength, int32_t number, int32_t generation, uint8_t out[16]);

// Bytes AesEncryptObject produces for n plaintext bytes: the IV plus the
// data padded to the next multiple of 16 (1 to 16 bytes are always added).
inline size_t AesEncryptedLength(size_t n) { return 16 + (n / 16 + 1) * 16; }

// out = iv, then AES-128-CBC of the PKCS#5-padded input. out must hold
// AesEncryptedLength(n) bytes and may overlap in. Returns that length.
size_t AesEncryptObject(const uint8_t key[16], const uint8_t iv[16], const uint8_t *in, size_t n, uint8_t *out);

}  // namespace tolvane::crypto

// The output security handler: the Standard security handler's settings of
// a writer context (from the output-encryption options or copied from an
// encrypted source), the per-object keys, RC4 and AES-128 of one object's
// strings and stream bodies, the file ID and the /Encrypt dictionary.
//
// The writer calls the object-level entries: the output buffer for stream
// bodies, the string writers for strings, the end of a new document for the
// file ID and the dictionary. The document object's options call
// SetOutputEncryption and CopyEncryption before the first object is written.
#pragma once

#include <cstddef>
#include <string>

#include "WriterContext.h"

// ---- settings ------------------------------------------------------------

// Switches encryption on (mode 1 RC4, 3 AES-128; keyLength 5 or 16 bytes,
// AES always 16) with the given PDF permission bits and passwords (NULL is
// empty; at most 32 bytes of each are used), or off (mode 0). Computes a
// new file ID, /O, the file key and /U. Returns 1, 0 for a dead context.
int SetEncryption(WriterContext *ctx, int mode, uint32_t permissionBits, int keyLength, const char *ownerPassword,
                  const char *userPassword);

// The output-encryption option: kind 1, 5 or 40 is 40-bit RC4, 3 AES-128,
// every other value 128-bit RC4; flags bit 0 grants printing, bit 1 copying
// and extraction, bit 2 changes, annotations, form filling and assembly.
// Kind, flags and both passwords all 0/NULL switch encryption off.
// Returns 1, or 0 (nothing changed) for a dead context, for kind 4
// (AES-256, which no output mode matches) or once an object of the
// document has been written: objects already out would stay plain.
int SetOutputEncryption(WriterContext *ctx, int kind, int flags, const char *ownerPassword, const char *userPassword);

// The encryption of a source as stored, to be copied into an output so
// that it opens with the source's passwords.
struct CopiedEncryption {
    int kind = 0;                 // 0 none, 1 RC4 /V 1, 2 RC4, 3 AES-128, 4 AES-256
    std::string filter;           // "Standard"
    int v = 0, r = 0;             // /V and /R
    int lengthBits = 0;           // /Length (40 when absent)
    int32_t p = 0;                // /P
    bool encryptMetadata = true;  // /EncryptMetadata
    std::string streamMethod;     // /CFM of /StdCF for /V 4: "AESV2"
    std::string o, u;             // exact bytes
    bool hasId = false;
    std::string id0, id1;                    // the trailer's /ID strings, exact bytes
    const unsigned char *fileKey = nullptr;  // what the reader derived from the password
    int keyLength = 0;
};

// Results of CopyEncryption.
enum CopyEncryptionResult {
    kCopyRefused = 0,  // nothing changed: the source cannot be reproduced, or objects were written
    kCopyDone = 1,     // the output now carries the source's encryption (or none, for a plain source)
};

// Copies a source's encryption into the context. Without `force`, settings
// already on are kept as they are. Refused (nothing changed) once an object
// was written, and for what cannot be written back exactly: another
// handler than "Standard", AES-256, /EncryptMetadata false, /V and /R
// pairs other than 1/2, 2/2, 2/3 and 4/4 with AESV2, keys outside 5..16
// bytes or not matching /Length, /O or /U not 32 bytes, /ID strings not 16
// bytes, or a file key that does not produce /U.
int CopyEncryption(WriterContext *ctx, const CopiedEncryption &source, bool force);

// True once any object of the current document has been written.
bool AnyObjectWritten(const WriterContext *ctx);

// Wipes passwords, keys and the RC4 state and switches encryption off; the
// writer calls it when the context is freed.
void ClearEncryption(WriterContext *ctx);

// ---- keys ----------------------------------------------------------------

// The file ID: MD5 of the Info values Keywords, Subject, Title, Creator and
// Author, the file-ID text, the output name, the wall clock and tick count
// and 16 random bytes. Both /ID strings become it.
void ComputeFileId(WriterContext *ctx);
// /O from the passwords (an empty owner password is replaced by the user
// password).
void ComputeOwnerKey(WriterContext *ctx);
// File key from a password, /O, /P and the file ID.
void ComputeFileKey(WriterContext *ctx, const unsigned char *password, size_t length);
// File key and /U for revision 2 / revision 3 and later.
void ComputeUserKeyR2(WriterContext *ctx);
void ComputeUserKeyR3(WriterContext *ctx);

// Password checks against /O, /U, /P and the file ID of the settings; on
// success the file key is taken over. 1 or 0.
int CheckUserPassword(WriterContext *ctx);
int CheckOwnerPassword(WriterContext *ctx);
int CheckPassword(WriterContext *ctx);

// ---- objects -------------------------------------------------------------

// Prepares the RC4 state of the output buffer's current object.
void SetRc4ObjectKey(WriterContext *ctx);
// RC4 over length bytes with the current object key (in may equal out);
// successive calls continue one keystream.
void Rc4CryptObjectData(WriterContext *ctx, const unsigned char *in, int length, unsigned char *out);
// data becomes a fresh random IV followed by AES-128-CBC of the padded
// data; *total grows by the bytes added (17 to 32). data holds length + 32
// bytes; `work` is not needed and may be NULL.
void AesEncryptObjectData(WriterContext *ctx, int length, unsigned char *work, unsigned char *data, int number,
                          int generation, int *total);
// The bytes encrypted for object `number` (offset included) and
// `generation` as upper-case hex digits, for text written later (a copied
// catalog). Leaves the output buffer's RC4 state alone.
std::string EncryptedStringHex(WriterContext *ctx, int32_t number, int32_t generation, const void *bytes, size_t n);
// Random bytes from the context's random source, else the system's.
// False (the document failed) when none could be had.
bool RandomBytes(WriterContext *ctx, unsigned char *out, size_t n);

// Writes the /Encrypt object after the document's last object.
void WriteEncryptDictionary(WriterContext *ctx);

// MD5 message digest (RFC 1321). The writer uses it for the document ID,
// the resource-name tag and every key of the Standard security handler.
// MD5 is not used here as a collision-resistant hash: the PDF file format
// fixes it for key derivation, so it cannot be swapped for a stronger one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane::crypto {

struct Md5Context {
    uint32_t state[4];   // A, B, C, D
    uint32_t count[2];   // number of bits fed, low word first
    uint8_t buffer[64];  // input not yet consumed by a full block
};

void Md5Init(Md5Context *ctx);
void Md5Update(Md5Context *ctx, const void *bytes, size_t length);
// Pads, writes the 16-byte digest (state words low byte first) and clears
// the context so no trace of the hashed secret stays behind.
void Md5Final(uint8_t digest[16], Md5Context *ctx);

// One-call digest of a byte range.
void md5(const void *bytes, size_t length, uint8_t digest[16]);

}  // namespace tolvane::crypto

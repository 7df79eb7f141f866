// RC4 stream cipher: the cipher of the Standard security handler's RC4
// modes and of its /O and /U computations. The writer keeps one state per
// object being written; successive Rc4Crypt calls continue one keystream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane::crypto {

struct Rc4State {
    int x;
    int y;
    int m[256];  // permutation of 0..255
};

// Key schedule; keyLength is 1..256 bytes (the key index wraps at it).
// Lengths outside that range leave an all-zero, unusable state behind
// rather than reading past the key.
void Rc4Init(Rc4State *state, int keyLength, const uint8_t *key);

// XORs length bytes of keystream into out from in; in may equal out.
void Rc4Crypt(Rc4State *state, size_t length, const uint8_t *in, uint8_t *out);

}  // namespace tolvane::crypto

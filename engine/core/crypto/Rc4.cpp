/*
 * Derives a key-dependent permutation, then steps through it, swapping entries, to make keystream
 * bytes. Rc4Init must come before Rc4Crypt, which saves its indices and swaps in the state.
 */
#include "crypto/Rc4.h"

#include <cstring>
#include <utility>

namespace tolvane::crypto {

void Rc4Init(Rc4State *state, int keyLength, const uint8_t *key)
{
    std::memset(state, 0, sizeof *state);
    if (keyLength < 1 || keyLength > 256 || !key)
        return;
    for (int i = 0; i < 256; ++i)
        state->m[i] = i;
    for (int i = 0, j = 0, k = 0; i < 256; ++i) {
        j = (j + state->m[i] + key[k]) & 255;
        std::swap(state->m[i], state->m[j]);
        if (++k == keyLength)
            k = 0;
    }
}

void Rc4Crypt(Rc4State *state, size_t length, const uint8_t *in, uint8_t *out)
{
    int x = state->x, y = state->y;
    int *m = state->m;
    for (size_t i = 0; i < length; ++i) {
        x = (x + 1) & 255;
        y = (y + m[x]) & 255;
        std::swap(m[x], m[y]);
        // XOR undoes itself, so a second state set up with the same key decrypts.
        out[i] = uint8_t(in[i] ^ m[(m[x] + m[y]) & 255]);
    }
    state->x = x;
    state->y = y;
}

}  // namespace tolvane::crypto

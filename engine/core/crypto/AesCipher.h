// Rijndael block cipher. With 16-byte blocks it is AES (FIPS-197) with
// 128-, 192- or 256-bit keys; 24- and 32-byte blocks are Rijndael's larger
// blocks. The writer makes one object per string or stream and encrypts
// only: the security handler needs no decryption.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane::crypto {

class AesCipher {
public:
    enum Mode { kEcb = 0, kCbc = 1, kCfb = 2 };

    AesCipher();
    // Virtual so that the object can be owned through a base pointer; it
    // also wipes the round keys and chaining blocks.
    virtual ~AesCipher();
    AesCipher(const AesCipher &) = delete;
    AesCipher &operator=(const AesCipher &) = delete;

    // Key schedule. keyLength and blockLength are each 16, 24 or 32; any
    // other value leaves the object without a key. `chain` (blockLength
    // bytes, may be null for zeros) becomes the current and the initial
    // chaining block.
    void MakeKey(const uint8_t *key, const uint8_t *chain, int keyLength = 16, int blockLength = 16);

    bool HasKey() const { return keySet_; }
    int BlockLength() const { return blockLength_; }

    // One block of BlockLength() bytes; in may equal out.
    void EncryptBlock(const uint8_t *in, uint8_t *out);

    // Nothing happens without a key, for a length of 0, or for a length
    // that is not a multiple of the block length. The chaining block
    // carries over between calls, so one message may come in pieces.
    void Encrypt(const uint8_t *in, uint8_t *out, size_t length, int mode);

protected:
    // The byte-wise rounds serve every block size; reachable from a
    // subclass so they can be checked against the 16-byte fast path.
    void EncryptBlockGeneric(const uint8_t *in, uint8_t *out) const;

private:
    void EncryptBlock16(const uint8_t *in, uint8_t *out) const;

    bool keySet_ = false;
    int keyLength_ = 0;
    int blockLength_ = 0;
    int rounds_ = 0;
    uint32_t roundKeys_[15 * 8] = {};  // (rounds + 1) * block words, at most 15 * 8
    uint8_t chain_[32] = {};
    uint8_t initialChain_[32] = {};
};

}  // namespace tolvane::crypto

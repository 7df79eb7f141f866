/*
 * Turns a password into storable text (a prefix, then nonce, ciphertext and tag in hex) and back.
 * Protect makes a key file when none can be loaded, while Unprotect only loads one, since a new
 * key couldn't decrypt an old value. The two must agree on sizes, layout and additional data, and
 * both wipe their copy of the key once the cipher has run.
 */
#include "PasswordVault.h"

#include "FileOps.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace tolvane {
namespace {

constexpr char kPrefix[] = "tvp1:";
// The AES-256 key size, GCM's default nonce length and its full tag length. Stored values are cut
// apart by the last two, so changing either makes existing ones unreadable.
constexpr size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
// Binds the ciphertext to its one use, so it can't be moved into another
// setting protected with the same key.
constexpr unsigned char kAad[] = {'g', '_', 'p', 'a', 's', 's'};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string ToHex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so a byte above 127 can't give a negative index into digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes only the lowercase digits ToHex writes; an odd length or another character gives nullopt.
// "4a" becomes one byte, 4 * 16 + 10 = 74.
std::optional<std::string> FromHex(const std::string &text)
{
    if (text.size() % 2)
        return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// OPENSSL_cleanse isn't optimized away, as a plain fill of a string about to die could be. The
// string keeps its length.
void Wipe(std::string &s) { OPENSSL_cleanse(s.data(), s.size()); }

}  // namespace

PasswordVault::PasswordVault(std::string dataFolder) : folder_(std::move(dataFolder)) {}

std::string PasswordVault::KeyPath() const { return folder_ + "/password.key"; }

bool PasswordVault::LoadKey(std::string &key) const
{
    // O_NOFOLLOW refuses a symbolic link in the file's place. The checks below use the open
    // descriptor, so they judge the same file that is read.
    int fd = open(KeyPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // A key others can read (or that isn't ours) protects nothing.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0 &&
              st.st_size == static_cast<off_t>(kKeySize);
    key.assign(kKeySize, '\0');
    // A short read counts as a failure, so a partly filled key is never used.
    ok = ok && read(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    close(fd);
    if (!ok)
        Wipe(key);
    return ok;
}

bool PasswordVault::LoadOrCreateKey(std::string &key) const
{
    // A key file that exists but is refused by LoadKey also leads to a new key; values stored
    // under the former one then no longer decrypt.
    if (LoadKey(key))
        return true;
    if (!CreatePathDirectories(folder_ + "/", 0700))
        return false;
    chmod(folder_.c_str(), 0700);
    key.assign(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), static_cast<int>(kKeySize)) != 1 ||
        !WriteFileAtomically(KeyPath(), key, 0600)) {
        Wipe(key);
        return false;
    }
    // Read back, so a key file we can't use later is never relied on now.
    Wipe(key);
    return LoadKey(key);
}

std::optional<std::string> PasswordVault::Protect(const std::string &password) const
{
    // No key is needed or made for an empty password.
    if (password.empty())
        return std::string();
    std::string key;
    if (!LoadOrCreateKey(key))
        return std::nullopt;
    unsigned char nonce[kNonceSize];
    // GCM must not see the same nonce twice under one key, so each call draws a new one and stores
    // it with the result. The same password therefore gives different text each time.
    if (RAND_bytes(nonce, sizeof nonce) != 1) {
        Wipe(key);
        return std::nullopt;
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM adds no padding: the ciphertext is as long as the password, and the tag goes right
    // behind it.
    std::string cipher(password.size() + kTagSize, '\0');
    int len = 0, fin = 0;
    // The order matters: the nonce length before the nonce, the additional data (null output)
    // before the text, and the tag only after the final call. The first failure skips the rest.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.data()),
                                 nonce) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, kAad, sizeof kAad) == 1 &&
              EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()), &len,
                                reinterpret_cast<const unsigned char *>(password.data()),
                                static_cast<int>(password.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()) + len, &fin) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher.data() + password.size()) == 1;
    Wipe(key);
    if (!ok)
        return std::nullopt;
    // An 8-byte password gives 12 + 8 + 16 = 36 bytes, so 72 hex digits after the 5-character
    // prefix.
    return kPrefix + ToHex(std::string(reinterpret_cast<char *>(nonce), sizeof nonce) + cipher);
}

bool PasswordVault::IsProtectedForm(const std::string &stored)
{
    // sizeof counts the terminating null, hence the - 1. A text shorter than the prefix compares
    // unequal.
    return stored.compare(0, sizeof kPrefix - 1, kPrefix) == 0;
}

std::optional<std::string> PasswordVault::Unprotect(const std::string &stored) const
{
    if (stored.empty())
        return std::string();
    const size_t prefixLen = sizeof kPrefix - 1;
    if (!IsProtectedForm(stored))
        return std::nullopt;
    auto blob = FromHex(stored.substr(prefixLen));
    // At least 28 bytes, which also keeps the subtraction for textLen from wrapping below zero.
    if (!blob || blob->size() < kNonceSize + kTagSize)
        return std::nullopt;
    std::string key;
    if (!LoadKey(key))
        return std::nullopt;
    const size_t textLen = blob->size() - kNonceSize - kTagSize;
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob->data());
    const auto *cipher = nonce + kNonceSize;
    std::string plain(textLen, '\0');
    std::string tag = blob->substr(kNonceSize + textLen);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, fin = 0;
    // Mirrors the steps in Protect, except that the expected tag is set before the final call,
    // which checks it.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.data()),
                                 nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, kAad, sizeof kAad) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len, cipher,
                                static_cast<int>(textLen)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + len, &fin) == 1;
    Wipe(key);
    if (!ok) {
        // The text was decrypted before its tag was checked, so on failure it is wiped, not
        // returned.
        Wipe(plain);
        return std::nullopt;
    }
    return plain;
}

}  // namespace tolvane

// Keeps the remembered document-open password out of the settings file in
// the clear: the stored value is AES-256-GCM ciphertext under a random key
// that lives in a user-only file (0600, in a 0700 folder) of the user's
// data folder. A value that doesn't decrypt with that key - tampered, from
// another machine, or written under a lost key - counts as no password.
#pragma once

#include <optional>
#include <string>

namespace tolvane {

class PasswordVault {
public:
    // `dataFolder` is the product's own data folder (UserFolders::DataFolder).
    explicit PasswordVault(std::string dataFolder);

    // The value to store for `password`; "" for an empty password. nullopt
    // when no key can be made or kept (nothing must then be stored).
    std::optional<std::string> Protect(const std::string &password) const;
    // The password of a stored value; "" for an empty value; nullopt when
    // it doesn't decrypt.
    std::optional<std::string> Unprotect(const std::string &stored) const;
    // True when a stored value has the protected form (whether or not it
    // decrypts); any other value was written in the clear, by hand or by
    // an earlier version, and is the password itself.
    static bool IsProtectedForm(const std::string &stored);

    std::string KeyPath() const;

private:
    bool LoadKey(std::string &key) const;
    bool LoadOrCreateKey(std::string &key) const;

    std::string folder_;
};

}  // namespace tolvane

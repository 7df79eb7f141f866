// qpdf as the independent judge of encryption: it encrypts reference
// files with known passwords and reports the security parameters and
// file key of any encrypted file.
#pragma once

#include "HexText.h"

#include <string>
#include <vector>

namespace testkit {

// What qpdf reads from an encrypted file opened with `password`. Binary
// values are lower-case hex; empty when qpdf did not report them.
struct EncryptionReport {
    bool ok = false;  // qpdf opened the file with the password
    int R = 0, V = 0, P = 0;
    std::string key;       // --show-encryption-key
    std::string o, u;      // /O and /U of the /Encrypt dictionary
    std::string id0, id1;  // the two /ID strings
    std::string length;    // /Length as written ("" when absent)
    std::string text;      // qpdf --show-encryption output, for permission lines and messages
};
EncryptionReport ReadEncryption(const std::string &path, const std::string &password);

// qpdf --encrypt user owner bits [extra...] -- in out (weak crypto allowed).
bool EncryptWithQpdf(const std::string &in, const std::string &out, const std::string &user, const std::string &owner,
                     int bits, const std::vector<std::string> &extra = {});

}  // namespace testkit

// Hex digits to bytes and back, for test vectors and for comparing keys
// and digests with what qpdf reports (lower-case digits both ways).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

std::string HexToBytes(const std::string &hex);
std::vector<uint8_t> HexToByteVector(const std::string &hex);

std::string BytesToHex(const uint8_t *bytes, size_t size);
std::string BytesToHex(const std::string &bytes);
std::string BytesToHex(const std::vector<uint8_t> &bytes);

}  // namespace testkit

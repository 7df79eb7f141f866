// Settings files edited by hand: any bytes must load, and a key written
// into them must read back exactly (CR and LF dropped) while the rest of
// the file keeps reading as before.
#include "IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    // Split off a value to write: everything after the last NUL byte.
    size_t nul = bytes.rfind('\0');
    std::string value = nul == std::string::npos ? std::string("v") : bytes.substr(nul + 1);
    std::string file = nul == std::string::npos ? bytes : bytes.substr(0, nul);

    tolvane::IniDocument doc(file);
    std::string before = doc.GetString("Set", "s_mode", "\x01");
    tolvane::ParseProfileInt(doc.GetString("Sets", "w_fsize", "16"));

    doc.SetString("Sets", "w_text", value);
    tolvane::IniDocument again(doc.Serialize());
    std::string expected;
    for (char c : value)
        if (c != '\r' && c != '\n')
            expected += c;
    // Values come back without surrounding blanks.
    size_t b = expected.find_first_not_of(" \t"), e = expected.find_last_not_of(" \t");
    expected = b == std::string::npos ? std::string() : expected.substr(b, e - b + 1);
    if (again.GetString("Sets", "w_text", "\x01") != expected)
        std::abort();
    if (again.GetString("Set", "s_mode", "\x01") != before)
        std::abort();
    return 0;
}

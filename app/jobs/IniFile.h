// An INI file read and written the way the settings have always been:
// case-insensitive sections and keys, the first match wins, a missing key
// gives the caller's default, integers are an optional sign and leading
// digits, and every line we don't understand is kept as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view bytes) { Parse(bytes); }

    void Parse(std::string_view bytes);
    std::string Serialize() const;

    // The value of the key in the first section of that name, blanks
    // around it removed; nullopt when the section or key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
    int GetInt(std::string_view section, std::string_view key, int def) const;

    // Replaces the key's line in place, or adds it at the end of its
    // section, or adds the section at the end of the file. A value never
    // spans lines: CR and LF in it are dropped.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);

private:
    // Index of the first header line of the section, or npos.
    size_t FindSection(std::string_view section) const;
    // Index of the key's line within the section starting after `header`.
    size_t FindKey(size_t header, std::string_view key) const;

    std::vector<std::string> lines_;  // without their line ends
};

// "12abc" -> 12, "-7" -> -7, "abc" -> 0; saturates at the int range.
int ParseProfileInt(std::string_view text);

// A whole settings file. A missing file loads as an empty document.
IniDocument LoadIniFile(const std::string &path);
// The same, but false when the file is there and can't be read: an
// update must then leave it alone rather than replace it with one key.
bool ReadIniFile(const std::string &path, IniDocument &doc);
// Written to a temporary file that replaces the old one by rename, so a
// failed write never leaves a truncated settings file. User-only (0600):
// it holds the protected password.
bool SaveIniFile(const std::string &path, const IniDocument &doc);

// Key-by-key access, each call reading (and writing) the whole file.
std::string ProfileGetString(const std::string &path, std::string_view section, std::string_view key,
                             std::string_view def);
int ProfileGetInt(const std::string &path, std::string_view section, std::string_view key, int def);
bool ProfileWriteString(const std::string &path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace tolvane

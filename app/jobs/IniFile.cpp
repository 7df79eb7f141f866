/*
 * Keeps an INI file as a list of its lines and finds sections and keys by scanning that list at
 * each call, so lines that mean nothing here survive a load and save. Parse fills the list, Find
 * and SetString work on it through FindSection and FindKey, and Serialize joins it again. The
 * Profile functions wrap this in a load, and for a write also a save, of the whole file. An update
 * goes through ReadIniFile, whose result tells a missing file from an unreadable one.
 */
#include "IniFile.h"

#include "FileOps.h"

#include <cerrno>
#include <climits>

namespace tolvane {
namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds only ASCII letters; other bytes, such as those of accented letters in UTF-8, must match
// exactly.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> HeaderName(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // Text after the bracket is ignored: "[ Setd ] x" gives "Setd". "[]" gives an empty name,
    // which still counts as a header and ends the section before it.
    return Trim(line.substr(1, close - 1));
}

// A line break left in a value would come back from the next Parse as a line of its own, perhaps
// as another key or header.
std::string OneLine(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

}  // namespace

int ParseProfileInt(std::string_view text)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        // Capping at each digit keeps a long number from overflowing `v`. The cap is INT_MAX + 1
        // so that "-2147483648" still reaches INT_MIN; a positive number at the cap is brought
        // down to INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

void IniDocument::Parse(std::string_view bytes)
{
    lines_.clear();
    while (!bytes.empty()) {
        size_t nl = bytes.find('\n');
        // Without a newline `nl` is npos and substr takes all that is left. "a\r\nb" gives "a" and
        // "b"; a final newline adds no empty line. Serialize ends each line with a bare '\n', so
        // CRLF files are saved with LF.
        std::string_view line = bytes.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines_.emplace_back(line);
        if (nl == std::string_view::npos)
            break;
        bytes.remove_prefix(nl + 1);
    }
}

std::string IniDocument::Serialize() const
{
    std::string out;
    for (const std::string &line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

size_t IniDocument::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = HeaderName(lines_[i]);
        if (name && EqualNoCase(*name, Trim(section)))
            return i;
    }
    return std::string::npos;
}

size_t IniDocument::FindKey(size_t header, std::string_view key) const
{
    // The scan ends at the next header, so a key of a later section is not found. `header` must be
    // a real index: npos + 1 wraps to 0 and would search from the top of the file.
    for (size_t i = header + 1; i < lines_.size() && !HeaderName(lines_[i]); ++i) {
        std::string_view line = lines_[i];
        size_t eq = line.find('=');
        if (eq != std::string_view::npos && EqualNoCase(Trim(line.substr(0, eq)), Trim(key)))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const
{
    size_t header = FindSection(section);
    if (header == std::string::npos)
        return std::nullopt;
    size_t at = FindKey(header, key);
    if (at == std::string::npos)
        return std::nullopt;
    std::string_view line = lines_[at];
    // FindKey accepts only lines with '=', so find can't fail here. The first '=' divides the
    // line: "a = b=c" has the value "b=c".
    return std::string(Trim(line.substr(line.find('=') + 1)));
}

std::string IniDocument::GetString(std::string_view section, std::string_view key, std::string_view def) const
{
    auto v = Find(section, key);
    return v ? *v : std::string(def);
}

int IniDocument::GetInt(std::string_view section, std::string_view key, int def) const
{
    auto v = Find(section, key);
    // The default stands in for a missing key only; a value that is empty or has no leading digits
    // gives 0.
    return v ? ParseProfileInt(*v) : def;
}

void IniDocument::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string line = OneLine(Trim(key)) + "=" + OneLine(value);
    size_t header = FindSection(section);
    if (header == std::string::npos) {
        lines_.push_back("[" + OneLine(Trim(section)) + "]");
        lines_.push_back(line);
        return;
    }
    size_t at = FindKey(header, key);
    if (at != std::string::npos) {
        lines_[at] = line;
        return;
    }
    // After the section's last non-blank line, so that a blank line that
    // separates it from the next section stays where it is.
    size_t last = header;
    for (size_t i = header + 1; i < lines_.size() && !HeaderName(lines_[i]); ++i)
        if (!Trim(lines_[i]).empty())
            last = i;
    // With the lines "[A]", "x=1", "", "[B]", `last` is 1 and the new key goes in at 2, ahead of
    // the blank line. In a section without keys it follows the header.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), line);
}

void IniDocument::SetInt(std::string_view section, std::string_view key, int value)
{
    SetString(section, key, std::to_string(value));
}

bool ReadIniFile(const std::string &path, IniDocument &doc)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        // Emptied on failure, so a caller that reuses `doc` doesn't go on with lines from an
        // earlier file.
        doc = IniDocument();
        return errno == ENOENT;
    }
    doc.Parse(bytes);
    return true;
}

IniDocument LoadIniFile(const std::string &path)
{
    IniDocument doc;
    // The result is dropped: an unreadable file looks empty here and its readers get their
    // defaults. A document loaded this way shouldn't be saved back, as that could replace settings
    // that were merely unreadable.
    ReadIniFile(path, doc);
    return doc;
}

bool SaveIniFile(const std::string &path, const IniDocument &doc)
{
    // The mode is given to the temporary file that takes over the name, so an older file with
    // wider permissions ends up as 0600 too.
    return WriteFileAtomically(path, doc.Serialize(), 0600);
}

std::string ProfileGetString(const std::string &path, std::string_view section, std::string_view key,
                             std::string_view def)
{
    return LoadIniFile(path).GetString(section, key, def);
}

int ProfileGetInt(const std::string &path, std::string_view section, std::string_view key, int def)
{
    return LoadIniFile(path).GetInt(section, key, def);
}

bool ProfileWriteString(const std::string &path, std::string_view section, std::string_view key, std::string_view value)
{
    IniDocument doc;
    if (!ReadIniFile(path, doc))
        return false;
    doc.SetString(section, key, value);
    return SaveIniFile(path, doc);
}

}  // namespace tolvane

#include "ValueParser.h"

#include "PdfText.h"

#include <climits>
#include <cstdint>

namespace tolvane {

namespace {

// Deeper values are left to the reader library (which cuts them its own
// way); real files nest a handful of levels.
constexpr int kMaxDepth = 200;
// Longer names are refused: the reader library warns about them and may
// treat them in its own way.
constexpr size_t kMaxName = 127;

using pdftext::IsDelimiter;
using pdftext::IsWhite;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    void SkipBlanks()
    {
        while (pos_ < s_.size()) {
            const unsigned char c = s_[pos_];
            if (IsWhite(c)) {
                ++pos_;
            } else if (c == '%') {
                while (pos_ < s_.size() && s_[pos_] != '\r' && s_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    bool AtEnd() const { return pos_ >= s_.size(); }
    size_t Pos() const { return pos_; }
    std::string_view Rest() const { return s_.substr(pos_); }

    // True when the token that ends at pos_ is followed by a delimiter,
    // a blank or the end: "12abc" is not a number to us.
    bool TokenEnds() const { return pos_ >= s_.size() || IsWhite(s_[pos_]) || IsDelimiter(s_[pos_]); }

    // A plain non-negative integer token of up to 9 digits (object and
    // generation numbers), without moving when there is none.
    bool SmallInteger(int *out)
    {
        size_t p = pos_;
        int64_t v = 0;
        size_t digits = 0;
        while (p < s_.size() && IsDigit(s_[p]) && digits < 10) {
            v = v * 10 + (s_[p] - '0');
            ++p;
            ++digits;
        }
        if (digits == 0 || digits > 9)
            return false;
        if (p < s_.size() && !IsWhite(s_[p]) && !IsDelimiter(s_[p]))
            return false;
        pos_ = p;
        *out = int(v);
        return true;
    }

    bool Keyword(std::string_view word)
    {
        if (s_.substr(pos_, word.size()) != word)
            return false;
        const size_t end = pos_ + word.size();
        if (end < s_.size() && !IsWhite(s_[end]) && !IsDelimiter(s_[end]))
            return false;
        pos_ = end;
        return true;
    }

    bool Value(SourceValue *out, int depth)
    {
        SkipBlanks();
        if (AtEnd() || depth > kMaxDepth)
            return false;
        const unsigned char c = s_[pos_];
        switch (c) {
        case '/': out->kind = SourceValue::kName; return Name(&out->bytes);
        case '(': out->kind = SourceValue::kString; return LiteralString(&out->bytes);
        case '[': return Array(out, depth);
        case '<':
            if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '<')
                return Dictionary(out, depth);
            out->kind = SourceValue::kString;
            return HexString(&out->bytes);
        default: break;
        }
        if (IsDigit(c) || c == '-' || c == '.')
            return NumberOrReference(out);
        if (Keyword("true")) {
            out->kind = SourceValue::kBool;
            out->boolean = true;
            return true;
        }
        if (Keyword("false")) {
            out->kind = SourceValue::kBool;
            out->boolean = false;
            return true;
        }
        if (Keyword("null")) {
            out->kind = SourceValue::kNull;
            return true;
        }
        return false;
    }

private:
    bool Name(std::string *out)
    {
        ++pos_;  // the slash
        out->clear();
        while (pos_ < s_.size()) {
            const unsigned char c = s_[pos_];
            if (IsWhite(c) || IsDelimiter(c))
                break;
            if (c == '#') {
                const int hi = pos_ + 1 < s_.size() ? HexDigit(s_[pos_ + 1]) : -1;
                const int lo = pos_ + 2 < s_.size() ? HexDigit(s_[pos_ + 2]) : -1;
                if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
                    return false;  // a lone '#' or "#00": the library's own reading
                out->push_back(char(hi * 16 + lo));
                pos_ += 3;
            } else {
                out->push_back(char(c));
                ++pos_;
            }
        }
        return out->size() <= kMaxName;
    }

    bool LiteralString(std::string *out)
    {
        ++pos_;  // "("
        out->clear();
        int depth = 1;
        while (pos_ < s_.size()) {
            const unsigned char c = s_[pos_++];
            if (c == '\\') {
                if (pos_ >= s_.size())
                    return false;
                const unsigned char e = s_[pos_++];
                switch (e) {
                case 'n': out->push_back('\n'); break;
                case 'r': out->push_back('\r'); break;
                case 't': out->push_back('\t'); break;
                case 'b': out->push_back('\b'); break;
                case 'f': out->push_back('\f'); break;
                case '(':
                case ')':
                case '\\': out->push_back(char(e)); break;
                case '\r':
                    if (pos_ < s_.size() && s_[pos_] == '\n')
                        ++pos_;
                    break;
                case '\n': break;
                default:
                    if (e >= '0' && e <= '7') {
                        int v = e - '0';
                        for (int k = 0; k < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++k)
                            v = v * 8 + (s_[pos_++] - '0');
                        out->push_back(char(v & 0xFF));
                    } else {
                        return false;  // an unknown escape: the library's own reading
                    }
                }
            } else if (c == '(') {
                ++depth;
                out->push_back(char(c));
            } else if (c == ')') {
                if (--depth == 0)
                    return true;
                out->push_back(char(c));
            } else if (c == '\r') {
                return false;  // end-of-line forms inside a string: left to the library
            } else {
                out->push_back(char(c));
            }
        }
        return false;
    }

    bool HexString(std::string *out)
    {
        ++pos_;  // "<"
        out->clear();
        int high = -1;
        while (pos_ < s_.size()) {
            const unsigned char c = s_[pos_++];
            if (c == '>') {
                if (high >= 0)
                    out->push_back(char(high << 4));
                return true;
            }
            if (IsWhite(c))
                continue;
            const int d = HexDigit(c);
            if (d < 0)
                return false;
            if (high < 0) {
                high = d;
            } else {
                out->push_back(char(high << 4 | d));
                high = -1;
            }
        }
        return false;
    }

    bool Array(SourceValue *out, int depth)
    {
        ++pos_;  // "["
        out->kind = SourceValue::kArray;
        while (true) {
            SkipBlanks();
            if (AtEnd())
                return false;
            if (s_[pos_] == ']') {
                ++pos_;
                return true;
            }
            out->items.emplace_back();
            if (!Value(&out->items.back(), depth + 1))
                return false;
        }
    }

    bool Dictionary(SourceValue *out, int depth)
    {
        pos_ += 2;  // "<<"
        out->kind = SourceValue::kDict;
        while (true) {
            SkipBlanks();
            if (AtEnd())
                return false;
            if (s_[pos_] == '>') {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '>') {
                    pos_ += 2;
                    return true;
                }
                return false;
            }
            if (s_[pos_] != '/')
                return false;  // a key that is not a name: the library skips its own way
            out->entries.emplace_back();
            SourceEntry &e = out->entries.back();
            if (!Name(&e.key) || !Value(&e.value, depth + 1))
                return false;
        }
    }

    // An integer or a real, or "N G R". Numbers take the values the reader
    // library computes for them (its reals are summed digit by digit, not
    // rounded from the text), so that they are written back the same.
    bool NumberOrReference(SourceValue *out)
    {
        const size_t start = pos_;
        int num = 0, gen = 0;
        if (SmallInteger(&num)) {
            const size_t afterNum = pos_;
            SkipBlanks();
            if (SmallInteger(&gen)) {
                SkipBlanks();
                if (Keyword("R")) {
                    out->kind = SourceValue::kRef;
                    out->num = num;
                    out->gen = gen;
                    return true;
                }
            }
            pos_ = afterNum;
            out->kind = SourceValue::kInt;
            out->integer = num;
            return true;
        }
        pos_ = start;
        bool neg = false;
        if (s_[pos_] == '-') {
            neg = true;
            ++pos_;
        }
        int64_t whole = 0;
        int digits = 0;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) {
            if (++digits > 18)
                return false;  // beyond what we mirror exactly
            whole = whole * 10 + (s_[pos_++] - '0');
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            double xf = double(whole);
            double scale = 0.1;
            while (pos_ < s_.size() && IsDigit(s_[pos_])) {
                xf = xf + scale * (s_[pos_++] - '0');
                scale *= 0.1;
            }
            if (!TokenEnds())
                return false;  // "1.2.3", "1.-2": the library's own reading
            out->kind = SourceValue::kReal;
            out->real = neg ? -xf : xf;
            return true;
        }
        if (digits == 0 || !TokenEnds())
            return false;  // a lone "-", "12abc"
        out->kind = SourceValue::kInt;
        out->integer = neg ? -whole : whole;
        return true;
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// "N G obj" naming `num` and `gen`, and the value after it.
bool ParseObjectStart(Parser &p, int num, int gen, SourceValue *out)
{
    p.SkipBlanks();
    int n = 0, g = 0;
    if (!p.SmallInteger(&n) || n != num)
        return false;
    p.SkipBlanks();
    if (!p.SmallInteger(&g) || g != gen)
        return false;
    p.SkipBlanks();
    if (!p.Keyword("obj") || !p.Value(out, 0))
        return false;
    p.SkipBlanks();
    return true;
}

bool ParseObject(Parser &p, int num, int gen, SourceValue *out)
{
    // Only "endobj" may follow: a stream is read by ParseStreamStart.
    return ParseObjectStart(p, num, gen, out) && p.Keyword("endobj");
}

bool ParseStreamStart(Parser &p, int num, int gen, SourceValue *out, size_t *dataStart, bool *truncated)
{
    if (!ParseObjectStart(p, num, gen, out) || out->kind != SourceValue::kDict || !p.Keyword("stream"))
        return false;
    // The data begins after the end of the line that holds "stream",
    // whatever else that line holds: CR LF, LF or a lone CR.
    const std::string_view rest = p.Rest();
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\n' || (rest[i] == '\r' && i + 1 < rest.size())) {
            const size_t skip = rest[i] == '\r' && rest[i + 1] == '\n' ? 2 : 1;
            *dataStart = p.Pos() + i + skip;
            out->kind = SourceValue::kStream;
            return true;
        }
    }
    *truncated = true;
    return false;
}

}  // namespace

bool ParseStreamObjectStart(std::string_view text, int num, int gen, SourceValue *out, size_t *dataStart,
                            bool *truncated)
{
    *out = SourceValue();
    Parser p(text);
    *truncated = false;
    if (ParseStreamStart(p, num, gen, out, dataStart, truncated))
        return true;
    *truncated = *truncated || p.AtEnd();
    return false;
}

bool BeginsWithEndstream(std::string_view text)
{
    Parser p(text);
    p.SkipBlanks();
    // The keyword must be seen to end: "endstreamX" is another token.
    return p.Pos() + 9 < text.size() && p.Keyword("endstream");
}

bool ParseValue(std::string_view text, SourceValue *out)
{
    *out = SourceValue();
    Parser p(text);
    return p.Value(out, 0);
}

bool ParseIndirectObject(std::string_view text, int num, int gen, SourceValue *out, bool *truncated)
{
    *out = SourceValue();
    Parser p(text);
    *truncated = false;
    if (ParseObject(p, num, gen, out))
        return true;
    *truncated = p.AtEnd();
    return false;
}
}  // namespace tolvane

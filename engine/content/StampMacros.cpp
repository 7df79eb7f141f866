// Expansion of the stamp text macros (\p, \c, \P..., \b[...], \D, \F, ...).
#include "StampMacros.h"

#include <cstring>

namespace {

// Digits after a macro are all consumed, but only this many take part in
// the value: a run of a thousand digits must neither overflow nor loop.
constexpr int kMaxValueDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bounded output: bytes past the capacity (less the NUL) are dropped.
class MacroOutput {
public:
    MacroOutput(char *out, std::size_t capacity) : out_(out), limit_(capacity ? capacity - 1 : 0) {}

    void Put(char c)
    {
        if (used_ < limit_)
            out_[used_++] = c;
    }
    void Put(const char *s, std::size_t n)
    {
        for (std::size_t i = 0; i < n && used_ < limit_; ++i)
            out_[used_++] = s[i];
    }
    void Put(const char *s) { Put(s, std::strlen(s)); }

    // Decimal, zero-padded to `width` characters in all (the sign counts),
    // as "%0*d" pads. Padding is written byte by byte so that a huge width
    // costs no more than the room that is left.
    void Number(long long value, std::size_t width = 0)
    {
        char digits[24];
        std::size_t n = 0;
        unsigned long long magnitude = value < 0 ? 0ULL - (unsigned long long)value : (unsigned long long)value;
        do {
            digits[n++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        std::size_t shown = n + (value < 0 ? 1 : 0);
        if (value < 0)
            Put('-');
        for (std::size_t i = shown; i < width && used_ < limit_; ++i)
            Put('0');
        while (n)
            Put(digits[--n]);
    }

    // Two digits at least, as "%02d".
    void TwoDigits(int v) { Number(v, 2); }

    std::size_t Finish()
    {
        out_[used_] = '\0';
        return used_;
    }

private:
    char *out_;
    std::size_t limit_;
    std::size_t used_ = 0;
};

// Reads a run of digits at text[pos]; every digit is consumed, the first
// kMaxValueDigits make the value.
long long ReadDigits(const char *text, std::size_t &pos)
{
    long long value = 0;
    int taken = 0;
    while (IsDigit(text[pos])) {
        if (taken < kMaxValueDigits) {
            value = value * 10 + (text[pos] - '0');
            ++taken;
        }
        ++pos;
    }
    return value;
}

// The \P family; `pos` is just past the 'P'.
void ExpandPageOffset(const StampMacroInputs &in, const char *text, std::size_t &pos, MacroOutput &out)
{
    const long long page = in.pageNumber;
    char c = text[pos];
    if (c == '+' || c == '-') {  // \P+N, \P-N
        ++pos;
        long long n = ReadDigits(text, pos);
        out.Number(c == '+' ? page + n : page - n);
        return;
    }
    if (c >= '1' && c <= '9') {
        char sign = text[pos + 1];
        if (sign == '+' || sign == '-') {  // \Pw+N, \Pw-N
            std::size_t width = std::size_t(c - '0');
            pos += 2;
            long long n = ReadDigits(text, pos);
            out.Number(sign == '+' ? page + n : page - n, width);
            return;
        }
        long long n = ReadDigits(text, pos);  // \PN
        out.Number(page + n);
        return;
    }
    out.Number(page);  // \P alone (or followed by 0 or any other byte)
}

}  // namespace

// \b[n] and \B[n]; `pos` is just past the letter. Returns false for a
// malformed bracket, in which case nothing is consumed.
static bool ExpandBracketNumber(const char *text, std::size_t &pos, long long base, MacroOutput &out)
{
    if (text[pos] != '[')
        return false;
    std::size_t end = pos + 1;
    while (IsDigit(text[end]))
        ++end;
    if (text[end] != ']')
        return false;
    std::size_t width = end - (pos + 1);
    std::size_t digitPos = pos + 1;
    long long n = ReadDigits(text, digitPos);
    out.Number(n > 0 ? base + n - 1 : base, width);
    pos = end + 1;
    return true;
}

StampTime LocalStampTime(std::time_t when)
{
    std::tm parts{};
    StampTime t;
    if (!localtime_r(&when, &parts))
        return t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

std::size_t ExpandStampMacros(const StampMacroInputs &in, const char *text, char *out, std::size_t capacity)
{
    if (!out || capacity == 0)
        return 0;
    MacroOutput o(out, capacity);
    if (!text)
        return o.Finish();

    const char *name = in.outputName ? in.outputName : "";
    const char *lastSlash = std::strrchr(name, '/');

    std::size_t pos = 0;
    while (text[pos]) {
        char c = text[pos];
        if (c != '\\') {
            o.Put(c);
            ++pos;
            continue;
        }
        char m = text[pos + 1];
        if (m == '\0') {  // a backslash that ends the text stays
            o.Put('\\');
            ++pos;
            continue;
        }
        pos += 2;
        const char *slot = nullptr;
        switch (m) {
        case 'D':
            o.TwoDigits(in.now.day), o.Put('-'), o.TwoDigits(in.now.month), o.Put('-'), o.Number(in.now.year, 4);
            break;
        case 'd':
            o.TwoDigits(in.now.month), o.Put('-'), o.TwoDigits(in.now.day), o.Put('-'), o.Number(in.now.year, 4);
            break;
        case 't':
            o.TwoDigits(in.now.hour), o.Put(':'), o.TwoDigits(in.now.minute), o.Put(':'), o.TwoDigits(in.now.second);
            break;
        case 'p': o.Number(in.pageNumber); break;
        case 'c': o.Number(in.pageCount); break;
        case 'P': ExpandPageOffset(in, text, pos, o); break;
        case 'b':
        case 'B':
            if (!ExpandBracketNumber(text, pos, m == 'b' ? in.pageNumber : in.pageCount, o)) {
                // Malformed: the backslash is dropped, the letter stays as text.
                pos -= 1;
            }
            break;
        case 'T':
        case 'A':
        case 'S':
            slot = m == 'T' ? in.title : m == 'A' ? in.author : in.subject;
            if (slot && *slot)
                o.Put(slot);
            else
                o.Put('\\'), o.Put(m);  // an empty slot leaves the macro as written
            break;
        case 'F':
            if (lastSlash)
                o.Put(name, std::size_t(lastSlash - name));
            break;
        case 'f': o.Put(lastSlash ? lastSlash + 1 : name); break;
        case 'n': o.Put('\n'); break;
        case '\\': o.Put('\\'); break;
        case 'h': o.Put('1'); break;
        case 'H': o.Put("XXX"); break;
        default:  // not a macro: both bytes as written
            o.Put('\\'), o.Put(m);
            break;
        }
    }
    return o.Finish();
}

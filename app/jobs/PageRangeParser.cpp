#include "PageRangeParser.h"

#include <algorithm>
#include <climits>

namespace tolvane {
namespace {

struct Range {
    int from = 0;
    int to = 0;
};

bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal value of a digit run, saturated at INT_MAX: every value is
// clamped to the page count anyway, so a huge number must read as "past
// the last page" rather than wrap to a small or negative one.
int DigitValue(std::string_view s)
{
    long long v = 0;
    for (char c : s) {
        v = v * 10 + (c - '0');
        if (v > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(v);
}

// Lowered to the page count, then 0 (or less) raised to 1.
int Clamp(int v, int maxPage) { return std::max(std::min(v, maxPage), 1); }

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// One comma-free token: N, -N, N- or A-B.
bool ParseToken(std::string_view token, int maxPage, Range &out)
{
    if (token.empty())
        return false;
    if (AllDigits(token)) {
        out.from = out.to = Clamp(DigitValue(token), maxPage);
        return true;
    }
    if (token.size() > 1 && token.front() == '-' && AllDigits(token.substr(1))) {
        out.from = 1;
        out.to = Clamp(DigitValue(token.substr(1)), maxPage);
        return true;
    }
    if (token.size() > 1 && token.back() == '-' && AllDigits(token.substr(0, token.size() - 1))) {
        out.from = Clamp(DigitValue(token.substr(0, token.size() - 1)), maxPage);
        out.to = maxPage;
        return true;
    }
    std::size_t dash = token.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash == token.size() - 1)
        return false;
    std::string_view a = token.substr(0, dash), b = token.substr(dash + 1);
    if (!AllDigits(a) || !AllDigits(b))
        return false;
    out.from = Clamp(DigitValue(a), maxPage);
    out.to = Clamp(DigitValue(b), maxPage);
    return true;
}

std::string SyntaxError(std::string_view near) { return "Analysis syntax error,near by '" + std::string(near) + "'"; }

}  // namespace

int PageRangeParser::Parse(std::string_view text, int maxPage, int keepDuplicates)
{
    pages_.clear();
    cursor_ = 0;
    error_.clear();
    if (text.empty()) {
        error_ = "Invalid custom pages range!";
        return 0;
    }

    // Runs of commas are one separator; leading and trailing commas give
    // no token ("1,,3" is 1 and 3).
    std::vector<Range> ranges;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = text.find_first_not_of(',', pos);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        std::string_view token = TrimBlanks(raw);
        Range r;
        if (raw.size() > kMaxTokenLength || !ParseToken(token, maxPage, r)) {
            error_ = SyntaxError(token);
            return 0;
        }
        ranges.push_back(r);
        pos = end;
    }
    if (ranges.empty()) {
        error_ = SyntaxError(text);
        return 0;
    }

    // Each token ascending from its first to its last page; a reversed
    // span ("9-8") adds nothing. Without duplicates the first occurrence
    // of a page keeps its place, which is the same as expanding first and
    // dropping later repeats, without holding the repeats in memory.
    std::vector<bool> seen;
    if (!keepDuplicates)
        seen.assign(static_cast<std::size_t>(std::max(maxPage, 1)) + 1, false);
    for (const Range &r : ranges) {
        for (long long p = r.from; p <= r.to; ++p) {
            if (!keepDuplicates) {
                if (seen[static_cast<std::size_t>(p)])
                    continue;
                seen[static_cast<std::size_t>(p)] = true;
            }
            pages_.push_back(static_cast<int>(p));
        }
    }
    return 1;
}

int PageRangeParser::Next() { return cursor_ < pages_.size() ? pages_[cursor_++] : 0; }

std::vector<int> ParsePageList(std::string_view text, int pageCount)
{
    PageRangeParser parser;
    if (!parser.Parse(text, pageCount, 0))
        return {};
    return parser.Pages();
}

bool IsMalformedPageList(std::string_view text)
{
    // The grammar doesn't depend on the page count.
    PageRangeParser parser;
    return !TrimBlanks(text).empty() && !parser.Parse(text, 1, 0);
}

}  // namespace tolvane

// Adding our annotations to the dictionary of a page rewritten in place.
//
// The dictionary is read as PDF tokens, so "/Annots" inside a string or a
// nested dictionary is never taken for the page's entry, and the end of
// the array is found by depth, not by the first "]" in the text.
#include <cctype>
#include <string_view>

#include "Formatter.h"
#include "Objects.h"
#include "WriterInternal.h"
#include "annots/Annotations.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) { return IsSpace(c) || std::string_view("()<>[]{}/%").find(c) != npos; }

size_t SkipSpace(std::string_view t, size_t p)
{
    while (p < t.size()) {
        if (IsSpace(t[p])) {
            ++p;
        } else if (t[p] == '%') {
            while (p < t.size() && t[p] != '\r' && t[p] != '\n')
                ++p;
        } else {
            break;
        }
    }
    return p;
}

size_t TokenEnd(std::string_view t, size_t p)
{
    while (p < t.size() && !IsDelimiter(t[p]))
        ++p;
    return p;
}

size_t StringEnd(std::string_view t, size_t p)  // p at "("
{
    int depth = 0;
    for (; p < t.size(); ++p) {
        if (t[p] == '\\')
            ++p;
        else if (t[p] == '(')
            ++depth;
        else if (t[p] == ')' && --depth == 0)
            return p + 1;
    }
    return npos;
}

bool IsInteger(std::string_view w)
{
    if (w.empty())
        return false;
    for (char c : w)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The end of the value that starts at p (after blanks), npos when the
// text ends first. An "N G R" reference counts as one value.
size_t ValueEnd(std::string_view t, size_t p)
{
    p = SkipSpace(t, p);
    if (p >= t.size())
        return npos;
    char c = t[p];
    if (c == '(')
        return StringEnd(t, p);
    if (c == '<' && p + 1 < t.size() && t[p + 1] == '<') {
        size_t q = SkipSpace(t, p + 2);
        while (q < t.size() && !(t[q] == '>' && q + 1 < t.size() && t[q + 1] == '>')) {
            q = ValueEnd(t, q);
            if (q == npos)
                return npos;
            q = SkipSpace(t, q);
        }
        return q < t.size() ? q + 2 : npos;
    }
    if (c == '<') {
        size_t q = t.find('>', p);
        return q == npos ? npos : q + 1;
    }
    if (c == '[') {
        size_t q = SkipSpace(t, p + 1);
        while (q < t.size() && t[q] != ']') {
            q = ValueEnd(t, q);
            if (q == npos)
                return npos;
            q = SkipSpace(t, q);
        }
        return q < t.size() ? q + 1 : npos;
    }
    if (c == '/')
        return TokenEnd(t, p + 1);
    if (c == ')' || c == '>' || c == ']' || c == '{' || c == '}')
        return npos;  // no value starts here
    size_t end = TokenEnd(t, p);
    if (IsInteger(t.substr(p, end - p))) {
        size_t g = SkipSpace(t, end), gEnd = TokenEnd(t, g);
        size_t r = SkipSpace(t, gEnd);
        if (IsInteger(t.substr(g, gEnd - g)) && r < t.size() && t[r] == 'R' && TokenEnd(t, r) == r + 1)
            return r + 1;
    }
    return end;
}

bool ParseReference(std::string_view v, int &num, int &gen)
{
    size_t a = SkipSpace(v, 0), aEnd = TokenEnd(v, a);
    size_t b = SkipSpace(v, aEnd), bEnd = TokenEnd(v, b);
    size_t r = SkipSpace(v, bEnd);
    if (!IsInteger(v.substr(a, aEnd - a)) || !IsInteger(v.substr(b, bEnd - b)) || r >= v.size() || v[r] != 'R' ||
        aEnd - a > 9 || bEnd - b > 5)
        return false;
    num = std::stoi(std::string(v.substr(a, aEnd - a)));
    gen = std::stoi(std::string(v.substr(b, bEnd - b)));
    return true;
}

}  // namespace

bool MergeAnnotsIntoPage(WriterContext *ctx, std::string &pageDict, AnnotsArrayReader *reader)
{
    AnnotationList *list = GetAnnotationList(ctx);
    if (!IsLiveContext(ctx) || !list || list->page.empty())
        return true;
    std::string_view t = pageDict;
    size_t open = SkipSpace(t, 0);
    if (open + 1 >= t.size() || t[open] != '<' || t[open + 1] != '<' || ValueEnd(t, open) == npos)
        return false;
    size_t close = ValueEnd(t, open) - 2;  // the dictionary's own ">>"

    // The top-level /Annots entry, if any.
    size_t valueBegin = npos, valueEnd = npos;
    for (size_t p = SkipSpace(t, open + 2); p < close;) {
        size_t keyEnd = ValueEnd(t, p);
        if (keyEnd == npos || t[p] != '/')
            return false;
        size_t vb = SkipSpace(t, keyEnd), ve = ValueEnd(t, vb);
        if (ve == npos || ve > close)
            return false;
        if (t.substr(p, keyEnd - p) == "/Annots") {
            valueBegin = vb;
            valueEnd = ve;
        }
        p = SkipSpace(t, ve);
    }

    // The elements the page has already, as array text without brackets.
    std::string existing;
    if (valueBegin != npos) {
        std::string_view value = t.substr(valueBegin, valueEnd - valueBegin);
        int num = 0, gen = 0;
        if (value.front() == '[') {
            existing = std::string(value.substr(1, value.size() - 2));
        } else if (ParseReference(value, num, gen)) {
            std::string array;
            if (!reader || !reader->ReadArray(num, gen, array))
                return false;
            std::string_view a = array;
            size_t b = SkipSpace(a, 0), e = b < a.size() && a[b] == '[' ? ValueEnd(a, b) : npos;
            if (e == npos)
                return false;
            existing = std::string(a.substr(b + 1, e - b - 2));
        }
        // Any other value (null) holds no annotations.
    }

    std::string refs;
    for (Annotation &a : list->page) {
        a.objectId = AllocObjectId(ctx);
        refs += " " + std::to_string(ObjectNumber(ctx, a.objectId)) + " 0 R";
        list->pending.push_back(std::move(a));
    }
    list->page.clear();

    std::string array = "[" + existing + refs + " ]";
    if (valueBegin != npos)
        pageDict = std::string(t.substr(0, valueBegin)) + array + std::string(t.substr(valueEnd));
    else
        pageDict = std::string(t.substr(0, close)) + " /Annots " + array + " " + std::string(t.substr(close));
    return true;
}

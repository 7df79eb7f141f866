#include "PdfText.h"

#include <cstdlib>

namespace pdftext {

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }

bool IsNumberText(std::string_view t)
{
    if (t.empty())
        return false;
    bool digit = false;
    for (size_t i = 0; i < t.size(); i++) {
        char c = t[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!((c == '+' || c == '-') && i == 0) && c != '.')
            return false;
    }
    return digit;
}

bool IsInteger(std::string_view t)
{
    if (t.empty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "N G keyword" at the start of `text` (a reference's "R", an object's
// "obj"): an object number of up to 9 digits and a generation of up to 5.
// On success the two numbers and the end of the keyword are set.
bool ParseNumbersBefore(std::string_view text, std::string_view keyword, int &number, int &generation, size_t &end)
{
    Token a = NextToken(text, 0);
    Token b = NextToken(text, a.end);
    Token k = NextToken(text, b.end);
    if (a.kind != TokenKind::Number || b.kind != TokenKind::Number || k.kind != TokenKind::Keyword ||
        text.substr(k.begin, k.end - k.begin) != keyword)
        return false;
    std::string_view as = text.substr(a.begin, a.end - a.begin), bs = text.substr(b.begin, b.end - b.begin);
    if (!IsInteger(as) || !IsInteger(bs) || as.size() > 9 || bs.size() > 5)
        return false;
    number = std::atoi(std::string(as).c_str());
    generation = std::atoi(std::string(bs).c_str());
    end = k.end;
    return true;
}

}  // namespace

Token NextToken(std::string_view text, size_t pos)
{
    Token t;
    size_t n = text.size();
    while (pos < n) {
        if (IsWhite(text[pos])) {
            pos++;
        } else if (text[pos] == '%') {
            while (pos < n && text[pos] != '\r' && text[pos] != '\n')
                pos++;
        } else {
            break;
        }
    }
    t.begin = t.end = pos;
    if (pos >= n)
        return t;
    char c = text[pos];
    if (c == '/') {
        size_t e = pos + 1;
        while (e < n && IsRegular(text[e]))
            e++;
        t.kind = TokenKind::Name;
        t.end = e;
    } else if (c == '(') {
        int depth = 0;
        size_t e = pos;
        for (; e < n; e++) {
            if (text[e] == '\\') {
                e++;
            } else if (text[e] == '(') {
                depth++;
            } else if (text[e] == ')') {
                if (--depth == 0)
                    break;
            }
        }
        t.kind = e < n ? TokenKind::String : TokenKind::End;
        t.end = e < n ? e + 1 : n;
    } else if (c == '<' && pos + 1 < n && text[pos + 1] == '<') {
        t.kind = TokenKind::DictOpen;
        t.end = pos + 2;
    } else if (c == '>' && pos + 1 < n && text[pos + 1] == '>') {
        t.kind = TokenKind::DictClose;
        t.end = pos + 2;
    } else if (c == '<') {
        size_t e = text.find('>', pos);
        t.kind = e == npos ? TokenKind::End : TokenKind::HexString;
        t.end = e == npos ? n : e + 1;
    } else if (c == '[' || c == ']') {
        t.kind = c == '[' ? TokenKind::ArrayOpen : TokenKind::ArrayClose;
        t.end = pos + 1;
    } else if (IsRegular(c)) {
        size_t e = pos;
        while (e < n && IsRegular(text[e]))
            e++;
        t.end = e;
        t.kind = IsNumberText(text.substr(pos, e - pos)) ? TokenKind::Number : TokenKind::Keyword;
    } else {
        t.kind = TokenKind::Bad;
        t.end = pos + 1;
    }
    return t;
}

size_t ValueEnd(std::string_view text, size_t pos)
{
    Token t = NextToken(text, pos);
    switch (t.kind) {
    case TokenKind::DictOpen:
    case TokenKind::ArrayOpen: {
        // Depth counts both kinds of bracket; strings are whole tokens, so
        // a ">>" or "]" inside one never closes anything.
        int depth = 0;
        size_t p = t.begin;
        for (;;) {
            Token u = NextToken(text, p);
            if (u.kind == TokenKind::End)
                return npos;
            if (u.kind == TokenKind::DictOpen || u.kind == TokenKind::ArrayOpen)
                depth++;
            else if (u.kind == TokenKind::DictClose || u.kind == TokenKind::ArrayClose)
                depth--;
            p = u.end;
            if (depth == 0)
                return p;
        }
    }
    case TokenKind::Number: {
        // "N G R" is one value.
        Token g = NextToken(text, t.end);
        Token r = NextToken(text, g.end);
        if (IsInteger(text.substr(t.begin, t.end - t.begin)) && g.kind == TokenKind::Number &&
            IsInteger(text.substr(g.begin, g.end - g.begin)) && r.kind == TokenKind::Keyword &&
            text.substr(r.begin, r.end - r.begin) == "R")
            return r.end;
        return t.end;
    }
    case TokenKind::End:
    case TokenKind::DictClose:
    case TokenKind::ArrayClose: return npos;
    default: return t.end;
    }
}

Span FindDictionary(std::string_view text, size_t from)
{
    Span s;
    for (size_t p = from;;) {
        Token t = NextToken(text, p);
        if (t.kind == TokenKind::End)
            return s;
        if (t.kind == TokenKind::DictOpen) {
            size_t e = ValueEnd(text, t.begin);
            if (e == npos)
                return s;
            s.begin = t.begin;
            s.end = e;
            return s;
        }
        p = t.end;
    }
}

std::vector<KeyValue> DictionaryEntries(std::string_view text, Span dict)
{
    std::vector<KeyValue> out;
    if (!dict.found())
        return out;
    size_t stop = dict.end - 2;  // the closing ">>"
    size_t p = dict.begin + 2;
    while (p < stop) {
        Token k = NextToken(text, p);
        if (k.kind == TokenKind::End || k.begin >= stop)
            break;
        if (k.kind != TokenKind::Name) {
            // Not a key: skip the stray value and go on.
            size_t e = ValueEnd(text, k.begin);
            p = (e == npos || e <= k.begin) ? k.end : e;
            continue;
        }
        Token v = NextToken(text, k.end);
        if (v.begin >= stop)
            break;
        size_t e = ValueEnd(text, v.begin);
        if (e == npos || e > stop)
            break;
        KeyValue kv;
        kv.key = Span{k.begin, k.end};
        kv.value = Span{v.begin, e};
        out.push_back(kv);
        p = e;
    }
    return out;
}

KeyValue FindKey(std::string_view text, Span dict, std::string_view key)
{
    for (const KeyValue &kv : DictionaryEntries(text, dict))
        if (kv.key.in(text) == key)
            return kv;
    return KeyValue{};
}

std::vector<Span> ArrayElements(std::string_view text, Span array)
{
    std::vector<Span> out;
    if (!array.found() || text[array.begin] != '[')
        return out;
    size_t stop = array.end - 1;
    size_t p = array.begin + 1;
    while (p < stop) {
        Token t = NextToken(text, p);
        if (t.kind == TokenKind::End || t.begin >= stop)
            break;
        size_t e = ValueEnd(text, t.begin);
        if (e == npos || e > stop)
            break;
        out.push_back(Span{t.begin, e});
        p = e;
    }
    return out;
}

bool ParseReference(std::string_view value, int &number, int &generation)
{
    size_t end = 0;
    return ParseNumbersBefore(value, "R", number, generation, end) && NextToken(value, end).kind == TokenKind::End;
}

bool ParseObjectHeader(std::string_view text, int &number, int &generation, size_t &bodyStart)
{
    return ParseNumbersBefore(text, "obj", number, generation, bodyStart);
}

std::vector<std::pair<std::string, std::string>> ParseEntries(std::string_view entries)
{
    std::string wrapped = "<<" + std::string(entries) + ">>";
    std::vector<std::pair<std::string, std::string>> out;
    std::string_view w(wrapped);
    for (const KeyValue &kv : DictionaryEntries(w, FindDictionary(w)))
        out.emplace_back(std::string(kv.key.in(w)), std::string(kv.value.in(w)));
    return out;
}

std::string AddEntries(std::string_view text, Span dict,
                       const std::vector<std::pair<std::string, std::string>> &entries)
{
    std::vector<KeyValue> have = DictionaryEntries(text, dict);
    std::string add;
    for (const auto &[k, v] : entries) {
        bool present = false;
        for (const KeyValue &kv : have)
            present = present || kv.key.in(text) == k;
        if (!present)
            add += k + " " + v + " ";
    }
    std::string out(text.substr(0, dict.end - 2));
    if (!out.empty() && !IsWhite(out.back()) && !add.empty())
        out += ' ';
    out += add;
    out += text.substr(dict.end - 2);
    return out;
}

std::string SetKey(std::string_view text, Span dict, std::string_view key, std::string_view value)
{
    KeyValue kv = FindKey(text, dict, key);
    std::string out;
    if (kv.key.found()) {
        out = std::string(text.substr(0, kv.value.begin));
        out += value;
        out += text.substr(kv.value.end);
    } else {
        out = std::string(text.substr(0, dict.begin + 2));
        out += ' ';
        out += key;
        out += ' ';
        out += value;
        std::string_view rest = text.substr(dict.begin + 2);
        if (rest.empty() || !IsWhite(rest[0]))
            out += ' ';
        out += rest;
    }
    return out;
}

std::string RemoveKey(std::string_view text, Span dict, std::string_view key)
{
    KeyValue kv = FindKey(text, dict, key);
    if (!kv.key.found())
        return std::string(text);
    return std::string(text.substr(0, kv.key.begin)) + " " + std::string(text.substr(kv.value.end));
}

}  // namespace pdftext

// Token-level reading and editing of PDF object text (dictionaries,
// arrays, references) for objects that an update rewrites in place.
//
// Edits work on the object's own bytes, so everything we do not touch
// (strings encrypted with the object's key, numbers written in the
// producer's own form) is kept byte for byte. Keys are matched at the top
// level of a dictionary only; nested dictionaries, arrays and strings are
// skipped as whole values, and the end of a dictionary is found by depth.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pdftext {

// The character classes of the syntax, which every reader of object text
// must draw alike: white space (NUL among it) and the delimiters; any
// other byte is a regular character.
inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

inline bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

enum class TokenKind {
    End,
    Name,        // /Name
    Number,      // 12, -3.5
    String,      // ( ... ) with nesting and escapes
    HexString,   // < ... >
    DictOpen,    // <<
    DictClose,   // >>
    ArrayOpen,   // [
    ArrayClose,  // ]
    Keyword,     // R, obj, endobj, true, null, stream ...
    Bad,         // a byte that starts no token (for instance an unmatched ")")
};

struct Token {
    TokenKind kind = TokenKind::End;
    size_t begin = 0, end = 0;  // [begin, end) in the text
};

// Next token at or after pos; whitespace and comments are skipped.
Token NextToken(std::string_view text, size_t pos);

// The end (one past) of the value that starts with the token at `pos`:
// a whole dictionary or array, an "N G R" reference, or one token.
// npos when the text ends before the value does.
size_t ValueEnd(std::string_view text, size_t pos);

struct Span {
    size_t begin = std::string_view::npos, end = std::string_view::npos;
    bool found() const { return begin != std::string_view::npos; }
    std::string_view in(std::string_view t) const { return t.substr(begin, end - begin); }
};

// The first dictionary in the text ("<<" to its matching ">>").
Span FindDictionary(std::string_view text, size_t from = 0);

struct KeyValue {
    Span key;    // the /Key token
    Span value;  // its value
};

// The top-level entry `key` (with its slash, "/Resources") of the
// dictionary `dict` (a span holding "<< ... >>").
KeyValue FindKey(std::string_view text, Span dict, std::string_view key);

// Top-level entries of a dictionary, in order.
std::vector<KeyValue> DictionaryEntries(std::string_view text, Span dict);

// Elements of an array value "[ ... ]"; references count as one element.
std::vector<Span> ArrayElements(std::string_view text, Span array);

// "N G R" -> number and generation.
bool ParseReference(std::string_view value, int &number, int &generation);

// "N G obj" at the start of the text (after blanks).
bool ParseObjectHeader(std::string_view text, int &number, int &generation, size_t &bodyStart);

// The entry pairs of "/A 1 0 R /B << ... >> " text.
std::vector<std::pair<std::string, std::string>> ParseEntries(std::string_view entries);

// Adds entries to the dictionary `dict` of `text` before its closing ">>",
// skipping names it already has. Returns the new text.
std::string AddEntries(std::string_view text, Span dict,
                       const std::vector<std::pair<std::string, std::string>> &entries);

// Replaces the value of `key`, or adds the key after the opening "<<".
std::string SetKey(std::string_view text, Span dict, std::string_view key, std::string_view value);

// Removes the top-level entry `key` (key and value).
std::string RemoveKey(std::string_view text, Span dict, std::string_view key);

}  // namespace pdftext

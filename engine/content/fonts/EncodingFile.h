// Custom single-byte encodings read from text files.
//
// One code per line: "<code> <glyph name> [U+XXXX]". The code is decimal
// or hex ("0xA4"), 0 to 255; without a Unicode value the glyph name's
// standard value is used. An optional first line "base <name>" starts
// from a built-in encoding ("WinAnsiEncoding", "MacRomanEncoding",
// "StandardEncoding", or the short names "winansi", "macroman", ...) so a
// file only lists the codes it changes. Blank lines and lines beginning
// with "#" or "%" are comments.
#pragma once

#include <string>
#include <string_view>

#include "fonts/EncodingVector.h"

namespace tolvane::fonts {

// Parses the text into `out`, named `shortName`. False, with `out`
// untouched, when a line is malformed or no code is defined.
bool ParseEncodingText(std::string_view text, const std::string &shortName, EncodingVector &out);

// Reads and parses a file.
bool ReadEncodingFile(const std::string &path, const std::string &shortName, EncodingVector &out);

}  // namespace tolvane::fonts

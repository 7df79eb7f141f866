// Parses the text of one PDF object (an entry of an object stream, or an
// object's body in the file) straight into a SourceValue.
//
// Copying a large document parses tens of thousands of small objects;
// going through the reader library's lexer and its objects, then
// converting those, was most of the time a copy took. This parser reads
// what well-formed files hold and gives exactly the values the reader
// library gives for them. Anything it is not sure of (a stream, damaged
// syntax, an escape or a form the library treats in its own way) makes it
// refuse, and the caller asks the reader library instead, which decides
// what such text means.
#pragma once

#include <cstddef>
#include <string_view>

#include "SourceValue.h"

namespace tolvane {

// The first value of `text` (after blanks and comments), into `out`.
// False, with `out` unspecified, when the text is not one plain value:
// the caller then parses it another way.
bool ParseValue(std::string_view text, SourceValue *out);

// "N G obj" followed by a value that is not a stream, at the start of
// `text`: the value, when the header names `num` and `gen`. False as for
// ParseValue, and also for a stream (its data needs the reader library's
// view of the stream's length). `truncated` is set when the text ended
// before the object did (more of the file may complete it).
bool ParseIndirectObject(std::string_view text, int num, int gen, SourceValue *out, bool *truncated);

// "N G obj", a dictionary and the keyword "stream", at the start of
// `text`: the dictionary into `out` (kind kStream, no bytes yet) and where
// the stream's data begins in `text`, by the reader library's rule (after
// the end of the line that holds "stream"). Whether the data ends where
// its /Length says is the caller's to check. False as for
// ParseIndirectObject.
bool ParseStreamObjectStart(std::string_view text, int num, int gen, SourceValue *out, size_t *dataStart,
                            bool *truncated);

// True when `text` begins, after blanks and comments, with the keyword
// "endstream" and more text after it.
bool BeginsWithEndstream(std::string_view text);

}  // namespace tolvane

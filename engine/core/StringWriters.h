// Writers of PDF strings and names, and the engine's text helpers (8-bit
// text, or UTF-16BE after the bytes FE FF, ended by a two-byte unit of
// zero: the two NULs lie on a character boundary).
#pragma once

#include <cstddef>
#include <cstdint>

#include "WriterContext.h"

// "(" + bytes with "(", ")", backslash, CR and LF escaped + ")".
void WriteLiteralString(WriterContext *ctx, const void *bytes, size_t n);
// The bytes of a name without its "/": bytes below 33, above 126 and the
// delimiters "()<>[]{}/%#" as "#" and two hex digits.
void WriteNameBody(WriterContext *ctx, const void *bytes, size_t n);
// Encrypts the NUL-terminated text for the object and writes it as hex
// digits, two per byte (the caller writes "<" and ">").
void WriteHexString(WriterContext *ctx, int32_t objectId, int32_t generation, const char *text);
// The same for n bytes that may hold NULs.
void WriteHexBytes(WriterContext *ctx, int32_t objectId, int32_t generation, const void *bytes, size_t n);
// A literal string of the text without its terminator.
void WriteTextString(WriterContext *ctx, const char *text);
// Without encryption n becomes the text's length without its terminator.
void WriteLiteralText(WriterContext *ctx, const char *text, size_t n);
// A text value of object `objectId`: a literal string, or with encryption
// on the encrypted text as a hex string.
void WriteTextValue(WriterContext *ctx, int32_t objectId, int32_t generation, const char *text);
// The same for a byte string of n bytes (an address or a file name), whose
// first bytes mean nothing of UTF-16.
void WriteStringValue(WriterContext *ctx, int32_t objectId, int32_t generation, const void *bytes, size_t n);

// Bytes including the terminator: strlen + 1, or for a text that begins
// with FE FF the offset of its first zero two-byte unit (counted in units
// from the mark, so the NUL low byte of one character and the NUL high byte
// of the next do not end it), plus 2.
size_t TextLength(const char *text);
// The text begins with the UTF-16BE mark FE FF.
bool IsUtf16Text(const char *text);
// A copy of TextLength bytes and one more NUL, allocated through the
// context; NULL for NULL.
char *DuplicateText(WriterContext *ctx, const char *text);

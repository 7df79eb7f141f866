// Font records from TrueType and OpenType data: a font file named by a
// "FontOutline" resource, or an installed font fetched by face name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "InstalledFontSource.h"
#include "fonts/EncodingVector.h"
#include "fonts/FontRecord.h"
#include "truetype/TrueTypeReader.h"

namespace tolvane::fonts {

// The encoding of a slot (nullptr for -1 or an empty slot).
using SlotVector = std::function<const EncodingVector *(int slot)>;

// Fills `record` from a whole font file: metrics, the 256 widths in the
// encoding of `slot` and the file itself (kept for embedding). The
// encoding check may change the slot: "builtin" becomes "winansi" for a
// Unicode font and "macroman" for a font with only a Macintosh table,
// "winansi" becomes "builtin" for a symbol font. False when the font does
// not read, does not suit the encoding, or forbids embedding and `embed`
// is set.
bool LoadTrueTypeFont(FontRecord &record, std::vector<std::uint8_t> file, int &slot, bool embed,
                      const SlotVector &slots);

// The same from a file on disk; false when it cannot be read.
bool LoadTrueTypeFontFile(FontRecord &record, const std::string &path, int &slot, bool embed, const SlotVector &slots);

// The whole file of an installed face. Names of more than 31 characters
// are refused, and only files that begin like a TrueType (00 01 00 00) or
// OpenType ("OTTO") font are taken; collections are not.
bool LoadSystemFontFile(const fontsource::InstalledFontSource &source, const fontsource::FaceRequest &request,
                        std::vector<std::uint8_t> &file);

// An installed TrueType font by face name, in its own encoding: winansi,
// or builtin for a symbol font. Its name is the face name; its charset and
// CJK flag come from the font's code-page ranges.
bool LoadHostFont(FontRecord &record, const fontsource::InstalledFontSource &source,
                  const fontsource::FaceRequest &request, bool embed, const SlotVector &slots);

// Descriptor flags of a TrueType font: fixed pitch 1, serif 2, symbolic 4
// or non-symbolic 32, italic 64, bold 262144.
int ComputeFontFlags(const truetype::TrueTypeFont &font, bool symbolic);

// The Windows charset a font's OS/2 code-page ranges suggest: 128
// Shift-JIS, 134 GB 2312, 129 Hangul, 136 Big5, 130 Johab, 2 symbol, else 0.
std::uint8_t CharsetOfCodePages(std::uint32_t codePageRange1);

// The character of byte code `code` in a record's encoding: for a symbol
// font the code in the font's private page, else the encoding's Unicode
// value (0 = none).
std::uint32_t CharacterOfCode(const FontRecord &record, const EncodingVector *encoding, unsigned char code);

}  // namespace tolvane::fonts

// The built-in records of the 14 standard fonts.
#pragma once

#include <string>

#include "fonts/FontRecord.h"

namespace tolvane::fonts {

constexpr int kCoreFontCount = 14;

// The 14 standard font names, in table order ("Courier-Bold" first,
// "ZapfDingbats" last).
const char *CoreFontName(int index);

// Index of a standard font name (exact), -1 for any other name.
int CoreFontIndex(const std::string &name);

// The built-in record of standard font `index`: Symbol and ZapfDingbats in
// their own encoding (slot -1), the other twelve in "winansi" (slot 0).
const FontRecord &CoreFontRecord(int index);

// Copies the core record whose name and slot match into `record`; 0 when
// there is none.
int FindCoreFontMetrics(FontRecord &record, const std::string &name, int slot);

}  // namespace tolvane::fonts

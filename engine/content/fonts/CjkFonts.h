// The built-in CJK fonts and the predefined CMaps they are used with.
#pragma once

#include <string>

#include "fonts/FontRecord.h"

namespace tolvane::fonts {

struct CjkCMap {
    const char *name;
    int collection;  // 0 GB1, 1 CNS1, 2 Japan1, 3 Korea1, 4 Identity
    int minVersion;  // lowest PDF version code (12 = PDF 1.2)
};

// The CMap row of a name (exact), nullptr when it is not predefined.
const CjkCMap *FindCjkCMap(const std::string &name);

// Ordering name and supplement of a character collection, for the
// CIDSystemInfo of a Type0 font; nullptr ordering for a bad index.
const char *CjkOrdering(int collection, int *supplement);

// Fills `record` with the metrics of a CJK font. Known names are matched
// ignoring case; any other name gets the STSong-Light values with
// collection 0. Returns true when the name was known.
bool CjkFontMetrics(const std::string &fontName, FontRecord &record);

// True for one of the 13 built-in CJK font names (ignoring case).
bool IsKnownCjkFont(const std::string &fontName);

}  // namespace tolvane::fonts

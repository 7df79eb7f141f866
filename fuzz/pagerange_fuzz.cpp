// Page-list texts straight from the user: any bytes must parse or fail
// cleanly, and an accepted list must name only pages of the document, in
// range and without repeats.
#include "PageRangeParser.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the page count (0..4095), the rest is the text.
    int maxPage = ((data[0] << 8) | data[1]) & 0x0fff;
    std::string_view text(reinterpret_cast<const char *>(data + 2), size - 2);
    tolvane::PageRangeParser parser;
    int ok = parser.Parse(text, maxPage, 0);
    if (!ok && (parser.GetCount() != 0 || parser.ErrorText().empty()))
        std::abort();
    std::set<int> seen;
    for (int i = 0, n = parser.GetCount(); i < n; ++i) {
        int page = parser.Next();
        if (page < 1 || page > (maxPage < 1 ? 1 : maxPage) || !seen.insert(page).second)
            std::abort();
    }
    if (parser.Next() != 0)
        std::abort();
    return 0;
}

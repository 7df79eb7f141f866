// The page lists of the split job. Kept apart from the job's run so that
// they can be used (and tested) without the PDF engine.
#include "SplitJob.h"

#include "IniFile.h"
#include "PageRangeParser.h"

#include <algorithm>

namespace tolvane {

int BoxValue(std::string_view text) { return ParseProfileInt(text); }

std::vector<int> SplitJob::BuildEveryNList(int pageCount, std::string_view everyText)
{
    int n = std::max(BoxValue(everyText), 1);
    n = std::min(n, std::max(pageCount, 1));
    std::vector<int> list;
    list.reserve(static_cast<size_t>(std::max(pageCount, 0)) + static_cast<size_t>(std::max(pageCount, 0)) / n + 2);
    list.push_back(kNextOutput);
    for (int c = 1; c <= pageCount; ++c) {
        list.push_back(c);
        if (c != pageCount && c % n == 0)
            list.push_back(kNextOutput);
    }
    list.push_back(kEndOfList);
    return list;
}

std::vector<int> SplitJob::ParsePageList(std::string_view text, int pageCount, int keepDuplicates)
{
    PageRangeParser parser;
    if (!parser.Parse(text, pageCount, keepDuplicates))
        return {};
    return parser.Pages();
}

}  // namespace tolvane

// Turns a page-list text typed by the user ("1,5,7-10", "-5", "9-") into
// an ordered list of page numbers of one document, every number clamped
// to the document's page count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class PageRangeParser {
public:
    // Longest token the parser accepts; a longer one is a syntax error.
    static constexpr std::size_t kMaxTokenLength = 51;

    // 1 on success (possibly with an empty result), 0 on a syntax error,
    // with ErrorText() saying why. The text is read whole; it is not
    // changed. With keepDuplicates 0 a page named twice is kept only
    // where it first appears.
    int Parse(std::string_view text, int maxPage, int keepDuplicates);

    // Pages of the result, after duplicate removal.
    int GetCount() const { return static_cast<int>(pages_.size()); }
    // The next page of the result in order, 0 at the end.
    int Next();

    const std::string &ErrorText() const { return error_; }
    const std::vector<int> &Pages() const { return pages_; }

private:
    std::vector<int> pages_;
    std::size_t cursor_ = 0;
    std::string error_;
};

// What the Split and Delete jobs do with a page-list text: the parsed
// pages of a document of pageCount pages, duplicates removed; empty on a
// syntax error. The whole text counts, however long.
std::vector<int> ParsePageList(std::string_view text, int pageCount);
// True when the text holds more than blanks and is still no page list
// ("1-2-3", "5--", "4a"): the user then hears of the slip, not only that
// no page was named.
bool IsMalformedPageList(std::string_view text);

}  // namespace tolvane

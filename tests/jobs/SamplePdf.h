// Small source PDFs made at test time for the job tests: every page draws
// something of its own (its number and a box whose place and colour
// depend on it), so a render tells any two pages apart.
#pragma once

#include <string>

namespace samplepdf {

struct Info {
    std::string title, author, subject, keywords, creator, producer;
};

// A PDF of `pages` pages (0 allowed) with the given Info dictionary.
// Every third page is turned with /Rotate 90.
std::string Make(int pages, const Info &info = {});

// Writes Make(pages, info) to `path`; false when it can't.
bool Write(const std::string &path, int pages, const Info &info = {});

}  // namespace samplepdf

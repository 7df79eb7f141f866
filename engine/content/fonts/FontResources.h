// The font resources of a document: which file answers a font or encoding
// name. Each entry belongs to one category, "FontAFM", "FontPFM",
// "FontOutline" or "Encoding", and maps a name to a file. A "SearchPath"
// entry names a folder in which files are looked up by name.
#pragma once

#include <string>
#include <vector>

namespace tolvane::fonts {

enum class ResourceLookup {
    Exact = 0,   // the entry of that name in the category
    Search = 1,  // that entry, else a file "<name><extension>" in a search folder (extension by category)
};

class FontResources {
public:
    // Adds an entry; a later entry of the same category and name replaces
    // the earlier one. Categories other than the four above and
    // "SearchPath" are refused (false); so are empty names and values.
    bool Add(const std::string &category, const std::string &name, const std::string &value);

    // The file that answers `name` in `category`, "" when none does. Search
    // lookups only return files that exist; a name holding a path separator
    // or ".." never leaves the search folders.
    std::string Find(const std::string &category, const std::string &name, ResourceLookup mode) const;

    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string category, name, value;
    };
    std::vector<Entry> entries_;
};

}  // namespace tolvane::fonts

// Font resource lookups; see FontResources.h.
#include "fonts/FontResources.h"

#include <sys/stat.h>

namespace tolvane::fonts {
namespace {

bool KnownCategory(const std::string &c)
{
    return c == "FontAFM" || c == "FontPFM" || c == "FontOutline" || c == "Encoding" || c == "SearchPath";
}

bool IsRegularFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// File extensions tried for a search lookup, by category.
std::vector<std::string> Extensions(const std::string &category)
{
    if (category == "FontAFM")
        return {".afm", ".AFM"};
    if (category == "FontPFM")
        return {".pfm", ".PFM"};
    if (category == "FontOutline")
        return {".pfb", ".pfa", ".ttf", ".otf", ".PFB", ".PFA", ".TTF", ".OTF"};
    if (category == "Encoding")
        return {".enc"};
    return {};
}

}  // namespace

bool FontResources::Add(const std::string &category, const std::string &name, const std::string &value)
{
    if (!KnownCategory(category) || name.empty() || value.empty())
        return false;
    for (Entry &e : entries_)
        if (e.category == category && e.name == name && category != "SearchPath") {
            e.value = value;
            return true;
        }
    entries_.push_back({category, name, value});
    return true;
}

std::string FontResources::Find(const std::string &category, const std::string &name, ResourceLookup mode) const
{
    if (name.empty())
        return "";
    for (const Entry &e : entries_)
        if (e.category == category && e.name == name)
            return e.value;
    if (mode == ResourceLookup::Exact)
        return "";
    // A font name is a name, not a path: one that could climb out of the
    // search folder is not looked up at all.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return "";
    for (const Entry &e : entries_) {
        if (e.category != "SearchPath")
            continue;
        for (const std::string &ext : Extensions(category)) {
            std::string path = e.value + "/" + name + ext;
            if (IsRegularFile(path))
                return path;
        }
    }
    return "";
}

}  // namespace tolvane::fonts

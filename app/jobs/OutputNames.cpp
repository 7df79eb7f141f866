/*
 * Joins folder, base name and suffix into output paths and passes each finished path through
 * CheckedPath, so the length limits apply to the whole name, digits and extension included.
 */
#include "OutputNames.h"

#include <climits>
#include <string_view>

namespace tolvane {

std::string SourceBaseName(const std::string &sourcePath)
{
    size_t slash = sourcePath.rfind('/');
    std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name isn't taken for an
    // extension.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WithTrailingSlash(const std::string &folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::optional<std::string> CheckedPath(std::string path)
{
    // PATH_MAX counts the terminating null, hence >=; NAME_MAX below doesn't, hence >.
    if (path.empty() || path.size() >= PATH_MAX)
        return std::nullopt;
    size_t slash = path.rfind('/');
    std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (name.empty() || name.size() > NAME_MAX)
        return std::nullopt;
    return path;
}

std::optional<std::string> NumberedOutputName(const std::string &folder, const std::string &base, int k)
{
    // "%04d" for the counts the jobs use (k >= 1); more digits are kept whole.
    std::string digits = std::to_string(k);
    // 7 becomes "0007"; 12345 stays as it is.
    if (k >= 0 && digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return CheckedPath(WithTrailingSlash(folder) + base + "_" + digits + ".pdf");
}

std::optional<std::string> ExtractOutputName(const std::string &folder, const std::string &base)
{
    return CheckedPath(WithTrailingSlash(folder) + base + "_extract.pdf");
}

}  // namespace tolvane

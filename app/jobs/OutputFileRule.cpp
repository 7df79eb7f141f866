#include "OutputFileRule.h"

#include "FileOps.h"

#include <strings.h>
#include <sys/stat.h>

namespace tolvane {

bool CheckOutputFile(const std::string &path)
{
    // "/x.pdf" at the least: a name, not just the extension.
    const size_t n = path.size();
    if (n < 6 || path[0] != '/' || strcasecmp(path.c_str() + n - 4, ".pdf") != 0 || path[n - 5] == '/')
        return false;
    if (!CreatePathDirectories(path))
        return false;
    struct stat st;
    return stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

}  // namespace tolvane

// The merge job's page lists and free output names. Kept apart from the
// job's run so that they can be used (and tested) without the PDF engine.
#include "MergeJob.h"

#include "FileOps.h"
#include "OutputNames.h"
#include "SplitJob.h"

#include <sys/stat.h>

namespace tolvane {

bool NameTaken(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string MergeJob::CantCreateReason() { return "Can't create target File."; }

std::string MergeJob::NothingMergedReason()
{
    return "Nothing was merged: no page of the listed files could be added, so no file was written.";
}

std::vector<int> MergeJob::EntryPages(const MergeEntry &entry, int pageCount)
{
    if (entry.useRange)
        return SplitJob::ParsePageList(entry.pageList, pageCount, 0);
    std::vector<int> pages;
    for (int k = 1; k <= pageCount; ++k)
        pages.push_back(k);
    return pages;
}

std::optional<std::string> MergeJob::MakeUniqueName(const std::string &path)
{
    const std::string folder = FolderOf(path);
    const std::string file = path.substr(folder.size());
    // The extension is the last dot's part of the file name; a name that
    // is only an extension (".pdf") has its number in front of it.
    const size_t dot = file.rfind('.');
    const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : file.substr(dot);
    // A folder holding this many copies is full for our purpose; counting
    // on would only make the job look hung.
    constexpr int kMaxCopies = 100000;
    for (int k = 1; k <= kMaxCopies; ++k) {
        std::optional<std::string> candidate = CheckedPath(folder + name + "(" + std::to_string(k) + ")" + ext);
        if (!candidate)
            return std::nullopt;
        if (!NameTaken(*candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace tolvane

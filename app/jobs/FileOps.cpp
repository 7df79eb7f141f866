/*
 * Answers questions about paths and puts new file contents in place through a temporary file and a
 * rename. The temporary is made in the target's own folder, because a rename can't cross file
 * systems, and its name carries a mark by which a later sweep recognises leftovers. The code that
 * builds such a name and the code that recognises it must agree on the mark, the tag's length and
 * alphabet, and the suffix, so they have to change together.
 */
#include "FileOps.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

bool FileExists(const std::string &path)
{
    struct stat st;
    // stat follows links, so a link to a regular file passes, while a folder, a pipe or a dangling
    // link doesn't.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return access(path.c_str(), R_OK) == 0;
}

// After a read error `bytes` still holds what arrived before it, so the result must be checked
// before the bytes are used.
bool ReadWholeFile(const std::string &path, std::string &bytes)
{
    bytes.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

bool CreatePathDirectories(const std::string &path, mode_t mode)
{
    // The search starts at 1 to pass over the root's '/'. For "/a//b/c.pdf" the prefixes are "/a",
    // "/a/" (skipped, it names the same folder) and "/a//b"; "c.pdf" is not created.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string prefix = path.substr(0, pos);
        if (prefix.empty() || prefix.back() == '/')
            continue;
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        // EEXIST also comes back when a plain file has that name, so the prefix must prove to be a
        // folder, or a link to one.
        struct stat st;
        if (stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

std::string FolderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder must not be empty: back() has no character to return then.
static std::string WithSlash(const std::string &folder) { return folder.back() == '/' ? folder : folder + "/"; }

namespace {

constexpr const char *kTempMark = ".tolvane-";

bool AllOf(const std::string &s, size_t from, size_t count, int (*is)(int))
{
    // Checked first so that the loop can't index past the end of a short name.
    if (s.size() < from + count)
        return false;
    for (size_t i = from; i < from + count; ++i)
        if (!is(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

int IsLowerAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

int IsCapital(int c) { return c >= 'A' && c <= 'Z'; }

// The resolved form of a path that may not exist yet: its folder with
// links and ".." resolved, and its name; lexically normal when the folder
// doesn't exist either.
std::string ResolvedPath(const std::string &path)
{
    if (char *whole = realpath(path.c_str(), nullptr)) {
        std::string r(whole);
        std::free(whole);
        return r;
    }
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    if (char *f = realpath(folder.empty() ? "." : folder.c_str(), nullptr)) {
        std::string r(f);
        std::free(f);
        // The root resolves to "/", which already ends in a slash; other folders come back without
        // one.
        return r + (r.size() > 1 ? "/" : "") + name;
    }
    return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

std::string CreateTempFileBeside(const std::string &target, mode_t mode)
{
    std::string folder = FolderOf(target);
    std::string name = target.substr(folder.size());
    // The temporary name adds 21 bytes (and the engine's rewritten copy
    // of it 9 more); a target name near the file system's limit lends
    // only its beginning.
    if (name.size() > 200)
        name.resize(200);
    std::random_device rd;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tag;
        for (int i = 0; i < 6; ++i)
            tag += digits[rd() % 36];
        std::string candidate = folder + "." + name + kTempMark + tag + ".tmp";
        // O_EXCL makes the test for a free name and the creation one step, so two callers can't
        // get the same file. The file is closed but left in place to hold the name; the caller has
        // to rename or remove it.
        int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            close(fd);
            return candidate;
        }
        // Only a name clash is worth another tag; an error such as a missing folder would meet the
        // next name too.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool IsOurTemporaryName(const std::string &name)
{
    if (name.size() < 2 || name[0] != '.')
        return false;
    // The last mark counts, as the target's own name may contain the same text. A mark before
    // index 2 would leave no name after the leading dot.
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark < 2)
        return false;
    const size_t tag = mark + std::string(kTempMark).size();
    // AllOf comes first: it proves that tag + 6 is within the string, and compare throws for a
    // start beyond the end. In ".a.tolvane-x1y2z3.tmp" the mark is at 2, the tag at 11 and `rest`
    // is 21, the whole length.
    if (!AllOf(name, tag, 6, IsLowerAlnum) || name.compare(tag + 6, 4, ".tmp") != 0)
        return false;
    const size_t rest = tag + 10;
    return rest == name.size() ||
           (name.size() == rest + 9 && AllOf(name, rest, 5, IsCapital) && name.compare(rest + 5, 4, ".pdf") == 0);
}

int RemoveStaleTemporaries(const std::string &folder)
{
    const std::string dir = folder.empty() ? "./" : WithSlash(folder);
    DIR *d = opendir(dir.c_str());
    if (!d)
        return 0;
    int removed = 0;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (!IsOurTemporaryName(name))
            continue;
        // Only plain files: a folder or link of that name is not ours.
        struct stat st;
        if (lstat((dir + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink((dir + name).c_str()) == 0)
            ++removed;
    }
    closedir(d);
    return removed;
}

bool SameFile(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    // A missing `b` is the same file as nothing, even when both paths are spelled alike.
    if (stat(b.c_str(), &sb) != 0)
        return false;
    if (stat(a.c_str(), &sa) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

bool MayReplace(const std::string &path)
{
    struct stat st;
    // Only ENOENT means that the place is free; after another error, such as a folder that can't
    // be searched, what is there is unknown and the answer is no.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

bool ReplacesExistingFile(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SyncFile(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    // close stands on the left so that it runs even when fsync has failed.
    return close(fd) == 0 && ok;
}

bool WriteFileAtomically(const std::string &path, const std::string &bytes, mode_t mode)
{
    std::string temp = CreateTempFileBeside(path, mode);
    if (temp.empty())
        return false;
    int fd = open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes, so `done` moves on by what was accepted and the
        // loop sends the rest.
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (fd >= 0) {
        // This must come before the rename, while the old file still has its name.
        ok = ok && (!ReplacesExistingFile(path) || fsync(fd) == 0);
        ok = close(fd) == 0 && ok;
    }
    // The new file keeps the temporary's permissions, `mode` less the umask, not those of the file
    // it replaces.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

}  // namespace tolvane

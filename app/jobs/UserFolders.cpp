/*
 * Works out where a user's settings, data and outputs belong, from the environment, the passwd
 * database and user-dirs.dirs. FromEnvironment settles the home, config and data roots once, and
 * the other methods build their paths from these. The desktop and documents lookups read
 * user-dirs.dirs on each call, so an edit to it shows at the next one.
 */
#include "UserFolders.h"

#include "FileOps.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tolvane {
namespace {

// The size test keeps the root folder: "/home/u//" gives "/home/u", but "//" gives "/".
std::string WithoutTrailingSlashes(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool IsFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFromPasswd()
{
    std::vector<char> buf(16384);
    struct passwd pw, *result = nullptr;
    // A user without an entry makes getpwuid_r return 0 with a null result, so both are tested.
    // pw_dir points into buf and is copied into the returned string before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

// The value of NAME="..." in user-dirs.dirs: "$HOME/x" or an absolute
// path, with backslash escapes; "" when absent or unusable.
std::string UserDir(const std::string &configHome, const std::string &home, const std::string &name)
{
    std::string text;
    if (!ReadWholeFile(configHome + "/user-dirs.dirs", text))
        return {};
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        line = line.substr(start);
        // The '=' is part of the match, so a longer name with the same beginning isn't taken for
        // this one.
        if (line.compare(0, name.size() + 1, name + "=") != 0)
            continue;
        std::string raw = line.substr(name.size() + 1);
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r'))
            raw.pop_back();
        // The first line with the name decides: when its value is unusable, later lines aren't
        // tried.
        if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
            return {};
        raw = raw.substr(1, raw.size() - 2);
        std::string value;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;
            value += raw[i];
        }
        // "$HOME" counts only as a whole first component: with home "/home/u", "$HOME/Desk" gives
        // "/home/u/Desk", while "$HOMEWORK/x" is refused as not absolute.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value.front() != '/')
            return {};
        return WithoutTrailingSlashes(value);
    }
    return {};
}

// A configured folder is returned even if it doesn't exist; the fallback name is used only when
// that folder is there, else the home folder itself.
std::string UserDirOr(const UserFolders &f, const char *name, const char *fallback)
{
    std::string dir = UserDir(f.configHome, f.home, name);
    if (!dir.empty())
        return dir;
    std::string guess = f.home + "/" + fallback;
    return IsFolder(guess) ? guess : f.home;
}

}  // namespace

UserFolders UserFolders::FromEnvironment(const Getenv &getenv)
{
    auto get = [&](const char *name) -> std::string {
        const char *v = getenv ? getenv(name) : std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    UserFolders f;
    f.home = get("HOME");
    if (f.home.empty() || f.home.front() != '/')
        f.home = HomeFromPasswd();
    // Home must be settled before the two roots below, whose defaults are built on it. A relative
    // XDG value is ignored in favour of the default.
    f.home = WithoutTrailingSlashes(f.home);
    std::string config = get("XDG_CONFIG_HOME"), data = get("XDG_DATA_HOME");
    f.configHome = !config.empty() && config.front() == '/' ? WithoutTrailingSlashes(config) : f.home + "/.config";
    f.dataHome = !data.empty() && data.front() == '/' ? WithoutTrailingSlashes(data) : f.home + "/.local/share";
    return f;
}

std::string UserFolders::DesktopFolder() const { return UserDirOr(*this, "XDG_DESKTOP_DIR", "Desktop"); }

std::string UserFolders::DocumentsFolder() const { return UserDirOr(*this, "XDG_DOCUMENTS_DIR", "Documents"); }

std::string UserFolders::ProfilePath() const
{
    return configHome + "/" + kVendorFolder + "/" + kProductFolder + "/Profile.ini";
}

std::string UserFolders::DataFolder() const { return dataHome + "/" + kVendorFolder + "/" + kProductFolder; }

std::string UserFolders::DefaultOutputFolder() const
{
    // A desktop that is the home folder itself (XDG_DESKTOP_DIR="$HOME/")
    // would otherwise put the outputs above the home folder.
    std::string desktop = DesktopFolder();
    // Both sides have lost their trailing slashes, so "$HOME/" compares equal to home. A home of
    // "/" already ends in the slash the result needs.
    if (desktop == home)
        return home == "/" ? home : home + "/";
    std::string parent = FolderOf(desktop);
    return parent.empty() ? home + "/" : parent;
}

}  // namespace tolvane

// Where the user's files live on this desktop: the home, configuration
// and data folders of the XDG base directories, and the desktop and
// documents folders of the XDG user directories.
#pragma once

#include <functional>
#include <string>

namespace tolvane {

inline constexpr char kVendorFolder[] = "Velmora";
inline constexpr char kProductFolder[] = "PDF Tolvane";

struct UserFolders {
    std::string home;        // without a trailing '/'
    std::string configHome;  // $XDG_CONFIG_HOME, else home/.config
    std::string dataHome;    // $XDG_DATA_HOME, else home/.local/share

    // Reads the folders through `getenv` (the process environment unless
    // a test passes its own). Relative XDG values are ignored, as the XDG
    // rules ask.
    using Getenv = std::function<const char *(const char *)>;
    static UserFolders FromEnvironment(const Getenv &getenv = nullptr);

    // XDG_DESKTOP_DIR / XDG_DOCUMENTS_DIR of configHome/user-dirs.dirs;
    // else home/Desktop or home/Documents when that folder exists; else home.
    std::string DesktopFolder() const;
    std::string DocumentsFolder() const;

    // configHome + "/Velmora/PDF Tolvane/Profile.ini".
    std::string ProfilePath() const;
    // dataHome + "/Velmora/PDF Tolvane" (no trailing '/').
    std::string DataFolder() const;
    // The folder the outputs go to by default, ending in '/': the folder
    // that holds the desktop folder (the home folder, normally).
    std::string DefaultOutputFolder() const;
};

}  // namespace tolvane

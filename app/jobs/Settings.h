// Every setting of Profile.ini: the pages' own keys in section "Set", the
// watermark and information keys of the Split ("Sets"), Delete ("Setd")
// and Merge ("Setm") pages, and the remembered document-open password.
#pragma once

#include "IniFile.h"
#include "UserFolders.h"

#include <string>

namespace tolvane {

inline constexpr char kMainSection[] = "Set";
inline constexpr char kSplitSection[] = "Sets";
inline constexpr char kDeleteSection[] = "Setd";
inline constexpr char kMergeSection[] = "Setm";
// Folder under the default output folder that the pages' default paths use.
inline constexpr char kDefaultDocFolder[] = "My Doc/";

struct WatermarkSettings {
    bool enabled = false;            // w_tuse == 1
    std::string text = "watermark";  // w_text
    int fontSize = 16;               // w_fsize
    int color = 255;                 // w_fcolor, 0x00BBGGRR
    int position = 0;                // w_fpos, 0..8 (anything else reads as 0)
    int rotation = 0;                // w_frotate
    int offsetX = 0;                 // w_foffx
    int offsetY = 0;                 // w_foffy
    bool background = false;         // bground == 1
};

struct DocInfoSettings {
    bool useInfo = false;  // useinfo == 1
    std::string title, author, subject, keywords, creator, producer;
};

struct SplitPageSettings {
    int mode = 0;              // s_mode 0..2
    std::string path;          // s_path, an output folder ending in '/'
    std::string every = "10";  // s_every
    std::string range = "1";   // s_range
};

struct DeletePageSettings {
    int mode = 0;                                               // d_mode 0..2
    bool overwrite = false;                                     // d_over
    std::string path;                                           // d_path, an output file
    std::string page = "1", from = "1", to = "2", range = "1";  // d_page, d_from, d_to, d_range
};

struct MergePageSettings {
    std::string path;        // m_path
    bool overwrite = false;  // m_exist
};

// The settings file of one user. Every Load reads the file afresh; every
// Save rewrites it through a temporary file (IniFile.h).
class Profile {
public:
    // Creates the profile's folder when it is missing.
    explicit Profile(UserFolders folders);

    const std::string &Path() const { return path_; }
    const UserFolders &Folders() const { return folders_; }
    // UserFolders::DefaultOutputFolder() + "My Doc/".
    std::string DefaultDocFolder() const;

    // Loading a page's keys also creates DefaultDocFolder(), which the
    // defaults point into.
    SplitPageSettings LoadSplitPage() const;
    bool SaveSplitPage(const SplitPageSettings &s) const;
    DeletePageSettings LoadDeletePage() const;
    bool SaveDeletePage(const DeletePageSettings &s) const;
    MergePageSettings LoadMergePage() const;
    bool SaveMergePage(const MergePageSettings &s) const;

    // `section` is kSplitSection, kDeleteSection or kMergeSection.
    WatermarkSettings LoadWatermark(const char *section) const;
    bool SaveWatermark(const char *section, const WatermarkSettings &w) const;
    DocInfoSettings LoadDocInfo(const char *section) const;
    bool SaveDocInfo(const char *section, const DocInfoSettings &d) const;

    // The remembered password ("" when none, or when the stored value
    // doesn't decrypt; a value stored in the clear is the password
    // itself, and every save of the file protects it). Saving stores only
    // its protected form; false when it can't be protected, and then
    // nothing is stored.
    std::string LoadPassword() const;
    bool SavePassword(const std::string &password) const;

    // addfile: the folder the source Browse starts in.
    std::string LoadAddFile() const;
    bool SaveAddFile(const std::string &path) const;

private:
    // Reads the file, lets `change` set keys, and writes it back.
    template <class F>
    bool Update(F change) const;

    UserFolders folders_;
    std::string path_;
};

}  // namespace tolvane

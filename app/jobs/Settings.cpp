/*
 * Loads and saves one user's settings as keys of an INI file. A load parses the file anew and
 * fills a plain struct, with defaults for what is missing. A save goes through Update, which
 * rereads the file, sets only its own keys and writes the whole back, so the keys of other pages
 * and sections survive. Profile holds nothing but folders and a path, so a load after a save sees
 * the new values. The password is the one value that passes through PasswordVault on its way in
 * and out.
 */
#include "Settings.h"

#include "FileOps.h"
#include "PasswordVault.h"

namespace tolvane {
namespace {

// Falls back to 0 instead of clamping to the nearest end: 3 and -1 both give 0.
int ModeIn0To2(int v) { return v >= 0 && v <= 2 ? v : 0; }

// The information strings under their keys, in the order the file keeps
// them; loading and saving walk the same table so the two can't drift.
struct InfoStringKey {
    const char *key;
    // A pointer to member, so one row serves reading and writing on whichever DocInfoSettings
    // object is at hand.
    std::string DocInfoSettings::*field;
};
// A string field without a row here would be neither loaded nor saved.
constexpr InfoStringKey kInfoStrings[] = {
    {"title", &DocInfoSettings::title},     {"author", &DocInfoSettings::author},
    {"subject", &DocInfoSettings::subject}, {"keywords", &DocInfoSettings::keywords},
    {"creator", &DocInfoSettings::creator}, {"producer", &DocInfoSettings::producer},
};

}  // namespace

// folders_ is declared before path_ and so is initialised first; path_ has to ask folders_,
// because the parameter has been moved from by then.
Profile::Profile(UserFolders folders) : folders_(std::move(folders)), path_(folders_.ProfilePath())
{
    // A failure goes unreported here; Update makes the folder again before it writes and reports
    // the failure then.
    CreatePathDirectories(path_, 0700);
}

// Plain concatenation, so the output folder has to end in '/': "/home/u/" gives "/home/u/My Doc/".
std::string Profile::DefaultDocFolder() const { return folders_.DefaultOutputFolder() + kDefaultDocFolder; }

template <class F>
bool Profile::Update(F change) const
{
    IniDocument doc;
    // Stop before changing anything: saving after a failed read would replace the file with little
    // more than the keys of this one change.
    if (!ReadIniFile(path_, doc))
        return false;
    // The change runs before the password check below, so a g_pass it sets is checked too. A value
    // already in protected form is left alone and never protected twice.
    change(doc);
    // A password found in the clear goes back protected with the first
    // save. Should protecting fail it stays as it was: dropping it would
    // lose the user's password, and it is no more exposed than before.
    const std::string stored = doc.GetString(kMainSection, "g_pass", "");
    if (!stored.empty() && !PasswordVault::IsProtectedForm(stored))
        if (auto protectedForm = PasswordVault(folders_.DataFolder()).Protect(stored))
            doc.SetString(kMainSection, "g_pass", *protectedForm);
    return CreatePathDirectories(path_, 0700) && SaveIniFile(path_, doc);
}

SplitPageSettings Profile::LoadSplitPage() const
{
    std::string docFolder = DefaultDocFolder();
    CreatePathDirectories(docFolder);
    IniDocument ini = LoadIniFile(path_);
    SplitPageSettings s;
    s.mode = ModeIn0To2(ini.GetInt(kMainSection, "s_mode", 0));
    s.path = ini.GetString(kMainSection, "s_path", docFolder);
    // A path stored as an empty string falls back to the default folder too.
    if (s.path.empty())
        s.path = docFolder;
    // Both stay text as typed; the split job reads the numbers out of them when it runs, so
    // "12abc" survives a load and a save unchanged.
    s.every = ini.GetString(kMainSection, "s_every", "10");
    s.range = ini.GetString(kMainSection, "s_range", "1");
    return s;
}

bool Profile::SaveSplitPage(const SplitPageSettings &s) const
{
    // Capturing by reference works because Update calls the lambda before it returns.
    return Update([&](IniDocument &ini) {
        ini.SetInt(kMainSection, "s_mode", s.mode);
        ini.SetString(kMainSection, "s_path", s.path);
        ini.SetString(kMainSection, "s_every", s.every);
        ini.SetString(kMainSection, "s_range", s.range);
    });
}

DeletePageSettings Profile::LoadDeletePage() const
{
    std::string docFolder = DefaultDocFolder();
    CreatePathDirectories(docFolder);
    IniDocument ini = LoadIniFile(path_);
    DeletePageSettings s;
    s.mode = ModeIn0To2(ini.GetInt(kMainSection, "d_mode", 0));
    // Here any number but 0 means on, while w_tuse, bground and useinfo need exactly 1: a stored 2
    // is on for this key and off for those.
    s.overwrite = ini.GetInt(kMainSection, "d_over", 0) != 0;
    s.path = ini.GetString(kMainSection, "d_path", docFolder + "Pagedelete.pdf");
    s.page = ini.GetString(kMainSection, "d_page", "1");
    s.from = ini.GetString(kMainSection, "d_from", "1");
    s.to = ini.GetString(kMainSection, "d_to", "2");
    s.range = ini.GetString(kMainSection, "d_range", "1");
    return s;
}

bool Profile::SaveDeletePage(const DeletePageSettings &s) const
{
    return Update([&](IniDocument &ini) {
        ini.SetInt(kMainSection, "d_mode", s.mode);
        ini.SetInt(kMainSection, "d_over", s.overwrite ? 1 : 0);
        ini.SetString(kMainSection, "d_path", s.path);
        ini.SetString(kMainSection, "d_page", s.page);
        ini.SetString(kMainSection, "d_from", s.from);
        ini.SetString(kMainSection, "d_to", s.to);
        ini.SetString(kMainSection, "d_range", s.range);
    });
}

// There is no default path to point anywhere, so unlike the split and delete loads this one
// creates no folder.
MergePageSettings Profile::LoadMergePage() const
{
    IniDocument ini = LoadIniFile(path_);
    MergePageSettings s;
    s.path = ini.GetString(kMainSection, "m_path", "");
    s.overwrite = ini.GetInt(kMainSection, "m_exist", 0) != 0;
    return s;
}

bool Profile::SaveMergePage(const MergePageSettings &s) const
{
    return Update([&](IniDocument &ini) {
        ini.SetString(kMainSection, "m_path", s.path);
        ini.SetInt(kMainSection, "m_exist", s.overwrite ? 1 : 0);
    });
}

WatermarkSettings Profile::LoadWatermark(const char *section) const
{
    IniDocument ini = LoadIniFile(path_);
    WatermarkSettings w;
    w.enabled = ini.GetInt(section, "w_tuse", 0) == 1;
    w.text = ini.GetString(section, "w_text", "watermark");
    w.fontSize = ini.GetInt(section, "w_fsize", 16);
    // 255 is 0x000000FF, which in the 0x00BBGGRR layout is full red.
    w.color = ini.GetInt(section, "w_fcolor", 255);
    // The position picks one of nine anchors; any other number would make
    // an anchor code the stamp renderer doesn't know.
    int pos = ini.GetInt(section, "w_fpos", 0);
    w.position = pos >= 0 && pos <= 8 ? pos : 0;
    w.rotation = ini.GetInt(section, "w_frotate", 0);
    w.offsetX = ini.GetInt(section, "w_foffx", 0);
    w.offsetY = ini.GetInt(section, "w_foffy", 0);
    w.background = ini.GetInt(section, "bground", 0) == 1;
    return w;
}

// Values are written as given; a position outside 0..8 is only turned into 0 when it is loaded.
bool Profile::SaveWatermark(const char *section, const WatermarkSettings &w) const
{
    return Update([&](IniDocument &ini) {
        ini.SetString(section, "w_text", w.text);
        ini.SetInt(section, "w_fsize", w.fontSize);
        ini.SetInt(section, "w_fcolor", w.color);
        ini.SetInt(section, "w_fpos", w.position);
        ini.SetInt(section, "w_frotate", w.rotation);
        ini.SetInt(section, "w_foffx", w.offsetX);
        ini.SetInt(section, "w_foffy", w.offsetY);
        ini.SetInt(section, "bground", w.background ? 1 : 0);
        ini.SetInt(section, "w_tuse", w.enabled ? 1 : 0);
    });
}

DocInfoSettings Profile::LoadDocInfo(const char *section) const
{
    IniDocument ini = LoadIniFile(path_);
    DocInfoSettings d;
    d.useInfo = ini.GetInt(section, "useinfo", 0) == 1;
    // The strings are loaded even when useinfo is off, so unchecking the box doesn't lose what was
    // typed.
    for (const InfoStringKey &k : kInfoStrings)
        d.*k.field = ini.GetString(section, k.key, "");
    return d;
}

bool Profile::SaveDocInfo(const char *section, const DocInfoSettings &d) const
{
    return Update([&](IniDocument &ini) {
        ini.SetInt(section, "useinfo", d.useInfo ? 1 : 0);
        for (const InfoStringKey &k : kInfoStrings)
            ini.SetString(section, k.key, d.*k.field);
    });
}

std::string Profile::LoadPassword() const
{
    std::string stored = ProfileGetString(path_, kMainSection, "g_pass", "");
    if (!PasswordVault::IsProtectedForm(stored))
        return stored;
    // A value that doesn't decrypt comes back as "", which a caller can't tell from no password at
    // all.
    return PasswordVault(folders_.DataFolder()).Unprotect(stored).value_or(std::string());
}

bool Profile::SavePassword(const std::string &password) const
{
    // Protecting comes before Update, so when it fails the file isn't touched and the password
    // stored earlier stays.
    auto stored = PasswordVault(folders_.DataFolder()).Protect(password);
    if (!stored)
        return false;
    return Update([&](IniDocument &ini) { ini.SetString(kMainSection, "g_pass", *stored); });
}

std::string Profile::LoadAddFile() const { return ProfileGetString(path_, kMainSection, "addfile", ""); }

// Even this small save goes through Update, so it also protects a password still stored in the
// clear.
bool Profile::SaveAddFile(const std::string &path) const
{
    return Update([&](IniDocument &ini) { ini.SetString(kMainSection, "addfile", path); });
}

}  // namespace tolvane

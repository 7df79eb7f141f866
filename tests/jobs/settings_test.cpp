/*
 * Checks where a user's settings live and how they are saved and read back. UserFolders works out
 * the home, configuration and data folders from the environment, Profile keeps each page's
 * settings in an ini file under the configuration folder, and PasswordVault protects the
 * remembered password with a key file under the data folder. The tests build their folders in a
 * temporary directory, save or hand-write values, then load them again. Bad or missing values must
 * end in defaults, and a password that can't be recovered must read as empty. The key file and the
 * ini value belong together: losing either loses the password.
 */
#include "FileOps.h"
#include "PasswordVault.h"
#include "Settings.h"
#include "UserFolders.h"

#include "TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

namespace {

using namespace tolvane;

// Folders of a user whose home is a temporary folder: no test may touch
// the real home.
UserFolders TempUser(const testkit::TempDir &dir)
{
    // Only the home folder is made here; the configuration and data folders are left for the code
    // under test to create when it first saves.
    UserFolders f;
    f.home = dir.path() + "/home";
    f.configHome = dir.path() + "/config";
    f.dataHome = dir.path() + "/data";
    mkdir(f.home.c_str(), 0700);
    return f;
}

// Gives 0 when the file can't be examined, which matches none of the modes expected below, so a
// missing file fails the check.
mode_t ModeOf(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(UserFolders, EnvironmentAndXdgUserDirs)
{
    testkit::TempDir dir;
    std::string home = dir.path() + "/h";
    // HOME has a trailing slash that must be dropped. The relative XDG_CONFIG_HOME must be ignored
    // in favour of ~/.config, as the XDG rules ask, while the absolute XDG_DATA_HOME is used as it
    // stands.
    std::map<std::string, std::string> env = {
        {"HOME", home + "/"}, {"XDG_CONFIG_HOME", "relative/ignored"}, {"XDG_DATA_HOME", dir.path() + "/d"}};
    // Behaves like the C getenv: null for an unset name, otherwise a pointer into the string held
    // by `env`, which must therefore outlive the calls.
    auto getenv = [&](const char *name) -> const char * {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    UserFolders f = UserFolders::FromEnvironment(getenv);
    EXPECT_EQ(f.home, home);
    EXPECT_EQ(f.configHome, home + "/.config");
    EXPECT_EQ(f.dataHome, dir.path() + "/d");
    EXPECT_EQ(f.ProfilePath(), home + "/.config/Velmora/PDF Tolvane/Profile.ini");
    EXPECT_EQ(f.DataFolder(), dir.path() + "/d/Velmora/PDF Tolvane");

    // Nothing configured and no Desktop folder: the home folder.
    EXPECT_EQ(f.DesktopFolder(), home);
    EXPECT_EQ(f.DefaultOutputFolder(), home + "/");
    ASSERT_TRUE(CreatePathDirectories(home + "/Documents/"));
    EXPECT_EQ(f.DocumentsFolder(), home + "/Documents");

    ASSERT_TRUE(CreatePathDirectories(f.configHome + "/"));
    // The first entry tests that $HOME is expanded, the second that escaped quotes inside the
    // value are unescaped.
    ASSERT_TRUE(testkit::WriteFile(f.configHome + "/user-dirs.dirs", "# comment\n"
                                                                     "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                                                     "XDG_DOCUMENTS_DIR=\"/srv/My \\\"Docs\\\"\"\n"));
    EXPECT_EQ(f.DesktopFolder(), home + "/Bureau");
    EXPECT_EQ(f.DocumentsFolder(), "/srv/My \"Docs\"");
    // The configured Bureau folder was not created, so the default output still falls back to the
    // home folder, although DesktopFolder names Bureau.
    EXPECT_EQ(f.DefaultOutputFolder(), home + "/");

    // A desktop entry that is the home folder itself must give one trailing slash, not two.
    ASSERT_TRUE(testkit::WriteFile(f.configHome + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n"));
    EXPECT_EQ(f.DefaultOutputFolder(), home + "/");
}

TEST(Profile, MissingFileGivesEveryDefault)
{
    testkit::TempDir dir;
    Profile p(TempUser(dir));
    std::string doc = dir.path() + "/home/My Doc/";
    EXPECT_EQ(p.Path(), dir.path() + "/config/Velmora/PDF Tolvane/Profile.ini");

    SplitPageSettings s = p.LoadSplitPage();
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.path, doc);
    EXPECT_EQ(s.every, "10");
    EXPECT_EQ(s.range, "1");
    // The return value of LoadSplitPage isn't the whole effect, so the folder is looked for on
    // disk.
    struct stat st;
    EXPECT_EQ(stat(doc.c_str(), &st), 0) << "loading a page creates the default folder";

    DeletePageSettings d = p.LoadDeletePage();
    EXPECT_EQ(d.mode, 0);
    EXPECT_FALSE(d.overwrite);
    EXPECT_EQ(d.path, doc + "Pagedelete.pdf");
    EXPECT_EQ(d.page, "1");
    EXPECT_EQ(d.from, "1");
    EXPECT_EQ(d.to, "2");
    EXPECT_EQ(d.range, "1");

    // The three pages keep their watermark and document information in separate sections, and each
    // must start from the same defaults.
    for (const char *section : {kSplitSection, kDeleteSection, kMergeSection}) {
        WatermarkSettings w = p.LoadWatermark(section);
        EXPECT_FALSE(w.enabled);
        EXPECT_EQ(w.text, "watermark");
        EXPECT_EQ(w.fontSize, 16);
        EXPECT_EQ(w.color, 255);
        EXPECT_EQ(w.position, 0);
        EXPECT_EQ(w.rotation, 0);
        EXPECT_EQ(w.offsetX, 0);
        EXPECT_EQ(w.offsetY, 0);
        EXPECT_FALSE(w.background);
        DocInfoSettings i = p.LoadDocInfo(section);
        EXPECT_FALSE(i.useInfo);
        // The joined text is empty just when all six fields are.
        EXPECT_EQ(i.title + i.author + i.subject + i.keywords + i.creator + i.producer, "");
    }
    EXPECT_EQ(p.LoadPassword(), "");
    EXPECT_EQ(p.LoadAddFile(), "");
}

TEST(Profile, OutOfRangeAndEmptyValuesFallBack)
{
    testkit::TempDir dir;
    Profile p(TempUser(dir));
    // Each value is just outside what is accepted, or empty: 9 is one past position 8, which the
    // round-trip test stores, and 2 is neither off nor on. They give the default, not the nearest
    // valid value.
    ASSERT_TRUE(testkit::WriteFile(p.Path(), "[Set]\ns_mode=7\ns_path=\nd_mode=-1\n"
                                             "[Sets]\nw_fpos=9\nw_tuse=2\n"));
    EXPECT_EQ(p.LoadSplitPage().mode, 0);
    EXPECT_EQ(p.LoadSplitPage().path, dir.path() + "/home/My Doc/");
    EXPECT_EQ(p.LoadDeletePage().mode, 0);
    EXPECT_EQ(p.LoadWatermark(kSplitSection).position, 0);
    EXPECT_FALSE(p.LoadWatermark(kSplitSection).enabled);
}

TEST(Profile, EverySettingRoundTripsAndSectionsStayApart)
{
    testkit::TempDir dir;
    Profile p(TempUser(dir));
    // Commas and blanks in the path and the range must come back whole, and "0" is kept as typed:
    // the profile doesn't judge this text.
    ASSERT_TRUE(p.SaveSplitPage({2, "/out/a, b/", "0", "1,5,7-10"}));
    DeletePageSettings d;
    d.mode = 1;
    d.overwrite = true;
    d.path = "/x/y.pdf";
    d.page = "3";
    d.from = "-4";
    d.to = "9";
    d.range = "2,4";
    ASSERT_TRUE(p.SaveDeletePage(d));
    // The values are given in member order: enabled, text, size, colour, position, rotation, the x
    // and y offsets, background. The negative ones make sure the sign survives the trip through
    // text.
    WatermarkSettings w{true, "Draft, do not copy", 40, 0x00FF8000, 8, -45, -10, 25, true};
    ASSERT_TRUE(p.SaveWatermark(kDeleteSection, w));
    DocInfoSettings info{true, "T, 1", "A", "S", "K", "C", "P"};
    ASSERT_TRUE(p.SaveDocInfo(kSplitSection, info));
    ASSERT_TRUE(p.SaveAddFile("/src/in.pdf"));

    // A second Profile over the same folders, so what it loads must come from the file and not
    // from the first object.
    Profile again(TempUser(dir));
    SplitPageSettings s = again.LoadSplitPage();
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.path, "/out/a, b/");
    EXPECT_EQ(s.every, "0");
    EXPECT_EQ(s.range, "1,5,7-10");
    DeletePageSettings d2 = again.LoadDeletePage();
    EXPECT_EQ(d2.mode, 1);
    EXPECT_TRUE(d2.overwrite);
    // Five fields are checked as one text: "/x/y.pdf", "3", "-4", "9" and "2,4" run together.
    EXPECT_EQ(d2.path + d2.page + d2.from + d2.to + d2.range, "/x/y.pdf3-492,4");
    WatermarkSettings w2 = again.LoadWatermark(kDeleteSection);
    EXPECT_TRUE(w2.enabled);
    EXPECT_EQ(w2.text, w.text);
    EXPECT_EQ(w2.fontSize, 40);
    EXPECT_EQ(w2.color, 0x00FF8000);
    EXPECT_EQ(w2.position, 8);
    EXPECT_EQ(w2.rotation, -45);
    EXPECT_EQ(w2.offsetX, -10);
    EXPECT_EQ(w2.offsetY, 25);
    EXPECT_TRUE(w2.background);
    // The watermark was saved for the delete page and the document information for the split page;
    // the opposite pair must still read as switched off.
    EXPECT_FALSE(again.LoadWatermark(kSplitSection).enabled);
    DocInfoSettings i2 = again.LoadDocInfo(kSplitSection);
    EXPECT_TRUE(i2.useInfo);
    EXPECT_EQ(i2.title, "T, 1");
    EXPECT_EQ(i2.author, "A");
    EXPECT_EQ(i2.subject, "S");
    EXPECT_EQ(i2.keywords + i2.creator + i2.producer, "KCP");
    EXPECT_FALSE(again.LoadDocInfo(kDeleteSection).useInfo);
    EXPECT_EQ(again.LoadAddFile(), "/src/in.pdf");
}

TEST(Profile, RememberedPasswordIsNeverStoredInTheClear)
{
    testkit::TempDir dir;
    UserFolders user = TempUser(dir);
    Profile p(user);
    const std::string secret = "s3cr3t-Pa55word";
    ASSERT_TRUE(p.SavePassword(secret));
    EXPECT_EQ(p.LoadPassword(), secret);

    std::string ini = testkit::ReadFile(p.Path());
    EXPECT_EQ(ini.find(secret), std::string::npos);
    // A separate vault over the same data folder finds the key that the save above created, since
    // the key's path depends on the folder alone.
    PasswordVault vault(user.DataFolder());
    std::string key = testkit::ReadFile(vault.KeyPath());
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find(secret), std::string::npos);
    // Key and folder are open to their owner only; the last test of damaged values shows that a
    // wider mode on the key makes it unusable.
    EXPECT_EQ(ModeOf(vault.KeyPath()), 0600u);
    EXPECT_EQ(ModeOf(user.DataFolder()), 0700u);

    // Two saves of one password give different values (fresh nonce).
    auto a = vault.Protect(secret), b = vault.Protect(secret);
    // Fatal, because both optionals are dereferenced next.
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(vault.Unprotect(*a).value_or(""), secret);
}

TEST(Profile, AStoredValueThatDoesNotDecryptIsNoPassword)
{
    testkit::TempDir dir;
    UserFolders user = TempUser(dir);
    Profile p(user);
    ASSERT_TRUE(p.SavePassword("hunter2"));
    std::string stored = ProfileGetString(p.Path(), kMainSection, "g_pass", "");
    ASSERT_FALSE(stored.empty());

    std::string flipped = stored;
    // Switching between '0' and '1' guarantees a change whatever the last character was, and keeps
    // the length the same.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    // Three kinds of damage: one character changed, the end cut off, and a value whose start looks
    // right but whose body is useless. Each must load as empty, not as garbled text.
    for (const std::string &bad : {flipped, stored.substr(0, stored.size() - 2), std::string("tvp1:zz")}) {
        ASSERT_TRUE(ProfileWriteString(p.Path(), kMainSection, "g_pass", bad));
        EXPECT_EQ(p.LoadPassword(), "") << bad;
    }

    // A lost key: the old value no longer decrypts.
    ASSERT_TRUE(ProfileWriteString(p.Path(), kMainSection, "g_pass", stored));
    // The undamaged value is put back and must work first, so the empty result after the key is
    // removed can be put down to the key.
    ASSERT_EQ(p.LoadPassword(), "hunter2");
    unlink(PasswordVault(user.DataFolder()).KeyPath().c_str());
    EXPECT_EQ(p.LoadPassword(), "");
    // A key others may read is not trusted.
    ASSERT_TRUE(p.SavePassword("again"));
    // The save just before made a new key in place of the lost one. Only its mode changes here,
    // not its content, and that is enough for the password to read as empty.
    chmod(PasswordVault(user.DataFolder()).KeyPath().c_str(), 0644);
    EXPECT_EQ(p.LoadPassword(), "");
}

TEST(Profile, APlainStoredPasswordIsThePasswordAndTheNextSaveProtectsIt)
{
    // Three saves that have nothing to do with the password: a single key, a whole page, and a
    // watermark in another section. Any of them must convert a plain value on the way.
    const struct {
        const char *what;
        std::function<bool(const Profile &)> save;
    } saves[] = {
        {"addfile", [](const Profile &p) { return p.SaveAddFile("/src/in.pdf"); }},
        {"a page's keys", [](const Profile &p) { return p.SaveSplitPage(p.LoadSplitPage()); }},
        {"watermark", [](const Profile &p) { return p.SaveWatermark(kDeleteSection, WatermarkSettings{}); }},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.what);
        // A new folder for each round, or the second one could meet a password that the first had
        // already converted.
        testkit::TempDir dir;
        UserFolders user = TempUser(dir);
        Profile p(user);
        const std::string secret = "plain Pa55, written by hand";
        // Written straight to the ini file, past SavePassword, the way a hand-edited profile would
        // hold it.
        ASSERT_TRUE(ProfileWriteString(p.Path(), kMainSection, "g_pass", secret));
        EXPECT_EQ(p.LoadPassword(), secret);
        ASSERT_TRUE(save.save(p));
        const std::string stored = ProfileGetString(p.Path(), kMainSection, "g_pass", "");
        EXPECT_TRUE(PasswordVault::IsProtectedForm(stored)) << stored;
        // The whole file is searched, not just the one key, so a plain copy left elsewhere in it
        // would be noticed as well.
        EXPECT_EQ(testkit::ReadFile(p.Path()).find(secret), std::string::npos);
        EXPECT_EQ(p.LoadPassword(), secret);
    }
}

}  // namespace

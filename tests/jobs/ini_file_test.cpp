/*
 * Pins down how profile text is read, changed and saved, first on documents held in memory and
 * then through the functions that work on a file path. The in-memory cases compare whole
 * serialized texts, so a lost or moved line shows as well as a wrong value. The file case writes
 * two keys in turn and reads both back, which fails if the second write drops the first.
 */
#include "IniFile.h"

#include "TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using tolvane::IniDocument;

TEST(IniDocument, LookupIsCaseInsensitiveFirstMatchAndTrimmed)
{
    IniDocument ini("[set]\n"
                    "  S_Mode =  2  \r\n"
                    "s_mode=1\n"
                    "noequals\n"
                    "[Sets]\n"
                    "w_text=a=b, c\n"
                    "[SET]\n"
                    "late=1\n");
    // The first of the two s_mode lines wins, so the answer is 2, not 1, with the blanks and the
    // carriage return trimmed off.
    EXPECT_EQ(ini.GetInt("Set", "s_mode", 9), 2);
    // Only the first equals sign separates key and value; later ones belong to the value.
    EXPECT_EQ(ini.GetString("SETS", "W_TEXT", ""), "a=b, c");
    // Only the first section of a name is looked at.
    EXPECT_EQ(ini.GetString("Set", "late", "dflt"), "dflt");
    EXPECT_EQ(ini.GetString("Set", "noequals", "dflt"), "dflt");
    EXPECT_EQ(ini.GetString("Nope", "s_mode", "dflt"), "dflt");
    EXPECT_EQ(ini.GetInt("Sets", "missing", -4), -4);
}

TEST(IniDocument, IntegersAreSignAndLeadingDigits)
{
    // A sign counts only with a digit right after it, so "- 3" is 0. Values beyond 32 bits stop at
    // the nearest limit instead of wrapping.
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -3 ", -3},
        {"- 3", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tolvane::ParseProfileInt(c.text), c.value) << c.text;
}

TEST(IniDocument, WritesReplaceInPlaceAppendToSectionAndKeepOtherLines)
{
    IniDocument ini("; written by hand\n"
                    "[Set]\n"
                    "S_MODE=1\n"
                    "odd line\n"
                    "\n"
                    "[Sets]\n"
                    "w_text=x\n");
    // The line stays where it was but takes the key's new spelling, while the section header keeps
    // its own.
    ini.SetInt("set", "s_mode", -2);
    // Line breaks are dropped from the value; kept, they would start a section [Evil] in the saved
    // text. The new key goes before the blank line that closes its section.
    ini.SetString("Set", "s_range", "1,3\r\n[Evil]\nx=1");
    // "Setd" must match neither Set nor Sets, so it gets a section of its own at the end.
    ini.SetString("Setd", "title", "T");
    EXPECT_EQ(ini.Serialize(), "; written by hand\n"
                               "[Set]\n"
                               "s_mode=-2\n"
                               "odd line\n"
                               "s_range=1,3[Evil]x=1\n"
                               "\n"
                               "[Sets]\n"
                               "w_text=x\n"
                               "[Setd]\n"
                               "title=T\n");
    IniDocument again(ini.Serialize());
    EXPECT_EQ(again.GetString("Set", "s_range", ""), "1,3[Evil]x=1");
    EXPECT_EQ(again.GetString("Evil", "x", "none"), "none");
}

TEST(IniFile, SavedFileRoundTripsAndIsUserOnly)
{
    testkit::TempDir dir;
    std::string path = dir.file("Profile.ini");
    EXPECT_EQ(tolvane::ProfileGetString(path, "Set", "s_range", "dflt"), "dflt");  // no file yet
    ASSERT_TRUE(tolvane::ProfileWriteString(path, "Set", "s_range", "1,5,7-10"));
    ASSERT_TRUE(tolvane::ProfileWriteString(path, "Sets", "w_foffx", "-12"));
    EXPECT_EQ(tolvane::ProfileGetString(path, "Set", "s_range", ""), "1,5,7-10");
    EXPECT_EQ(tolvane::ProfileGetInt(path, "Sets", "w_foffx", 0), -12);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace

// Stamp text macros, expanded against a fixed clock and a fixed page.
#include "StampMacros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

StampMacroInputs PageThreeOfTwelve()
{
    StampMacroInputs in;
    in.pageNumber = 3;
    in.pageCount = 12;
    in.title = "Annual report";
    in.author = "";
    in.subject = nullptr;
    in.outputName = "/home/ana/out/report_0003.pdf";
    in.now = StampTime{2026, 7, 4, 9, 5, 7};
    return in;
}

std::string Expand(const StampMacroInputs &in, const std::string &text)
{
    std::vector<char> out(text.size() + kStampMacroSlack);
    std::size_t n = ExpandStampMacros(in, text.c_str(), out.data(), out.size());
    EXPECT_EQ(n, std::string(out.data()).size());
    return out.data();
}

struct Case {
    const char *text;
    const char *expected;
};

TEST(StampMacros, ExpandsEveryMacroOnPageThreeOfTwelve)
{
    const Case cases[] = {
        // clock
        {"\\D", "04-07-2026"},
        {"\\d", "07-04-2026"},
        {"\\t", "09:05:07"},
        // page and count
        {"\\p/\\c", "3/12"},
        {"\\P", "3"},
        {"\\P+10", "13"},
        {"\\P-1", "2"},
        {"\\P-5", "-2"},
        {"\\P7", "10"},
        {"\\P12x", "15x"},
        {"\\P3+5", "008"},
        {"\\P3-2", "001"},
        {"\\P1+0", "3"},
        {"\\P0", "30"},  // 0 is no offset digit: the page, then the text "0"
        {"\\P+", "3"},   // a sign without digits adds nothing
        {"\\Px", "3x"},
        {"\\b[001]", "003"},
        {"\\b[1]", "3"},
        {"\\b[5]", "7"},
        {"\\b[0]", "3"},
        {"\\b[]", "3"},
        {"\\B[1]", "12"},
        {"\\B[0003]", "0014"},
        // Info slots: an empty or missing slot leaves the macro as written
        {"\\T", "Annual report"},
        {"\\A", "\\A"},
        {"\\S", "\\S"},
        // output file name, split at '/'
        {"\\F", "/home/ana/out"},
        {"\\f", "report_0003.pdf"},
        // escapes
        {"a\\nb", "a\nb"},
        {"\\\\", "\\"},
        {"\\\\p", "\\p"},
        {"\\h\\H", "1XXX"},
        // not macros: both bytes copied, a final backslash kept
        {"\\q\\z", "\\q\\z"},
        {"end\\", "end\\"},
        {"", ""},
        // malformed brackets: the backslash goes, the rest is text
        {"\\b", "b"},
        {"\\b[12", "b[12"},
        {"\\b[1x]", "b[1x]"},
        {"\\B(2)", "B(2)"},
        // mixed
        {"Page \\p of \\c, \\D", "Page 3 of 12, 04-07-2026"},
    };
    StampMacroInputs in = PageThreeOfTwelve();
    for (const Case &c : cases)
        EXPECT_EQ(Expand(in, c.text), c.expected) << "text: " << c.text;
}

TEST(StampMacros, FileNameWithoutFolder)
{
    StampMacroInputs in = PageThreeOfTwelve();
    in.outputName = "plain.pdf";
    EXPECT_EQ(Expand(in, "[\\F][\\f]"), "[][plain.pdf]");
    in.outputName = nullptr;  // a document written to memory has no name
    EXPECT_EQ(Expand(in, "[\\F][\\f]"), "[][]");
    // Backslashes are ordinary bytes in a Linux file name.
    in.outputName = "/tmp/a\\b.pdf";
    EXPECT_EQ(Expand(in, "\\f"), "a\\b.pdf");
}

TEST(StampMacros, LongDigitRunsAreConsumedAndBounded)
{
    StampMacroInputs in = PageThreeOfTwelve();
    std::string run(5000, '9');
    // Only nine digits count; all of them are eaten, nothing overflows.
    EXPECT_EQ(Expand(in, "\\P+" + run + "!"), "1000000002!");
    EXPECT_EQ(Expand(in, "\\P-" + run + "!"), "-999999996!");
    EXPECT_EQ(Expand(in, "\\P" + run + "!"), "1000000002!");
    // A bracket of 5000 digits pads to its own width.
    std::string padded = Expand(in, "\\b[" + std::string(4999, '0') + "1]");
    ASSERT_EQ(padded.size(), 5000u);
    EXPECT_EQ(padded.find_first_not_of('0'), 4999u);
    EXPECT_EQ(padded.back(), '3');
}

TEST(StampMacros, OutputNeverPassesTheBuffer)
{
    StampMacroInputs in = PageThreeOfTwelve();
    in.title = "0123456789";
    char out[8];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(ExpandStampMacros(in, "\\T\\T", out, 5), 4u);
    EXPECT_STREQ(out, "0123");
    EXPECT_EQ(out[5], 'Z');
    // Zero padding is cut the same way.
    EXPECT_EQ(ExpandStampMacros(in, "\\b[0000000001]", out, 4), 3u);
    EXPECT_STREQ(out, "000");
    EXPECT_EQ(ExpandStampMacros(in, "abc", out, 1), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ExpandStampMacros(in, nullptr, out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
}

}  // namespace

/*
 * Checks how a page list typed by the user becomes page numbers, first through the parser object
 * and last through the one-call ParsePageList. Parse takes the text, the page count and a flag for
 * keeping repeats, and returns 1 or 0; afterwards GetCount gives the number of pages, Next hands
 * them out one by one and ErrorText says what was wrong. Tables of accepted and rejected lists fix
 * the syntax, and further tests cover token length, repeats, reuse of a parser and long texts. A
 * failed Parse leaves no pages behind, so a caller that walks the result anyway gets 0 at once.
 */
#include "PageRangeParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolvane::PageRangeParser;
using Pages = std::vector<int>;

// Walks the result the way the jobs used to: GetCount() calls of Next().
Pages Walk(PageRangeParser &p)
{
    Pages out;
    // The count is read once, before the first Next(). The additional call after the loop must
    // give 0, which can't be mistaken for a page because pages start at 1.
    for (int i = 0, n = p.GetCount(); i < n; ++i)
        out.push_back(p.Next());
    EXPECT_EQ(p.Next(), 0) << "Next() must end with 0";
    return out;
}

struct GoodCase {
    const char *text;
    int maxPage;
    Pages pages;
};

TEST(PageRangeParser, AcceptedListsExpandInTokenOrderClampedAndWithoutRepeats)
{
    // Limits are clamped before a range is expanded: "25-" starts at 20 and gives page 20, "0"
    // becomes 1. A backward range such as "9-8" is accepted but adds nothing. Repeats keep their
    // first place, so "3,1-4" gives 3, 1, 2, 4. 4294967298 is 2^32 + 2, which would wrap to 2 in
    // 32 bits and turn the last list into a single page.
    const GoodCase cases[] = {
        {"1,5,7-10", 20, {1, 5, 7, 8, 9, 10}},
        {"-5", 20, {1, 2, 3, 4, 5}},
        {"18-", 20, {18, 19, 20}},
        {"25-", 20, {20}},
        {"0", 20, {1}},
        {"30", 20, {20}},
        {"3-30", 20, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"9-8", 20, {}},
        {"9-8,2", 20, {2}},
        {"3,1-4", 20, {3, 1, 2, 4}},
        {"3,1-2,3", 5, {3, 1, 2}},
        {"1,,3", 20, {1, 3}},
        {",2,", 20, {2}},
        {"  4  ", 20, {4}},
        {"-0", 20, {1}},
        {"0-", 3, {1, 2, 3}},
        {"0-0", 20, {1}},
        // A value past the int range is past the last page, not a wrapped
        // negative or small number.
        {"99999999999999999999", 20, {20}},
        {"2-4294967298", 5, {2, 3, 4, 5}},
    };
    for (const GoodCase &c : cases) {
        PageRangeParser p;
        ASSERT_EQ(p.Parse(c.text, c.maxPage, 0), 1) << c.text << ": " << p.ErrorText();
        EXPECT_EQ(Walk(p), c.pages) << c.text;
    }
}

TEST(PageRangeParser, RejectedListsGiveNoPagesAndSayWhere)
{
    // Blanks around a token are dropped, those inside it are an error, and a tab doesn't count as
    // a blank. An empty token, as in "1,,3", is skipped, yet one made of blanks fails with an
    // empty quote. A list of commas alone is quoted whole.
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"", "Invalid custom pages range!"},
        {",,,", "Analysis syntax error,near by ',,,'"},
        {"4a", "Analysis syntax error,near by '4a'"},
        {"1, 1 - 5 ,3", "Analysis syntax error,near by '1 - 5'"},
        {"1-2-3", "Analysis syntax error,near by '1-2-3'"},
        {"-", "Analysis syntax error,near by '-'"},
        {"5--", "Analysis syntax error,near by '5--'"},
        {"+3", "Analysis syntax error,near by '+3'"},
        {"2,\t3", "Analysis syntax error,near by '\t3'"},
        {"1, ,2", "Analysis syntax error,near by ''"},
        {"--3", "Analysis syntax error,near by '--3'"},
    };
    for (const auto &c : cases) {
        PageRangeParser p;
        EXPECT_EQ(p.Parse(c.text, 20, 0), 0) << c.text;
        EXPECT_EQ(p.ErrorText(), c.error) << c.text;
        EXPECT_EQ(p.GetCount(), 0) << c.text;
        EXPECT_EQ(p.Next(), 0) << c.text;
    }
}

TEST(PageRangeParser, TokenLengthLimitIsASyntaxErrorNotACut)
{
    // Leading zeros change the length but not the value, so 51 characters still mean page 7. With
    // one more zero, a cut at 51 characters would lose the 7 and pass as 0, that is page 1; the
    // list has to fail instead.
    std::string ok(50, '0');
    ok += "7";  // 51 characters
    std::string tooLong = "0" + ok;
    PageRangeParser p;
    ASSERT_EQ(p.Parse(ok, 20, 0), 1);
    EXPECT_EQ(Walk(p), Pages{7});
    EXPECT_EQ(p.Parse("1," + tooLong, 20, 0), 0);
    EXPECT_EQ(p.GetCount(), 0);
}

TEST(PageRangeParser, KeepDuplicatesListsEveryOccurrence)
{
    PageRangeParser p;
    // The last argument, 1, keeps repeats; with 0 this list would give 3, 1, 2, 4.
    ASSERT_EQ(p.Parse("3,1-4,3", 20, 1), 1);
    EXPECT_EQ(Walk(p), (Pages{3, 1, 2, 3, 4, 3}));
}

TEST(PageRangeParser, ParseAfterAFailureStartsClean)
{
    // One parser is used throughout, so pages 1 to 3 or the error about "x" would show up if a
    // later Parse didn't reset them.
    PageRangeParser p;
    ASSERT_EQ(p.Parse("1-3", 20, 0), 1);
    ASSERT_EQ(p.Parse("x", 20, 0), 0);
    EXPECT_EQ(p.GetCount(), 0);
    ASSERT_EQ(p.Parse("5", 20, 0), 1);
    EXPECT_TRUE(p.ErrorText().empty());
    EXPECT_EQ(Walk(p), Pages{5});
}

TEST(ParsePageList, ReadsTheWholeTextHoweverLong)
{
    // 150 at the end of a list longer than 255 characters must stay 150;
    // a text cut at 255 characters would end in "15".
    std::string text;
    // 125 times "1," is 250 characters and "11,150" brings the text to 256, one more than the cut
    // would keep. The repeated 1 appears once in the result.
    for (int i = 0; i < 125; ++i)
        text += "1,";
    text += "11,150";
    ASSERT_EQ(text.substr(0, 255).substr(250), "11,15");
    EXPECT_EQ(tolvane::ParsePageList(text, 200), (Pages{1, 11, 150}));
    EXPECT_EQ(tolvane::ParsePageList("2,x", 10), Pages{});
}

}  // namespace

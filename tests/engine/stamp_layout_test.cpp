// Stamp placement (anchors, rotation, offsets) and line layout, checked
// with a simple metric: every byte 10 points wide, 'W' 30 and a blank 5.
#include "StampLayout.h"
#include "StampPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The width is a plain sum over bytes, so expected breaks can be worked out by hand: "aa bb" is 10
// + 10 + 5 + 10 + 10 = 45.
double FakeWidth(const std::string &s)
{
    double w = 0;
    for (char c : s)
        w += c == 'W' ? 30 : c == ' ' ? 5 : 10;
    return w;
}

// Runs one layout and returns just the texts. Each call also checks that widths and texts stay
// parallel and that each width is the measured one cut to an int.
std::vector<std::string> Layout(const std::string &text, int boxWidth, int boxHeight, bool wrap, int pageWidth = 594,
                                int size = 10)
{
    StampLayoutBox box;
    box.size = size;
    box.boxWidth = boxWidth;
    box.boxHeight = boxHeight;
    box.wordWrap = wrap;
    box.pageWidth = pageWidth;
    StampLines lines;
    LayoutStampLines(FakeWidth, box, text, lines);
    EXPECT_EQ(lines.widths.size(), lines.texts.size());
    for (int i = 0; i < lines.count(); ++i)
        EXPECT_EQ(lines.widths[i], int(FakeWidth(lines.texts[i])));
    return lines.texts;
}

using Lines = std::vector<std::string>;

// A line feed ends a line and does not open another, so "AB\n" gives one line and empty text gives
// none, while two feeds in a row leave an empty line between.
TEST(StampLayout, BreaksLines)
{
    // A line has to stay below the box width: at 45, "aa bb" is exactly 45 wide and still breaks
    // after "aa". A glyph wider than the limit gets a line of its own, so the layout moves on with
    // each line.
    struct Case {
        const char *name;
        std::string text;
        // Zero turns a box limit off. Height 30 holds three lines of size 10 but one of size 16,
        // since two would need 32. The first line is kept even when the box is only 5 high.
        int boxWidth, boxHeight;
        bool wrap;
        // With page width 62, "aaa bbb" is 65 wide and breaks at the blank, which is dropped; a
        // box break keeps it at the start of the next line. Size 0 gives no line height to count
        // with, so a box height then cuts nothing off.
        int pageWidth, size;
        Lines expected;
    } cases[] = {
        {"trailing line feed", "AB\n", 0, 0, true, 594, 10, {"AB"}},
        {"empty line between", "A\n\nB", 0, 0, true, 594, 10, {"A", "", "B"}},
        {"empty text", "", 0, 0, true, 594, 10, {}},
        {"box height 30, size 16", "a\nb\nc\nd", 0, 30, true, 594, 16, {"a"}},
        {"box height 30, size 10", "a\nb\nc\nd", 0, 30, true, 594, 10, {"a", "b", "c"}},
        {"box lower than a line", "a\nb", 0, 5, true, 594, 10, {"a"}},
        {"box break keeps the blank", "aa bb cc", 45, 0, true, 594, 10, {"aa", " bb", " cc"}},
        {"box break without wrap", "abcdefg", 25, 0, false, 594, 10, {"ab", "cd", "ef", "g"}},
        {"box break, no blank to wrap at", "abcdefg", 25, 0, true, 594, 10, {"ab", "cd", "ef", "g"}},
        {"page break at the last blank", "aaa bbb ccc", 0, 0, true, 62, 10, {"aaa", "bbb", "ccc"}},
        {"word wider than the page", "abcdefghij klm", 0, 0, true, 62, 10, {"abcdef", "klm"}},
        {"page break without wrap", "abcdefghij", 0, 0, false, 62, 10, {"abcdef", "ghij"}},
        {"page break skips blanks", "abcdef   gh", 0, 0, false, 62, 10, {"abcdef", "gh"}},
        {"glyph wider than the box", "WWW", 20, 0, true, 594, 10, {"W", "W", "W"}},
        {"glyph wider than the page", "WW W", 0, 0, true, 20, 10, {"W", "W", "W"}},
        {"size 0 with a box height", "a\nb", 0, 30, true, 594, 0, {"a", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Layout(c.text, c.boxWidth, c.boxHeight, c.wrap, c.pageWidth, c.size), c.expected) << c.name;
}

TEST(StampLayout, StopsAtTheLineCapAndRecordsTheWidest)
{
    // Far more short lines than the cap allows, so the result must be exactly kMaxStampLines long.
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += "x\n";
    EXPECT_EQ(Layout(many, 0, 0, true).size(), size_t(kMaxStampLines));
    // Page overflow on every byte still ends at the cap.
    EXPECT_EQ(Layout(std::string(5000, 'W'), 0, 0, false, 20).size(), size_t(kMaxStampLines));

    StampLines lines;
    LayoutStampLines(FakeWidth, StampLayoutBox{}, "ab\nabcd\nc", lines);
    // The widest line is "abcd" with 40, and the shorter line after it must not lower the value.
    EXPECT_EQ(lines.widest, 40);
}

TEST(StampLayout, AlignsWithBlanksThatStayBelowTheGap)
{
    StampLines lines;
    // The three lines are 100, 40 and 90 wide, and the calls below align copies of them within a
    // width of 100.
    LayoutStampLines(FakeWidth, StampLayoutBox{}, "aaaaaaaaaa\naaaa\naaaaaaaaa", lines);
    ASSERT_EQ(lines.widest, 100);
    StampLines right = lines;
    AlignStampLines(FakeWidth, 100, false, true, right);
    EXPECT_EQ(right.texts[0], "aaaaaaaaaa");                       // widest: no padding
    EXPECT_EQ(right.texts[1], std::string(11, ' ') + "aaaa");      // gap 60: 11 blanks are 55
    EXPECT_EQ(right.texts[2], std::string(1, ' ') + "aaaaaaaaa");  // gap 10: 2 blanks would reach it
    // The widths still describe the text without its padding, so after alignment they no longer
    // match a fresh measurement of the texts.
    EXPECT_EQ(right.widths, lines.widths);

    StampLines centre = lines;
    // Centring uses half of the free space: (100 - 40) / 2 = 30 for the second line and (100 - 90)
    // / 2 = 5 for the third.
    AlignStampLines(FakeWidth, 100, true, false, centre);
    EXPECT_EQ(centre.texts[1], std::string(5, ' ') + "aaaa");  // gap 30: 5 blanks are 25
    EXPECT_EQ(centre.texts[2], "aaaaaaaaa");                   // gap 5: not even one blank

    StampLines left = lines;
    AlignStampLines(FakeWidth, 100, false, false, left);
    // With neither flag set the lines stay at the left and get no padding.
    EXPECT_EQ(left.texts, lines.texts);

    // Blanks without width: the cap, not an endless count.
    StampLines zero = lines;
    // This metric gives 0 to any text that starts with a blank, so adding blanks never closes the
    // gap and only kMaxAlignBlanks ends the padding. The 4 is the length of "aaaa".
    AlignStampLines([](const std::string &s) { return s[0] == ' ' ? 0.0 : FakeWidth(s); }, 100, false, true, zero);
    EXPECT_EQ(zero.texts[1].size(), size_t(kMaxAlignBlanks) + 4);
    // A very wide box is capped too.
    StampLines wide = lines;
    AlignStampLines(FakeWidth, 1000000, false, true, wide);
    // The gap of 999900 would take 199979 blanks of width 5, so the cap decides here as well.
    EXPECT_EQ(wide.texts[0].size(), size_t(kMaxAlignBlanks) + 10);
}

// The hundreds give the family and the units the style, as in Times-Roman 100 and Times-BoldItalic
// 103. Letter case is ignored but the whole name must match, so "Times" alone gives 0, as do empty
// and null names.
TEST(StampPlacement, StandardFontCodes)
{
    EXPECT_EQ(StandardFontCode("Times-Roman"), 100);
    EXPECT_EQ(StandardFontCode("times-roman"), 100);
    EXPECT_EQ(StandardFontCode("Times-BoldItalic"), 103);
    EXPECT_EQ(StandardFontCode("COURIER-boldoblique"), 203);
    EXPECT_EQ(StandardFontCode("Helvetica-Oblique"), 302);
    EXPECT_EQ(StandardFontCode("Symbol"), 400);
    EXPECT_EQ(StandardFontCode("ZapfDingbats"), 500);
    EXPECT_EQ(StandardFontCode("Arial"), 0);
    EXPECT_EQ(StandardFontCode("Times"), 0);
    EXPECT_EQ(StandardFontCode(""), 0);
    EXPECT_EQ(StandardFontCode(nullptr), 0);
}

// Codes -1 to -8 form a ring around the page, and each quarter turn moves two places along it: at
// 90, -3 becomes -1 and -1 wraps round to -7. The centre, -9, and values outside the anchor range
// come back unchanged.
TEST(StampPlacement, AnchorsTurnWithThePage)
{
    struct Case {
        int code, rotation, turned;
    } cases[] = {
        {-9, 90, -9},  {-1, 90, -7},  {-2, 90, -8},  {-3, 90, -1}, {-5, 180, -1}, {-4, 180, -8},
        {-1, 270, -3}, {-7, 270, -1}, {-8, 270, -2}, {-3, 0, -3},  {5, 90, 5},    {-10, 90, -10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TurnAnchorForRotation(c.code, c.rotation), c.turned) << c.code << " at " << c.rotation;
    // A quarter turn four times, and 90 then 270, come back; 180 is two quarters.
    for (int code = -8; code <= -1; ++code) {
        int q = code;
        for (int k = 0; k < 4; ++k)
            q = TurnAnchorForRotation(q, 90);
        // Four turns of two places make one full round of eight, for example -1, -7, -5, -3 and
        // back to -1.
        EXPECT_EQ(q, code);
        EXPECT_EQ(TurnAnchorForRotation(TurnAnchorForRotation(code, 90), 270), code);
        EXPECT_EQ(TurnAnchorForRotation(TurnAnchorForRotation(code, 90), 90), TurnAnchorForRotation(code, 180));
    }
}

TEST(StampPlacement, ResolvesAnchorsToBoxAndCentre)
{
    // For a box of 100 by 20 with margins of 1, the far corner is 600 - 100 - 1 = 499 and 800 - 20
    // - 1 = 779. A centred axis ignores the margin: (600 - 100) / 2 = 250.
    const StampPageGeometry page{600, 800, 0};
    struct Case {
        int code, x, y, cx, cy;
    } cases[] = {
        {-1, 1, 1, 51, 11},       {-2, 250, 1, 300, 11},    {-3, 499, 1, 549, 11},
        {-4, 499, 390, 549, 400}, {-5, 499, 779, 549, 789}, {-6, 250, 779, 300, 789},
        {-7, 1, 779, 51, 789},    {-8, 1, 390, 51, 400},    {-9, 250, 390, 300, 400},
    };
    for (const Case &c : cases) {
        // x and y carry the anchor code in and the box corner out. They count as an anchor only
        // when both hold the same code.
        int x = c.code, y = c.code, cx = 0, cy = 0;
        ResolveStampPosition(page, 100, 20, 1, 1, x, y, cx, cy);
        EXPECT_EQ((std::vector<int>{x, y, cx, cy}), (std::vector<int>{c.x, c.y, c.cx, c.cy})) << "code " << c.code;
    }
    // Unequal codes and plain values are a corner as given.
    int x = -1, y = -3, cx = 0, cy = 0;
    ResolveStampPosition(page, 100, 20, 1, 1, x, y, cx, cy);
    // The corner is kept and the centre is half a box further on: -1 + 50 = 49 and -3 + 10 = 7.
    EXPECT_EQ((std::vector<int>{x, y, cx, cy}), (std::vector<int>{-1, -3, 49, 7}));
    x = 30, y = 40;
    ResolveStampPosition(page, 100, 21, 1, 1, x, y, cx, cy);
    // Half of the odd height 21 is cut to 10, so the centre is at 40 + 10 = 50.
    EXPECT_EQ((std::vector<int>{x, y, cx, cy}), (std::vector<int>{30, 40, 80, 50}));
    // On a page turned a quarter, top left of the display is bottom left of the page.
    x = -1, y = -1;
    ResolveStampPosition(StampPageGeometry{600, 800, 90}, 100, 20, 1, 1, x, y, cx, cy);
    // Code -1 turns into -7 on this page before it is resolved, which gives the same corner as -7
    // on the upright page.
    EXPECT_EQ((std::vector<int>{x, y}), (std::vector<int>{1, 779}));
}

TEST(StampPlacement, RotationIsExactAtQuarterTurns)
{
    struct Case {
        double degrees, w, h;
    } cases[] = {{0, 200, 20},   {90, 20, 200},  {180, 200, 20}, {270, 20, 200},
                 {-90, 20, 200}, {450, 20, 200}, {-720, 200, 20}};
    for (const Case &c : cases) {
        double w = 200, h = 20;
        RotatedBoxExtent(w, h, c.degrees);
        EXPECT_EQ(w, c.w) << c.degrees;  // exact: truncation must not lose a point
        EXPECT_EQ(h, c.h) << c.degrees;
    }
    double w = 200, h = 20;
    RotatedBoxExtent(w, h, 45);
    // At 45 degrees both sides add their projections, (200 + 20) times the sine, so width and
    // height come out equal. This value is not exact in floating point, hence the tolerance.
    EXPECT_NEAR(w, 220 * 0.7071067811865476, 1e-9);
    EXPECT_NEAR(h, 220 * 0.7071067811865476, 1e-9);

    double x = 200, y = 0;
    // A positive angle takes the positive x axis to negative y, which fixes the direction of the
    // turn.
    RotatePoint(x, y, 90);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -200);
    x = 3, y = 4;
    RotatePoint(x, y, -180);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, -4);

    // The result lies from 0 to 359. The remainder operator in C++ keeps the sign of a negative
    // angle, so -1 has to be brought up to 359.
    EXPECT_EQ(NormalizeDegrees(-90), 270);
    EXPECT_EQ(NormalizeDegrees(-720), 0);
    EXPECT_EQ(NormalizeDegrees(725), 5);
    EXPECT_EQ(NormalizeDegrees(-1), 359);
}

TEST(StampPlacement, OffsetsFollowThePageRotation)
{
    struct Case {
        int rotation, ox, oy;
    } cases[] = {{0, 3, -5}, {90, 5, 3}, {180, -3, 5}, {270, -5, -3}};
    // At rotation 0 the y offset changes sign. A quarter turn swaps the axes, so (3, 5) becomes
    // (5, 3), and the results at 180 and 270 are those at 0 and 90 negated.
    for (const Case &c : cases) {
        int ox = 0, oy = 0;
        RotateOffsetForPage(c.rotation, 3, 5, ox, oy);
        EXPECT_EQ((std::vector<int>{ox, oy}), (std::vector<int>{c.ox, c.oy})) << c.rotation;
    }
    // The lowest int turns without overflowing.
    int ox = 0, oy = 0;
    // Rotation 270 negates both offsets, and the negated lowest int does not fit an int, so the
    // result stops at 2147483647.
    RotateOffsetForPage(270, -2147483647 - 1, -2147483647 - 1, ox, oy);
    EXPECT_EQ((std::vector<int>{ox, oy}), (std::vector<int>{2147483647, 2147483647}));
}

}  // namespace

// Text operators written into a content stream, byte for byte, and the
// width arithmetic behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ContentStream.h"
#include "GraphicsState.h"
#include "TextPage.h"
#include "fonts/FontLookup.h"
#include "text/TextOperators.h"
#include "text/TextState.h"

using textpage::Errors;
using textpage::Page;

namespace {

// True when at least one collected entry carries the code. Other errors beside it do not make it
// false, so the test that needs an exact number checks the size of the list itself.
bool HasError(int code)
{
    for (const auto &e : Errors())
        if (e.first == code)
            return true;
    return false;
}

// Each case runs its calls on a fresh page with Times-Roman as font 0 and
// compares what they wrote; "$" in the expected text stands for the
// document's resource tag.
TEST(TextOperators, GoldenBytes)
{
    // The expected string covers everything the calls wrote, down to the trailing blank, so an
    // operator written twice, too early or in another order fails the case. SetFont also sets the
    // leading to the font size, but TL is only written by the next show, which is why "12 TL"
    // follows Tf directly before the string.
    struct Case {
        const char *name;
        std::function<void(WriterContext *)> calls;
        const char *expected;
    } cases[] = {
        // clang-format off
        {"font then show", [](WriterContext *c) { SetFont(c, 0, 12); Show(c, "Hi"); },
         "BT /F$0 12 Tf 12 TL (Hi)Tj "},
        {"two shows share the text object", [](WriterContext *c) { SetFont(c, 0, 10); Show(c, "A"); Show(c, "B"); },
         "BT /F$0 10 Tf 10 TL (A)Tj (B)Tj "},
        {"position writes the whole matrix", [](WriterContext *c) { SetTextPos(c, 10, 20.5f); SetTextPos(c, 3, 4); },
         "BT 1 0 0 1 10 20.5 Tm 1 0 0 1 3 4 Tm "},
        {"zero spacing is written at once", [](WriterContext *c) { SetCharSpacing(c, 0); SetWordSpacing(c, 0); },
         "BT 0 Tc 0 Tw "},
        {"other spacing waits for the show",
         [](WriterContext *c) { SetFont(c, 0, 12); SetCharSpacing(c, 2); SetWordSpacing(c, 1.5f); Show(c, "x"); },
         "BT /F$0 12 Tf 12 TL 1.5 Tw 2 Tc (x)Tj "},
        {"spacing change rewrites TL",
         [](WriterContext *c) { SetFont(c, 0, 12); Show(c, "a"); SetLeading(c, 14); Show(c, "b"); Show(c, "c"); },
         "BT /F$0 12 Tf 12 TL (a)Tj 14 TL (b)Tj (c)Tj "},
        {"scaling only when it changes",
         [](WriterContext *c) { SetHorizScaling(c, 50); SetHorizScaling(c, 50); SetHorizScaling(c, 100); },
         "BT 50 Tz 100 Tz "},
        {"rise and rendering", [](WriterContext *c) {
             // Each repeated value must add nothing to the output. Rendering mode 8 lies outside
             // PDF's range of 0 to 7 and leaves no operator either.
             SetTextRise(c, 3); SetTextRise(c, 3); SetTextRendering(c, 1); SetTextRendering(c, 1);
             SetTextRendering(c, 8); },
         "BT 3 Ts 1 Tr "},
        {"next line inside a text object",
         [](WriterContext *c) { SetFont(c, 0, 12); Show(c, "a"); ContinueText(c, ""); ContinueText(c, "b(c)"); },
         "BT /F$0 12 Tf 12 TL (a)Tj ()'\n(b\\(c\\))'\n"},
        {"next line opens a text object",
         [](WriterContext *c) { SetFont(c, 0, 12); SetTextPos(c, 5, 100); EndTextObject(c); ContinueText(c, "z"); },
         "BT /F$0 12 Tf 1 0 0 1 5 100 Tm ET BT 1 0 0 1 5 88 Tm 12 TL (z)Tj "},
        {"clipping modes end the object after each string", [](WriterContext *c) {
             // Modes 4 to 7 add the glyphs to the clipping path, which takes effect at ET. The
             // second string then needs a new object with its own matrix: "A" is 722 units wide,
             // so at size 10 it starts at x = 7.22.
             SetFont(c, 0, 10); SetTextRendering(c, 4); SetTextPos(c, 0, 50); Show(c, "A"); Show(c, "B"); },
         "BT /F$0 10 Tf 4 Tr 1 0 0 1 0 50 Tm 10 TL (A)Tj ET BT 1 0 0 1 7.22 50 Tm 10 TL (B)Tj ET "},
        {"show at a position", [](WriterContext *c) { SetFont(c, 0, 10); ShowTextAt(c, "Q", 7, 8); },
         "BT /F$0 10 Tf 1 0 0 1 7 8 Tm 10 TL (Q)Tj "},
        {"show at with no text only moves", [](WriterContext *c) { ShowTextAt(c, nullptr, 7, 8); Show(c, ""); },
         ""},
        {"a text object opened by a setter restores our position",
         [](WriterContext *c) {
             // The save closes the text object with ET. SetFont is then the first call to need a
             // new one, and the matrix has to come right after BT, before Tf, or "A" would be
             // shown at the origin instead of 100 50.
             SetTextPos(c, 100, 50); SaveGraphicsState(c); RestoreGraphicsState(c); SetFont(c, 0, 10);
             Show(c, "A"); },
         "BT 1 0 0 1 100 50 Tm ET q Q BT 1 0 0 1 100 50 Tm /F$0 10 Tf 10 TL (A)Tj "},
        {"bytes above 127 pass as they are", [](WriterContext *c) { SetFont(c, 0, 10); Show(c, "caf\xE9\x80"); },
         "BT /F$0 10 Tf 10 TL (caf\xE9\x80)Tj "},
        // clang-format on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        // The cases name the font by the literal handle 0, so this must be the first font loaded
        // on the page. Mark comes after it, so that only the bytes of the case itself are
        // compared.
        ASSERT_EQ(FindFont(page.ctx, "Times-Roman", "host", 0), 0);
        page.Mark();
        c.calls(page.ctx);
        std::string expected = c.expected;
        // Replaces one "$" per round until none is left, which ends only as long as the tag
        // contains no "$" itself.
        for (size_t at; (at = expected.find('$')) != std::string::npos;)
            expected.replace(at, 1, page.tag());
        EXPECT_EQ(page.Take(), expected);
    }
}

TEST(TextOperators, ShowsWithoutAFontOrWithABadHandleWriteNothing)
{
    Page page;
    Show(page.ctx, "lost");
    ContinueText(page.ctx, "lost");
    EXPECT_EQ(page.Take(), "");
    EXPECT_TRUE(HasError(3));
    // ContinueText moved down all the same (leading 0 here: no move).
    Errors().clear();
    // No font is loaded on this page, so 5 and -1 are both invalid handles. Each call is refused
    // without output, and the current font stays at -1.
    SetFont(page.ctx, 5, 12);
    SetFont(page.ctx, -1, 12);
    EXPECT_EQ(page.Take(), "");
    EXPECT_TRUE(HasError(9));
    EXPECT_EQ(GetCurrentFont(page.ctx), -1);
    EXPECT_EQ(StringWidth(page.ctx, "abc", 5, 12), 0);
    EXPECT_EQ(StringWidth(nullptr, "abc", 0, 12), 0);
    EXPECT_EQ(GetCurrentFont(nullptr), -1);
}

// The settings build on each other, so the order of the steps matters. In Times-Roman "A", space
// and "B" are 722, 250 and 667 units: 16.39 at size 10, 17.39 with word spacing 1 for the one
// space, and 18.89 with character spacing 0.5 for three characters. Scaling by 50 halves the whole
// sum, spacing included.
TEST(TextOperators, WidthsCountSpacingScalingAndTheTextMatrix)
{
    Page page;
    int t = FindFont(page.ctx, "Times-Roman", "host", 0);
    int c = FindFont(page.ctx, "HeiseiMin-W3", "UniJIS-UCS2-H", 0);
    ASSERT_GE(c, 0);
    EXPECT_NEAR(StringWidth(page.ctx, "AB", t, 10), 13.89, 1e-4);
    SetWordSpacing(page.ctx, 1);
    EXPECT_NEAR(StringWidth(page.ctx, "A B", t, 10), 17.39, 1e-4);
    SetCharSpacing(page.ctx, 0.5f);
    EXPECT_NEAR(StringWidth(page.ctx, "A B", t, 10), 18.89, 1e-4);
    SetHorizScaling(page.ctx, 50);
    EXPECT_NEAR(StringWidth(page.ctx, "A B", t, 10), 18.89 / 2, 1e-4);
    EXPECT_NEAR(StringWidth(page.ctx, "A B!!", 3, t, 10), 18.89 / 2, 1e-4);  // counted bytes
    // Bytes above 127 index the widths unsigned (Euro, eacute).
    SetHorizScaling(page.ctx, 100);
    // Both resets are needed for the plain sum of glyph widths below. Word spacing is still 1 but
    // does not count, as the string has no space.
    SetCharSpacing(page.ctx, 0);
    EXPECT_NEAR(StringWidth(page.ctx, "\x80\xE9", t, 100), 50 + 44.4, 1e-3);
    EXPECT_EQ(StringWidth(page.ctx, "", t, 10), 0);
    EXPECT_EQ(StringWidth(page.ctx, "abc", c, 10), 0);  // CJK fonts have no widths

    // The show advances by the same width.
    SetFont(page.ctx, t, 10);
    // Word spacing 1 is still set, so the show ends at 100 + 17.39.
    SetTextPos(page.ctx, 100, 100);
    Show(page.ctx, "A B");
    EXPECT_NEAR(GetTextX(page.ctx), 117.39, 1e-3);
    // The next line goes back to the x where the line began, 100, and down by the leading of 10.
    // The "x" then advances by 500 units, or 5 points, to 105.
    ContinueText(page.ctx, "x");
    EXPECT_NEAR(GetTextY(page.ctx), 90, 1e-4);
    EXPECT_NEAR(GetTextX(page.ctx), 105, 1e-3);
}

TEST(TextOperators, DecorationLinesAreStrokedOutsideTheTextObject)
{
    Page page;
    int t = FindFont(page.ctx, "Times-Roman", "host", 0);
    SetFont(page.ctx, t, 10);
    SetTextPos(page.ctx, 100, 200);
    SetUnderline(page.ctx, 1);
    SetStrikeout(page.ctx, 1);
    page.Mark();
    Show(page.ctx, "AB");
    // Width 13.89; thickness 50 x 10 / 1000; underline at 200 - 1, strike
    // at 200 + 683 x 10 / 1000 / 2 - 1.
    EXPECT_EQ(page.Take(), "ET q 0.5 w 100 199 m 113.89 199 l S Q q 0.5 w 100 202.415 m "
                           "113.89 202.415 l S Q BT 1 0 0 1 100 200 Tm 10 TL (AB)Tj ");
    SetUnderline(page.ctx, 0);
    SetStrikeout(page.ctx, 0);
    SetOverline(page.ctx, 1);
    SetTextRise(page.ctx, 2);
    // Marking after the setters keeps the Ts operator out of the compared text. The line starts at
    // 113.89, where "AB" ended, and is 7.22 long.
    page.Mark();
    Show(page.ctx, "A");
    // Overline at y + ascent - offset, offset = (-1 + 2).
    std::string over = "ET q 0.5 w 113.89 205.83 m 121.11 205.83 l S Q BT ";
    EXPECT_EQ(page.Take().substr(0, over.size()), over);
    // A dashed, round-capped state around the text does not reach the line.
    SetDash(page.ctx, 3, 1);
    SetLineCap(page.ctx, 1);
    page.Mark();
    Show(page.ctx, "A");
    std::string solid = page.Take();
    // The 25 characters end in the first digits of the start point 121.11, which shows that cap
    // and dash are reset before the path begins.
    EXPECT_EQ(solid.substr(0, 25), "ET q 0.5 w 0 J [] 0 d 121") << solid;
    // A CJK font gets no lines.
    int c = FindFont(page.ctx, "HeiseiMin-W3", "UniJIS-UCS2-H", 0);
    SetFont(page.ctx, c, 10);
    page.Mark();
    // Two bytes form one UCS-2 character here. Overline is still switched on, so only the choice
    // of font keeps the " S Q" of a line out.
    Show(page.ctx, "\x30\x42");
    EXPECT_EQ(page.Take().find(" S Q"), std::string::npos);
}

// At the last save level the line's own save is refused: the string is
// still shown, without the line, and no restore ends a save of the caller.
TEST(TextOperators, ADecorationAtTheLastSaveLevelWritesNoUnmatchedRestore)
{
    Page page;
    int t = FindFont(page.ctx, "Times-Roman", "host", 0);
    // Starts at 1 because the page is already on level 0. The saves fill the levels up to the last
    // index, kGraphicsLevels - 1.
    for (int i = 1; i < kGraphicsLevels; ++i)
        SaveGraphicsState(page.ctx);
    ASSERT_EQ(page.ctx->stateLevel, kGraphicsLevels - 1);
    SetFont(page.ctx, t, 10);
    SetTextPos(page.ctx, 100, 200);
    SetUnderline(page.ctx, 1);
    page.Mark();
    textpage::Errors().clear();
    Show(page.ctx, "AB");
    const std::string shown = page.Take();
    EXPECT_EQ(shown.find('Q'), std::string::npos) << shown;
    EXPECT_EQ(shown.find(" w "), std::string::npos) << shown;
    EXPECT_NE(shown.find("(AB)Tj"), std::string::npos) << shown;
    EXPECT_EQ(page.ctx->stateLevel, kGraphicsLevels - 1);
    // The refused save is reported once, and skipping the line adds no further error.
    EXPECT_EQ(textpage::Errors().size(), 1u);
}

TEST(TextOperators, ParametersReachTheTextState)
{
    Page page;
    ASSERT_EQ(FindFont(page.ctx, "Times-Roman", "host", 0), 0);
    SetFont(page.ctx, 0, 10);
    SetParameterValue(page.ctx, "charspacing", 3);
    EXPECT_EQ(GetParameterValue(page.ctx, "charspacing", 0), 3);
    EXPECT_EQ(GetParameterValue(page.ctx, "fontsize", 0), 10);
    EXPECT_EQ(GetParameterValue(page.ctx, "font", 0), 0);
    EXPECT_NEAR(GetParameterValue(page.ctx, "capheight", 0), 0.662, 1e-6);
    EXPECT_NEAR(GetParameterValue(page.ctx, "descender", 0), -0.217, 1e-6);
    Errors().clear();
    EXPECT_EQ(GetParameterValue(page.ctx, "ascender", 7), 0);
    EXPECT_TRUE(HasError(9));
}

TEST(TextOperators, SaveLevelsKeepTheirOwnTextState)
{
    Page page;
    ASSERT_EQ(FindFont(page.ctx, "Times-Roman", "host", 0), 0);
    SetFont(page.ctx, 0, 10);
    SetCharSpacing(page.ctx, 2);
    SaveGraphicsState(page.ctx);
    EXPECT_EQ(GetCurrentFontSize(page.ctx), 10);  // copied into the new level
    SetFont(page.ctx, 0, 20);
    SetCharSpacing(page.ctx, 5);
    RestoreGraphicsState(page.ctx);
    EXPECT_EQ(GetCurrentFontSize(page.ctx), 10);
    EXPECT_EQ(GetParameterValue(page.ctx, "charspacing", 0), 2);
    page.Mark();
    // Tf is missing from the expected bytes because Q brings back the font written before q. TL
    // and Tc appear here for the first time, with the outer level's 10 and 2, not the 20 and 5 set
    // inside.
    Show(page.ctx, "a");
    // "Q" closed the text object: the show opens a new one with the matrix.
    EXPECT_EQ(page.Take(), "BT 1 0 0 1 0 0 Tm 10 TL 2 Tc (a)Tj ");
}

}  // namespace

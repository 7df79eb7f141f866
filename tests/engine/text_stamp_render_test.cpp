// The text stamp drawn through a recording target: every glyph is half the
// font size wide, so placement, turns, colour, outline, links and the
// stream flag can be checked call by call.
#include "TextStampRenderer.h"

#include "Parameters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

std::string RectText(const StampRect &r) { return Num(r.x1) + " " + Num(r.y1) + " " + Num(r.x2) + " " + Num(r.y2); }

class Recorder : public StampDrawTarget {
public:
    std::string log;
    int streams = 1;
    bool knowFont = true;

    int FindFont(const char *name, bool standard) override
    {
        Put(std::string("find ") + name + (standard ? " std" : ""));
        return knowFont ? 3 : -1;
    }
    void SetFont(int font, double size) override { Put("font " + Num(font) + " " + Num(size)); }
    double StringWidth(const std::string &text, int, double size) override { return text.size() * size / 2; }
    void SaveGraphicsState() override { Put("q"); }
    void RestoreGraphicsState() override { Put("Q"); }
    void Translate(double x, double y) override { Put("move " + Num(x) + " " + Num(y)); }
    void Rotate(double d) override { Put("turn " + Num(d)); }
    void SetRgbColor(double r, double g, double b) override { Put("rgb " + Num(r) + " " + Num(g) + " " + Num(b)); }
    void SetTextRendering(int mode) override { Put("tr " + Num(mode)); }
    void SetTextPos(double x, double y) override { Put("pos " + Num(x) + " " + Num(y)); }
    void Show(const std::string &text) override { Put("show " + text); }
    void NextLine() override { Put("next"); }
    void AddWebLink(const StampRect &r, const char *a) override { Put("web " + RectText(r) + " " + a); }
    void AddLocalLink(const StampRect &r, int page) override { Put("goto " + RectText(r) + " " + Num(page)); }
    void AddLaunchLink(const StampRect &r, const char *f) override { Put("launch " + RectText(r) + " " + f); }
    void AddPdfLink(const StampRect &r, const char *f, int page) override
    {
        Put("remote " + RectText(r) + " " + f + " " + Num(page));
    }
    int ContentStreamCount() override { return streams; }
    void FinishStampStream(int first, int background) override
    {
        Put("finish " + Num(first) + " " + Num(background));
        ++streams;
    }

private:
    void Put(const std::string &s) { log += (log.empty() ? "" : "|") + s; }
};

TextStamp Stamp(const char *text, int code)
{
    TextStamp s;
    s.fontName = "Times-Roman";
    s.text = text;
    s.x = s.y = code;
    s.boxWidth = s.boxHeight = 0;
    return s;
}

StampPage Page(int rotation, int count = 5)
{
    StampPage p;
    p.geometry = {600, 800, rotation};
    p.pageCount = count;
    return p;
}

std::string Draw(const TextStamp &s, const StampPage &page, int *result = nullptr, int streams = 1)
{
    Recorder r;
    r.streams = streams;
    StampMacroInputs m;
    m.pageNumber = 3;
    m.pageCount = 12;
    int rc = RenderTextStamp(s, page, m, r);
    if (result)
        *result = rc;
    return r.log;
}

TEST(TextStampRender, WritesTheStampCallByCall)
{
    TextStamp plain = Stamp("\\p/\\c", -1);  // "3/12": 4 glyphs of 8 at size 16

    TextStamp turned = Stamp("AB", -1);  // 16 by 18, turned a quarter: 18 by 16
    turned.rotation = 90;

    TextStamp styled = Stamp("AB\nABCD", 30);  // a corner, not an anchor
    styled.y = 40;
    styled.color = 0x00FF8000;  // blue 255, green 128, red 0
    styled.outline = 1;
    styled.alignment = 18;  // "AB" is 16 short of 32: two blanks (16) reach the gap, one is 8
    styled.xOffset = 10;
    styled.yOffset = 20;  // down
    styled.background = 1;

    TextStamp full = Stamp("AB", 0);  // (0, 0) is placed at (1, 1)
    full.rotation = 360;              // a full turn is drawn unturned

    struct Case {
        const char *name;
        TextStamp stamp;
        StampPage page;
        std::string expected;
    } cases[] = {
        {"top left, upright", plain, Page(0),
         "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|pos 1 785|show 3/12|next|Q|finish 0 0"},
        // 16 x 18 turned: 18 x 16; at (1, 1) its centre is (10, 9) from the top.
        {"top left, turned 90", turned, Page(0),
         "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|move 10 791|turn 90|pos -8 -7|show AB|next|Q|finish 0 0"},
        // On a page shown turned 90 the display's top left is the page's bottom left,
        // and the text turns with the page to read upright.
        {"top left on a page turned 90", Stamp("AB", -1), Page(90),
         "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|move 10 9|turn 90|pos -8 -7|show AB|next|Q|finish 0 0"},
        {"centre on a page turned 180", Stamp("AB", -9), Page(180),
         "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|move 300 400|turn 180|pos -8 -7|show AB|next|Q|finish 0 0"},
        {"corner, colour, outline, right aligned, offsets, background", styled, Page(0),
         "find Times-Roman std|font 3 16|q|font 3 16|rgb 0 0.501961 1|tr 1|pos 40 726|show  AB|next|show ABCD|next|"
         "tr 0|Q|finish 0 1"},
        {"zero corner and a full turn", full, Page(0),
         "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|pos 1 785|show AB|next|Q|finish 0 0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Draw(c.stamp, c.page), c.expected) << c.name;
}

TEST(TextStampRender, OffsetsFollowThePageAndTurnsAreNormalised)
{
    // Page turned 270 and stamp turned 90: no turn at all on the page, so
    // the unturned placement is used. The offset of 10 right and 20 down
    // as displayed is (-20, -10) in the unrotated page's coordinates.
    TextStamp s = Stamp("AB", -9);
    s.rotation = 90;
    s.xOffset = 10;
    s.yOffset = 20;
    // Box 16 x 18 at the centre: (292, 391) top-down.
    EXPECT_EQ(Draw(s, Page(270)),
              "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|pos 272 385|show AB|next|Q|finish 0 0");

    // A turn below zero on its own: -90 is 270.
    s = Stamp("AB", -9);
    s.rotation = -90;
    EXPECT_NE(Draw(s, Page(0)).find("|turn 270|"), std::string::npos);
}

TEST(TextStampRender, LinksClampTheirPages)
{
    struct Case {
        int kind;
        const char *target;
        int page;
        std::string link;  // "" when none is made
    } cases[] = {
        {1, "https://example.org/a", 0, "web 1 783 17 801 https://example.org/a"},
        {1, "", 0, ""},
        {2, nullptr, 0, "goto 1 783 17 801 1"},
        {2, nullptr, 99, "goto 1 783 17 801 5"},
        {3, "C:\\docs\\read me.txt", 0, "launch 1 783 17 801 C:/docs/read me.txt"},
        {4, "other.pdf", 99, "remote 1 783 17 801 other.pdf 99"},  // not limited by our page count
        {4, "other.pdf", -3, "remote 1 783 17 801 other.pdf 1"},
        {4, nullptr, 2, ""},
        {7, "x", 2, ""},
    };
    for (const Case &c : cases) {
        TextStamp s = Stamp("AB", -1);
        s.linkKind = c.kind;
        s.linkTarget = c.target;
        s.linkPage = c.page;
        std::string log = Draw(s, Page(0));
        std::string expected = "pos 1 785|" + (c.link.empty() ? "" : c.link + "|") + "show AB";
        EXPECT_NE(log.find(expected), std::string::npos) << c.kind << ": " << log;
    }
    // A turned stamp links the box around its centre.
    TextStamp s = Stamp("AB", -1);
    s.rotation = 90;
    s.linkKind = 2;
    EXPECT_NE(Draw(s, Page(0)).find("|goto 1 783 19 799 1|"), std::string::npos);
}

TEST(TextStampRender, DegenerateStampsNeverFailHard)
{
    int rc = -1;
    // No font: nothing written but the lookup.
    Recorder r;
    r.knowFont = false;
    EXPECT_EQ(RenderTextStamp(Stamp("AB", -1), Page(0), StampMacroInputs{}, r), 0);
    EXPECT_EQ(r.log, "find Times-Roman std");

    TextStamp s = Stamp("AB", -1);
    s.fontName = nullptr;
    EXPECT_EQ(Draw(s, Page(0), &rc), "");
    EXPECT_EQ(rc, 0);

    s = Stamp("AB", -1);
    s.fontName = "NoSuchFace";
    EXPECT_EQ(Draw(s, Page(0)).substr(0, 16), "find NoSuchFace|");

    // No text: the stamp's frame is still written and its stream closed.
    EXPECT_EQ(Draw(Stamp(nullptr, -1), Page(0), &rc, 4),
              "find Times-Roman std|font 3 16|q|font 3 16|rgb 1 0 0|pos 1 785|Q|finish 3 0");
    EXPECT_EQ(rc, 1);

    // Sizes of zero and below, and fields at the ends of the int range.
    for (int size : {0, -5}) {
        s = Stamp("a long text\nwith lines", -5);
        s.fontSize = size;
        s.boxHeight = 30;
        EXPECT_NE(Draw(s, Page(0), &rc).find("show with lines"), std::string::npos) << size;
        EXPECT_EQ(rc, 1);
    }
    s = Stamp("AB", -9);
    s.fontSize = 2147483647;
    s.xOffset = -2147483647 - 1;
    s.yOffset = 2147483647;
    s.rotation = 2147483647;
    s.boxWidth = 2147483647;
    Draw(s, Page(90), &rc);
    EXPECT_EQ(rc, 1);
    s.x = s.y = 2147483647;  // a corner at the far end
    Draw(s, Page(0), &rc);
    EXPECT_EQ(rc, 1);
}

// The outline switch is named by a parameter the table knows; a buffer
// too small for the name and its NUL gets none of it.
TEST(TextStampRender, CopyTextRenderingNameFitsOrWritesNothing)
{
    struct Case {
        std::size_t size;
        int rc;
        const char *text;
    } cases[] = {{64, 1, "textrendering"}, {14, 1, "textrendering"}, {13, 0, ""}, {1, 0, ""}};
    for (const Case &c : cases) {
        std::string buffer(c.size, 'x');
        EXPECT_EQ(c.rc, CopyTextRenderingName(buffer.data(), c.size)) << c.size;
        EXPECT_STREQ(c.text, buffer.c_str()) << c.size;
    }
    char untouched = 'x';
    EXPECT_EQ(0, CopyTextRenderingName(&untouched, 0));
    EXPECT_EQ('x', untouched);
    EXPECT_EQ(0, CopyTextRenderingName(nullptr, 64));
    char name[16];
    ASSERT_EQ(1, CopyTextRenderingName(name, sizeof name));
    EXPECT_GE(FindParameter(name), 0);
}

}  // namespace

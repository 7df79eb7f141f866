// The canvas records: paper table, size queries and sets, rotation snapping,
// and the drawing list's ownership of copied stamps.
#include <gtest/gtest.h>

#include <cstring>

#include "StampCanvas.h"

TEST(StampCanvas, DefaultCanvasIs594By792Unrotated)
{
    StampCanvas canvas;
    // A negative argument to the getters only reads; a positive one sets the value first and
    // returns the result.
    EXPECT_EQ(canvas.GetWidth(-1), 594);
    EXPECT_EQ(canvas.GetHeight(-1), 792);
    EXPECT_EQ(canvas.GetRotation(-1), 0);
    // An empty list has its tail on the canvas's own head node, not on null.
    EXPECT_EQ(canvas.tail, &canvas.head);
    EXPECT_EQ(canvas.sourceDocument, nullptr);
}

TEST(StampCanvas, PaperTableWinsUntilASizeIsSet)
{
    StampCanvas canvas(9, 100, 792);
    // Paper 9 is 612 by 792, so the table hides the stored width of 100. Zero reads without
    // setting, just as -1 does.
    EXPECT_EQ(canvas.GetWidth(0), 612);
    EXPECT_EQ(canvas.GetWidth(500), 500);
    // Setting a width drops the paper code to 0; otherwise the next read would give the table's
    // 612 again instead of 500.
    EXPECT_EQ(canvas.setup.paperCode, 0);
    EXPECT_EQ(canvas.GetWidth(-1), 500);
    EXPECT_EQ(canvas.GetHeight(-1), 792);

    // A set fills the other dimension from the table when it is not positive.
    StampCanvas empty(2, 0, 0);
    // Paper 2 is 2380 by 3368. Setting the height to 300 gives up the table, and the stored width
    // of 0 is replaced by 2380 so that the canvas keeps a usable width.
    EXPECT_EQ(empty.GetHeight(300), 300);
    EXPECT_EQ(empty.GetWidth(-1), 2380);

    // None of these codes is in the table, so the size given to the constructor stands.
    for (int code : {0, 13, -1}) {
        StampCanvas custom(code, 123, 456);
        EXPECT_EQ(custom.GetWidth(-1), 123) << code;
        EXPECT_EQ(custom.GetHeight(-1), 456) << code;
    }
}

TEST(StampCanvas, PaperSizeForCoversTheTableOnly)
{
    struct Case {
        int code, width, height;
    } cases[] = {{1, 594, 792}, {2, 2380, 3368}, {6, 421, 595}, {9, 612, 792}, {12, 792, 1224}};
    for (const Case &c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(PaperSizeFor(c.code, w, h), 1) << c.code;
        EXPECT_EQ(w, c.width) << c.code;
        EXPECT_EQ(h, c.height) << c.code;
    }
    // The odd start value shows that a miss returns 0 and leaves both outputs alone.
    int w = -7, h = -7;
    EXPECT_EQ(PaperSizeFor(13, w, h), 0);
    EXPECT_EQ(PaperSizeFor(0, w, h), 0);
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -7);
}

TEST(StampCanvas, RotationSnapsToQuarterTurns)
{
    // The angle is first brought into one turn and then taken to the nearest quarter, with ties
    // going down: -100 becomes 260 and then 270, 315 stays at 270, and 316 goes on to 0.
    struct Case {
        int stored, expected;
    } cases[] = {{400, 0}, {-100, 270}, {316, 0}, {315, 270}, {135, 90}, {136, 180}, {45, 0}, {46, 90}, {225, 180}};
    for (const Case &c : cases) {
        StampCanvas canvas(1, 594, 792, c.stored);
        EXPECT_EQ(canvas.GetRotation(-1), c.expected) << c.stored;
    }
    StampCanvas canvas;
    EXPECT_EQ(canvas.GetRotation(100), 90);
    EXPECT_EQ(canvas.GetRotation(-5), 90);  // a negative value only re-reads
}

TEST(StampCanvas, AddTextKeepsDeepCopiesAndFreesThem)
{
    StampCanvas canvas;
    char text[] = "Draft";
    TextStamp stamp;
    stamp.text = text;
    stamp.fontSize = 30;
    ASSERT_EQ(canvas.AddText(&stamp), 1);
    // The link is set between the two adds, so the first copy must keep its null link while the
    // second has its own.
    stamp.linkTarget = "https://example.org/";
    ASSERT_EQ(canvas.AddText(&stamp), 1);
    text[0] = 'X';  // the canvas holds its own copy

    DrawNode *first = canvas.head.next;
    ASSERT_NE(first, nullptr);
    auto *copy = static_cast<TextStamp *>(first->item);
    EXPECT_EQ(first->kind, kDrawText);
    EXPECT_STREQ(copy->text, "Draft");
    EXPECT_STREQ(copy->fontName, "Courier");
    // The stamp's default font name is duplicated as well; a shared pointer would tie the copy to
    // memory the canvas does not own.
    EXPECT_NE(copy->fontName, stamp.fontName);
    EXPECT_EQ(copy->linkTarget, nullptr);
    EXPECT_EQ(copy->fontSize, 30);
    ASSERT_NE(first->next, nullptr);
    EXPECT_STREQ(static_cast<TextStamp *>(first->next->item)->linkTarget, "https://example.org/");
    EXPECT_EQ(canvas.tail, first->next);
    EXPECT_EQ(canvas.AddText(nullptr), 0);

    // Freed under the sanitizers; the canvas can be filled again.
    canvas.FreeDrawList();
    EXPECT_EQ(canvas.head.next, nullptr);
    // The tail must return to the head along with the cleared link, because a tail left on a freed
    // node would spoil the next add.
    EXPECT_EQ(canvas.tail, &canvas.head);
    stamp.fontName = nullptr;
    EXPECT_EQ(canvas.AddText(&stamp), 1);
    // A null string is copied as null, not as an empty string or the default name.
    EXPECT_EQ(static_cast<TextStamp *>(canvas.head.next->item)->fontName, nullptr);
}

// Graphics-state, path and colour operators: the exact bytes they put into
// a content stream (each setter only when the value changes), their save
// levels, and what they refuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ColorState.h"
#include "GraphicsState.h"
#include "OutputBuffer.h"
#include "Patterns.h"
#include "WriterRecord.h"

namespace {

// Shared by all tests and emptied by each new OpenPage, so codes must be checked before another
// page object is made.
std::vector<int> g_errors;

// The handler returns to the writer, so a test sees what an operator does after it has reported an
// error.
void RecordError(WriterContext *, int code, const char *) { g_errors.push_back(code); }
uint64_t FixedTick(WriterContext *) { return 42; }

// A page of a new in-memory document with an uncompressed content stream.
struct OpenPage {
    WriterContext *ctx = nullptr;
    OpenPage(bool beginPage = true)
    {
        g_errors.clear();
        ctx = NewWriterContext(RecordError, nullptr, nullptr, nullptr, 0);
        // Set before the output is opened, so that whatever the writer derives from the tick is
        // the same on each run.
        ctx->tickFn = FixedTick;
        OpenOutput(ctx, nullptr);
        // This must precede BeginPage, which opens the content stream; Body() compares plain text
        // and could not read a compressed one.
        ctx->compressionLevel = 0;
        if (beginPage)
            BeginPage(ctx, 200, 200, 0);
    }
    ~OpenPage() { FreeWriterContext(ctx); }
    // Everything written into the open content stream so far.
    std::string Body() const
    {
        const OutputBuffer *ob = ctx->output;
        const char *start = reinterpret_cast<const char *>(ob->start);
        // bodyStart counts from the start of the document, but the buffer holds just the bytes
        // after the flushed ones. With bodyStart 900 and flushed 600, the body begins at index 300
        // of the buffer. This holds only while the stream is open and its start has not been
        // flushed.
        return std::string(start + (ctx->stream.bodyStart - ob->flushed), start + (ob->current - ob->start));
    }
    // Unlike Body(), this needs no open content stream, so it can show that nothing was written
    // between pages.
    int64_t Written() const { return OutputBuffer::GetOffset(ctx); }
};

struct Case {
    const char *name;
    std::function<void(WriterContext *)> draw;
    const char *bytes;
};

void RunCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case puts the recorded state back to its defaults; otherwise a value
        // set by one case could suppress output in the next.
        OpenPage page;
        c.draw(page.ctx);
        EXPECT_EQ(c.bytes, page.Body());
    }
}

TEST(ContentOperators, GraphicsStateAndPathsWriteExactBytes)
{
    RunCases({
        {"identity transforms write nothing",
         [](WriterContext *c) {
             Translate(c, 0, 0);
             Scale(c, 1, 1);
             Rotate(c, 0);
             Concat(c, Matrix{1, 0, 0, 1, 0, 0});
         },
         ""},
        {"saved rectangle",
         [](WriterContext *c) {
             SaveGraphicsState(c);
             Rect(c, 10, 5, 3, 25);
             FillStroke(c);
             RestoreGraphicsState(c);
         },
         "q 10 5 3 25 re B Q "},
        {"even-odd fill",
         [](WriterContext *c) {
             c->fillRule = 1;
             Rect(c, 0, 0, 1, 1);
             FillStroke(c);
         },
         "0 0 1 1 re B* "},
        {"lines",
         [](WriterContext *c) {
             MoveTo(c, 1, 2);
             LineTo(c, 3.25f, -4);
             Stroke(c);
         },
         "1 2 m 3.25 -4 l S "},
        {"second move adds to the path",
         [](WriterContext *c) {
             MoveTo(c, 1, 1);
             Rect(c, 2, 2, 3, 3);
             FillStroke(c);
         },
         "1 1 m 2 2 3 3 re B "},
        {"matrices",
         [](WriterContext *c) {
             // Each call writes its own cm; they are not merged. For 90 degrees the cosine is 0
             // and the sine 1, giving 0 1 -1 0, so a tiny rounding remainder in the cosine must
             // not reach the output.
             Translate(c, 10.5f, -3);
             Scale(c, 2, 0.5f);
             Rotate(c, 90);
         },
         "1 0 0 1 10.5 -3 cm 2 0 0 0.5 0 0 cm 0 1 -1 0 0 0 cm "},
        {"line width only when it changes",
         [](WriterContext *c) {
             // Width 1 is the default and writes nothing, the second 2 is no change, and 0 and -1
             // are refused, which leaves a single "2 w".
             SetLineWidth(c, 1);
             SetLineWidth(c, 2);
             SetLineWidth(c, 2);
             SetLineWidth(c, 0);
             SetLineWidth(c, -1);
         },
         "2 w "},
        {"a restore brings the level below back",
         [](WriterContext *c) {
             SaveGraphicsState(c);
             SetLineWidth(c, 3);
             RestoreGraphicsState(c);
             // The Q has put the width back to 1 in the reader, so the record must go back as
             // well. If it still said 3, this call would write nothing and the line would be drawn
             // too thin.
             SetLineWidth(c, 3);
         },
         "q 3 w Q 3 w "},
        {"dash patterns",
         [](WriterContext *c) {
             // Solid is the starting state, so the first call writes nothing. A real dash is
             // written each time, even when repeated, while a repeated solid line is not; the
             // negative length is refused.
             SetDash(c, 0, 0);
             SetDash(c, 3, 3);
             SetDash(c, 3, 3);
             SetDash(c, -1, 2);
             SetDash(c, 0, 0);
             SetDash(c, 0, 0);
         },
         "[3 3] 0 d [3 3] 0 d [] 0 d "},
        {"joins, caps, miter limits and flatness in range",
         [](WriterContext *c) {
             // Joins 3 and -1, miter limit 0.5 and flatness 101 and -1 are out of range and leave
             // no bytes. Join 0 and miter limit 10 are the defaults, so they are silent too.
             SetLineJoin(c, 3);
             SetLineJoin(c, -1);
             SetLineJoin(c, 0);
             SetLineJoin(c, 1);
             SetLineCap(c, 2);
             SetLineCap(c, 2);
             SetMiterLimit(c, 0.5f);
             SetMiterLimit(c, 10);
             SetMiterLimit(c, 4);
             SetFlat(c, 101);
             SetFlat(c, -1);
             SetFlat(c, 5);
             SetFlat(c, 5);
         },
         "1 j 2 J 4 M 5 i "},
        {"defaults after changes",
         [](WriterContext *c) {
             SetLineWidth(c, 2);
             SetLineCap(c, 1);
             SetDash(c, 1, 2);
             SetColor(c, "fill", "gray", 0.5f, 0, 0, 0);
             // Only what differs from the defaults is written back: colour, width, cap and dash.
             // Join and miter limit were not touched and do not appear.
             SetGraphicsDefaults(c);
         },
         "2 w 1 J [1 2] 0 d 0.5 g 0 g 1 w 0 J [] 0 d "},
        {"graphics operators close a text object first",
         [](WriterContext *c) {
             WriteText(c, "BT ");
             // The mode is set by hand to match the BT just written, so that MoveTo finds a text
             // object open and must write ET before its own bytes.
             c->contentMode = 3;
             MoveTo(c, 1, 1);
             Stroke(c);
         },
         "BT ET 1 1 m S "},
        {"painting without a path writes nothing", [](WriterContext *c) { FillStroke(c); }, ""},
    });
}

TEST(ContentOperators, MatrixOfTheLevelFollowsEveryConcat)
{
    OpenPage page;
    Rotate(page.ctx, 90);
    Translate(page.ctx, 10, 0);
    GraphicsState *g = CurrentGraphicsState(page.ctx);
    // translate x rotate: the translation is turned with the page space.
    EXPECT_NEAR(0, g->a, 1e-6);
    EXPECT_NEAR(1, g->b, 1e-6);
    EXPECT_NEAR(-1, g->c, 1e-6);
    EXPECT_NEAR(0, g->d, 1e-6);
    // The turned matrix is 0 1 -1 0, so the shift (10, 0) becomes e = 10*0 + 0*-1 = 0 and f = 10*1
    // + 0*0 = 10. Multiplying the other way round would give e = 10 and f = 0.
    EXPECT_NEAR(0, g->e, 1e-5);
    EXPECT_NEAR(10, g->f, 1e-5);
    SaveGraphicsState(page.ctx);
    Scale(page.ctx, 2, 2);
    RestoreGraphicsState(page.ctx);
    // The state is fetched again because saving and restoring change the level. Had the scale
    // survived the restore, b would be 2.
    EXPECT_NEAR(1, CurrentGraphicsState(page.ctx)->b, 1e-6);
}

TEST(ContentOperators, CurrentPointIsTheLastPathPoint)
{
    OpenPage page;
    MoveTo(page.ctx, 5, 6);
    LineTo(page.ctx, 7, 8);
    EXPECT_EQ(7, GetParameterValue(page.ctx, "currentx", 0));
    EXPECT_EQ(8, GetParameterValue(page.ctx, "currenty", 0));
    Stroke(page.ctx);
    // Painting ends the path, and without a path the current point reads as 0.
    EXPECT_EQ(0, GetParameterValue(page.ctx, "currentx", 0));
}

TEST(ContentOperators, SaveLevelsStopAtTheLastAndRestoreAtTheFirst)
{
    OpenPage page;
    // There is nothing to restore at level 0: the call reports code 3 and writes no Q, as the body
    // checked below shows.
    RestoreGraphicsState(page.ctx);
    EXPECT_EQ(std::vector<int>{3}, g_errors);
    for (int i = 0; i < 10; i++)
        SaveGraphicsState(page.ctx);
    // Nine saves succeed, reaching level 9; the tenth adds the second code 3 and must write no q,
    // or the stream would hold more saves than the writer can restore.
    EXPECT_EQ((std::vector<int>{3, 3}), g_errors);
    std::string nine;
    for (int i = 0; i < 9; i++)
        nine += "q ";
    EXPECT_EQ(nine, page.Body());
    EXPECT_EQ(9, page.ctx->stateLevel);
    // The page's end restores every level, so the stream ends balanced.
    EndPage(page.ctx);
    EXPECT_EQ(0, page.ctx->stateLevel);
}

TEST(ContentOperators, ZeroScaleIsReportedAndStillWritten)
{
    OpenPage page;
    Scale(page.ctx, 0, 2);
    EXPECT_EQ(std::vector<int>{9}, g_errors);
    // Unlike a zero line width, a zero scale is not dropped: the error is reported and the matrix
    // still goes out.
    EXPECT_EQ("0 0 0 2 0 0 cm ", page.Body());
}

TEST(ContentOperators, NothingIsWrittenWithoutAnOpenContentStream)
{
    OpenPage page(false);
    int64_t before = page.Written();
    SaveGraphicsState(page.ctx);
    SetLineWidth(page.ctx, 3);
    Rect(page.ctx, 0, 0, 5, 5);
    Stroke(page.ctx);
    Translate(page.ctx, 1, 1);
    SetColor(page.ctx, "fill", "rgb", 1, 0, 0, 0);
    EXPECT_EQ(before, page.Written());
    // How many calls report is left open, but there must be at least one report and each must
    // carry the scope code.
    EXPECT_FALSE(g_errors.empty());
    for (int code : g_errors)
        EXPECT_EQ(kErrorScope, code);
}

TEST(ContentOperators, ColourSettersWriteOnlyChanges)
{
    RunCases({
        {"both sides",
         [](WriterContext *c) {
             // One call for both sides writes the fill operator, then the stroke operator; the
             // repeat changes neither side and adds nothing.
             SetColor(c, "both", "rgb", 1, 0, 0, 0);
             SetColor(c, "both", "rgb", 1, 0, 0, 0);
         },
         "1 0 0 rg 1 0 0 RG "},
        {"equal components are gray", [](WriterContext *c) { SetColor(c, "fill", "rgb", 0.5f, 0.5f, 0.5f, 0); },
         "0.5 g "},
        {"black on a fresh page is already set", [](WriterContext *c) { SetColor(c, "both", "gray", 0, 0, 0, 0); }, ""},
        {"stroke only",
         [](WriterContext *c) {
             SetColor(c, "stroke", "cmyk", 0.1f, 0.2f, 0.3f, 0.4f);
             // Fill and stroke are recorded apart, so the same components must be written again
             // for the other side, with the lower-case operator.
             SetColor(c, "fill", "cmyk", 0.1f, 0.2f, 0.3f, 0.4f);
         },
         "0.1 0.2 0.3 0.4 K 0.1 0.2 0.3 0.4 k "},
        {"a hair above one is one", [](WriterContext *c) { SetColor(c, "fill", "gray", 1.00001f, 0, 0, 0); }, "1 g "},
        {"out of range is refused",
         [](WriterContext *c) {
             // Together with the case above, this brackets the tolerance: 1.00001 is taken as 1,
             // while 1.0001 is refused.
             SetColor(c, "fill", "gray", 1.0001f, 0, 0, 0);
             SetColor(c, "fill", "rgb", -0.001f, 0, 0, 0);
             SetColor(c, "fill", "cmyk", 0, 0, 2, 0);
         },
         ""},
        {"names are exact",
         [](WriterContext *c) {
             SetColor(c, "Fill", "rgb", 1, 0, 0, 0);
             SetColor(c, "fill", "RGB", 1, 0, 0, 0);
             SetColor(c, "", "rgb", 1, 0, 0, 0);
             SetColor(c, "fill", nullptr, 1, 0, 0, 0);
         },
         ""},
        {"a restore brings the colour back",
         [](WriterContext *c) {
             SaveGraphicsState(c);
             SetColor(c, "fill", "rgb", 0, 0, 1, 0);
             RestoreGraphicsState(c);
             // After the restore the fill is black again, so black writes nothing and the blue
             // that follows has to be written a second time.
             SetColor(c, "fill", "gray", 0, 0, 0, 0);
             SetColor(c, "fill", "rgb", 0, 0, 1, 0);
         },
         "q 0 0 1 rg Q 0 0 1 rg "},
    });
}

TEST(ContentOperators, ColourErrorCodes)
{
    const struct {
        const char *which, *space;
        float c1;
        int code;
    } cases[] = {
        {"fill", "gray", 1.0001f, 11}, {"fill", "gray", -0.5f, 11}, {"Fill", "gray", 0.5f, 9},
        {"", "gray", 0.5f, 9},         {"fill", "lab", 0.5f, 9},    {"fill", "", 0.5f, 9},
        {"fill", "spot", 0, 9},        {"fill", "pattern", 0, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.which) + " " + c.space);
        OpenPage page;
        SetColor(page.ctx, c.which, c.space, c.c1, 0, 0, 0);
        ASSERT_FALSE(g_errors.empty());
        EXPECT_EQ(c.code, g_errors.front());
        EXPECT_EQ("", page.Body());
    }
}

TEST(ContentOperators, ColourBetweenPagesChangesOnlyTheRecord)
{
    OpenPage page(false);
    int64_t before = page.Written();
    SetColor(page.ctx, "fill", "rgb", 0, 1, 0, 0);
    EXPECT_EQ(before, page.Written());
    EXPECT_EQ(kDeviceRGB, CurrentColorState(page.ctx)->fill.kind);
    // A page begins black, as its content stream does.
    BeginPage(page.ctx, 100, 100, 0);
    // The green set between pages must not survive BeginPage. Black therefore writes nothing, and
    // green is written in full; a record that still said green would have produced "0 g" first.
    SetColor(page.ctx, "fill", "gray", 0, 0, 0, 0);
    SetColor(page.ctx, "fill", "rgb", 0, 1, 0, 0);
    EXPECT_EQ("0 1 0 rg ", page.Body());
}

TEST(ContentOperators, SpotColoursAreNamedByTagAndHandle)
{
    OpenPage page;
    WriterContext *ctx = page.ctx;
    // The fill colour at the time of AddSpotColor gives the ink its look: the render test sets the
    // same 1 0.8 0 and finds 128, 102, 0 at half tint.
    SetColor(ctx, "fill", "rgb", 1, 0.8f, 0, 0);
    int gold = AddSpotColor(ctx, "Gold");
    ASSERT_EQ(0, gold);
    // The first component carries the handle and the second the tint. Repeating the same pair
    // writes nothing.
    SetColor(ctx, "fill", "spot", float(gold), 0.5f, 0, 0);
    SetColor(ctx, "fill", "spot", float(gold), 0.5f, 0, 0);
    SetColor(ctx, "stroke", "spot", float(gold), 1, 0, 0);
    // Read from the context, because resource names are built from CS, this tag and the handle.
    std::string tag = ctx->resourceTag;
    EXPECT_EQ("1 0.8 0 rg /CS" + tag + "0 cs 0.5 scn /CS" + tag + "0 CS 1 SCN ", page.Body());
    EXPECT_EQ("/CS" + tag + "0 " + std::to_string(ctx->colorSpaces->entries[0].objectId) + " 0 R ",
              TakeUsedColorSpaceEntries(ctx));
    // Listed once: the page's resources cleared the flag.
    EXPECT_EQ("", TakeUsedColorSpaceEntries(ctx));
    // A pattern space is no spot colour.
    int pattern = AddColorSpace(ctx, kPatternSpace);
    // Earlier codes are dropped so that the comparison sees this one call.
    g_errors.clear();
    SetColor(ctx, "fill", "spot", float(pattern), 1, 0, 0);
    EXPECT_EQ(std::vector<int>{9}, g_errors);
}

TEST(ContentOperators, ColourSpaceTableGrowsAndKeepsHandles)
{
    OpenPage page;
    std::vector<int> handles;
    for (int i = 0; i < 9; i++)
        handles.push_back(AddSpotColor(page.ctx, ("Ink" + std::to_string(i)).c_str()));
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(i, handles[size_t(i)]);
    EXPECT_EQ(16, page.ctx->colorSpaces->capacity);
    // Each name came from a temporary string that is gone by now, so the table must keep its own
    // copy, and that copy must survive growth.
    EXPECT_STREQ("Ink8", page.ctx->colorSpaces->entries[8].name);
}

TEST(ContentOperators, EmptyPatternTableRefusesEverySelection)
{
    OpenPage page;
    for (const char *which : {"fill", "stroke", "both"}) {
        g_errors.clear();
        SetColor(page.ctx, which, "pattern", 0, 0, 0, 0);
        // Exactly one report is expected, even for "both", which names two sides.
        EXPECT_EQ(std::vector<int>{9}, g_errors);
    }
    EXPECT_EQ("", page.Body());
    EXPECT_EQ("", TakeUsedPatternEntries(page.ctx));
}

}  // namespace

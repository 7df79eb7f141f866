// Pages drawn with the content operators, judged by real readers: qpdf
// finds nothing to warn about and poppler paints the colours asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ColorState.h"
#include "GraphicsState.h"
#include "TestKit.h"
#include "WriterContext.h"

namespace {

void ExpectPixel(const testkit::Image &img, int x, int y, int r, int g, int b)
{
    const unsigned char *p = img.at(x, y);
    EXPECT_LE(std::abs(p[0] - r), 3) << "red at " << x << "," << y;
    EXPECT_LE(std::abs(p[1] - g), 3) << "green at " << x << "," << y;
    EXPECT_LE(std::abs(p[2] - b), 3) << "blue at " << x << "," << y;
}

TEST(ContentRender, GrayRgbCmykAndSpotColoursPaintAsAsked)
{
    testkit::TempDir dir;
    std::string path = dir.file("colours.pdf");
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    ASSERT_NE(0, BeginPage(ctx, 200, 200, 0));
    // Four quadrants, each filled and outlined in its own colour space.
    SetColor(ctx, "both", "gray", 0.5f, 0, 0, 0);
    Rect(ctx, 0, 100, 100, 100);
    FillStroke(ctx);
    SetColor(ctx, "both", "rgb", 0, 0, 1, 0);
    Rect(ctx, 100, 100, 100, 100);
    FillStroke(ctx);
    SetColor(ctx, "both", "cmyk", 0, 1, 1, 0);
    Rect(ctx, 0, 0, 100, 100);
    FillStroke(ctx);
    SetColor(ctx, "fill", "rgb", 1, 0.8f, 0, 0);
    int gold = AddSpotColor(ctx, "Gold Ink");
    SetColor(ctx, "both", "spot", float(gold), 0.5f, 0, 0);
    Rect(ctx, 100, 0, 100, 100);
    FillStroke(ctx);
    // A dashed line inside a saved state leaves the rest untouched.
    SaveGraphicsState(ctx);
    SetLineWidth(ctx, 4);
    SetDash(ctx, 6, 4);
    SetColor(ctx, "stroke", "gray", 1, 0, 0, 0);
    MoveTo(ctx, 10, 195);
    LineTo(ctx, 190, 195);
    Stroke(ctx);
    RestoreGraphicsState(ctx);
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterContext(ctx));

    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    auto run = testkit::Run({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", path, dir.file("out")});
    EXPECT_EQ("", run.err);
    testkit::Image img = testkit::DecodePnm(testkit::RenderPage(path, 1, 72));
    ASSERT_TRUE(img.valid());
    ASSERT_EQ(200, img.width);
    ExpectPixel(img, 50, 50, 128, 128, 128);  // gray, top left
    ExpectPixel(img, 150, 50, 0, 0, 255);     // RGB, top right
    // CMYK, bottom left: poppler's own conversion of pure magenta+yellow.
    const unsigned char *red = img.at(50, 150);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 60);
    EXPECT_LT(red[2], 60);
    ExpectPixel(img, 150, 150, 128, 102, 0);  // half a tint of gold
    // The dashes: white on the gray quadrant, and gaps between them.
    int white = 0;
    for (int x = 10; x < 90; x++)
        white += img.at(x, 5)[0] > 250 ? 1 : 0;
    EXPECT_GT(white, 30);
    EXPECT_LT(white, 70);
}

}  // namespace

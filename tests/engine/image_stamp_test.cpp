// The canvas items besides text: an image placed on a page of an opened
// source through the update (the source's bytes untouched, the rest of the
// page unchanged), and shapes and text blocks on new pages.
#include <gtest/gtest.h>

#include "ImageTestKit.h"
#include "PdfDocument.h"
#include "SimplePdf.h"
#include "StampCanvas.h"

namespace {

using imagekit::Shell;

// At 72 dpi one point becomes one pixel, so the tests can use page coordinates as pixel positions,
// with y counted from the top. -singlefile renders just the first page and keeps a page number out
// of the file name. Each call overwrites r72.png in `dir`, which is harmless because the picture
// is already decoded into memory when the call returns.
testkit::Image Render72(const testkit::TempDir &dir, const std::string &pdf)
{
    std::string prefix = dir.file("r72");
    Shell("pdftocairo -png -singlefile -r 72 '" + pdf + "' '" + prefix + "'");
    return imagekit::AsRgb(imagekit::Decode("pngtopnm '" + prefix + ".png'"));
}

TEST(ImageStamp, AnImageOnAnEditedPageLandsInTheUpdateAndLeavesTheRestAlone)
{
    testkit::TempDir dir;
    imagekit::WriteSourcePictures(dir);
    Shell("cd '" + dir.path() + "' && pnmtopng -alpha=alpha.pgm src.ppm > a.png && pnmtojpeg src.ppm > b.jpg");
    testkit::SimplePdfOptions options;
    options.opaque = true;
    // The source bytes stay in memory because Open and Close below work on the file itself; this
    // copy is what the edited file's beginning is compared with.
    const std::string source = testkit::MakeSimplePdf(options), pdf = dir.file("edit.pdf");
    ASSERT_TRUE(testkit::WriteFile(pdf, source));
    testkit::Image before = Render72(dir, pdf);

    StampCanvas canvas;
    // These strings are named locals because `fileName` takes a writable char pointer: data()
    // points into them, so they must outlive their use and not be modified.
    std::string png = dir.file("a.png"), jpg = dir.file("b.jpg");
    ImageStamp image;
    image.fileName = png.data();
    image.x = 300;
    image.y = 100;
    ASSERT_EQ(1, canvas.AddImage(&image));
    // The same struct is filled again for the JPEG. It keeps x = 300 from the PNG, and only the
    // file, `secondName` and y change, so the two pictures stand one above the other without
    // overlapping.
    image.fileName = jpg.data();
    image.secondName = const_cast<char *>("jpeg");
    image.y = 200;
    ASSERT_EQ(1, canvas.AddImage(&image));
    {
        // The inner scope destroys the document before the file is read back, so the checks below
        // see the finished update.
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(pdf.c_str(), nullptr, nullptr, nullptr, 0));
        ASSERT_EQ(1, doc.Add(&canvas, 1, 1));
        ASSERT_EQ(1, doc.Close());
    }
    const std::string edited = testkit::ReadFile(pdf);
    // An incremental update may only append. If the edited file came out shorter than the source,
    // substr would return less and the comparison would fail as well.
    EXPECT_EQ(source, edited.substr(0, source.size())) << "the source's own bytes changed";
    EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;

    testkit::Image after = Render72(dir, pdf);
    ASSERT_TRUE(after.valid());
    ASSERT_EQ(before.width, after.width);
    // The JPEG, placed one point per pixel, shows as jpegtopnm decodes it.
    testkit::Image jpeg = imagekit::AsRgb(imagekit::Decode("jpegtopnm '" + jpg + "'"));
    // Mismatches are counted per colour sample and checked once after the loops, so a misplaced
    // picture gives one failure with a number instead of thousands. A fully wrong JPEG would count
    // up to 37 * 23 * 3 = 2553.
    size_t wrong = 0, changedOutside = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            // The pictures are 37 by 23 pixels, so x runs from 300 to 336 and y from 100 to 122.
            // Pixels inside the PNG's box are left out of both counts because its alpha blends
            // them with the page.
            const bool inPng = x >= 300 && x < 337 && y >= 100 && y < 123;
            const bool inJpeg = x >= 300 && x < 337 && y >= 200 && y < 223;
            for (int k = 0; k < 3; ++k) {
                if (inJpeg && after.at(x, y)[k] != jpeg.at(x - 300, y - 200)[k])
                    ++wrong;
                if (!inPng && !inJpeg && after.at(x, y)[k] != before.at(x, y)[k])
                    ++changedOutside;
            }
        }
    EXPECT_EQ(0u, wrong);
    EXPECT_EQ(0u, changedOutside);
    // The PNG's alpha is 0 in its first five columns: the white page shows.
    EXPECT_EQ(255, after.at(302, 110)[0]);
    // Column 20 of the PNG lies outside the transparent columns and must differ from the old page.
    // Without this, the check above would also pass if the PNG had not been drawn at all.
    EXPECT_NE(after.at(320, 110)[0], before.at(320, 110)[0]);
}

TEST(ImageStamp, ACanvasReplayedOnManyPagesHoldsItsImageOnce)
{
    testkit::TempDir dir;
    imagekit::WriteSourcePictures(dir);
    Shell("cd '" + dir.path() + "' && pnmtojpeg src.ppm > b.jpg");
    testkit::SimplePdfOptions options;
    options.pages = 3;
    const std::string pdf = dir.file("three.pdf");
    ASSERT_TRUE(testkit::WriteFile(pdf, testkit::MakeSimplePdf(options)));
    StampCanvas canvas;
    std::string jpg = dir.file("b.jpg");
    ImageStamp image;
    // x and y keep their defaults here. The samples compared below expect the picture's corner at
    // 64, 64: its pixel 10, 10 is looked for at 74, 74, and 30, 20 at 94, 84.
    image.fileName = jpg.data();
    ASSERT_EQ(1, canvas.AddImage(&image));
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Open(pdf.c_str(), nullptr, nullptr, nullptr, 0));
        for (int page = 1; page <= 3; ++page)
            ASSERT_EQ(1, doc.Add(&canvas, 1, page));
        ASSERT_EQ(1, doc.Close());
    }
    EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;
    const std::string text = testkit::ReadFile(pdf);
    EXPECT_EQ(1u, testkit::Count(text, "/Subtype /Image"));
    testkit::Image jpeg = imagekit::AsRgb(imagekit::Decode("jpegtopnm '" + jpg + "'"));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // Equal -f and -l values pick a single page, and p.png is overwritten on each round, so it
        // has to be decoded before the next one.
        Shell("pdftocairo -png -singlefile -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
              pdf + "' '" + dir.file("p") + "'");
        testkit::Image shown = imagekit::AsRgb(imagekit::Decode("pngtopnm '" + dir.file("p.png") + "'"));
        ASSERT_TRUE(shown.valid());
        EXPECT_EQ(jpeg.at(10, 10)[0], shown.at(74, 74)[0]);
        EXPECT_EQ(jpeg.at(30, 20)[2], shown.at(94, 84)[2]);
    }
}

TEST(ImageStamp, ShapesAndTextBlocksDrawOnNewPages)
{
    testkit::TempDir dir;
    const std::string text = dir.file("lines.txt"), pdf = dir.file("new.pdf");
    // The text mixes CRLF and LF line ends and has backslashes in front of letters, which must
    // reach the page as plain characters.
    ASSERT_TRUE(testkit::WriteFile(text, "First line\r\nC:\\data\\p is no macro\nlast\n"));
    StampCanvas canvas;
    ShapeStamp box;
    box.x = 50, box.y = 50, box.width = 100, box.height = 60, box.color = 0x0000FF, box.lineWidth = 4;
    ASSERT_EQ(1, canvas.AddShape(&box));
    ShapeStamp disc;
    disc.shape = kShapeEllipse, disc.x = 300, disc.y = 50, disc.width = 80, disc.height = 80;
    disc.color = 0x00FF00, disc.filled = 1;
    ASSERT_EQ(1, canvas.AddShape(&disc));
    TextBlockStamp block;
    block.fileName = const_cast<char *>(text.c_str());
    block.y = 300;
    ASSERT_EQ(1, canvas.AddTextBlock(&block));
    {
        PdfDocument doc;
        ASSERT_EQ(1, doc.Create(pdf.c_str(), 14));
        ASSERT_EQ(1, doc.Add(&canvas, 0, 0));
        ASSERT_EQ(1, doc.Close());
    }
    EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;
    testkit::Image page = Render72(dir, pdf);
    ASSERT_TRUE(page.valid());
    // Giving the pixel as one "r g b" string makes a failed comparison print the whole colour.
    auto colour = [&](int x, int y) {
        const unsigned char *p = page.at(x, y);
        return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
    };
    EXPECT_EQ("255 0 0", colour(51, 80)) << "the rectangle's left edge";
    EXPECT_EQ("255 255 255", colour(100, 80)) << "an outline only";
    // The centre is 300 + 40, 50 + 40. The corner sample at 303, 53 is 37 away from it on both
    // axes, about 52 in all, and so beyond the radius of 40.
    EXPECT_EQ("0 255 0", colour(340, 90)) << "the disc's centre";
    EXPECT_EQ("255 255 255", colour(303, 53)) << "outside the disc, inside its box";
    std::string words = testkit::PdfText(pdf);
    EXPECT_NE(std::string::npos, words.find("First line")) << words;
    EXPECT_NE(std::string::npos, words.find("C:\\data\\p is no macro")) << words;
    EXPECT_NE(std::string::npos, words.find("last")) << words;

    // An item whose file cannot be read draws nothing and says so.
    StampCanvas missing;
    ImageStamp image;
    image.fileName = const_cast<char *>("/nonexistent/a.png");
    missing.AddImage(&image);
    block.fileName = const_cast<char *>("/nonexistent/a.txt");
    missing.AddTextBlock(&block);
    PdfDocument doc;
    ASSERT_EQ(1, doc.Create(dir.file("m.pdf").c_str(), 14));
    // Add was not called on this document, so no page is open. The replay has to return 0 and
    // still leave a document that closes with 1.
    EXPECT_EQ(0, doc.PlayDrawing(&missing)) << "outside a page";
    EXPECT_EQ(1, doc.Close());
}

}  // namespace

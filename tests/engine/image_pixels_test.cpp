// Every kind of image file, placed on a page, renders to exactly the
// pixels that netpbm's independent decoder gives for the file.
#include <gtest/gtest.h>

#include "ImageTestKit.h"

namespace {

using imagekit::Shell;

// Chooses how a case is compared, since transparency decides whether the colours can be read off a
// rendered page at all.
enum Transparency {
    kOpaque,    // the render is compared with the decoder's colours
    kKeyed,     // pixels the decoder's alpha calls transparent render white
    kSoftMask,  // image and soft mask, as pdfimages extracts them, against colours and alpha
};

// One file format variant: how to make the file, how to place it and how to decode it by other
// means. The commands run in a folder of the case's own, so many cases can use the same file
// names.
struct PixelCase {
    const char *name;
    const char *make;  // shell command run in the folder, writing `file`
    const char *file;
    int code;
    const char *decoder;  // netpbm decoder of the file (colour)
    const char *alpha;    // the decoder's alpha output, for kKeyed and kSoftMask
    Transparency transparency;
    // Largest difference allowed per sample. It is 0 even for JPEG, because the render is compared
    // with the decoded file and not with the picture the file was made from.
    int tolerance;  // 16-bit samples may differ by 1
    // Page of a multi-page TIFF or frame of a GIF, counted from 1. The decoder command must pick
    // the same one: tiffsplit names its pieces paaa, paab, paac, so page 3 is paac.tif.
    int page;
};

// The multi-page files mix colour, bilevel and gray pages, so a wrong page cannot pass. Reducing a
// picture to depth 3 leaves the sample values 0, 85, 170 and 255, which turns dark pixels into the
// exact black that is made transparent. In png-palette-alpha, 8 colours with 4 alpha levels make
// at most 32 pairs, which fit one palette. Where a decoder writes alpha to a file, its normal
// output is thrown away and the file is printed.
const PixelCase kCases[] = {
    // clang-format off
    {"jpeg-baseline", "pnmtojpeg -quality 90 src.ppm > f.jpg", "f.jpg", kImageJpeg, "jpegtopnm f.jpg", "", kOpaque, 0, 1},
    {"jpeg-progressive", "pnmtojpeg -progressive src.ppm > f.jpg", "f.jpg", kImageJpeg, "jpegtopnm f.jpg", "", kOpaque, 0, 1},
    {"jpeg-gray", "pnmtojpeg gray.pgm > f.jpg", "f.jpg", kImageJpeg, "jpegtopnm f.jpg", "", kOpaque, 0, 1},
    {"png-rgb8", "pnmtopng src.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-rgb8-interlaced", "pnmtopng -interlace src.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-rgb16", "pnmtopng src16.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 1, 1},
    {"png-gray8", "pnmtopng gray.pgm > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-gray4", "pamdepth 15 gray.pgm | pnmtopng > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-gray2-interlaced", "pamdepth 3 gray.pgm | pnmtopng -interlace > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-gray1", "pnmtopng bits.pbm > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-gray16-interlaced", "pnmtopng -interlace gray16.pgm > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 1, 1},
    {"png-palette", "pnmquant 16 src.ppm | pnmtopng > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-palette-interlaced", "pnmquant 200 src.ppm | pnmtopng -interlace > f.png", "f.png", kImagePng, "pngtopnm f.png", "", kOpaque, 0, 1},
    {"png-rgb-colour-key", "pnmtopng -transparent=rgb:00/00/00 src.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "pngtopnm -alpha f.png", kKeyed, 0, 1},
    {"png-palette-colour-key", "pamdepth 3 src.ppm | pamdepth 255 > q.ppm && pnmtopng -transparent==rgb:00/00/00 q.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "pngtopnm -alpha f.png", kKeyed, 0, 1},
    {"png-rgba", "pnmtopng -alpha=alpha.pgm src.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "pngtopnm -alpha f.png", kSoftMask, 0, 1},
    {"png-gray-alpha-interlaced", "pnmtopng -interlace -alpha=alpha.pgm gray.pgm > f.png", "f.png", kImagePng, "pngtopnm f.png", "pngtopnm -alpha f.png", kSoftMask, 0, 1},
    {"png-palette-alpha", "pnmquant 8 src.ppm > q.ppm && pamdepth 3 alpha.pgm | pamdepth 255 > a.pgm && pnmtopng -alpha=a.pgm q.ppm > f.png", "f.png", kImagePng, "pngtopnm f.png", "pngtopnm -alpha f.png", kSoftMask, 0, 1},
    {"tiff-none-rgb", "pnmtotiff -none src.ppm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-lzw-rgb", "pnmtotiff -lzw src.ppm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-packbits-gray", "pnmtotiff -packbits gray.pgm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-deflate-rgb-strips", "pnmtotiff -flate -rowsperstrip 5 src.ppm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-deflate-predictor", "pnmtotiff -none src.ppm > n.tif && tiffcp -c zip:2 -r 7 n.tif f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-deflate-miniswhite", "pnmtotiff -flate -miniswhite gray.pgm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-deflate-palette", "pnmquant 16 src.ppm | pnmtotiff -flate > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-g4", "pnmtotiff -g4 bits.pbm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-g4-strips-minisblack", "pnmtotiff -g4 -minisblack -rowsperstrip 6 bits.pbm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-g3-1d", "pnmtotiff -g3 bits.pbm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-g3-2d-fill", "pnmtotiff -g3 -2d -fill -rowsperstrip 4 bits.pbm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-g3-lsb-first", "pnmtotiff -g3 -lsb2msb bits.pbm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-jpeg-rgb", "pnmtotiff -none src.ppm > n.tif && tiffcp -c jpeg:r n.tif f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    // netpbm leaves YCbCr to libtiff's RGBA reader, through tiff2rgba.
    {"tiff-jpeg-ycbcr", "pnmtotiff -none src.ppm > n.tif && tiffcp -c jpeg:90 n.tif f.tif", "f.tif", kImageTiff, "tiff2rgba -n f.tif o.tif && tifftopnm o.tif", "", kOpaque, 0, 1},
    {"tiff-jpeg-ycbcr-strips", "pnmtotiff -none src.ppm > n.tif && tiffcp -c jpeg -r 16 n.tif f.tif", "f.tif", kImageTiff, "tiff2rgba -n f.tif o.tif && tifftopnm o.tif", "", kOpaque, 0, 1},
    {"tiff-jpeg-gray", "pnmtotiff -none gray.pgm > n.tif && tiffcp -c jpeg n.tif f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-tiled", "pnmtotiff -none src.ppm > n.tif && tiffcp -t -w 16 -l 16 -c lzw n.tif f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 0, 1},
    {"tiff-rgb16", "pnmtotiff -lzw src16.ppm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 1, 1},
    {"tiff-gray16-deflate", "pnmtotiff -flate gray16.pgm > f.tif", "f.tif", kImageTiff, "tifftopnm f.tif", "", kOpaque, 1, 1},
    {"tiff-multipage-3", "pnmtotiff -lzw src.ppm > a.tif && pnmtotiff -g4 bits.pbm > b.tif && pnmtotiff gray.pgm > c.tif && tiffcp a.tif b.tif c.tif f.tif", "f.tif", kImageTiff, "tiffsplit f.tif p && tifftopnm paac.tif", "", kOpaque, 0, 3},
    {"tiff-multipage-2", "pnmtotiff -lzw src.ppm > a.tif && pnmtotiff -g4 bits.pbm > b.tif && tiffcp a.tif b.tif f.tif", "f.tif", kImageTiff, "tiffsplit f.tif p && tifftopnm paab.tif", "", kOpaque, 0, 2},
    {"tiff-rgba", "pnmtotiff -none src.ppm > n.tif && convert n.tif alpha.pgm -alpha off -compose copy-opacity -composite -depth 8 f.tif", "f.tif", kImageTiff, "convert f.tif -alpha off ppm:-", "tifftopnm -alphaout=a.pgm f.tif >/dev/null && cat a.pgm", kSoftMask, 0, 1},
    {"gif", "pnmquant 64 src.ppm | pamtogif > f.gif", "f.gif", kImageGif, "giftopnm f.gif", "", kOpaque, 0, 1},
    {"gif-interlaced", "pnmquant 64 src.ppm | pamtogif -interlace > f.gif", "f.gif", kImageGif, "giftopnm f.gif", "", kOpaque, 0, 1},
    {"gif-transparent", "pamdepth 3 src.ppm | pamdepth 255 | pamtogif -transparent=rgb:00/00/00 > f.gif", "f.gif", kImageGif, "giftopnm f.gif", "giftopnm -alphaout=a.pgm f.gif >/dev/null && cat a.pgm", kKeyed, 0, 1},
    {"gif-second-frame", "pnmquant 16 src.ppm | pamtogif > a.gif && pnmquant 8 gray.pgm | pamtogif > b.gif && convert a.gif b.gif f.gif", "f.gif", kImageGif, "giftopnm -image=2 f.gif", "", kOpaque, 0, 2},
    // clang-format on
};

// Empty: it only ties the case type to the test. Each case makes its own temporary folder in the
// test body.
class ImagePixels : public ::testing::TestWithParam<PixelCase> {};

// Image i of the file as pdfimages extracts it (PNG), decoded.
testkit::Image Extracted(const testkit::TempDir &dir, const std::string &pdf, int index)
{
    // Old pieces are removed first. This runs twice for a soft-mask case, and a leftover from the
    // first run could otherwise hide a failed second one.
    Shell("cd '" + dir.path() + "' && rm -f x-*.png && pdfimages -png '" + pdf + "' x");
    char name[32];
    // pdfimages numbers its files from 000, so index 1 is x-001.png.
    std::snprintf(name, sizeof name, "x-%03d.png", index);
    // Brought to three channels like the decoder's picture, so that a gray mask can be compared
    // with the alpha in the same way.
    return imagekit::AsRgb(imagekit::Decode("pngtopnm '" + dir.file(name) + "'"));
}

// Makes the file, places it in a PDF, then compares by the case's kind: soft masks by extraction,
// keyed and opaque images by rendering. Steps that later ones depend on are asserted and stop the
// case; the qpdf check is only expected, so the pixels are still compared after it fails.
TEST_P(ImagePixels, RenderMatchesTheIndependentDecoder)
{
    const PixelCase &c = GetParam();
    testkit::TempDir dir;
    imagekit::WriteSourcePictures(dir);
    ASSERT_EQ(0, Shell("cd '" + dir.path() + "' && " + c.make).exitCode) << c.make;
    const std::string image = dir.file(c.file), pdf = dir.file("out.pdf");
    int w = 0, h = 0;
    // Also returns the image's size, which must agree with the decoder's below and then sets the
    // size of the render.
    ASSERT_GE(imagekit::WriteImagePdf(pdf, c.code, image, c.page, 14, &w, &h), 0) << c.name;
    // The second call supplies the message and runs only when the check has failed.
    EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;

    // The decoder commands name their files without a folder, so each one needs this in front.
    const std::string at = "cd '" + dir.path() + "' && ";
    testkit::Image colour = imagekit::AsRgb(imagekit::Decode(at + c.decoder));
    ASSERT_TRUE(colour.valid()) << c.decoder;
    ASSERT_EQ(colour.width, w);
    ASSERT_EQ(colour.height, h);
    // A half-transparent pixel renders as a mix of image and page, from which neither value can be
    // read back exactly. Colour and alpha are therefore taken out of the PDF and compared
    // separately: image 0 is the colour, image 1 its mask. There is no render to check after that.
    if (c.transparency == kSoftMask) {
        EXPECT_EQ("", imagekit::Compare(colour, Extracted(dir, pdf, 0), c.tolerance)) << c.name << " colour";
        testkit::Image alpha = imagekit::AsRgb(imagekit::Decode(at + c.alpha));
        EXPECT_EQ("", imagekit::Compare(alpha, Extracted(dir, pdf, 1), c.tolerance)) << c.name << " alpha";
        return;
    }
    if (c.transparency == kKeyed) {
        // Left as decoded, not turned into RGB: the loop below needs one alpha sample per pixel.
        testkit::Image alpha = imagekit::Decode(at + c.alpha);
        ASSERT_TRUE(alpha.valid());
        size_t transparent = 0;
        for (size_t i = 0; i < alpha.pixels.size(); ++i)
            if (alpha.pixels[i] == 0) {
                // Pixel i owns the three colour samples from i * 3 on: alpha 0 at pixel 5 sets
                // samples 15, 16 and 17 to white, the colour of the empty page that shows through.
                ++transparent;
                for (int k = 0; k < 3; ++k)
                    colour.pixels[i * 3 + size_t(k)] = 255;
            }
        // Without a single transparent pixel the case would pass as a plain opaque image and prove
        // nothing about the colour key.
        EXPECT_GT(transparent, 0u) << "the case shows no transparency";
    }
    EXPECT_EQ("", imagekit::Compare(colour, imagekit::RenderOneToOne(dir, pdf, w, h), c.tolerance)) << c.name;
}

// GoogleTest allows only letters, digits and underscores in these names, so png-gray8 becomes
// png_gray8. Names must also be unique, which rules out two cases that differ only in a dash
// against an underscore.
INSTANTIATE_TEST_SUITE_P(Files, ImagePixels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PixelCase> &info) {
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (ch == '-')
                                     ch = '_';
                             return n;
                         });

}  // namespace

// Test images made with Debian's own tools (netpbm, libtiff-tools,
// ImageMagick), PDFs holding one of them, and the independent decoders and
// renderers that judge the result.
#pragma once

#include <string>

#include "ImageApi.h"
#include "TestKit.h"
#include "WriterContext.h"

namespace imagekit {

// A shell command line over files of a temporary folder (our own names,
// never outside input).
inline testkit::CommandResult Shell(const std::string &command) { return testkit::Run({"sh", "-c", command}); }

// A 37 x 23 picture of many colours (and a gray one), as PPM/PGM, the
// source of every test image.
inline void WriteSourcePictures(const testkit::TempDir &dir)
{
    const int w = 37, h = 23;
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ppm += char((x * 7) & 255);
            ppm += char((y * 11) & 255);
            ppm += char(((x + y) * 5 + (x % 3) * 80) & 255);
        }
    testkit::WriteFile(dir.file("src.ppm"), ppm);
    // An alpha ramp for the soft-mask cases.
    std::string pgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pgm += char(x < 5 ? 0 : (x * 7 + y) & 255);
    testkit::WriteFile(dir.file("alpha.pgm"), pgm);
    // 16-bit samples whose low bytes matter (an encoder may not shorten them).
    std::string ppm16 = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n65535\n";
    std::string pgm16 = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n65535\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            for (int v : {x * 1771 + y * 3, y * 2851 + x * 5, (x + y) * 1093 + 77}) {
                ppm16 += char((v >> 8) & 255);
                ppm16 += char(v & 255);
            }
            pgm16 += char(((x * 1500 + y * 7) >> 8) & 255);
            pgm16 += char((x * 1500 + y * 7) & 255);
        }
    testkit::WriteFile(dir.file("src16.ppm"), ppm16);
    testkit::WriteFile(dir.file("gray16.pgm"), pgm16);
    Shell("cd '" + dir.path() + "' && ppmtopgm src.ppm > gray.pgm && pgmtopbm -threshold gray.pgm > bits.pbm");
}

// Writes a one-page PDF (version code `version`) of the image's pixel
// size with the image filling it. The open handle's result, -1 on failure.
inline int WriteImagePdf(const std::string &pdf, int code, const std::string &image, int page = 1, int version = 14,
                         int *width = nullptr, int *height = nullptr)
{
    WriterContext *ctx = CreateWriter(pdf.c_str(), version);
    if (!ctx)
        return -1;
    int handle = OpenImageFilePage(ctx, code, image.c_str(), page);
    int w = handle >= 0 ? int(GetImageParameter(ctx, 1, handle)) : 10;
    int h = handle >= 0 ? int(GetImageParameter(ctx, 2, handle)) : 10;
    BeginPage(ctx, float(w), float(h), 0);
    if (handle >= 0)
        PlaceImage(ctx, handle, 0, 0, 1);
    EndPage(ctx);
    if (CloseWriterContext(ctx) != 1)
        return -2;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return handle;
}

// An RGB image, gray spread to three channels; maxval 255 only.
inline testkit::Image AsRgb(const testkit::Image &in)
{
    if (in.channels != 1)
        return in;
    testkit::Image out;
    out.width = in.width;
    out.height = in.height;
    out.channels = 3;
    for (unsigned char v : in.pixels)
        out.pixels.insert(out.pixels.end(), {v, v, v});
    return out;
}

// The output of a netpbm command (ending in PNM of maxval 255) decoded.
inline testkit::Image Decode(const std::string &command)
{
    return testkit::DecodePnm(Shell(command + " | pamdepth 255").out);
}

// The page rendered at one image pixel per device pixel.
inline testkit::Image RenderOneToOne(const testkit::TempDir &dir, const std::string &pdf, int w, int h)
{
    std::string prefix = dir.file("render");
    Shell("pdftocairo -png -singlefile -f 1 -l 1 -scale-to-x " + std::to_string(w) + " -scale-to-y " +
          std::to_string(h) + " '" + pdf + "' '" + prefix + "'");
    return AsRgb(Decode("pngtopnm '" + prefix + ".png'"));
}

// "" when the images agree within `tolerance` per sample, else what differs.
inline std::string Compare(const testkit::Image &expected, const testkit::Image &actual, int tolerance)
{
    if (!expected.valid() || !actual.valid())
        return "an image is missing";
    if (expected.width != actual.width || expected.height != actual.height || expected.channels != actual.channels)
        return "sizes differ: " + std::to_string(expected.width) + "x" + std::to_string(expected.height) + "x" +
               std::to_string(expected.channels) + " vs " + std::to_string(actual.width) + "x" +
               std::to_string(actual.height) + "x" + std::to_string(actual.channels);
    size_t bad = 0, first = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i)
        if (std::abs(int(expected.pixels[i]) - int(actual.pixels[i])) > tolerance && bad++ == 0)
            first = i;
    if (!bad)
        return "";
    return std::to_string(bad) + " samples differ, first at pixel " +
           std::to_string(first / size_t(expected.channels)) + ": " + std::to_string(expected.pixels[first]) + " vs " +
           std::to_string(actual.pixels[first]);
}

}  // namespace imagekit

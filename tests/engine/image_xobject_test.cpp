// Image XObjects as written: data passed through byte for byte, hostile
// files refused without a trace, the table's growth, encrypted output,
// the data sources' chunks and the image parameters.
#include <gtest/gtest.h>

#include <tiffio.h>
#include <zlib.h>

#include <vector>

#include "ImageTestKit.h"
#include "SecurityHandler.h"
#include "WriterRecord.h"
#include "images/ImageDataSource.h"

namespace {

using imagekit::Shell;

// The error callback is a plain function, so what it collects has to live in a global. Tests that
// read the list clear it first, since it would otherwise still hold the errors of an earlier test.
// Each entry is the code, a space and the text.
std::vector<std::string> gErrors;
void CollectError(WriterContext *, int code, const char *text) { gErrors.push_back(std::to_string(code) + " " + text); }

// The pictures are made on the first call and shared by the tests of this process. Several tests
// add their own files to the same directory, so a new name must not clash with one already used
// there.
testkit::TempDir &Pictures()
{
    static testkit::TempDir dir;
    static bool made = false;
    if (!made) {
        imagekit::WriteSourcePictures(dir);
        Shell("cd '" + dir.path() +
              "' && pnmtojpeg src.ppm > rgb.jpg && pnmtopng src.ppm > rgb.png && "
              "pnmtopng -interlace src.ppm > laced.png && pnmtopng -alpha=alpha.pgm src.ppm > alpha.png && "
              "pnmquant 16 src.ppm | pnmtopng > palette.png");
        made = true;
    }
    return dir;
}

// The concatenated IDAT data of a PNG file.
std::string IdatData(const std::string &png)
{
    // A PNG encoder may split its compressed stream over several IDAT chunks, so their contents
    // are joined in file order to get the stream a PDF would hold.
    std::string out;
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of CRC, which is why the step is 12 + n and why fewer than 12 remaining bytes end the
    // walk.
    for (size_t at = 8; at + 12 <= png.size();) {
        // The length is stored high byte first. The uint8_t casts keep bytes of 0x80 and above
        // from being sign-extended where char is signed.
        uint32_t n = uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                     uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        if (png.compare(at + 4, 4, "IDAT") == 0)
            out += png.substr(at + 8, n);
        at += 12 + n;
    }
    return out;
}

TEST(ImageXObject, PassedThroughDataIsTheFilesOwnBytes)
{
    testkit::TempDir out;
    const std::string jpg = Pictures().file("rgb.jpg"), png = Pictures().file("rgb.png");
    const std::string palette = Pictures().file("palette.png");
    ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("j.pdf"), kImageJpeg, jpg));
    std::string pdf = testkit::ReadFile(out.file("j.pdf"));
    EXPECT_NE(std::string::npos, pdf.find(testkit::ReadFile(jpg)));
    EXPECT_NE(std::string::npos, pdf.find("/Filter [/DCTDecode]"));

    for (const std::string &file : {png, palette}) {
        ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("p.pdf"), kImagePng, file));
        pdf = testkit::ReadFile(out.file("p.pdf"));
        std::string idat = IdatData(testkit::ReadFile(file));
        // find() locates an empty string at position 0, so without this the check for the image
        // data would pass even if no IDAT had been read.
        ASSERT_FALSE(idat.empty());
        EXPECT_NE(std::string::npos, pdf.find(idat)) << file;
        // Predictor 15 tells the PDF reader that each row starts with a PNG filter byte. That is
        // what allows the IDAT stream to be used unchanged, provided that /Columns gives the row's
        // width.
        EXPECT_NE(std::string::npos, pdf.find("/Predictor 15 /Columns 37 ")) << file;
    }
    // `pdf` still holds the last file of the loop, the palette picture, so the order of that list
    // matters. It was reduced to 16 colours, which makes 15 the highest index.
    EXPECT_NE(std::string::npos, pdf.find("/ColorSpace [/Indexed /DeviceRGB 15 "));

    // Interlaced rows are decoded and deflated by us: no predictor.
    ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("l.pdf"), kImagePng, Pictures().file("laced.png")));
    EXPECT_EQ(std::string::npos, testkit::ReadFile(out.file("l.pdf")).find("/Predictor"));
}

// Bytes of a PNG with the given IHDR values and a tiny (wrong) IDAT.
std::string PngHeaderClaiming(uint32_t w, uint32_t h)
{
    std::string ok = testkit::ReadFile(Pictures().file("rgb.png"));
    std::string bytes = ok;
    // Width starts at byte 16, after the 8-byte signature and the 4 bytes each of length and type,
    // and height at byte 20. Both are written high byte first: 100000 becomes 00 01 86 A0.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + size_t(i)] = char(w >> (24 - 8 * i));
        bytes[20 + size_t(i)] = char(h >> (24 - 8 * i));
    }
    // A header whose CRC is right: the claim itself must be refused.
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(bytes.data() + 12), 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + size_t(i)] = char(crc >> (24 - 8 * i));
    return bytes;
}

// A PNG written here byte by byte: `plte` colours of a palette image of
// 4-bit indices, every pixel naming `index`.
std::string ShortPalettePng(int colours, int index)
{
    // Builds one chunk: the length of the data alone, the type, the data, then a CRC over type and
    // data but not over the length. Both numbers go high byte first.
    auto chunk = [](const std::string &type, const std::string &data) {
        std::string out;
        uint32_t n = uint32_t(data.size());
        for (int i = 3; i >= 0; --i)
            out += char(n >> (8 * i));
        std::string body = type + data;
        out += body;
        uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size())));
        for (int i = 3; i >= 0; --i)
            out += char(crc >> (8 * i));
        return out;
    };
    const int w = 8, h = 4;
    // After the two sizes come bit depth 4 and colour type 3, a palette image, then zeros for
    // compression, filter method and no interlacing.
    std::string ihdr = {0, 0, 0, char(w), 0, 0, 0, char(h), 4, 3, 0, 0, 0};
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each row begins with filter type 0, so the bytes after it are the plain indices. Two
        // 4-bit indices share a byte: index 9 gives 0x99, four times for a row of 8 pixels.
        raw += '\0';
        for (int x = 0; x < w / 2; ++x)
            raw += char(index << 4 | index);
    }
    // compressBound gives the largest size the result can have. compress then sets `size` to the
    // bytes really used, and the buffer is cut to that so no padding gets into the chunk.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(raw.data()),
             uLong(raw.size()));
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("PLTE", std::string(size_t(colours) * 3, '\x40')) + chunk("IDAT", packed) + chunk("IEND", "");
}

// A GIF of a 2-colour table whose one pixel is code `index` (LZW with a
// code size of 7, written here bit by bit).
std::string ShortPaletteGif(int index)
{
    std::string g = "GIF89a";
    // The explicit lengths are needed because the data contains zero bytes, at which a plain
    // literal would end.
    g += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);  // 1x1, global table of 2
    g += std::string("\x00\x00\x00\xff\xff\xff", 6);
    g += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    // Codes of 8 bits: clear (128), the pixel, end (129).
    g += char(7);
    // The leading 3 is the length of the data block and the final 0 ends the blocks. With 8-bit
    // codes each code fills a whole byte, so no bits need packing. An index of 100 is a valid code
    // below 128 but lies outside the 2-colour table.
    g += std::string{char(3), char(128), char(index), char(129), char(0)};
    g += ';';
    return g;
}

TEST(ImageXObject, PassedThroughTiffStripsAreTheFilesOwnBytes)
{
    testkit::TempDir out;
    Shell("cd '" + Pictures().path() +
          "' && pnmtotiff -g4 -rowsperstrip 8 bits.pbm > g4.tif && "
          "pnmtotiff -g3 -2d -fill bits.pbm > g3.tif && pnmtotiff -none src.ppm > n.tif && "
          "tiffcp -c jpeg -r 16 n.tif j.tif && tiffcp -c zip:2 -r 9 n.tif z.tif");
    for (const char *name : {"g4.tif", "g3.tif", "j.tif", "z.tif"}) {
        SCOPED_TRACE(name);
        const std::string tif = Pictures().file(name), pdf = out.file("t.pdf");
        ASSERT_EQ(0, imagekit::WriteImagePdf(pdf, kImageTiff, tif));
        const std::string text = testkit::ReadFile(pdf);
        TIFF *t = TIFFOpen(tif.c_str(), "r");
        ASSERT_NE(nullptr, t);
        const uint32_t strips = TIFFNumberOfStrips(t);
        // Each strip becomes an image of its own. The colour picture has 23 rows, so 16 rows a
        // strip give 2 images and 9 rows give 3.
        EXPECT_EQ(strips, testkit::Count(text, "/Subtype /Image"));
        for (uint32_t s = 0; s < strips; ++s) {
            std::string raw(size_t(TIFFRawStripSize(t, s)), '\0');
            // libtiff returns the strip as stored, without decompressing it, so finding these
            // bytes in the PDF shows that the data was not encoded again.
            ASSERT_GT(TIFFReadRawStrip(t, s, raw.data(), tmsize_t(raw.size())), 0);
            // JPEG strips follow their shared tables, without their own start marker.
            EXPECT_NE(std::string::npos, text.find(std::string(name) == "j.tif" ? raw.substr(2) : raw))
                << "strip " << s;
        }
        TIFFClose(t);
    }
    // t.pdf is rewritten for every name, so this reads the result for z.tif, the last in the list
    // and the one made with predictor 2.
    EXPECT_NE(std::string::npos, testkit::ReadFile(out.file("t.pdf")).find("/Predictor 2 /Columns 37 /Colors 3 "));

    // A fax page 1728 pixels wide takes the default /Columns; deflate data
    // without a predictor has an empty parameter dictionary.
    Shell("cd '" + Pictures().path() +
          "' && pbmmake -white 1728 40 | pnmtotiff -g4 > fax.tif && "
          "pnmtotiff -flate -rowsperstrip 50 src.ppm > plain.tif");
    ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("fax.pdf"), kImageTiff, Pictures().file("fax.tif")));
    std::string fax = testkit::ReadFile(out.file("fax.pdf"));
    // The 37 is the height of the first strip, not of the 40-row page: pnmtotiff aims at strips of
    // about 8 KB, and at 216 bytes a row 37 rows make 7992 bytes. /K -1 marks Group 4 data.
    EXPECT_NE(std::string::npos, fax.find("/DecodeParms [<</Rows 37 /K -1 >>] ")) << fax.substr(0, 600);
    EXPECT_EQ(std::string::npos, fax.find("/Columns"));
    ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("plain.pdf"), kImageTiff, Pictures().file("plain.tif")));
    EXPECT_NE(std::string::npos,
              testkit::ReadFile(out.file("plain.pdf")).find("/Filter [/FlateDecode] /DecodeParms [<<>>] "));
}

TEST(ImageXObject, SixteenBitPngDataPassesThroughFromPdf15On)
{
    testkit::TempDir out;
    Shell("cd '" + Pictures().path() + "' && pnmtopng src16.ppm > rgb16.png");
    const std::string png = Pictures().file("rgb16.png");
    const std::string idat = IdatData(testkit::ReadFile(png));
    // The last argument is the PDF version times ten, so 15 means PDF 1.5, the first version that
    // allows 16 bits per component.
    ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("15.pdf"), kImagePng, png, 1, 15));
    std::string pdf = testkit::ReadFile(out.file("15.pdf"));
    EXPECT_NE(std::string::npos, pdf.find(idat));
    EXPECT_NE(std::string::npos, pdf.find("/BitsPerComponent 16 "));
    EXPECT_TRUE(testkit::CheckWithQpdf(out.file("15.pdf")).ok);
    testkit::TempDir work;
    testkit::Image expected = imagekit::AsRgb(imagekit::Decode("pngtopnm '" + png + "'"));
    EXPECT_EQ("", imagekit::Compare(expected, imagekit::RenderOneToOne(work, out.file("15.pdf"), 37, 23), 1));
    // Before 1.5 the samples are decoded to 8 bits.
    ASSERT_EQ(0, imagekit::WriteImagePdf(out.file("14.pdf"), kImagePng, png, 1, 14));
    EXPECT_EQ(std::string::npos, testkit::ReadFile(out.file("14.pdf")).find("/BitsPerComponent 16 "));
}

TEST(ImageXObject, HostileFilesAreRefusedAndLeaveTheDocumentAsItWas)
{
    testkit::TempDir dir;
    const std::string jpg = testkit::ReadFile(Pictures().file("rgb.jpg"));
    const std::string png = testkit::ReadFile(Pictures().file("rgb.png"));
    struct Case {
        const char *name;
        std::string bytes;
        int code;
    } cases[] = {
        {"empty file", "", kImagePng},
        {"PNG magic only", png.substr(0, 8), kImagePng},
        {"PNG cut in its data", png.substr(0, png.size() / 2), kImagePng},
        {"PNG without its end", png.substr(0, png.size() - 12), kImagePng},
        {"PNG of 100000 x 100000", PngHeaderClaiming(100000, 100000), kImagePng},
        {"PNG of 0 x 5", PngHeaderClaiming(0, 5), kImagePng},
        {"PNG with a damaged data byte",
         [&] {
             std::string b = png;
             // One flipped bit leaves the file's length and structure intact, so the damage shows
             // only when the data or its checksum is examined.
             b[png.size() / 2] ^= 0x10;
             return b;
         }(),
         kImagePng},
        {"JPEG as PNG", jpg, kImagePng},
        {"PNG as JPEG", png, kImageJpeg},
        {"JPEG cut short", jpg.substr(0, jpg.size() / 2), kImageJpeg},
        {"JPEG header only", jpg.substr(0, 200), kImageJpeg},
        {"JPEG magic only", jpg.substr(0, 3), kImageJpeg},
        {"PNG as TIFF", png, kImageTiff},
        {"PNG as GIF", png, kImageGif},
        {"text as TIFF", "II*\0garbage garbage garbage", kImageTiff},
        {"GIF header only", "GIF89a\x10\x00\x10\x00\x80\x00\x00", kImageGif},
        {"PNG index beyond its palette", ShortPalettePng(4, 9), kImagePng},
        {"GIF index beyond its colour table", ShortPaletteGif(100), kImageGif},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = dir.file("bad"), pdf = dir.file("out.pdf");
        ASSERT_TRUE(testkit::WriteFile(bad, c.bytes));
        WriterContext *ctx = CreateWriter(pdf.c_str(), 14);
        ASSERT_NE(nullptr, ctx);
        // The page is begun before the bad file is opened, so the refusal happens in the middle of
        // a document and must not disturb the page that is being built.
        BeginPage(ctx, 100, 100, 0);
        // Handles count from 0, so failure has to be -1. The next open must then return 0, which
        // it could not do if the refused image had kept its slot.
        EXPECT_EQ(-1, OpenImageFile(ctx, c.code, bad.c_str(), nullptr));
        // The slot stayed free and nothing of the image was written.
        EXPECT_EQ(0, OpenImageFile(ctx, kImagePng, Pictures().file("rgb.png").c_str(), nullptr));
        PlaceImage(ctx, 0, 0, 0, 1);
        EndPage(ctx);
        ASSERT_EQ(1, CloseWriterContext(ctx));
        std::string written = testkit::ReadFile(pdf);
        // Exactly one image may be in the file, the good one. A second would mean that part of the
        // refused file had been written before its error was found.
        EXPECT_EQ(1u, testkit::Count(written, "/Subtype /Image"));
        EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;
    }
    // The crafted files themselves are sound when their index is in range.
    testkit::WriteFile(dir.file("ok.png"), ShortPalettePng(4, 3));
    testkit::WriteFile(dir.file("ok.gif"), ShortPaletteGif(1));
    EXPECT_EQ(0, imagekit::WriteImagePdf(dir.file("ok1.pdf"), kImagePng, dir.file("ok.png")));
    EXPECT_EQ(0, imagekit::WriteImagePdf(dir.file("ok2.pdf"), kImageGif, dir.file("ok.gif")));
    // The remaining refusals concern the arguments rather than the file's contents: a missing
    // file, an unknown type code, an unknown type name, an empty file name, page 0 and finally a
    // null context.
    WriterContext *ctx = CreateWriter(dir.file("x.pdf").c_str(), 14);
    EXPECT_EQ(-1, OpenImageFile(ctx, kImagePng, dir.file("missing.png").c_str(), nullptr));
    EXPECT_EQ(-1, OpenImageFile(ctx, 7, Pictures().file("rgb.png").c_str(), nullptr));
    EXPECT_EQ(-1, OpenImageWithOption(ctx, "bmp", Pictures().file("rgb.png").c_str(), nullptr, 0));
    EXPECT_EQ(-1, OpenImageFile(ctx, kImagePng, "", nullptr));
    EXPECT_EQ(-1, OpenImageFilePage(ctx, kImagePng, Pictures().file("rgb.png").c_str(), 0));
    CloseWriterContext(ctx);
    EXPECT_EQ(-1, OpenImageFile(nullptr, kImagePng, Pictures().file("rgb.png").c_str(), nullptr));
}

TEST(ImageXObject, TheTableGrowsPast128AndClosedSlotsAreTakenAgain)
{
    testkit::TempDir dir;
    const std::string pdf = dir.file("many.pdf"), png = Pictures().file("palette.png");
    WriterContext *ctx = CreateWriter(pdf.c_str(), 14);
    std::vector<int> handles;
    for (int i = 0; i < 130; ++i)
        handles.push_back(OpenImageFile(ctx, kImagePng, png.c_str(), nullptr));
    // The handles must run from 0 to 129 without gaps, also where the table grows. They are
    // checked only after all the opens, so a failed assertion stops the test here before any
    // handle is used.
    for (int i = 0; i < 130; ++i)
        ASSERT_EQ(i, handles[size_t(i)]);
    CloseImage(ctx, 3);
    // The freed slot 3 has to be given out again, now for a JPEG. Without reuse the handle would
    // be 130.
    EXPECT_EQ(3, OpenImageFile(ctx, kImageJpeg, Pictures().file("rgb.jpg").c_str(), nullptr));
    BeginPage(ctx, 200, 100, 0);
    // Handle 129 lies beyond the first 128 entries, so placing it shows that slots added by the
    // growth are usable, while handle 3 must now draw the JPEG.
    PlaceImage(ctx, 129, 0, 0, 2);
    PlaceImage(ctx, 3, 100, 0, 1);
    EndPage(ctx);
    BeginPage(ctx, 200, 100, 0);  // places nothing
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterContext(ctx));
    EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;
    std::string text = testkit::ReadFile(pdf);
    EXPECT_EQ(1u, testkit::Count(text, "/XObject <<")) << "only the first page placed images";
    // 130 palettes and images, and the JPEG.
    EXPECT_EQ(131u, testkit::Count(text, "/Subtype /Image"));
}

TEST(ImageXObject, EncryptedOutputOfEveryModeChecksCleanAndRendersAsPlain)
{
    testkit::TempDir dir;
    // Writes the same page for each mode, so the files should differ only in encryption; kind 0
    // leaves it out. Encryption is set before the first image is opened. The pictures, 37 by 23,
    // sit 40 apart across and 30 apart down and so do not overlap.
    auto write = [&](const std::string &pdf, int kind) {
        WriterContext *ctx = CreateWriter(pdf.c_str(), 14);
        if (kind)
            SetOutputEncryption(ctx, kind, 7, "owner", "user");
        int a = OpenImageFile(ctx, kImageJpeg, Pictures().file("rgb.jpg").c_str(), nullptr);
        int b = OpenImageFile(ctx, kImagePng, Pictures().file("rgb.png").c_str(), nullptr);
        int c = OpenImageFile(ctx, kImagePng, Pictures().file("alpha.png").c_str(), nullptr);
        int d = OpenImageFile(ctx, kImagePng, Pictures().file("palette.png").c_str(), nullptr);
        BeginPage(ctx, 80, 60, 0);
        PlaceImage(ctx, a, 0, 0, 1);
        PlaceImage(ctx, b, 40, 0, 1);
        PlaceImage(ctx, c, 0, 30, 1);
        PlaceImage(ctx, d, 40, 30, 1);
        EndPage(ctx);
        return CloseWriterContext(ctx);
    };
    ASSERT_EQ(1, write(dir.file("plain.pdf"), 0));
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        const std::string pdf = dir.file("enc.pdf");
        ASSERT_EQ(1, write(pdf, kind));
        testkit::QpdfCheck check = testkit::CheckWithQpdf(pdf, "user");
        EXPECT_TRUE(check.ok) << check.output;
        // An empty string means that the two renderings match. Only the second file needs the user
        // password, as plain.pdf is not encrypted.
        EXPECT_EQ("", testkit::CompareRenders(dir.file("plain.pdf"), 1, pdf, 1, 72, "", "user"));
    }
}

TEST(ImageXObject, FileSourcesDeliverTheirRangesIn1024ByteChunks)
{
    testkit::TempDir dir;
    std::string bytes;
    // The factor 7 is odd, so the bytes run through all 256 values before repeating. A range read
    // a few bytes off its place would therefore not compare equal.
    for (int i = 0; i < 3000; ++i)
        bytes += char(i * 7);
    testkit::WriteFile(dir.file("data"), bytes);
    testkit::WriteFile(dir.file("exact"), bytes.substr(0, 1024));
    WriterContext *ctx = CreateWriter(dir.file("o.pdf").c_str(), 14);
    // Drives a source in the order its users must follow: begin, next until it returns false, then
    // end. Every successful next leaves one piece in `chunk` and `chunkSize`. The data is appended
    // to `got`, so callers clear it between runs.
    auto chunks = [&](const std::string &name, std::vector<tolvane::images::ByteRange> ranges, std::string &got) {
        ImageDataSource source;
        MakeFileSource(source, dir.file(name), ranges);
        std::vector<int> sizes;
        source.begin(ctx, source);
        while (source.next(ctx, source)) {
            sizes.push_back(source.chunkSize);
            got.append(reinterpret_cast<const char *>(source.chunk), size_t(source.chunkSize));
        }
        source.end(ctx, source);
        return sizes;
    };
    std::string got;
    // No ranges means the whole file. At exactly 1024 bytes there must be one chunk, with no empty
    // one after it.
    EXPECT_EQ(std::vector<int>({1024}), chunks("exact", {}, got));
    got.clear();
    // A range is an offset and a length: 1500 bytes from offset 100 arrive as 1024 and the
    // remaining 476.
    EXPECT_EQ(std::vector<int>({1024, 476}), chunks("data", {{100, 1500}}, got));
    EXPECT_EQ(bytes.substr(100, 1500), got);
    got.clear();
    // A chunk does not run across two ranges: 10 and 5 bytes arrive separately although both would
    // fit into one.
    EXPECT_EQ(std::vector<int>({10, 5}), chunks("data", {{0, 10}, {2990, 5}}, got));
    EXPECT_EQ(bytes.substr(0, 10) + bytes.substr(2990, 5), got);

    // What the file cannot deliver is found before anything is written.
    ImageDataSource source;
    // 2000 + 1001 asks for one byte more than the 3000 in the file and must be refused, while 2000
    // + 1000 ends exactly at its end and is accepted.
    MakeFileSource(source, dir.file("data"), {{2000, 1001}});
    EXPECT_FALSE(FileSourceAvailable(source));
    MakeFileSource(source, dir.file("data"), {{2000, 1000}});
    EXPECT_TRUE(FileSourceAvailable(source));
    MakeFileSource(source, dir.file("none"), {});
    EXPECT_FALSE(FileSourceAvailable(source));
    CloseWriterContext(ctx);
}

TEST(ImageXObject, AStencilMaskOpenedFirstMasksTheImageOpenedWithIt)
{
    testkit::TempDir dir;
    Shell("cd '" + dir.path() + "' && pnmtopng '" + Pictures().file("bits.pbm") + "' > mask.png");
    const std::string pdf = dir.file("masked.pdf");
    gErrors.clear();
    WriterContext *ctx = NewWriterContext(CollectError, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(1, OpenOutput(ctx, pdf.c_str()));
    // This refusal must leave its slot free, because the real mask opened next is expected to get
    // handle 0.
    EXPECT_EQ(-1, OpenImageFile(ctx, kImagePng, Pictures().file("rgb.png").c_str(), "mask")) << "not 1-bit";
    const int mask = OpenImageFile(ctx, kImagePng, dir.file("mask.png").c_str(), "mask");
    ASSERT_EQ(0, mask);
    EXPECT_EQ(-1, OpenImageFile(ctx, kImagePng, Pictures().file("rgb.png").c_str(), "masked 7")) << "no such mask";
    // The number after "masked" is the handle of an image already opened as a mask, which is why
    // the mask has to come first.
    const int image = OpenImageFile(ctx, kImagePng, Pictures().file("rgb.png").c_str(), "masked 0");
    ASSERT_EQ(1, image);
    BeginPage(ctx, 37, 23, 0);
    PlaceImage(ctx, image, 0, 0, 1);
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterContext(ctx));
    const std::string text = testkit::ReadFile(pdf);
    EXPECT_NE(std::string::npos, text.find("/ImageMask true "));
    EXPECT_NE(std::string::npos, text.find("/Mask 1 0 R ")) << "the mask's XObject, written first";
    EXPECT_TRUE(testkit::CheckWithQpdf(pdf).ok) << testkit::CheckWithQpdf(pdf).output;
    // Painted where the mask's bit is 0 (black in the PNG), white elsewhere.
    testkit::Image bits = imagekit::AsRgb(imagekit::Decode("pngtopnm '" + dir.file("mask.png") + "'"));
    testkit::Image colour = imagekit::AsRgb(imagekit::Decode("pngtopnm '" + Pictures().file("rgb.png") + "'"));
    ASSERT_TRUE(bits.valid() && colour.valid());
    // Both pictures are RGB and of the same size, so one index names the same sample in each.
    // Wherever the mask is white the expected picture becomes white, like the bare page.
    for (size_t i = 0; i < bits.pixels.size(); ++i)
        if (bits.pixels[i] == 255)
            colour.pixels[i] = 255;
    EXPECT_EQ("", imagekit::Compare(colour, imagekit::RenderOneToOne(dir, pdf, 37, 23), 0));

    // PDF 1.2 has no masked images: said, and the call goes on.
    gErrors.clear();
    ctx = NewWriterContext(CollectError, nullptr, nullptr, nullptr, 0);
    // The version is set before OpenOutput; 12 stands for PDF 1.2.
    ctx->versionCode = 12;
    ASSERT_EQ(1, OpenOutput(ctx, dir.file("old.pdf").c_str()));
    EXPECT_EQ(0, OpenImageFile(ctx, kImagePng, dir.file("mask.png").c_str(), "mask"));
    // Opening the mask may have reported something itself. Clearing the list again ties the error
    // expected below to the masked image, which must still get its handle, 1.
    gErrors.clear();
    EXPECT_EQ(1, OpenImageFile(ctx, kImagePng, Pictures().file("rgb.png").c_str(), "masked 0"));
    EXPECT_FALSE(gErrors.empty());
    CloseWriterContext(ctx);
}

// Mean absolute difference of two images of one size, 255 when they differ
// in size: CMYK is turned into RGB differently by every decoder, but an
// inverted or garbled image is far off.
double MeanDifference(const testkit::Image &a, const testkit::Image &b)
{
    // 255 is the largest mean that 8-bit samples can reach, so pictures that cannot be compared
    // fail the caller's limit instead of being read out of bounds.
    if (!a.valid() || a.width != b.width || a.height != b.height || a.channels != b.channels)
        return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size());
}

TEST(ImageXObject, CmykImagesShowTheirColoursNotTheirInverse)
{
    testkit::TempDir dir;
    Shell("cd '" + dir.path() + "' && convert '" + Pictures().file("src.ppm") +
          "' -colorspace CMYK c.jpg && convert '" + Pictures().file("src.ppm") +
          "' -colorspace CMYK -compress lzw c.tif");
    struct Case {
        const char *file;
        int code;
        const char *decoder;
    } cases[] = {{"c.jpg", kImageJpeg, "jpegtopnm"}, {"c.tif", kImageTiff, "tifftopnm"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string pdf = dir.file("cmyk.pdf");
        ASSERT_EQ(0, imagekit::WriteImagePdf(pdf, c.code, dir.file(c.file)));
        const std::string text = testkit::ReadFile(pdf);
        EXPECT_NE(std::string::npos, text.find("/ColorSpace /DeviceCMYK "));
        testkit::Image expected =
            imagekit::AsRgb(imagekit::Decode(std::string(c.decoder) + " '" + dir.file(c.file) + "'"));
        // The limit of 40 out of 255 leaves room for different CMYK conversions and for JPEG loss,
        // yet is low enough to catch inverted colours.
        EXPECT_LT(MeanDifference(expected, imagekit::RenderOneToOne(dir, pdf, 37, 23)), 40);
    }
    // Adobe's inverted CMYK JPEG passes through with a /Decode that turns it back.
    const std::string text = [&] {
        imagekit::WriteImagePdf(dir.file("j.pdf"), kImageJpeg, dir.file("c.jpg"));
        return testkit::ReadFile(dir.file("j.pdf"));
    }();
    // Each pair "1 0" reverses the range of one of the four CMYK components, so a stored 0 is
    // shown as full ink. This corrects the colours without touching the JPEG's bytes, which the
    // next check finds unchanged.
    EXPECT_NE(std::string::npos, text.find("/Decode [1 0 1 0 1 0 1 0] "));
    EXPECT_NE(std::string::npos, text.find(testkit::ReadFile(dir.file("c.jpg"))));
}

TEST(ImageXObject, ImageParametersReadTheSlot)
{
    testkit::TempDir dir;
    // The PNG stores pixels per metre, here 3937 across and 7874 down. Times 0.0254 that is
    // 99.9998 and 199.9996 per inch, hence the comparison with 100 and 200 within 0.1.
    Shell("cd '" + dir.path() + "' && pnmtopng -size \"3937 7874 1\" '" + Pictures().file("src.ppm") + "' > r.png");
    gErrors.clear();
    WriterContext *ctx = NewWriterContext(CollectError, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(1, OpenOutput(ctx, dir.file("p.pdf").c_str()));
    int h = OpenImageFile(ctx, kImagePng, dir.file("r.png").c_str(), nullptr);
    ASSERT_EQ(0, h);
    EXPECT_EQ(37.0f, GetImageParameter(ctx, 1, h));
    EXPECT_EQ(23.0f, GetImageParameter(ctx, 2, h));
    // Parameter 3 answers -1 for this image without reporting an error, as the check for an empty
    // list below confirms.
    EXPECT_EQ(-1.0f, GetImageParameter(ctx, 3, h));
    EXPECT_NEAR(100.0f, GetParameterValue(ctx, "resx", float(h)), 0.1);
    EXPECT_NEAR(200.0f, GetParameterValue(ctx, "resy", float(h)), 0.1);
    EXPECT_TRUE(gErrors.empty());
    // A handle that was not opened, or is negative, yields 0 and one error each. The collected
    // text shows code 9, then the handle and the parameter's name; for -1 the name is empty, so
    // the entry ends in a space.
    EXPECT_EQ(0.0f, GetParameterValue(ctx, "imagewidth", 5));
    EXPECT_EQ(0.0f, GetParameterValue(ctx, "resy", -1));
    ASSERT_EQ(2u, gErrors.size());
    EXPECT_EQ("9 5 imagewidth", gErrors[0]);
    EXPECT_EQ("9 -1 ", gErrors[1]);
    // Known to the table, acted on by nothing: reported.
    gErrors.clear();
    for (const char *name : {"imagewarning", "inheritgstate", "passthrough"})
        SetParameterValue(ctx, name, 1);
    // Each of the three names must be reported exactly once.
    EXPECT_EQ(3u, gErrors.size());
    CloseWriterContext(ctx);
}

}  // namespace

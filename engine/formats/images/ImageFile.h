// Image files read into plain records: what an image XObject needs to
// know about a picture, and either where its encoded bytes lie in the
// file (data a PDF filter reads as stored, copied unchanged) or its rows
// decoded into memory. Nothing here knows about a PDF being written.
//
// Every reader refuses what it cannot read soundly (wrong magic, truncated
// data, zero or absurd dimensions, indices beyond the palette, bad strip
// sizes) with false and a short reason; it never allocates more than
// kMaxImageBytes for one image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::images {

// Filter codes of the data as delivered, in the order of the PDF filter
// names: none, LZWDecode, RunLengthDecode, CCITTFaxDecode, DCTDecode,
// FlateDecode.
enum ImageFilter : int {
    kFilterNone = 0,
    kFilterLzw = 1,
    kFilterRunLength = 2,
    kFilterCcitt = 3,
    kFilterDct = 4,
    kFilterFlate = 5
};

// Colour kinds: the colour-space kind codes of the content layer.
enum ImageColor : int { kColorGray = 0, kColorRgb = 1, kColorCmyk = 2, kColorIndexed = 6, kColorStencil = 9 };

// The largest decoded image (colour and mask together) a reader accepts,
// and the largest side. A header claiming more is refused before anything
// of that size is allocated.
inline constexpr uint64_t kMaxImageBytes = uint64_t(1) << 30;
inline constexpr uint32_t kMaxImageSide = 1u << 20;

struct ByteRange {
    int64_t offset = 0;
    int64_t length = 0;
};

// One XObject's worth of pass-through data: bytes that go first (such as
// the JPEG tables a TIFF keeps apart from its strips), the byte ranges of
// the file, in order, and the rows they hold.
struct ImageStrip {
    std::vector<uint8_t> prefix;
    std::vector<ByteRange> ranges;
    uint32_t rows = 0;
};

// What the PDF version allows, given to the readers.
struct ImageReadOptions {
    int versionCode = 14;     // 10..18 for PDF 1.0..1.8
    int page = 1;             // 1-based page (TIFF) or frame (GIF)
    bool passThrough = true;  // false: always decode
};

struct ImageFile {
    uint32_t width = 0, height = 0;
    int bitsPerComponent = 8;
    int components = 1;  // of the colour data (1 for indexed)
    int colorKind = kColorGray;
    float resolutionX = 0, resolutionY = 0;  // pixels per inch, 0 unknown

    // Pass-through data (passThrough true): filter, its predictor and any
    // further decode parameters ("/K -1 /BlackIs1 true"), one strip per
    // XObject, each strip's rows.
    bool passThrough = false;
    int filter = kFilterNone;
    int predictor = 1;
    std::string decodeParms;
    std::vector<ImageStrip> strips;

    // Decoded data (passThrough false): packed rows, high bit first,
    // samples of 16 bits big-endian.
    std::vector<uint8_t> pixels;

    bool invert = false;           // a /Decode that swaps 0 and 1 in every component
    std::vector<uint8_t> palette;  // RGB triples of an indexed image

    // Colour-key mask: the sample values (gray or index; R G B; C M Y K)
    // that are transparent.
    bool colorKey = false;
    int key[4] = {0, 0, 0, 0};

    // Soft mask: one alpha sample of alphaBits (8 or 16) per pixel, rows in
    // order; empty when the picture has no partly transparent pixels.
    std::vector<uint8_t> alpha;
    int alphaBits = 8;

    // Bytes of one row of the colour data.
    uint64_t RowBytes() const { return (uint64_t(width) * uint64_t(components) * uint64_t(bitsPerComponent) + 7) / 8; }
};

// The readers. `path` names the file; false with `why` set on any failure
// (the record is then unspecified).
bool ReadJpegFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why);
bool ReadPngFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why);
bool ReadTiffFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why);
bool ReadGifFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why);

// Helpers the readers share.
// True when width x height of `bitsPerPixel` (plus an 8- or 16-bit mask
// when `withMask`) stays within the limits above.
bool SizeIsAcceptable(uint32_t width, uint32_t height, uint32_t bitsPerPixel, int maskBits, std::string &why);
// Size of a file, -1 when it cannot be opened.
int64_t FileSize(const char *path);

}  // namespace tolvane::images

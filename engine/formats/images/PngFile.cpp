// PNG: data the FlateDecode filter with the PNG predictors reads as
// stored (not interlaced, no alpha, a bit depth the PDF version allows)
// is passed through as the file's IDAT chunks; everything else is decoded
// through libpng and handed on as rows, its alpha as a soft mask.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include "ImageFile.h"

namespace tolvane::images {

namespace {

struct PngChunks {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    std::vector<ByteRange> idat;
    int paletteCount = 0;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> trns;
    float resolutionX = 0, resolutionY = 0;
};

uint32_t BigEndian32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads a chunk's data and CRC (the file stands at the data) and checks
// the CRC over the type and the data.
bool ChunkCrcMatches(FILE *file, const unsigned char *type, uint32_t length)
{
    uLong crc = crc32(0, type, 4);
    unsigned char buffer[65536];
    for (uint32_t left = length; left > 0;) {
        size_t n = left < sizeof buffer ? left : sizeof buffer;
        if (std::fread(buffer, 1, n, file) != n)
            return false;
        crc = crc32(crc, buffer, uInt(n));
        left -= uint32_t(n);
    }
    unsigned char stored[4];
    return std::fread(stored, 1, 4, file) == 4 && BigEndian32(stored) == uint32_t(crc);
}

// Walks the chunk list: IHDR first, the IDAT ranges, PLTE, tRNS and pHYs;
// every chunk must lie inside the file and the list must reach IEND.
bool ScanChunks(FILE *file, int64_t size, PngChunks &c, std::string &why)
{
    static const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char head[8];
    if (std::fread(head, 1, 8, file) != 8 || std::memcmp(head, kSignature, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    int64_t at = 8;
    bool sawHeader = false;
    for (;;) {
        if (at + 12 > size || std::fseek(file, long(at), SEEK_SET) != 0 || std::fread(head, 1, 8, file) != 8) {
            why = "the PNG file is cut short";
            return false;
        }
        uint32_t length = BigEndian32(head);
        if (length > 0x7FFFFFFFu || at + 12 + int64_t(length) > size) {
            why = "a PNG chunk runs past the end of the file";
            return false;
        }
        const char *type = reinterpret_cast<const char *>(head + 4);
        int64_t data = at + 8;
        // Every chunk's CRC is checked as the list is walked: the data of a
        // file passed through is then known to be the data its writer wrote.
        if (!ChunkCrcMatches(file, head + 4, length)) {
            why = "a PNG chunk is damaged (CRC)";
            return false;
        }
        if (std::fseek(file, long(data), SEEK_SET) != 0) {
            why = "the PNG file is cut short";
            return false;
        }
        if (!sawHeader && std::memcmp(type, "IHDR", 4) != 0) {
            why = "the PNG file does not begin with its header";
            return false;
        }
        auto readData = [&](std::vector<uint8_t> &out) {
            out.resize(length);
            return length == 0 || std::fread(out.data(), 1, length, file) == length;
        };
        if (std::memcmp(type, "IHDR", 4) == 0) {
            std::vector<uint8_t> ihdr;
            if (sawHeader || length != 13 || !readData(ihdr)) {
                why = "bad PNG header";
                return false;
            }
            sawHeader = true;
            c.width = BigEndian32(ihdr.data());
            c.height = BigEndian32(ihdr.data() + 4);
            c.depth = ihdr[8];
            c.colorType = ihdr[9];
            c.interlace = ihdr[12];
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length)
                c.idat.push_back({data, int64_t(length)});
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length == 0 || length > 768 || !readData(c.palette)) {
                why = "bad PNG palette";
                return false;
            }
            c.paletteCount = int(length / 3);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (length > 256 || !readData(c.trns)) {
                why = "bad PNG transparency chunk";
                return false;
            }
        } else if (std::memcmp(type, "pHYs", 4) == 0 && length == 9) {
            std::vector<uint8_t> phys;
            if (readData(phys) && phys[8] == 1) {
                c.resolutionX = float(BigEndian32(phys.data()) * 0.0254);
                c.resolutionY = float(BigEndian32(phys.data() + 4) * 0.0254);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at = data + int64_t(length) + 4;
    }
    if (c.idat.empty()) {
        why = "the PNG file holds no image data";
        return false;
    }
    return true;
}

struct PngError {
    jmp_buf jump;
    char message[200];
};

void PngFail(png_structp png, png_const_charp text)
{
    PngError *error = static_cast<PngError *>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", text ? text : "PNG error");
    longjmp(error->jump, 1);
}

void PngWarn(png_structp, png_const_charp) {}

// The largest palette index of a row of `width` packed indices.
int MaxIndex(const unsigned char *row, uint32_t width, int depth)
{
    int highest = 0;
    for (uint32_t x = 0; x < width; ++x) {
        int v;
        if (depth == 8) {
            v = row[x];
        } else {
            int perByte = 8 / depth;
            int shift = 8 - depth * (int(x % uint32_t(perByte)) + 1);
            v = (row[x / uint32_t(perByte)] >> shift) & ((1 << depth) - 1);
        }
        if (v > highest)
            highest = v;
    }
    return highest;
}

// Decodes the file through libpng. With `out` NULL the rows are only
// checked (one row buffer of `rowBytes`, non-interlaced files), otherwise
// every row lands in out (rowBytes each). Kept free of C++ objects: libpng
// leaves it by longjmp. *maxIndex gets the largest palette index seen.
bool DecodePng(FILE *file, unsigned char *out, unsigned char *row, size_t rowBytes, int strip16, int *maxIndex,
               char *message)
{
    PngError error;
    error.message[0] = 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, PngFail, PngWarn);
    if (!png) {
        std::strcpy(message, "no memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    png_bytep *rows = nullptr;
    if (!info || setjmp(error.jump)) {
        std::strcpy(message, error.message);
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info), colorType = png_get_color_type(png, info);
    if (strip16)
        png_set_strip_16(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected row size");
    *maxIndex = 0;
    if (out) {
        rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * height));
        if (!rows)
            png_error(png, "no memory for row pointers");
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = out + size_t(y) * rowBytes;
        png_read_image(png, rows);
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            for (png_uint_32 y = 0; y < height; ++y) {
                int m = MaxIndex(rows[y], width, depth);
                if (m > *maxIndex)
                    *maxIndex = m;
            }
    } else {
        if (passes != 1)
            png_error(png, "interlaced data is decoded, not checked");
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            if (colorType == PNG_COLOR_TYPE_PALETTE) {
                int m = MaxIndex(row, width, depth);
                if (m > *maxIndex)
                    *maxIndex = m;
            }
        }
    }
    png_read_end(png, nullptr);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool ValidHeader(const PngChunks &c, std::string &why)
{
    static const struct {
        int type;
        int depths;  // bit set of allowed depths
    } kAllowed[] = {{0, 1 | 2 | 4 | 8 | 16}, {2, 8 | 16}, {3, 1 | 2 | 4 | 8}, {4, 8 | 16}, {6, 8 | 16}};
    for (const auto &a : kAllowed)
        if (a.type == c.colorType && (a.depths & c.depth) && (c.depth & (c.depth - 1)) == 0 && c.interlace <= 1)
            return true;
    why = "bad PNG colour type, bit depth or interlace method";
    return false;
}

// Splits rows of colour + alpha samples (gray-alpha or RGBA, 8 or 16 bits)
// into the colour rows and the alpha rows.
void SplitAlpha(ImageFile &image, std::vector<uint8_t> &rows, int colorSamples)
{
    const size_t sampleBytes = size_t(image.bitsPerComponent / 8);
    const size_t pixelBytes = sampleBytes * size_t(colorSamples + 1);
    const size_t pixels = size_t(image.width) * image.height;
    std::vector<uint8_t> color(pixels * sampleBytes * size_t(colorSamples));
    image.alpha.resize(pixels * sampleBytes);
    image.alphaBits = image.bitsPerComponent;
    bool opaque = true;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t *p = rows.data() + i * pixelBytes;
        std::memcpy(color.data() + i * sampleBytes * size_t(colorSamples), p, sampleBytes * size_t(colorSamples));
        std::memcpy(image.alpha.data() + i * sampleBytes, p + sampleBytes * size_t(colorSamples), sampleBytes);
        for (size_t b = 0; b < sampleBytes; ++b)
            opaque = opaque && p[sampleBytes * size_t(colorSamples) + b] == 0xFF;
    }
    rows = std::vector<uint8_t>();
    image.pixels = std::move(color);
    if (opaque)
        image.alpha.clear();
}

}  // namespace

bool ReadPngFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why)
{
    int64_t size = FileSize(path);
    FILE *file = size > 0 ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        why = "cannot open the file";
        return false;
    }
    PngChunks c;
    bool ok = ScanChunks(file, size, c, why) && ValidHeader(c, why);
    if (ok && c.colorType == 3 && c.paletteCount == 0) {
        why = "a PNG palette image without its palette";
        ok = false;
    }
    const int channels = c.colorType == 0 || c.colorType == 3 ? 1 : c.colorType == 4 ? 2 : c.colorType == 2 ? 3 : 4;
    const bool hasAlpha = c.colorType == 4 || c.colorType == 6;
    const bool strip16 = c.depth == 16 && options.versionCode < 15;
    const int outDepth = strip16 ? 8 : c.depth;
    if (ok && !SizeIsAcceptable(c.width, c.height, uint32_t(channels * outDepth), 0, why))
        ok = false;
    if (!ok) {
        std::fclose(file);
        return false;
    }

    image = ImageFile{};
    image.width = c.width;
    image.height = c.height;
    image.resolutionX = c.resolutionX;
    image.resolutionY = c.resolutionY;
    image.bitsPerComponent = outDepth;
    image.components = hasAlpha ? channels - 1 : channels;
    image.colorKind = c.colorType == 3 ? kColorIndexed : image.components == 1 ? kColorGray : kColorRgb;

    // Transparency without an alpha channel: a single transparent sample
    // value is a colour key; a palette whose entries are all opaque or
    // fully transparent with one transparent entry is a colour key too; any
    // other palette transparency needs a soft mask.
    bool paletteMask = false;
    if (!c.trns.empty()) {
        if (c.colorType == 3) {
            int transparent = -1, count = 0;
            bool partial = false;
            for (size_t i = 0; i < c.trns.size() && int(i) < c.paletteCount; ++i) {
                if (c.trns[i] == 0) {
                    transparent = int(i);
                    ++count;
                } else if (c.trns[i] != 255) {
                    partial = true;
                }
            }
            if (partial || count > 1)
                paletteMask = true;
            else if (count == 1) {
                image.colorKey = true;
                image.key[0] = transparent;
            }
        } else if ((c.colorType == 0 && c.trns.size() >= 2) || (c.colorType == 2 && c.trns.size() >= 6)) {
            image.colorKey = true;
            for (int i = 0; i < channels; ++i) {
                int v = c.trns[size_t(2 * i)] << 8 | c.trns[size_t(2 * i + 1)];
                image.key[i] = strip16 ? v >> 8 : v & ((1 << c.depth) - 1);
            }
        }
    }
    image.palette = c.palette;

    const bool passThrough = options.passThrough && c.interlace == 0 && !hasAlpha && !paletteMask && !strip16;
    const size_t decodedRowBytes = (size_t(c.width) * size_t(channels * outDepth) + 7) / 8;
    int maxIndex = 0;
    char message[200] = "";
    std::rewind(file);
    if (passThrough) {
        // Indices beyond a short palette can only be found by decoding the
        // rows (one at a time); any other passed-through file is sound once
        // its chunks are.
        if (c.colorType == 3 && c.paletteCount < (1 << c.depth)) {
            std::vector<uint8_t> row(decodedRowBytes);
            ok = DecodePng(file, nullptr, row.data(), row.size(), 0, &maxIndex, message);
        }
        image.passThrough = true;
        image.filter = kFilterFlate;
        image.predictor = 15;
        ImageStrip strip;
        strip.ranges = c.idat;
        strip.rows = c.height;
        image.strips.push_back(std::move(strip));
    } else {
        std::vector<uint8_t> rows(decodedRowBytes * c.height);
        ok = DecodePng(file, rows.data(), nullptr, decodedRowBytes, strip16 ? 1 : 0, &maxIndex, message);
        if (ok && hasAlpha)
            SplitAlpha(image, rows, channels - 1);
        else
            image.pixels = std::move(rows);
    }
    std::fclose(file);
    if (!ok) {
        why = std::string("bad PNG data: ") + message;
        return false;
    }
    if (c.colorType == 3 && maxIndex >= c.paletteCount) {
        why = "a PNG pixel names a colour beyond the palette";
        return false;
    }
    if (paletteMask) {
        // One alpha byte per pixel, from the palette entry it names.
        image.alpha.resize(size_t(c.width) * c.height);
        image.alphaBits = 8;
        const size_t rowBytes = decodedRowBytes;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) {
                const uint8_t *row = image.pixels.data() + size_t(y) * rowBytes;
                int index;
                if (c.depth == 8) {
                    index = row[x];
                } else {
                    int perByte = 8 / c.depth;
                    int shift = 8 - c.depth * (int(x % uint32_t(perByte)) + 1);
                    index = (row[x / uint32_t(perByte)] >> shift) & ((1 << c.depth) - 1);
                }
                image.alpha[size_t(y) * c.width + x] = size_t(index) < c.trns.size() ? c.trns[size_t(index)] : 255;
            }
    }
    return true;
}

}  // namespace tolvane::images

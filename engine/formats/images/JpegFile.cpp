// JPEG: only the header is decoded; the file itself becomes the image's
// DCTDecode data, byte for byte.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "ImageFile.h"

namespace tolvane::images {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr info)
{
    JpegError *error = reinterpret_cast<JpegError *>(info->err);
    info->err->format_message(info, error->message);
    longjmp(error->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

struct JpegHeader {
    unsigned width, height;
    int components, colorSpace, adobe, adobeTransform, precision;
    int densityUnit, densityX, densityY;
};

// Kept free of C++ objects: the decoder's errors leave it by longjmp.
bool ReadHeader(FILE *file, JpegHeader &h, char *message)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegFail;
    error.mgr.emit_message = JpegQuiet;
    error.message[0] = 0;
    if (setjmp(error.jump)) {
        std::strcpy(message, error.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    h.width = info.image_width;
    h.height = info.image_height;
    h.components = info.num_components;
    h.colorSpace = info.jpeg_color_space;
    h.adobe = info.saw_Adobe_marker;
    h.adobeTransform = info.Adobe_transform;
    h.precision = info.data_precision;
    h.densityUnit = info.saw_JFIF_marker ? info.density_unit : 0;
    h.densityX = info.X_density;
    h.densityY = info.Y_density;
    jpeg_destroy_decompress(&info);
    return true;
}

// A file cut short loses its end-of-image marker; some writers put bytes
// after it, so the last few kilobytes are searched.
bool HasEndMarker(FILE *file, int64_t size)
{
    const int64_t tail = size < 8192 ? size : 8192;
    unsigned char buffer[8192];
    if (std::fseek(file, long(size - tail), SEEK_SET) != 0 || std::fread(buffer, 1, size_t(tail), file) != size_t(tail))
        return false;
    for (int64_t i = tail - 2; i >= 0; --i)
        if (buffer[i] == 0xFF && buffer[i + 1] == 0xD9)
            return true;
    return false;
}

}  // namespace

bool ReadJpegFile(const char *path, const ImageReadOptions &, ImageFile &image, std::string &why)
{
    int64_t size = FileSize(path);
    FILE *file = size > 0 ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        why = "cannot open the file";
        return false;
    }
    unsigned char magic[3] = {0, 0, 0};
    bool isJpeg = std::fread(magic, 1, 3, file) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
    std::rewind(file);
    JpegHeader h{};
    char message[JMSG_LENGTH_MAX] = "";
    bool ok = isJpeg && ReadHeader(file, h, message);
    bool complete = ok && HasEndMarker(file, size);
    std::fclose(file);
    if (!isJpeg) {
        why = "not a JPEG file";
        return false;
    }
    if (!ok) {
        why = std::string("bad JPEG header: ") + message;
        return false;
    }
    if (!complete) {
        why = "the JPEG data is cut short (no end marker)";
        return false;
    }
    if (h.precision != 8) {
        why = "only 8-bit JPEG samples pass through";
        return false;
    }
    if (h.components != 1 && h.components != 3 && h.components != 4) {
        why = "a JPEG of 1, 3 or 4 components is needed";
        return false;
    }
    if (!SizeIsAcceptable(h.width, h.height, uint32_t(h.components) * 8, 0, why))
        return false;
    image = ImageFile{};
    image.width = h.width;
    image.height = h.height;
    image.components = h.components;
    image.bitsPerComponent = 8;
    image.colorKind = h.components == 1 ? kColorGray : h.components == 3 ? kColorRgb : kColorCmyk;
    // Adobe's applications store CMYK inverted (and say so with their
    // marker); the /Decode array turns it back.
    image.invert = h.components == 4 && h.adobe;
    image.passThrough = true;
    image.filter = kFilterDct;
    // A three-component JPEG is YCbCr unless an Adobe marker says it is
    // RGB; DCTDecode assumes YCbCr for three components without one, so
    // only the Adobe RGB case needs saying.
    if (h.components == 3 && h.adobe && h.adobeTransform == 0)
        image.decodeParms = "/ColorTransform 0";
    ImageStrip strip;
    strip.ranges.push_back({0, size});
    strip.rows = h.height;
    image.strips.push_back(strip);
    if (h.densityUnit == 1 || h.densityUnit == 2) {
        float perInch = h.densityUnit == 1 ? 1.0f : 2.54f;
        image.resolutionX = float(h.densityX) * perInch;
        image.resolutionY = float(h.densityY) * perInch;
    }
    return true;
}

}  // namespace tolvane::images

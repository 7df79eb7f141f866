/*
 * Bounds an image's sides and decoded bytes before a reader allocates its rows, and gives a file's
 * size, or -1 unless the path names a regular file.
 */
#include <sys/stat.h>

#include "ImageFile.h"

namespace tolvane::images {

bool SizeIsAcceptable(uint32_t width, uint32_t height, uint32_t bitsPerPixel, int maskBits, std::string &why)
{
    if (width == 0 || height == 0) {
        why = "the image has no pixels";
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        why = "the image is wider or taller than 2^20 pixels";
        return false;
    }
    // Colour and mask rows each round up to whole bytes: 10 one-bit pixels with an 8-bit mask take
    // 2 + 10 = 12.
    uint64_t row = (uint64_t(width) * bitsPerPixel + 7) / 8 + (uint64_t(width) * uint32_t(maskBits) + 7) / 8;
    if (row * height > kMaxImageBytes) {
        why = "the decoded image would exceed 1 GiB";
        return false;
    }
    return true;
}

int64_t FileSize(const char *path)
{
    struct stat st {};
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

}  // namespace tolvane::images

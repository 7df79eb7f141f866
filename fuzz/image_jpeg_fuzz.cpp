// The jpeg importer on arbitrary bytes (see ImageFuzzKit.h).
#include "ImageFuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzImageFile(kImageJpeg, data, size);
}

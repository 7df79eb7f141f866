/*
 * Thin entry points that turn numeric type codes and one-string options into the type name, option
 * name and value OpenImage takes. Unknown codes and malformed option values give -1 before
 * OpenImage is called.
 */
#include "ImageApi.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ImageXObject.h"
#include "WriterInternal.h"

namespace {

const char *TypeName(int code)
{
    switch (code) {
    case kImageTiff: return "tiff";
    case kImageJpeg: return "jpeg";
    case kImagePng: return "png";
    case kImageGif: return "gif";
    default: return nullptr;
    }
}

}  // namespace

int OpenImageFile(WriterContext *ctx, int code, const char *fileName, const char *option)
{
    const char *type = TypeName(code);
    if (!type)
        return -1;
    if (!option || !*option)
        return OpenImage(ctx, type, fileName, nullptr, 0);
    // "masked 3": the option's name, then its value.
    std::string text(option);
    // For "masked 3" the blank is at 6, so the name is "masked" and the value 3. Without a blank
    // the whole text is the name and the value stays 0.
    size_t blank = text.find(' ');
    std::string name = text.substr(0, blank);
    int value = 0;
    if (blank != std::string::npos) {
        char *end = nullptr;
        long v = std::strtol(text.c_str() + blank + 1, &end, 10);
        // Text left after the number refuses the option, as in "page 2x"; the range keeps the cast
        // to int exact.
        if (*end != 0 || v < -1 || v > 0x7FFFFFFF)
            return -1;
        value = int(v);
    }
    return OpenImage(ctx, type, fileName, name.c_str(), value);
}

int OpenImageFilePage(WriterContext *ctx, int code, const char *fileName, int page)
{
    const char *type = TypeName(code);
    return type ? OpenImage(ctx, type, fileName, "page", page) : -1;
}

int OpenImageWithOption(WriterContext *ctx, const char *type, const char *fileName, const char *option, int value)
{
    return OpenImage(ctx, type, fileName, option, value);
}

void PlaceImage(WriterContext *ctx, int handle, float x, float y, float scale)
{
    PlaceImageAt(ctx, handle, x, y, scale);
}

void CloseImage(WriterContext *ctx, int handle)
{
    // The context is checked before the slot is touched.
    if (IsLiveContext(ctx))
        CloseImageSlot(ctx, handle);
}

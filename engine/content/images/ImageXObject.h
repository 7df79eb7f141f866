// Writing and placing image XObjects, and opening images through the
// importers.
#pragma once

#include <cstdint>

#include "ImageTable.h"

// Objects are written between content streams: while it lives, the page's
// open content stream is ended (its text object closed first) and a new one
// is begun when it goes.
class ContentStreamPause {
public:
    explicit ContentStreamPause(WriterContext *ctx);
    ~ContentStreamPause();
    ContentStreamPause(const ContentStreamPause &) = delete;
    ContentStreamPause &operator=(const ContentStreamPause &) = delete;

private:
    WriterContext *ctx_;
    bool paused_ = false;
};

// Writes one XObject of slot `slot` holding `rows` rows from its data
// source (the palette object too when `first` is set; the XObject index is
// stored in the record then). No stream may be open. False when nothing
// could be written or the data source fell short.
bool WriteImageXObject(WriterContext *ctx, int slot, bool first, uint32_t rows);

// Draws image `handle` at x, y (its lower-left corner, in user space)
// scaled by `scale` (1: one pixel per unit).
void PlaceImageAt(WriterContext *ctx, int handle, float x, float y, float scale);

// Opens an image of `type` ("jpeg", "png", "tiff", "gif", any case) and
// writes its XObject. `option` may be "page" (value: 1-based page or
// frame), "mask" (the image becomes a stencil mask; 1-bit images only) or
// "masked" (value: the handle of a stencil mask opened before, which
// becomes this image's /Mask). Returns the handle or -1.
int OpenImage(WriterContext *ctx, const char *type, const char *fileName, const char *option, int value);

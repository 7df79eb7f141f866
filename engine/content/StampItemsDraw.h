// Drawing the canvas items besides text stamps on the page open in ctx.
// Each returns 1 drawn, 0 when nothing could be drawn (no item, no open
// page, an image that cannot be read).
#pragma once

#include "StampItems.h"
#include <string>

#include "TextStamp.h"
#include "WriterContext.h"

int DrawImageStamp(WriterContext *ctx, const ImageStamp *stamp);
int DrawShapeStamp(WriterContext *ctx, const ShapeStamp *stamp);
// The text stamp that lays out a text block: its file's lines (kept in
// `lines`, which `stamp` points into). False when the file cannot be read.
bool TextBlockAsStamp(const TextBlockStamp *block, std::string &lines, TextStamp &stamp);

// The lower-left corner of the visible page box, to which top-down stamp
// positions are measured.
void StampPageOrigin(const WriterContext *ctx, float &x, float &y);

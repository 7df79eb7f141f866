// Closing a text object; graphics operators, images and the end of a
// content stream call it too.
#include "OutputBuffer.h"
#include "WriterRecord.h"
#include "text/TextState.h"

void EndTextObject(WriterContext *ctx)
{
    if (ctx->contentMode == kContentModeText) {
        ctx->contentMode = 1;
        WriteText(ctx, "ET ");
    }
}

// A text stamp drawn on the page open in a writer context: its fonts,
// colours, text and links, with the macros filled from the document.
#pragma once

#include "TextStamp.h"
#include "WriterContext.h"

// What the document being drawn on tells the stamp besides the context.
struct StampDocument {
    int sourcePages = 0;               // pages of the opened source, 0 for an output
    int editedPage = 0;                // source page being edited, 0 when none
    const char *sourceName = nullptr;  // the opened source's file name, NULL for an output
    // Places content stream `index` of the page being edited before (1) or
    // after (0) the page's own content; NULL for a new page.
    void (*placeStream)(WriterContext *ctx, int index, int before) = nullptr;
};

// Draws the stamp on the page open in ctx. 1 drawn, 0 when nothing could
// be drawn (no stamp, no open page or content stream).
int DrawTextStamp(WriterContext *ctx, const TextStamp *stamp, const StampDocument &document);

// Stand-ins for document operations that other modules of the engine
// provide: drawing on pages and editing pages of an opened source. Each
// returns "not done" so that a caller never takes a missing feature for a
// success.
//
// FOR THE OWNERS: when your module lands the real function, delete its
// stand-in here in the same commit (a duplicate definition won't link).
#include "PdfDocument.h"
#include "update/UpdateWriter.h"

using namespace tolvane;

// Page editing: overlay and append on an opened source.
int PdfDocument::AddToSource(StampCanvas *, int, int) { return 0; }

// Page editing: rewriting a source whose newest section is a stream.
int PdfDocument::RewriteWithPages(StampCanvas *, int) { return -1; }

// Page editing: the end of an update of touched pages.
namespace tolvane {
int AppendTouchedUpdate(WriterContext *, const ReaderDocument &) { return 0; }
}  // namespace tolvane

// Drawing: the canvas's items on the page open in the writer.
int PdfDocument::PlayDrawing(StampCanvas *canvas)
{
    if (!canvas)
        return 0;
    for (DrawNode *node = canvas->head.next; node; node = node->next)
        if (node->kind == kDrawText)
            DrawTextStamp(static_cast<const TextStamp *>(node->item));
    return 1;
}

// Drawing: one text stamp.
int PdfDocument::DrawTextStamp(const TextStamp *) { return 0; }

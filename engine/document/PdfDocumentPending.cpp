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

// Drawing: one text stamp.
int PdfDocument::DrawTextStamp(const TextStamp *) { return 0; }

// Shared checks of the text operators; see TextContent.h.
#include "text/TextContent.h"

#include "Formatter.h"
#include "WriterInternal.h"

TextState *BeginTextSetter(WriterContext *ctx, int mask, const char *function)
{
    if (!IsLiveContext(ctx))
        return nullptr;
    // The result is not used, so a call in the wrong scope still gets the text state.
    CheckScope(ctx, mask, function);
    return CurrentTextState(ctx);
}

// Sharing one bit with the combined masks is enough.
bool InContentScope(const WriterContext *ctx) { return (CurrentScope(ctx) & (kTextScopePage | kScopePath)) != 0; }

bool ContentStreamReady(WriterContext *ctx, const char *function)
{
    // An open stream is not sufficient: image and palette data are streams too, and operators must
    // not land in them.
    if (ctx->stream.objectId != 0 && ctx->stream.isContent)
        return true;
    ReportErrorFormat(ctx, kErrorScope, "%s: no content stream is open", function);
    return false;
}

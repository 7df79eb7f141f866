/*
 * Holds the gate that content operators pass before writing, the scope stack that a path is pushed
 * on, and the step that ends an open text object.
 */
#include "ContentStream.h"


bool BeginOperator(WriterContext *ctx, int32_t mask, const char *function)
{
    if (!IsLiveContext(ctx))
        return false;
    CheckScope(ctx, mask, function);
    if (!ContentStreamOpen(ctx)) {
        // Written now, the operator would land between objects and break
        // the file.
        ReportErrorFormat(ctx, kErrorScope, "%s: no content stream is open", function);
        return false;
    }
    return true;
}

bool PushScope(WriterContext *ctx, int32_t scope)
{
    if (ctx->scopeLevel >= 3)
        return false;
    // Raising the level first leaves entry 0, the base scope, untouched.
    ctx->scopeLevel++;
    ctx->scopeStates[ctx->scopeLevel] = scope;
    return true;
}

bool PopScope(WriterContext *ctx)
{
    if (ctx->scopeLevel <= 0)
        return false;
    ctx->scopeLevel--;
    return true;
}

void CloseTextObject(WriterContext *ctx)
{
    if (ctx->contentMode == kContentText) {
        ctx->contentMode = kContentPage;
        WriteText(ctx, "ET ");
    }
}

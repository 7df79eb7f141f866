/*
 * Value-initialises the page defaults of a live context and sets the size, unless keepPage is
 * non-zero.
 */
#include "PageDefaults.h"

#include "WriterInternal.h"

namespace tolvane {

void ResetPageDefaults(WriterContext *ctx, int keepPage)
{
    if (!IsLiveContext(ctx) || keepPage)
        return;
    ctx->pageDefaults = PageDefaults{};
    ctx->pageDefaults.width = 594;
    ctx->pageDefaults.height = 792;
}

}  // namespace tolvane

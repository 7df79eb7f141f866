// The content hooks, each a walk over the context's modules; see
// ContentHooks.h.
#include "ContentHooks.h"

#include "UpdateLink.h"
#include "WriterRecord.h"

namespace {

template <typename Call>
void EachModule(WriterContext *ctx, Call call)
{
    if (ctx->modules)
        for (const ContentModule *const *m = ctx->modules; *m; ++m)
            call(**m);
}

}  // namespace

void ContentContextCreated(WriterContext *ctx)
{
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.contextCreated)
            m.contextCreated(ctx);
    });
}

void ContentContextFree(WriterContext *ctx)
{
    FreeUpdateLink(ctx);
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.contextFree)
            m.contextFree(ctx);
    });
}

void ContentDocumentInit(WriterContext *ctx)
{
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.documentInit)
            m.documentInit(ctx);
    });
}

void ContentDocumentFree(WriterContext *ctx)
{
    FreeUpdateLink(ctx);
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.documentFree)
            m.documentFree(ctx);
    });
}

void ContentPageBegin(WriterContext *ctx)
{
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.pageBegin)
            m.pageBegin(ctx);
    });
}

void ContentPageEnd(WriterContext *ctx)
{
    if (!ctx->modules)
        return;
    const ContentModule *const *last = ctx->modules;
    while (*last)
        ++last;
    while (last != ctx->modules) {
        const ContentModule &m = **--last;
        if (m.pageEnd)
            m.pageEnd(ctx);
    }
}

void ContentWritePageResources(WriterContext *ctx)
{
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.writePageResources)
            m.writePageResources(ctx);
    });
}

void ContentWritePageEntries(WriterContext *ctx)
{
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.writePageEntries)
            m.writePageEntries(ctx);
    });
}

void ContentDocumentEnd(WriterContext *ctx)
{
    EachModule(ctx, [ctx](const ContentModule &m) {
        if (m.documentEnd)
            m.documentEnd(ctx);
    });
}

void ContentSaveLevel(WriterContext *ctx, int from, int to)
{
    EachModule(ctx, [&](const ContentModule &m) {
        if (m.saveLevel)
            m.saveLevel(ctx, from, to);
    });
}

void ContentSetParameter(WriterContext *ctx, const char *name, float value)
{
    bool taken = false;
    EachModule(ctx, [&](const ContentModule &m) {
        if (!taken && m.setParameter)
            taken = m.setParameter(ctx, name, value);
    });
}

float ContentGetParameter(WriterContext *ctx, const char *name, int modifier)
{
    float value = 0.0f;
    bool answered = false;
    EachModule(ctx, [&](const ContentModule &m) {
        if (!answered && m.getParameter)
            answered = m.getParameter(ctx, name, modifier, value);
    });
    return value;
}

// The content hooks, each a walk over the context's modules; see
// ContentHooks.h.
#include "ContentHooks.h"

#include "UpdateLink.h"
#include "WriterRecord.h"

namespace {

// A null list means a context without modules. The walk cannot be stopped by `call`, so a hook
// that wants the first answer only has to keep its own flag.
template <typename Call>
void EachModule(WriterContext *ctx, Call call)
{
    if (ctx->modules)
        for (const ContentModule *const *m = ctx->modules; *m; ++m)
            call(**m);
}

using ModuleCall = void (*ContentModule::*)(WriterContext *ctx);

// Calls `call` of every module that fills it, in list order.
void CallEach(WriterContext *ctx, ModuleCall call)
{
    EachModule(ctx, [ctx, call](const ContentModule &m) {
        if (m.*call)
            (m.*call)(ctx);
    });
}

}  // namespace

void ContentContextCreated(WriterContext *ctx) { CallEach(ctx, &ContentModule::contextCreated); }

void ContentContextFree(WriterContext *ctx)
{
    // The update link is freed before the modules run, and also when the context has none.
    FreeUpdateLink(ctx);
    CallEach(ctx, &ContentModule::contextFree);
}

void ContentDocumentInit(WriterContext *ctx) { CallEach(ctx, &ContentModule::documentInit); }

void ContentDocumentFree(WriterContext *ctx)
{
    FreeUpdateLink(ctx);
    CallEach(ctx, &ContentModule::documentFree);
}

void ContentPageBegin(WriterContext *ctx) { CallEach(ctx, &ContentModule::pageBegin); }

void ContentPageEnd(WriterContext *ctx)
{
    if (!ctx->modules)
        return;
    const ContentModule *const *last = ctx->modules;
    // Stops on the NULL that ends the list; the loop below steps back before it reads, so modules
    // A, B, C are called as C, B, A.
    while (*last)
        ++last;
    while (last != ctx->modules) {
        const ContentModule &m = **--last;
        if (m.pageEnd)
            m.pageEnd(ctx);
    }
}

void ContentWritePageResources(WriterContext *ctx) { CallEach(ctx, &ContentModule::writePageResources); }

void ContentWritePageEntries(WriterContext *ctx) { CallEach(ctx, &ContentModule::writePageEntries); }

void ContentDocumentEnd(WriterContext *ctx) { CallEach(ctx, &ContentModule::documentEnd); }

void ContentSaveLevel(WriterContext *ctx, int from, int to)
{
    EachModule(ctx, [&](const ContentModule &m) {
        if (m.saveLevel)
            m.saveLevel(ctx, from, to);
    });
}

// The first module to return true takes the parameter and later ones are not asked. A name that
// none takes is dropped without a report.
void ContentSetParameter(WriterContext *ctx, const char *name, float value)
{
    bool taken = false;
    EachModule(ctx, [&](const ContentModule &m) {
        if (!taken && m.setParameter)
            taken = m.setParameter(ctx, name, value);
    });
}

// All modules asked share one `value`, so a module that returns false must leave it untouched;
// otherwise its number would come back as the answer when no later one replaces it.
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

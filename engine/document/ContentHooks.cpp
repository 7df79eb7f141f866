#include "ContentHooks.h"

#include "text/TextHooks.h"

void ContentContextCreated(WriterContext *) {}
void ContentContextFree(WriterContext *) {}
void ContentDocumentInit(WriterContext *ctx) { TextDocumentInit(ctx); }
void ContentDocumentFree(WriterContext *ctx) { TextDocumentFree(ctx); }
void ContentPageBegin(WriterContext *ctx) { TextPageBegin(ctx); }
void ContentPageEnd(WriterContext *ctx) { TextPageEnd(ctx); }
void ContentWritePageResources(WriterContext *ctx) { TextWritePageResources(ctx); }
void ContentWritePageEntries(WriterContext *) {}
void ContentDocumentEnd(WriterContext *ctx) { TextDocumentEnd(ctx); }
void ContentSetParameter(WriterContext *ctx, const char *name, float value) { TextSetParameter(ctx, name, value); }
float ContentGetParameter(WriterContext *ctx, const char *name, int modifier)
{
    float value = 0.0f;
    TextGetParameter(ctx, name, modifier, value);
    return value;
}

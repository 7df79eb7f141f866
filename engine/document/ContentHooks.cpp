#include "ContentHooks.h"

#include "ColorState.h"
#include "GraphicsState.h"
#include "Patterns.h"
#include "UpdateSession.h"
#include "annots/Annotations.h"
#include "text/TextHooks.h"

void ContentContextCreated(WriterContext *ctx) { AllocContentLevels(ctx); }
void ContentContextFree(WriterContext *ctx)
{
    FreeUpdateSession(ctx);
    FreeContentLevels(ctx);
}
void ContentDocumentInit(WriterContext *ctx)
{
    TextDocumentInit(ctx);
    InitAnnotationDefaults(ctx);
    InitColorSpaceTable(ctx);
    ResetPatternTable(ctx);
}
void ContentDocumentFree(WriterContext *ctx)
{
    FreeUpdateSession(ctx);
    FreeColorSpaceTable(ctx);
    FreePatternTable(ctx);
    TextDocumentFree(ctx);
    FreeAnnotationList(ctx);
}
// Level 0 first: the text state resets the level that is current.
void ContentPageBegin(WriterContext *ctx)
{
    BeginContentLevels(ctx);
    TextPageBegin(ctx);
    ClearAnnotationList(ctx);
}
// The text object is closed before the saved levels are restored.
void ContentPageEnd(WriterContext *ctx)
{
    TextPageEnd(ctx);
    EndContentLevels(ctx);
}
void ContentWritePageResources(WriterContext *ctx)
{
    TextWritePageResources(ctx);
    WritePageColorSpaces(ctx);
    WritePagePatterns(ctx);
}
void ContentWritePageEntries(WriterContext *ctx) { WritePageAnnots(ctx); }
void ContentDocumentEnd(WriterContext *ctx)
{
    TextDocumentEnd(ctx);
    WriteColorSpaceObjects(ctx);
    WriteAnnotations(ctx);
}
void ContentSaveLevel(WriterContext *ctx, int from, int to) { TextSaveLevel(ctx, from, to); }
void ContentSetParameter(WriterContext *ctx, const char *name, float value) { TextSetParameter(ctx, name, value); }
float ContentGetParameter(WriterContext *ctx, const char *name, int modifier)
{
    float value = 0.0f;
    if (!TextGetParameter(ctx, name, modifier, value))
        GraphicsGetParameter(ctx, name, value);
    return value;
}

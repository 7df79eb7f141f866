// The text and font module's side of the writer's content hooks: its state
// made and freed with the document, reset per page, the page's /Font
// resources, the font objects at the end, and its parameters.
#pragma once

#include "WriterContext.h"

void TextDocumentInit(WriterContext *ctx);
void TextDocumentFree(WriterContext *ctx);
void TextPageBegin(WriterContext *ctx);
void TextPageEnd(WriterContext *ctx);
void TextWritePageResources(WriterContext *ctx);
void TextDocumentEnd(WriterContext *ctx);
void TextSaveLevel(WriterContext *ctx, int from, int to);
// True when the name is one of the module's parameters.
bool TextSetParameter(WriterContext *ctx, const char *name, float value);
bool TextGetParameter(WriterContext *ctx, const char *name, int modifier, float &value);

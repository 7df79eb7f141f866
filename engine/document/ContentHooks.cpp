#include "ContentHooks.h"


void ContentContextCreated(WriterContext *) {}
void ContentContextFree(WriterContext *) {}
void ContentDocumentInit(WriterContext *) {}
void ContentDocumentFree(WriterContext *) {}
void ContentPageBegin(WriterContext *) {}
void ContentPageEnd(WriterContext *) {}
void ContentWritePageResources(WriterContext *) {}
void ContentWritePageEntries(WriterContext *) {}
void ContentDocumentEnd(WriterContext *) {}
void ContentSetParameter(WriterContext *, const char *, float) {}
float ContentGetParameter(WriterContext *, const char *, int) { return 0.0f; }


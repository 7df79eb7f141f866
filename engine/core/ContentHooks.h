// The writer's calls into the content modules (graphics, text, colour,
// patterns, images, fonts, annotations). The core knows the modules only
// through this interface: each module fills a ContentModule with the calls
// it answers (any may be NULL), and the list of modules a context calls is
// handed to it when it is made (engine/content/ContentModules.cpp lists
// them, one line each). The writer core builds and runs without any.
#pragma once

#include "WriterContext.h"

struct ContentModule {
    const char *name = nullptr;
    // A context was made / is being released (after its last document).
    void (*contextCreated)(WriterContext *ctx) = nullptr;
    void (*contextFree)(WriterContext *ctx) = nullptr;
    // A document was set up / its tables are being freed.
    void (*documentInit)(WriterContext *ctx) = nullptr;
    void (*documentFree)(WriterContext *ctx) = nullptr;
    // A page's first content stream is open / the page is about to end:
    // its last content stream is still open (close text objects and saved
    // states here). Page ends run in the reverse order of the list, so that
    // a module listed later closes what it opened inside an earlier one's.
    void (*pageBegin)(WriterContext *ctx) = nullptr;
    void (*pageEnd)(WriterContext *ctx) = nullptr;
    // Writes the page's resource entries ("/Font <<...>> " and so on)
    // inside its /Resources dictionary.
    void (*writePageResources)(WriterContext *ctx) = nullptr;
    // Writes further entries of the page dictionary ("/Annots[...] ").
    void (*writePageEntries)(WriterContext *ctx) = nullptr;
    // The end of a new document, before the page tree: font, colour-space
    // and pattern objects.
    void (*documentEnd)(WriterContext *ctx) = nullptr;
    // A save level was opened ("q "): level `to` of the module's per-level
    // state starts as a copy of level `from`.
    void (*saveLevel)(WriterContext *ctx, int from, int to) = nullptr;
    // A content parameter (see ContentSetParameter); true when the module
    // took it, which ends the search.
    bool (*setParameter)(WriterContext *ctx, const char *name, float value) = nullptr;
    // True when the module answers the name, with its value.
    bool (*getParameter)(WriterContext *ctx, const char *name, int modifier, float &value) = nullptr;
};

// NewWriterContext (WriterContext.h) for a context that calls `modules`,
// a list ended by NULL that outlives the context (NULL: none).
WriterContext *NewWriterContextWith(const ContentModule *const *modules, WriterErrorHook errorHook,
                                    WriterAllocHook allocHook, WriterReallocHook reallocHook, WriterFreeHook freeHook,
                                    int32_t userValue);

// A context was made / is being released (after its last document).
void ContentContextCreated(WriterContext *ctx);
void ContentContextFree(WriterContext *ctx);
// A document was set up / its tables are being freed.
void ContentDocumentInit(WriterContext *ctx);
void ContentDocumentFree(WriterContext *ctx);
// A page's first content stream is open / the page is about to end: its
// last content stream is still open (close text objects and saved states
// here); the stream is closed and the page dictionary written after.
void ContentPageBegin(WriterContext *ctx);
void ContentPageEnd(WriterContext *ctx);
// Writes the page's resource entries ("/Font <<...>> " and so on) inside
// its /Resources dictionary.
void ContentWritePageResources(WriterContext *ctx);
// Writes further entries of the page dictionary (such as "/Annots[...] ").
void ContentWritePageEntries(WriterContext *ctx);
// The end of a new document, before the page tree: font, colour-space
// and pattern objects.
void ContentDocumentEnd(WriterContext *ctx);
// A save level was opened ("q "): level `to` of the per-level states
// starts as a copy of level `from` (the text state's module copies its own).
void ContentSaveLevel(WriterContext *ctx, int from, int to);
// The parameters that name content state. Set receives "leading",
// "textrise", "horizscaling" (percent), "textrendering" (already
// truncated), "charspacing", "wordspacing", and the decoration switches
// "underline", "overline", "strikeout" (0 off); Get is asked for "textx",
// "texty", "currentx", "currenty", "font", "fontsize", those six, and with
// a font handle "capheight", "ascender", "descender" or an image handle
// "imagewidth", "imageheight", "resx", "resy". Name and scope checks are
// done before; a handle outside its table is the module's to report (code
// 9). Get returns the value, 0 when nothing answers.
void ContentSetParameter(WriterContext *ctx, const char *name, float value);
float ContentGetParameter(WriterContext *ctx, const char *name, int modifier);

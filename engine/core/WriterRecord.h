// The writer context's record: every field the engine's modules read and
// write directly. Internal to the engine; callers see the opaque
// `struct WriterContext` and the calls of WriterContext.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "WriterContext.h"

namespace tolvane::crypto {
struct Md5Context;
}

// Internal records of the writer core and the state that the content
// modules hang off the context. Each is declared by the module that owns
// it; the core only carries the pointers.
struct OutputBuffer;
struct InfoSlots;
struct GraphicsState;
struct TextState;
struct ColorState;
struct FontTable;
struct ColorSpaceTable;
struct PatternTable;
struct ImageTable;
struct XObjectTable;
struct AnnotationList;
struct UpdateLink;
struct ContentModule;

inline constexpr uint32_t kWriterMagic = 0x126960A1;

// File callbacks. write/read return the bytes moved; seek returns 1 on
// success and 0 on failure (whence 1 = from the current position, 2 = from
// the end, anything else from the start); tell returns the position, or 0
// when it is unknown. They work on ctx->outputFile.
using WriterWriteFn = size_t (*)(WriterContext *ctx, const void *bytes, size_t count);
using WriterReadFn = size_t (*)(WriterContext *ctx, void *bytes, size_t count);
using WriterSeekFn = int (*)(WriterContext *ctx, int64_t offset, int whence);
using WriterTellFn = int64_t (*)(WriterContext *ctx);

// Clocks, replaceable on the record so that tests get fixed resource tags,
// dates and document IDs. NULL selects the system clocks.
using WriterTickFn = uint64_t (*)(WriterContext *ctx);  // monotonic milliseconds
using WriterTimeFn = int64_t (*)(WriterContext *ctx);   // seconds since 1970, UTC
// Random bytes for encryption (AES initialisation vectors, the file ID):
// fills count bytes and returns 1, or 0 when it cannot. NULL selects the
// system's random source; tests inject a fixed one for repeatable files.
using WriterRandomFn = int (*)(WriterContext *ctx, unsigned char *bytes, size_t count);

// Output encryption of the Standard security handler. Filled by the
// security handler; a new context has mode 0 and p = -4.
struct EncryptionSettings {
    int32_t mode;             // 0 none, 3 AES-128, any other non-zero value RC4
    int32_t encryptObjectId;  // the /Encrypt dictionary's object id
    unsigned char ownerPassword[32];
    unsigned char userPassword[32];
    int32_t p;            // the /P value
    int32_t keyLength;    // file-key length in bytes
    char fileIdText[64];  // hashed into the file ID; NUL-terminated
    unsigned char o[32];
    unsigned char u[32];
    unsigned char fileKey[32];
    unsigned char fileId[16];        // all zero until computed
    int32_t version, revision;       // /V and /R written; 0: those the mode and key length give
    unsigned char secondFileId[16];  // the second /ID string (a copied source's own, else fileId)
};

// One source file whose objects were copied into this output, with the
// map from its object numbers to ours (-1 = not copied yet).
struct SourceFileEntry {
    char *fileName;      // owned copy
    int32_t *objectMap;  // owned, mapCapacity entries
    int32_t mapCapacity;
    int32_t mapFilled;  // entries set to -1 so far
    // Source page objects copied into this output, in copy order (owned):
    // what a copied catalog's destinations may point at.
    int32_t *copiedPages;
    int32_t copiedPageCount;
    int32_t copiedPageCapacity;
};

// A page box; `set` is 1 once any coordinate was given.
struct PageBox {
    float llx, lly, urx, ury;
    int32_t set;
};

// The page being written (between BeginPage and EndPage).
struct PageState {
    int32_t pageId;          // object id of the page dictionary, 0 outside a page
    int32_t parentId;        // its /Pages leaf node
    int32_t insertPosition;  // as given to BeginPage (0 = append)
    float width, height;     // the /MediaBox is [0 0 width height]
    PageBox cropBox, bleedBox, trimBox, artBox;
    int32_t rotation;     // /Rotate, written when not 0
    float duration;       // /Dur, written when above 0
    int32_t *contentIds;  // content streams of the page, in order
    int32_t contentCount;
    int32_t contentCapacity;
    int32_t openStreamId;  // content stream being written, 0 when none
};

// Page defaults a caller sets up before its pages (used by the stamps).
struct PageDefaults {
    float originX;        // lower-left x of the page box
    float width, height;  // default 594 x 792
    float offsetX, offsetY;
    char label[64];
    int32_t rotation;
};

// Open stream object (BeginStreamObject .. EndStreamObject).
struct OpenStream {
    int32_t objectId;    // 0 when none is open
    int32_t lengthId;    // the indirect /Length object
    int64_t bodyStart;   // output offset of the first body byte
    int32_t isContent;   // 1 for a page content stream
    int32_t compressed;  // 1 when the body goes through Flate
};

// Catalog entries besides /Pages, written when set.
struct CatalogSettings {
    int32_t metadataId;         // /Metadata, 0 = none
    int32_t threadsId;          // /Threads, 0 = none
    int32_t openAction;         // 0 none, 1 /Fit, 2 /FitH, 3 /FitV 0, 4 /FitB
    int32_t pageMode;           // 0 none, 1 UseNone, 2 UseOutlines, 3 UseThumbs,
                                // 4 FullScreen, 5 UseOC, 6 UseAttachments
    int32_t viewerPreferences;  // bits: 1 HideToolbar, 2 HideMenubar, 4 HideWindowUI,
                                // 8 FitWindow, 16 CenterWindow, 32 DisplayDocTitle
    char *baseUri;              // /URI /Base, owned; NULL = none
    // The dictionary text of a copied source catalog, from its "<<" to its
    // ">>" without object header or "endobj" (owned, copiedCatalogLength
    // bytes). When set it is written as our catalog with /Pages spliced in.
    char *copiedCatalog;
    int32_t copiedCatalogLength;
    // The object id the copied catalog is written under, reserved when its
    // text is made so that its strings can be encrypted for it (0 = none).
    int32_t copiedCatalogId;
};

// What the page copier takes over from a source besides the pages.
struct CopyOptions {
    int32_t outlines, threads, acroForm, metadata, viewerPreferences, structTreeRoot, annots;
    int32_t widgetFilter;          // 0 none, 1 drop widgets, 2 keep only widgets
    int32_t sourceChosenByOption;  // a source file was registered by option
};

// The record. Zero-filled at creation; the fields below are read and
// written by the engine's modules directly.
struct WriterContext {
    uint32_t magic;          // kWriterMagic while alive, 0 just before it is freed
    int32_t versionCode;     // 10..18 = PDF 1.0..1.8 (default 14)
    int32_t scopeStates[4];  // scope stack
    int32_t scopeLevel;      // index of the current entry, 0..3

    FILE *outputFile;  // the open output (or stdout), NULL for memory output
    char *outputName;  // copy of the name given to OpenOutput, NULL for memory output
    char *tempName;    // the file actually written, renamed to outputName on success
    OutputBuffer *output;
    int32_t outputFlags;    // 1; 0x10 flush when full, 0x20 flush above 5 MB
    WriterWriteFn writeFn;  // NULL for memory output
    WriterReadFn readFn;
    WriterSeekFn seekFn;
    WriterTellFn tellFn;
    int32_t failed;  // 1 once output was lost (write, flush, seek, close, zlib, memory)

    int32_t floatDigits;  // decimals of real numbers, 3..6 (default 4)
    WriterErrorHook errorHook;
    WriterAllocHook allocHook;
    WriterReallocHook reallocHook;
    WriterFreeHook freeHook;
    int32_t userValue;
    WriterTickFn tickFn;
    WriterTimeFn timeFn;
    WriterRandomFn randomFn;

    // Objects: offsets (<= 0 = reserved, never written) and generations by
    // id, ids 1..lastObjectId in use.
    int64_t *objectOffsets;
    int32_t *objectGenerations;
    int32_t objectCapacity;
    int32_t lastObjectId;
    // Pages: ids at 1..pageCount (entry 0 unused), -1 when empty.
    int32_t *pageIds;
    int32_t pageCapacity;
    int32_t pageCount;
    // /Pages leaf nodes, one per 10 pages in creation order.
    int32_t *pagesNodes;
    int32_t pagesNodeCapacity;
    int32_t pagesNodeCount;
    int32_t *rewriteList;  // 512 entries of 0 at start
    int32_t rewriteCapacity;

    // Numbering of an updated file (the update writer).
    int32_t *updateMap;  // source object number -> our number, -1 = none
    int32_t *updateGenerations;
    int32_t updateMapCapacity;
    int32_t numberOffset;  // added to every id when written
    int64_t prevOffset;    // /Prev
    int32_t storedInfoId, storedCatalogId, storedPagesId, sourceEncryptId;
    int32_t pagesTouched;
    int32_t *modifiedObjects;  // ended by -1
    int32_t modifiedCapacity;

    int32_t closeMode;      // 0 new document, 1 append pages (unused), 3 write nothing more
    int32_t documentEnded;  // set when the ending was written completely
    PageState page;
    PageDefaults pageDefaults;
    OpenStream stream;

    // The content modules this context calls (ContentHooks.h), ended by NULL.
    const ContentModule *const *modules;
    // Content state per save level (10 levels) and the tables of the
    // content modules; allocated and freed by those modules through the
    // hooks in ContentHooks.h. The core never looks inside them: each is
    // a pointer to a record its module declares.
    GraphicsState *graphicsStates;
    TextState *textStates;
    ColorState *colorStates;
    int32_t stateLevel;
    int32_t contentMode;  // 0 none, 1 page description, 2 path, 3 text object
    int32_t fillRule;
    int32_t contentFlags[3];  // set to 1 at creation, meaning owned by the content modules
    int32_t pageWords[3];     // cleared per document, meaning owned by the content modules
    FontTable *fonts;
    ColorSpaceTable *colorSpaces;
    PatternTable *patterns;
    ImageTable *images;
    XObjectTable *xobjects;
    AnnotationList *annotations;

    int32_t compressionLevel;                   // 0..9 (default 6); 0 writes streams unfiltered
    tolvane::crypto::Md5Context *fileIdDigest;  // running digest of the document ID
    EncryptionSettings encryption;
    InfoSlots *info;
    int32_t infoId;  // object id of the written Info dictionary
    CatalogSettings catalog;
    CopyOptions copy;

    char resourceTag[6];  // five capital letters and a NUL

    SourceFileEntry *sourceFiles;  // entries 1..sourceFileCount (0 unused)
    int32_t sourceFileCapacity;
    int32_t sourceFileCount;
    int32_t currentSourceFile;

    int32_t headerVersionCode;  // version code of the header written at OpenOutput
    int32_t outputIsTemporary;  // 1 while tempName is written in place of outputName
    float durationSetting;      // display duration given to every new page ("duration")

    // Page edits of an opened source (engine/document/UpdateSession.h),
    // owned; NULL until the first edit.
    UpdateLink *update;
};

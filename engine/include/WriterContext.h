// The writer context: the one record through which every part of the
// engine writes a PDF file, and the procedural writer API on it.
//
// Ownership in short: a context is made by NewWriterContext (or
// CreateWriter) and released by FreeWriterContext / CloseWriterContext;
// every table hanging off it is allocated through its memory hooks and
// freed with it. Every public entry checks the magic word first and
// returns at once (0, -1 or nothing, by its result type) for a null or
// dead context; then it tests the current scope against the scopes it may
// run in, reports a mismatch through the error hook and carries on.
//
// Failures never reach the caller through the error hook alone: every
// write, flush, seek and close is checked, and a document whose bytes did
// not all reach their destination makes CloseWriterDocument /
// CloseWriterContext return -1.
#pragma once

#include <cstddef>
#include <cstdint>

// The record itself is the engine's own (engine/core/WriterRecord.h):
// callers hold a context only through this pointer and the calls below.
struct WriterContext;

// Scope states, one bit each; public entries test the current one against
// a mask of the scopes they accept.
enum : int32_t {
    kScopeNone = 1,      // no document open
    kScopeDocument = 2,  // document open, no page
    kScopePage = 4,      // page open
    kScopePath = 0x20,   // path under construction inside a page
    kScopeAnyContent = 0x1c,
};

// Codes passed to the error hook.
enum : int {
    kErrorNoMemory = 1,
    kErrorShortWrite = 2,    // also: flush, seek or close of the output failed
    kErrorNoPages = 3,       // closed without pages; unfetched memory output; version too low
    kErrorScope = 4,         // call outside the scopes it may run in
    kErrorBadValue = 9,      // bad name, value or modifier; real above 2147483647
    kErrorCompression = 10,  // zlib failure
    kErrorPageSize = 11,     // page size outside 3..14400
};

// Hooks. The text of the error hook is a short formatted description; the
// `what` text of the allocation hooks names the block (for debugging).
using WriterErrorHook = void (*)(WriterContext *ctx, int code, const char *text);
using WriterAllocHook = void *(*)(WriterContext *ctx, size_t size, const char *what);
using WriterReallocHook = void *(*)(WriterContext *ctx, void *block, size_t size, const char *what);
using WriterFreeHook = void (*)(WriterContext *ctx, void *block);

// ---- context -------------------------------------------------------------

// A new context with the given hooks (NULL selects the defaults; a NULL
// allocHook selects all three default memory hooks). NULL when the record
// cannot be allocated (the error hook then hears code 1).
WriterContext *NewWriterContext(WriterErrorHook errorHook, WriterAllocHook allocHook, WriterReallocHook reallocHook,
                                WriterFreeHook freeHook, int32_t userValue);
WriterContext *NewDefaultWriterContext();
WriterContext *CreateWriterContext();
// Releases the context and everything it owns; a NULL or dead context is
// ignored. A document still open is abandoned: its output file is removed
// (a named file is only put in place by a successful close).
void FreeWriterContext(WriterContext *ctx);
void DeleteWriterContext(WriterContext *ctx);

// Opens a new document on the named file, on standard output for "-", or
// in memory for NULL/"" (fetch the bytes with GetOutputData after the
// close). A named regular file is written beside the target and renamed
// over it only when the document is closed successfully. 1 or -1.
int OpenOutput(WriterContext *ctx, const char *name);
// Opens a new document written straight into `name`, an existing regular
// file that the caller made for it and owns (a temporary file of its
// own, which it puts in place itself): no temporary file and no rename
// here, and no sync. At the close the file holds what was written,
// complete or not; the caller decides from CloseWriterDocument's result
// what becomes of it. 1, or -1 (also for a name that is not an existing
// regular file, or a symbolic link).
int OpenOutputInPlace(WriterContext *ctx, const char *name);
// NewDefaultWriterContext + the version code + OpenOutput (or
// OpenOutputInPlace); NULL (and no context left behind) when the output
// cannot be opened.
WriterContext *CreateWriter(const char *name, int32_t versionCode);
WriterContext *CreateWriterInPlace(const char *name, int32_t versionCode);

// Ends the document by its close mode, writes everything out, closes the
// file and returns to "no document". 1 when every byte reached the output,
// -1 when anything was lost (the named file is then not created or
// replaced), 0 for a NULL or dead context.
int CloseWriterDocument(WriterContext *ctx);
// CloseWriterDocument, then DeleteWriterContext; the same result.
int CloseWriterContext(WriterContext *ctx);

// In-memory output: the document's bytes (valid until the next OpenOutput
// or the context's release; owned by the context) and their count. Marks
// the output as fetched. NULL for file output or a dead context.
const unsigned char *GetOutputData(WriterContext *ctx, int64_t *length);

// ---- objects and streams -------------------------------------------------

// A new object id (last + 1), reserved: listed as free unless written.
int32_t AllocObjectId(WriterContext *ctx);
// Starts object `id` (0 = allocate one) with generation 0 at the current
// output offset: writes "N 0 obj ". Returns the id, 0 for a dead context.
int32_t BeginObject(WriterContext *ctx, int32_t id = 0);
// Records that object `id` with `generation` starts at the current output
// offset, for callers that write the object header themselves.
void RecordObjectOffset(WriterContext *ctx, int32_t id, int32_t generation);
// Writes "N G R " for object `id` with its recorded generation.
void WriteReference(WriterContext *ctx, int32_t id);

// A content stream of the open page: allocates its id and its /Length
// object, writes the dictionary and "stream" and opens the (compressed)
// body. Returns the stream's id, 0 when refused.
int32_t BeginStreamObject(WriterContext *ctx);
// Any other stream object: `entries` (may be NULL) is written into its
// dictionary after /Length and /Filter. With compress 0 the body is
// written as given and no /Filter is added (for data that carries its own
// filter in `entries`). Refused (0) while another stream is open.
int32_t BeginDataStreamObject(WriterContext *ctx, const char *entries, int compress = 1);
// Ends the open stream: closes the body, "endstream", and writes the
// /Length object.
void EndStreamObject(WriterContext *ctx);

// Operator text for the open page content stream (content modules write
// their operators through these, or through WriteFormat of Formatter.h
// after the same check). 1 written, 0 when no content stream is open
// (reported) or the context is dead.
int WriteContentText(WriterContext *ctx, const char *text);
int WriteContentBytes(WriterContext *ctx, const void *bytes, size_t count);

// ---- pages ---------------------------------------------------------------

// Opens a page of width x height points (3..14400; 72..3240 for version
// code 12; values outside are reported and clamped). A new document always
// appends; the position is kept for update writers. Returns the page's
// object id, 0 when refused.
int32_t BeginPage(WriterContext *ctx, float width, float height, int32_t position);
// Ends the page: closes its content stream and writes the page dictionary.
void EndPage(WriterContext *ctx);
// Adds page object `id` to the page table and returns the id of the
// /Pages node that becomes its /Parent (for pages written by the copier).
int32_t AddPageObject(WriterContext *ctx, int32_t id);

// ---- document information ------------------------------------------------

// Sets (copies) or clears (NULL) an Info value: Title, Author, Subject,
// Keywords, Creator, Producer, CreationDate, ModDate, Trapped or any other
// key. Values are 8-bit text, or UTF-16BE after FE FF ended by two NULs
// at a character boundary (an even offset).
// 1 on success, 0 for a dead context or an empty key.
int SetInfoValue(WriterContext *ctx, const char *key, const char *value);
// The same for a value of `length` bytes (NULs allowed; no terminator
// needed). Use this for outside text: SetInfoValue must find the two NULs
// that end a value beginning with FE FF, and an 8-bit text that merely
// begins with those bytes has only one. A UTF-16 value of odd length
// loses its last byte, half a character.
int SetInfoValueBytes(WriterContext *ctx, const char *key, const char *value, size_t length);
// The stored value (owned by the context) or NULL.
const char *GetInfoValue(WriterContext *ctx, const char *key);

// ---- parameters ----------------------------------------------------------

void SetParameterValue(WriterContext *ctx, const char *name, float value);
float GetParameterValue(WriterContext *ctx, const char *name, float modifier);
// kind 1 "imagewidth", 2 "imageheight" of image handle `image`; -1 otherwise.
float GetImageParameter(WriterContext *ctx, int kind, int image);

// The one object through which the application does all PDF work.
//
// A document is idle, an output being written from scratch (Create), or a
// source opened through the reader (Open). Pages of a source are selected as
// page handles (SelectPage) and copied into an output (Add); canvases are
// drawn on new pages of an output or over existing pages of a source.
//
// Every call returns an int: 1 success, 0 bad argument or wrong state, a
// negative value for a failure to open. Nothing is printed and nothing is
// thrown; callers decide from the return codes alone.
//
// Threads: a document is used by one thread at a time. The reader's shared
// configuration is made by the first live document and released with the
// last, so documents are created and deleted by one thread at a time too.
//
// A minimal split, with `src` opened and `out` created:
//     out.Add(src.SelectPage(n), -1, -1);   // for each page n
//     out.SetInfo(...); out.CopyCatalog(&src); out.Close();
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StampCanvas.h"

struct WriterContext;
struct PdfDocumentAccess;
namespace tolvane {
class ReaderDocument;
}  // namespace tolvane

// Encryption kinds of a source (GetEncryptionKind) and of an output (option 313).
enum PdfEncryptionKind {
    kEncryptNone = 0,
    kEncryptRc4V1 = 1,  // RC4 with /V 1 (40-bit)
    kEncryptRc4 = 2,    // RC4 with another /V (up to 128-bit)
    kEncryptAes128 = 3,
    kEncryptAes256 = 4,  // readable; no output mode matches it
};

// Option codes of SetOption.
enum PdfDocumentOption {
    kOptionCopyEncryption = 177,   // value: source PdfDocument*, flags != 0: read it again
    kOptionCopyOutlines = 301,     // value != 0
    kOptionCopyThreads = 302,      // value != 0: catalog /Threads and the pages' /B
    kOptionCopyAcroForm = 303,     // value != 0: catalog /AcroForm and widget annotations
    kOptionCopyMetadata = 304,     // value != 0
    kOptionCopyViewerPrefs = 305,  // value != 0
    kOptionCopyStructTree = 306,   // value != 0
    kOptionCopyAnnots = 307,       // value != 0: the pages' /Annots
    kOptionSourceFile = 311,       // text1: register as source file with a fresh object map
    kOptionPageSelection = 312,    // text1: one byte per page of the opened source
    kOptionEncryptOutput = 313,    // value: kind, flags: permissions, text1/text2: owner/user password
};

// The document is its own page handle: the StampCanvas part, set by
// SelectPage to one source page, is what Add takes.
class PdfDocument : public StampCanvas {
public:
    PdfDocument();
    // Closes the document (Close), then releases the drawing list.
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Starts a new output file at `path`. versionCode 10..18 gives a header
    // of PDF 1.0..1.8, anything else 1.4 (the version is raised when copied
    // pages need more). Returns 1, or 0 for a NULL/empty path, a document that
    // is not idle, or a file that cannot be created.
    int Create(const char *path, int versionCode);
    // The same, written straight into `path`: an existing regular file the
    // caller made for this output and owns (its own temporary file). The
    // engine makes no temporary file of its own and renames nothing; after
    // Close the file holds what was written, and the caller keeps it only
    // when Close returned 1. Returns 0 also when `path` is not such a file.
    int CreateInPlace(const char *path, int versionCode);

    // Opens a source. Either password may be NULL. `progress`, when given,
    // receives progress values while the file opens (3, 5, 7, ...).
    // openMode 0 is normal, 1 light (no page marks: page copies from it may
    // enter other pages).
    // Returns  1  opened;
    //          0  NULL/empty path or a document that is not idle;
    //         -1  the file cannot be read as PDF (missing, truncated, not a
    //             PDF, damaged beyond repair, unsupported security handler),
    //             or the update writer cannot be made;
    //         -2  the file is encrypted and neither password opens it.
    // On any failure the document stays idle. The passwords are kept until
    // Close whatever the outcome.
    int Open(const char *path, const char *ownerPassword, const char *userPassword, int *progress, int openMode);

    // Same as Open, for a source held in memory (the bytes are copied); for
    // tests and fuzzing. The source has no file name: drawing on it cannot
    // be saved, and each such source gets an object map of its own in the
    // outputs its pages are copied into.
    int OpenMemory(const unsigned char *bytes, size_t size, const char *ownerPassword, const char *userPassword);

    // Ends the document. An output is written completely (page tree,
    // catalog, Info, cross-reference table, trailer); a source gets its
    // incremental update appended only when pages were touched, then is
    // closed. Always leaves the document idle with the passwords freed.
    // Returns 1 when everything was written (or nothing had to be), 0 when
    // writing the output failed.
    int Close();

    // Page handle of page n (1-based) of an opened source: the document
    // itself with its canvas part set to that page. NULL without a source or
    // for n outside 1..GetPageCount(). The handle is valid until the next
    // SelectPage or Close of this document; it is never freed separately.
    PdfDocument *SelectPage(int n);

    // On an output (Create): a page handle is copied in as a new page
    // (mode and page are ignored), a canvas is drawn on a new page.
    // Returns 1, or 0 when the copy failed (the output is unchanged then
    // except for objects already written).
    // On an opened source: mode 1 draws the canvas over existing page `page`
    // (or every selected page with option 312); another mode appends a new
    // page drawn from the canvas at position `page`. Returns 1, 0 for a bad
    // page, or the negative result of a failed rewrite.
    // Returns 0 for a NULL argument or an idle document, and 0 when a stamp
    // of the canvas could not be drawn (no such font): the page is still
    // written, without it.
    int Add(StampCanvas *canvasOrHandle, int mode, int page);

    // Replays the canvas's drawing list on the page open in the writer.
    // Returns 1, 0 for a NULL canvas or when a stamp of it drew nothing.
    int PlayDrawing(StampCanvas *canvas);

    // Draws one text stamp on the page open in the writer. Returns 1 drawn,
    // 0 when nothing could be drawn.
    int DrawTextStamp(const TextStamp *stamp);

    // Copies the page of a page handle into this output. Returns 1, 0
    // without a handle, without a source, or when the source page cannot be
    // read.
    int ImportPage(StampCanvas *handle);

    // Makes a new copy of an opened source whose newest cross-reference
    // section is a stream and draws the canvas on it (page -888: over the
    // selected pages; else on a new page at that position). The copy
    // replaces the source when this document is closed. Returns 1, or the
    // failing result of Create/Open.
    int RewriteWithPages(StampCanvas *canvas, int page);

    // Pages of the opened source; 0 without one.
    int GetPageCount();

    // Replaces each Info string that is not NULL (a copy is kept). Each is
    // NUL-terminated 8-bit text, read up to its first NUL. Returns 1, 0
    // without a writer (idle document).
    int SetInfo(const char *title, const char *author, const char *subject, const char *keywords, const char *creator,
                const char *producer);

    // Copies each Info string that is set into the buffer of that name
    // (256 bytes each: longer values are cut to 255 bytes and a NUL). NULL
    // buffers and unset strings are skipped, leaving the buffer as it was.
    // Returns 1, 0 without a writer.
    int GetInfo(char *title, char *author, char *subject, char *keywords, char *creator, char *producer);

    // Encryption of the opened source (PdfEncryptionKind); 0 when it is not
    // encrypted or nothing is open.
    int GetEncryptionKind();

    // Numbered options (PdfDocumentOption). For 177 `value` carries a
    // PdfDocument pointer (reinterpret_cast<intptr_t>). Returns 1 for a
    // known code (also when the arguments make it do nothing), 0 for an
    // unknown code or an idle document.
    int SetOption(int code, intptr_t value, int flags, const char *text1, const char *text2);

    // Copies the catalog of an opened source (without its page tree; the
    // parts chosen with options 301..306) as this output's catalog and fills
    // the Info strings not set yet from the source's Info. Returns 1, 0 when
    // source is NULL, has no reader document, or this document has no writer.
    int CopyCatalog(PdfDocument *source);

    // Idle, an output being written (Create) or an opened source (Open).
    enum State { kIdle = 0, kOutput = 1, kSource = 2 };
    int GetState() const { return mode_; }

private:
    // The engine's own files reach the writer and the reader through it.
    friend struct PdfDocumentAccess;

    // The opened-source branch of Add (modes 1 and other), in the update
    // writer's files.
    int AddToSource(StampCanvas *canvas, int mode, int page);
    // The rewritten copy of a source that cannot take an update in place,
    // opened as the temporary document (in the page-editing files). 1, or
    // the failing result of making or opening it.
    int MakeRewrittenCopy();
    // The encryption options (177, 313), in the security handler's files.
    int SetSecurityOption(int code, intptr_t value, int flags, const char *text1, const char *text2);
    int FinishOpen(std::unique_ptr<tolvane::ReaderDocument> reader, int *progress);
    int CreateWith(WriterContext *(*create)(const char *, int32_t), const char *path, int versionCode);
    void ResetFields();

    int mode_ = kIdle;
    PdfDocument *temporary_ = nullptr;           // owned: rewritten copy of the source, pages appended to it
    WriterContext *ctx_ = nullptr;               // owned: the output's writer, or the source's update writer
    tolvane::ReaderDocument *reader_ = nullptr;  // mode 2: owned (ownedReader_); mode 1: last imported source, borrowed
    std::unique_ptr<tolvane::ReaderDocument> ownedReader_;
    int *progress_ = nullptr;                                    // the caller's, may be NULL
    std::unique_ptr<std::string> ownerPassword_, userPassword_;  // NULL when not given
    std::vector<unsigned char> pageSelection_;                   // option 312; empty: none
    bool sourceChosenByOption_ = false;                          // option 311 made the source-file choice
    int lastSourceEncryption_ = 0;  // output: encryption kind of the last source copied from
};

// The update of an opened source: pages edited in place (new content
// streams before or after the page's own, resources and annotations merged
// into the page's), pages appended, and the end of the update: the
// rewritten objects, a cross-reference section and a trailer pointing back
// to the source's.
//
// The update is built in the writer context's memory buffer and handed
// out as bytes at the end; the source file is opened for appending only
// when there is something to append, so a source that was only read stays
// byte for byte as it was. Objects the update rewrites are kept as text
// until the end and written once each, so that a resources object shared
// by several edited pages collects the entries of all of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ResourceMerge.h"
#include "UpdateLink.h"
#include "UpdateSource.h"
#include "WriterContext.h"

struct UpdateSession : ResourceObjects, UpdateLink {
    struct Rewritten {
        int generation = 0;
        std::string text;  // the object's value ("<< ... >>")
    };

    WriterContext *ctx = nullptr;
    UpdateSource source;
    std::map<int, Rewritten> rewritten;       // source objects replaced by the update
    std::vector<int> placement;               // per content stream of the open edit: 1 before the page's own
    int editedPage = 0;                       // page open for editing, 0 when none
    int32_t wrapOpenId = 0, wrapCloseId = 0;  // the shared "q " and " Q" streams
    // The source's Info values as the reader decoded them (bytes as the
    // Info slots hold them): a slot still equal to its source value keeps
    // the source's own text in the update's Info dictionary.
    std::map<std::string, std::string> sourceInfo;
    // Position asked for each appended page, by its index in the page
    // table (1-based): before that source page, 0 after the last.
    std::vector<int> appendPositions;

    bool ReadDictionary(int num, int gen, std::string &text) override;
    void ReplaceDictionary(int num, int gen, const std::string &text) override;
    // The current text of a source object: ours when rewritten.
    bool CurrentText(int num, int gen, std::string &text);

    int SourcePageCount() const override { return source.PageCount(); }
    bool SourcePageObject(int page, int &number, int &generation) const override;
};

// Starts the update session on ctx (the update writer of the source file
// at `path`), before anything of the update is written. False when the
// file cannot be updated in place (it must be rewritten then). With
// `pages` (the page objects the reader found, in order), also false when
// our reading of the page tree differs: a page edit must never land on
// another page than the one the reader calls by that number.
bool BeginUpdateSession(WriterContext *ctx, const char *path, const std::vector<UpdateSource::Ref> *pages = nullptr);
UpdateSession *GetUpdateSession(WriterContext *ctx);

// Appends a source object number to the context's modified list, once.
void MarkObjectModified(WriterContext *ctx, int number);

// The edit bracket of existing page `page` (1-based). Begin opens a new
// content stream with the page's geometry in ctx->page (width and height
// of the visible box, its lower-left corner as the crop box, /Rotate) and
// the graphics state at its defaults. End closes it and rewrites the page.
// 1, or 0 when refused (no session, a page outside the source, an edit
// already open / none open).
int BeginPageEdit(WriterContext *ctx, int page);
int EndPageEdit(WriterContext *ctx, int page);

// Placement of content stream `index` (0-based, the order of
// ctx->page.contentIds) of the page being edited: 1 before the page's own
// content (background), 0 after it (the default). New pages ignore it.
void SetContentPlacement(WriterContext *ctx, int index, int before);

// Ends the update in the buffer: the content modules' objects, the Info
// dictionary, the rewritten objects, the pages appended, the
// cross-reference section and the trailer. `bytes` gets everything to
// append to the source file. 1, or 0 when the update failed.
int EndUpdate(WriterContext *ctx, std::string &bytes);

// Appends `bytes` to the file at `path`, flushed to the disk. False when
// any byte did not arrive (the file is cut back to its old length then).
bool AppendToFile(const char *path, int64_t expectedSize, const std::string &bytes);

// What the writer core and the content modules know of the update of an
// opened source that a context writes. The update session itself belongs
// to the document (engine/document/UpdateSession.h); the context only
// holds it through this base, deletes it with its document, and asks it
// which object a page number stands for.
#pragma once

struct UpdateLink {
    virtual ~UpdateLink() = default;
    // Pages of the source: page n of the update is source page n up to
    // this count, then page n - count of the context's own page table.
    virtual int SourcePageCount() const = 0;
    // Object number and generation of source page n (1-based); false when
    // it cannot be found.
    virtual bool SourcePageObject(int page, int &number, int &generation) const = 0;
};

// Deletes the context's update session, if any.
struct WriterContext;
void FreeUpdateLink(WriterContext *ctx);

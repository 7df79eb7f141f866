// Drawing on an opened source: canvases over existing pages (overlay) or
// on new pages (append), appended to the source as an incremental update;
// a source that cannot take an update in place (objects in object streams,
// a rebuilt cross-reference) is first rewritten as a copy that replaces it
// when the document is closed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "DocumentAccess.h"
#include "PdfDocument.h"
#include "StampItemsDraw.h"
#include "TextStampDraw.h"
#include "UpdateSession.h"
#include "WriterInternal.h"
#include "reader/ReaderDocument.h"
#include "update/UpdateWriter.h"

using namespace tolvane;

namespace {

constexpr int kSelectedPages = -888;

// Progress over a loop of pages: one point per page while the step is at
// most 1, else one point each time the accumulator passes the page.
struct ProgressSteps {
    int *value;
    double step;
    double accumulator;
    ProgressSteps(int *v, int pages, double divisor) : value(v), step(pages / divisor), accumulator(pages / divisor) {}
    void Page(int i)
    {
        if (!value)
            return;
        if (step <= 1.0 || int(accumulator) <= i) {
            *value += 1;
            accumulator += step;
        }
    }
};

// Five capital letters from the millisecond clock, for temporary names.
void MakeRandomTag(WriterContext *ctx, unsigned salt, char out[6])
{
    static const char kAlphabet[] = "XVUTEQYONMLGIHJZFSDCBARKWP";
    uint64_t t = TickCount(ctx) * 2654435761u + salt * 40503u;
    for (int i = 0; i < 5; i++) {
        out[i] = kAlphabet[t % 26];
        t /= 26;
    }
    out[5] = '\0';
}

// A new file name beside the source, reserved so that nothing else can
// take it (and nothing existing is ever overwritten). "" when none can be had.
std::string ReserveTemporaryName(WriterContext *ctx, const std::string &source)
{
    for (unsigned attempt = 0; attempt < 64; attempt++) {
        char tag[6];
        MakeRandomTag(ctx, attempt, tag);
        std::string name = source + tag + ".pdf";
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The copy takes the source's place at Close, so it takes the
            // source's permission bits too (the writer's own temporary file
            // copies them from this one).
            struct stat info;
            if (::stat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                ::fchmod(fd, info.st_mode & 07777);
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    return std::string();
}

// The in-place update of `doc`'s source has begun (or can begin now).
bool UpdatesInPlace(PdfDocument &doc)
{
    WriterContext *ctx = DocumentWriter(doc);
    ReaderDocument *reader = DocumentReader(doc);
    if (!ctx || !reader || reader->NeedsRewrite())
        return false;
    if (GetUpdateSession(ctx))
        return true;
    std::vector<UpdateSource::Ref> pages(size_t(reader->PageCount()));
    for (int n = 1; n <= reader->PageCount(); n++)
        reader->PageRef(n, &pages[size_t(n - 1)].num, &pages[size_t(n - 1)].gen);
    return BeginUpdateSession(ctx, reader->FileName().c_str(), &pages);
}

// Objects written for an AES-256 source could not be encrypted with its
// key (there is no writer mode for it): such a source is never drawn on.
bool CanDrawOn(PdfDocument &doc) { return DocumentReader(doc) && DocumentReader(doc)->EncryptionKind() != 4; }

// One page of an in-place update: the canvas drawn over page `page`.
int EditSourcePage(PdfDocument &doc, int page, StampCanvas *canvas)
{
    WriterContext *ctx = DocumentWriter(doc);
    if (!UpdatesInPlace(doc) || !BeginPageEdit(ctx, page))
        return 0;
    const int drawn = doc.PlayDrawing(canvas);
    if (!EndPageEdit(ctx, page))
        return 0;
    ctx->pagesTouched = 1;
    return drawn;
}

// A new page drawn from the canvas, at `position` of the source's pages.
int AppendSourcePage(PdfDocument &doc, StampCanvas *canvas, int position)
{
    WriterContext *ctx = DocumentWriter(doc);
    if (!UpdatesInPlace(doc) || !BeginPage(ctx, float(canvas->GetWidth(-1)), float(canvas->GetHeight(-1)), position))
        return 0;
    UpdateSession *s = GetUpdateSession(ctx);
    s->appendPositions.resize(size_t(ctx->pageCount) + 1, 0);
    s->appendPositions[size_t(ctx->pageCount)] = position;
    const int drawn = doc.PlayDrawing(canvas);
    EndPage(ctx);
    ctx->pagesTouched = 1;
    return ctx->failed ? 0 : drawn;
}

}  // namespace

int PdfDocument::PlayDrawing(StampCanvas *canvas)
{
    if (!canvas)
        return 0;
    // An item that cannot be drawn (no font, an unreadable file) draws
    // nothing; the caller hears of it.
    int drawn = 1;
    for (DrawNode *node = canvas->head.next; node; node = node->next) {
        if (!node->item)
            continue;
        int result = 1;
        switch (node->kind) {
        case kDrawText: result = DrawTextStamp(static_cast<const TextStamp *>(node->item)); break;
        case kDrawImage: result = DrawImageStamp(ctx_, static_cast<const ImageStamp *>(node->item)); break;
        case kDrawShape: result = DrawShapeStamp(ctx_, static_cast<const ShapeStamp *>(node->item)); break;
        case kDrawTextBlock: {
            TextStamp text;
            std::string lines;
            result = TextBlockAsStamp(static_cast<const TextBlockStamp *>(node->item), lines, text)
                         ? DrawTextStamp(&text)
                         : 0;
            break;
        }
        default: break;
        }
        if (result != 1)
            drawn = 0;
    }
    return drawn;
}

int PdfDocument::DrawTextStamp(const TextStamp *stamp)
{
    // The stamp's macros count an opened source's pages before ours.
    StampDocument document;
    if (mode_ == kSource) {
        document.sourcePages = GetPageCount();
        if (const UpdateSession *edit = GetUpdateSession(ctx_))
            document.editedPage = edit->editedPage;
        if (reader_)
            document.sourceName = reader_->FileName().c_str();
    }
    document.placeStream = SetContentPlacement;
    return ::DrawTextStamp(ctx_, stamp, document);
}

int PdfDocument::AddToSource(StampCanvas *canvas, int mode, int page)
{
    if (mode_ != kSource || !ctx_ || !reader_ || !canvas || !CanDrawOn(*this))
        return 0;
    const int pages = GetPageCount();
    if (mode == 1) {
        if (pageSelection_.empty()) {
            if (page < 1 || page > pages)
                return 0;
            if (temporary_)
                return EditSourcePage(*temporary_, page, canvas);
            if (UpdatesInPlace(*this))
                return EditSourcePage(*this, page, canvas);
            // Drawn on the copy, which takes the source's place at the end.
            int result = MakeRewrittenCopy();
            return result == 1 ? EditSourcePage(*temporary_, page, canvas) : result;
        }
        if (progress_)
            *progress_ = 21;
        PdfDocument *target = temporary_;
        if (!target) {
            if (!UpdatesInPlace(*this))
                return RewriteWithPages(canvas, kSelectedPages);
            target = this;
        }
        ProgressSteps steps(progress_, pages, 59.0);
        int ok = 1;
        for (int i = 1; i <= pages && size_t(i) <= pageSelection_.size(); i++) {
            if (!pageSelection_[size_t(i - 1)])
                continue;
            if (!EditSourcePage(*target, i, canvas))
                ok = 0;
            steps.Page(i);
        }
        target->ctx_->pagesTouched = 1;
        return ok;
    }
    if (temporary_)
        return AppendSourcePage(*temporary_, canvas, page);
    if (UpdatesInPlace(*this))
        return AppendSourcePage(*this, canvas, page);
    int result = RewriteWithPages(canvas, page);
    return result > 0 ? 1 : result;
}

int PdfDocument::MakeRewrittenCopy()
{
    if (temporary_)
        return 1;
    const std::string source = reader_->FileName();
    if (source.empty())
        return 0;
    const std::string temp = ReserveTemporaryName(ctx_, source);
    if (temp.empty())
        return 0;
    auto *t = new PdfDocument;
    int result = t->Create(temp.c_str(), 14);
    if (result != 1) {
        delete t;
        std::remove(temp.c_str());
        return result;
    }
    t->SetOption(kOptionCopyEncryption, reinterpret_cast<intptr_t>(this), 0, nullptr, nullptr);
    // The copy would replace an encrypted source unencrypted: never.
    if (reader_->Encryption().encrypted && t->ctx_->encryption.mode == 0) {
        delete t;
        std::remove(temp.c_str());
        return 0;
    }
    for (int code = kOptionCopyOutlines; code <= kOptionCopyAnnots; code++)
        t->SetOption(code, 1, 0, nullptr, nullptr);
    const int pages = GetPageCount();
    ProgressSteps steps(progress_, pages, 28.0);
    bool copied = true;
    for (int i = 1; i <= pages; i++) {
        if (t->Add(SelectPage(i), -1, -1) != 1)
            copied = false;
        steps.Page(i);
    }
    t->CopyCatalog(this);
    // The copy takes the source's place: it keeps every Info key of the
    // source, not only those an output of some pages is given.
    FillInfoSlots(t->ctx_, *reader_, true, true);
    if (progress_)
        *progress_ = 51;
    if (t->Close() != 1)
        copied = false;
    delete t;
    if (progress_)
        *progress_ = 52;
    if (!copied) {
        std::remove(temp.c_str());
        return 0;
    }

    auto *t2 = new PdfDocument;
    result = t2->Open(temp.c_str(), ownerPassword_ ? ownerPassword_->c_str() : nullptr,
                      userPassword_ ? userPassword_->c_str() : nullptr, nullptr, 0);
    if (result != 1) {
        delete t2;
        std::remove(temp.c_str());
        return result;
    }
    if (progress_)
        *progress_ = 53;
    temporary_ = t2;
    reader_->replacementFileName = temp;
    return 1;
}

int PdfDocument::RewriteWithPages(StampCanvas *canvas, int page)
{
    if (mode_ != kSource || !reader_ || !canvas)
        return 0;
    int result = MakeRewrittenCopy();
    if (result != 1)
        return result;
    PdfDocument *t2 = temporary_;
    if (page == kSelectedPages) {
        const int pages = t2->GetPageCount();
        ProgressSteps steps(progress_, pages, 27.0);
        int ok = 1;
        for (int i = 1; i <= pages && size_t(i) <= pageSelection_.size(); i++) {
            if (!pageSelection_[size_t(i - 1)])
                continue;
            if (!EditSourcePage(*t2, i, canvas))
                ok = 0;
            steps.Page(i);
        }
        t2->ctx_->pagesTouched = 1;
        return ok;
    }
    return AppendSourcePage(*t2, canvas, page) ? 1 : 0;
}

namespace tolvane {

int AppendTouchedUpdate(WriterContext *ctx, const ReaderDocument &source)
{
    UpdateSession *s = GetUpdateSession(ctx);
    if (!s)
        return 0;
    // The slots that still hold the source's values keep its own text.
    const SourceValue info = source.Info();
    if (info.kind == SourceValue::kDict)
        for (const SourceEntry &e : info.entries)
            if (e.value.kind == SourceValue::kString)
                s->sourceInfo[e.key] = InfoSlotText(e.value.bytes);
    std::string bytes;
    if (EndUpdate(ctx, bytes) != 1)
        return 0;
    return AppendToFile(source.FileName().c_str(), s->source.FileSize(), bytes) ? 1 : 0;
}

}  // namespace tolvane

// The document object: outputs made from scratch, sources opened through
// the reader, page handles, page copies, Info, options and the close.
#include "PdfDocument.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "PageDefaults.h"
#include "StringWriters.h"
#include "WriterContext.h"
#include "WriterInternal.h"
#include "copier/PageCopier.h"
#include "crypto/SecureWipe.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderGlobals.h"
#include "update/UpdateWriter.h"

using namespace tolvane;

namespace {

const char *const kInfoNames[6] = {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"};

constexpr size_t kInfoBuffer = 256;  // the callers' buffers

// A page width or height in whole points, rounded (see ClampPagePoints).
int PageExtent(double points) { return ClampPagePoints(std::floor(points + 0.5)); }

std::unique_ptr<std::string> CopyPassword(const char *p) { return p ? std::make_unique<std::string>(p) : nullptr; }

// Passwords are cleared before their memory goes back to the heap.
void DropPassword(std::unique_ptr<std::string> &password)
{
    if (!password)
        return;
    password->resize(password->capacity());
    crypto::SecureWipe(password->data(), password->size());
    password.reset();
}

}  // namespace

PdfDocument::PdfDocument()
{
    InitBase();
    AcquireReaderGlobals();
}

PdfDocument::~PdfDocument()
{
    Close();
    ReleaseReaderGlobals();
    FreeDrawList();
}

void PdfDocument::ResetFields()
{
    mode_ = kIdle;
    temporary_ = nullptr;
    ctx_ = nullptr;
    reader_ = nullptr;
    ownedReader_.reset();
    progress_ = nullptr;
    DropPassword(ownerPassword_);
    DropPassword(userPassword_);
    pageSelection_.clear();
    sourceChosenByOption_ = false;
    lastSourceEncryption_ = 0;
    sourceDocument = nullptr;
    pageNumber = 0;
}

int PdfDocument::Create(const char *path, int versionCode) { return CreateWith(CreateWriter, path, versionCode); }

int PdfDocument::CreateInPlace(const char *path, int versionCode)
{
    return CreateWith(CreateWriterInPlace, path, versionCode);
}

int PdfDocument::CreateWith(WriterContext *(*create)(const char *, int32_t), const char *path, int versionCode)
{
    if (!path || !*path || mode_ != kIdle)
        return 0;
    if (versionCode < 10 || versionCode > 18)
        versionCode = 14;
    WriterContext *ctx = create(path, versionCode);
    if (!ctx)
        return 0;
    ctx_ = ctx;
    ResetPageDefaults(ctx_, 0);
    mode_ = kOutput;
    return 1;
}

int PdfDocument::Open(const char *path, const char *ownerPassword, const char *userPassword, int *progress,
                      int openMode)
{
    if (!path || !*path || mode_ != kIdle)
        return 0;
    // Kept until Close whatever the outcome (a rewrite of the source opens
    // its copy with them).
    ownerPassword_ = CopyPassword(ownerPassword);
    userPassword_ = CopyPassword(userPassword);
    int error = 0;
    std::unique_ptr<ReaderDocument> reader =
        ReaderDocument::OpenFile(path, ownerPassword_.get(), userPassword_.get(), progress, openMode, &error);
    if (!reader)
        return error == kReaderEncrypted ? -2 : -1;
    return FinishOpen(std::move(reader), progress);
}

int PdfDocument::OpenMemory(const unsigned char *bytes, size_t size, const char *ownerPassword,
                            const char *userPassword)
{
    if (!bytes || !size || mode_ != kIdle)
        return 0;
    ownerPassword_ = CopyPassword(ownerPassword);
    userPassword_ = CopyPassword(userPassword);
    int error = 0;
    std::unique_ptr<ReaderDocument> reader =
        ReaderDocument::OpenMemory(bytes, size, ownerPassword_.get(), userPassword_.get(), &error);
    if (!reader)
        return error == kReaderEncrypted ? -2 : -1;
    return FinishOpen(std::move(reader), nullptr);
}

int PdfDocument::FinishOpen(std::unique_ptr<ReaderDocument> reader, int *progress)
{
    WriterContext *ctx = CreateUpdateWriter(*reader, progress);
    if (!ctx)
        return -1;
    ownedReader_ = std::move(reader);
    reader_ = ownedReader_.get();
    ctx_ = ctx;
    progress_ = progress;
    mode_ = kSource;
    ResetPageDefaults(ctx_, 0);
    return 1;
}

int PdfDocument::Close()
{
    int ok = 1;
    if (mode_ == kOutput && ctx_) {
        ok = CloseWriterContext(ctx_) == 1 ? 1 : 0;
        ctx_ = nullptr;
    } else if (mode_ == kSource && reader_) {
        bool copyComplete = true;
        if (temporary_) {
            if (!temporary_->Close()) {
                ok = 0;
                copyComplete = false;
            }
            delete temporary_;
            temporary_ = nullptr;
        }
        if (ctx_ && !FinishUpdateWriter(ctx_, *reader_))
            ok = 0;
        ctx_ = nullptr;
        if (progress_)
            *progress_ = 99;
        const std::string replacement = reader_->replacementFileName;
        const std::string name = reader_->FileName();
        ownedReader_.reset();  // closes the source file before it is replaced
        reader_ = nullptr;
        // The rewritten copy takes the source's place in one step: the
        // source is never removed first, so a failure leaves it intact. A
        // copy whose own update failed may end in a half-written update,
        // so it never replaces the source.
        if (!replacement.empty() &&
            (!copyComplete || name.empty() || std::rename(replacement.c_str(), name.c_str()) != 0)) {
            std::remove(replacement.c_str());
            ok = 0;
        }
    }
    ResetFields();
    return ok;
}

PdfDocument *PdfDocument::SelectPage(int n)
{
    if (mode_ != kSource || !reader_ || n < 1 || n > reader_->PageCount())
        return nullptr;
    SourcePageGeometry g;
    if (!reader_->PageGeometry(n, &g))
        return nullptr;
    int width = PageExtent(g.cropX2 - g.cropX1);
    int height = PageExtent(g.cropY2 - g.cropY1);
    if (g.rotate == 90 || g.rotate == 270)
        std::swap(width, height);
    PageSetup defaults;
    SetSetup(0, width, height, 0, defaults.leftMargin, defaults.topMargin, defaults.rightMargin, defaults.bottomMargin,
             defaults.unitsCode);
    sourceDocument = this;
    pageNumber = n;
    return this;
}

int PdfDocument::Add(StampCanvas *canvasOrHandle, int mode, int page)
{
    if (!canvasOrHandle || mode_ == kIdle || !ctx_)
        return 0;
    if (mode_ == kOutput) {
        if (canvasOrHandle->sourceDocument)
            return ImportPage(canvasOrHandle);
        if (!BeginPage(ctx_, float(canvasOrHandle->GetWidth(-1)), float(canvasOrHandle->GetHeight(-1)), 0))
            return 0;
        const int drawn = PlayDrawing(canvasOrHandle);
        EndPage(ctx_);
        return ctx_->failed ? 0 : drawn;
    }
    return AddToSource(canvasOrHandle, mode, page);
}

int PdfDocument::ImportPage(StampCanvas *handle)
{
    if (!handle || !handle->sourceDocument || mode_ != kOutput || !ctx_)
        return 0;
    PdfDocument *source = handle->sourceDocument;
    ReaderDocument *reader = source->reader_;
    if (!reader || source->GetState() != kSource)
        return 0;
    // A copied page may use features of a newer version than the header
    // asked for; the writer writes the raised version at the end.
    const int version = reader->VersionCode();
    if (version > ctx_->versionCode && version <= 18)
        ctx_->versionCode = version;
    lastSourceEncryption_ = reader->EncryptionKind();
    ctx_->copy.sourceChosenByOption = sourceChosenByOption_ ? 1 : 0;
    return PageCopier::ImportPage(ctx_, *reader, handle->pageNumber);
}

int PdfDocument::GetPageCount() { return mode_ == kSource && reader_ ? reader_->PageCount() : 0; }

int PdfDocument::SetInfo(const char *title, const char *author, const char *subject, const char *keywords,
                         const char *creator, const char *producer)
{
    if (!ctx_)
        return 0;
    const char *values[6] = {title, author, subject, keywords, creator, producer};
    for (int i = 0; i < 6; ++i)
        if (values[i])  // NUL-terminated 8-bit text, even when it begins with FE FF
            SetInfoValueBytes(ctx_, kInfoNames[i], values[i], std::strlen(values[i]));
    return 1;
}

int PdfDocument::GetInfo(char *title, char *author, char *subject, char *keywords, char *creator, char *producer)
{
    if (!ctx_)
        return 0;
    char *buffers[6] = {title, author, subject, keywords, creator, producer};
    for (int i = 0; i < 6; ++i) {
        const char *value = GetInfoValue(ctx_, kInfoNames[i]);
        if (!buffers[i] || !value || !*value)
            continue;
        const size_t n = TextLength(value);
        if (n <= kInfoBuffer) {
            std::memcpy(buffers[i], value, n);
        } else if (IsUtf16Text(value)) {
            // Cut on a character boundary, so the buffer still ends with
            // the two NULs of UTF-16 text.
            std::memcpy(buffers[i], value, kInfoBuffer - 2);
            buffers[i][kInfoBuffer - 2] = buffers[i][kInfoBuffer - 1] = '\0';
        } else {
            std::memcpy(buffers[i], value, kInfoBuffer - 1);
            buffers[i][kInfoBuffer - 1] = '\0';
        }
    }
    return 1;
}

int PdfDocument::GetEncryptionKind()
{
    if (!ctx_)
        return 0;
    if (mode_ == kSource && reader_)
        return reader_->EncryptionKind();
    return lastSourceEncryption_;
}

int PdfDocument::SetOption(int code, intptr_t value, int flags, const char *text1, const char *text2)
{
    if (!ctx_)
        return 0;
    CopyOptions &copy = ctx_->copy;
    const int32_t on = value != 0 ? 1 : 0;
    switch (code) {
    case kOptionCopyEncryption:
    case kOptionEncryptOutput: return SetSecurityOption(code, value, flags, text1, text2);
    case kOptionCopyOutlines: copy.outlines = on; return 1;
    case kOptionCopyThreads: copy.threads = on; return 1;
    case kOptionCopyAcroForm: copy.acroForm = on; return 1;
    case kOptionCopyMetadata: copy.metadata = on; return 1;
    case kOptionCopyViewerPrefs: copy.viewerPreferences = on; return 1;
    case kOptionCopyStructTree: copy.structTreeRoot = on; return 1;
    case kOptionCopyAnnots: copy.annots = on; return 1;
    case kOptionSourceFile:
        if (text1 && *text1) {
            const int index = RegisterSourceFile(ctx_, text1, 1);
            if (index > 0) {
                ctx_->currentSourceFile = index;
                copy.sourceChosenByOption = 1;
                sourceChosenByOption_ = true;
            }
        }
        return 1;
    case kOptionPageSelection:
        if (text1 && mode_ == kSource && reader_)
            pageSelection_.assign(text1, text1 + reader_->PageCount());
        return 1;
    default: return 0;
    }
}

int PdfDocument::CopyCatalog(PdfDocument *source)
{
    if (!source || !ctx_ || mode_ != kOutput)
        return 0;
    ReaderDocument *reader = source->reader_;
    if (!reader || source->GetState() != kSource)
        return 0;
    ctx_->copy.sourceChosenByOption = sourceChosenByOption_ ? 1 : 0;
    if (!PageCopier::CopyCatalog(ctx_, *reader))
        return 0;
    FillInfoSlots(ctx_, *reader, true);
    return 1;
}

#include "PendingOutput.h"

#include "FileOps.h"
#include "JobOutcome.h"
#include "PdfDocument.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

bool RenameFile(const std::string &from, const std::string &to) { return std::rename(from.c_str(), to.c_str()) == 0; }

std::optional<DocInfoSettings> ChooseInfo(const DocInfoSettings &settings)
{
    if (!settings.useInfo)
        return std::nullopt;
    return settings;
}

PendingOutput::PendingOutput(std::string finalPath, RenameFunction rename)
    : final_(std::move(finalPath)), rename_(rename ? std::move(rename) : RenameFunction(RenameFile))
{
}

PendingOutput::~PendingOutput()
{
    if (!committed_)
        Abandon();
}

bool PendingOutput::Begin()
{
    // A rename needs only the folder's permission: a file the user keeps
    // read-only would be replaced all the same.
    if (!MayReplace(final_)) {
        readOnly_ = true;
        failed_ = true;
        return false;
    }
    temp_ = CreateTempFileBeside(final_);
    if (temp_.empty()) {
        failed_ = true;
        return false;
    }
    doc_ = std::make_unique<PdfDocument>();
    // The engine writes into this file itself: one temporary file and one
    // rename per output, and the watermark pass's update lands in the
    // same file before it takes its name.
    if (doc_->CreateInPlace(temp_.c_str(), 14) != 1) {
        Abandon();
        return false;
    }
    return true;
}

void PendingOutput::AddPage(PdfDocument &source, int n)
{
    if (failed_ || !doc_)
        return;
    // SelectPage gives NULL for a page the source doesn't have; that must
    // never reach Add as a handle.
    PdfDocument *handle = source.SelectPage(n);
    if (!handle || doc_->Add(handle, -1, -1) != 1) {
        failed_ = true;
        return;
    }
    ++pages_;
}

bool PendingOutput::Finish(PdfDocument &source, const std::optional<DocInfoSettings> &info)
{
    return FinishWith(&source, info);
}

bool PendingOutput::Finish(const std::optional<DocInfoSettings> &info) { return FinishWith(nullptr, info); }

bool PendingOutput::FinishWith(PdfDocument *catalogSource, const std::optional<DocInfoSettings> &info)
{
    if (failed_ || !doc_) {
        Abandon();
        return false;
    }
    bool ok = true;
    if (info)
        ok = doc_->SetInfo(info->title.c_str(), info->author.c_str(), info->subject.c_str(), info->keywords.c_str(),
                           info->creator.c_str(), info->producer.c_str()) == 1;
    // SetInfo first: the strings it set stay, CopyCatalog fills only the rest.
    if (catalogSource)
        ok = doc_->CopyCatalog(catalogSource) == 1 && ok;
    ok = doc_->Close() == 1 && ok;
    doc_.reset();
    if (!ok)
        Abandon();
    return ok;
}

bool PendingOutput::Verify(int expectedPages)
{
    if (failed_ || temp_.empty() || doc_)
        return false;
    // The reader refuses a document without pages; such a result (every
    // page deleted, written to a new file) is judged by its close alone.
    if (expectedPages == 0)
        return true;
    PdfDocument check;
    bool ok = check.Open(temp_.c_str(), nullptr, nullptr, nullptr, 0) == 1 && check.GetPageCount() == expectedPages;
    check.Close();
    if (!ok)
        Abandon();
    return ok;
}

bool PendingOutput::Commit()
{
    if (failed_ || temp_.empty() || doc_) {
        Abandon();
        return false;
    }
    // A replaced file keeps its permission bits (a source shared with a
    // group stays shared); a new one gets the usual umask-based mode.
    struct stat st;
    const bool replaces = stat(final_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (replaces)
        chmod(temp_.c_str(), st.st_mode & 07777);
    // The engine syncs nothing in place; replacing the source or an older
    // output, the bytes must be on the disk first. A new name loses
    // nothing in a power cut, and a sync per output would cost most of a
    // split's time.
    if (replaces && !SyncFile(temp_)) {
        Abandon();
        return false;
    }
    if (!rename_(temp_, final_)) {
        Abandon();
        return false;
    }
    committed_ = true;
    temp_.clear();
    return true;
}

std::string PendingOutput::FailureReason() const
{
    if (readOnly_)
        return ReadOnlyReason(final_);
    return failed_ && !committed_ ? CantWriteReason(final_) : std::string();
}

void PendingOutput::Abandon()
{
    failed_ = true;
    if (doc_) {
        doc_->Close();
        doc_.reset();
    }
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace tolvane

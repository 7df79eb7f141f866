#include "MergeJob.h"

#include "FileOps.h"
#include "JobSource.h"
#include "OutputNames.h"
#include "PdfDocument.h"
#include "WatermarkPass.h"

namespace tolvane {

MergeJob::MergeJob(MergeJobInputs inputs, MergeJobSink &sink, RenameFunction rename)
    : in_(std::move(inputs)), sink_(sink), rename_(std::move(rename))
{
}

JobOutcome MergeJob::RunMerge()
{
    pages_ = 0;
    target_ = in_.outputPath;
    if (!in_.overwrite && NameTaken(target_)) {
        std::optional<std::string> free = MakeUniqueName(target_);
        if (!free)
            return JobOutcome::Failed(CantCreateReason());
        target_ = *free;
    }
    if (!CheckedPath(target_))
        return JobOutcome::Failed(CantCreateReason());
    sink_.OutputChosen(target_);
    RemoveStaleTemporaries(FolderOf(target_));

    PendingOutput output(target_, rename_);
    // A read-only file of that name is named as such; anything else is the
    // one message this job has for an output it can't make.
    if (!output.Begin())
        return JobOutcome::Failed(MayReplace(target_) ? CantCreateReason() : output.FailureReason());
    PdfDocument &doc = *output.Document();
    // The pages' annotations, form fields among them, come with the pages.
    doc.SetOption(kOptionCopyAcroForm, 1, 0, nullptr, nullptr);
    doc.SetOption(kOptionCopyAnnots, 1, 0, nullptr, nullptr);

    const int rows = static_cast<int>(in_.entries.size());
    bool stopped = false;
    for (int j = 0; j < rows && !(stopped = sink_.StopRequested()); ++j) {
        const MergeEntry &entry = in_.entries[static_cast<size_t>(j)];
        sink_.EntryStarted(j);
        sink_.Progress(static_cast<int>(100LL * (j + 1) / rows));
        std::unique_ptr<PdfDocument> source = OpenJobSource(entry.path, entry.password);
        if (!source) {
            sink_.EntryFinished(j, false);
            continue;
        }
        // A fresh object map per entry: the same file listed twice is
        // copied anew, never half-shared with its earlier copy.
        doc.SetOption(kOptionSourceFile, 0, 0, entry.path.c_str(), nullptr);
        for (int k : EntryPages(entry, source->GetPageCount())) {
            if ((stopped = sink_.StopRequested()))
                break;
            output.AddPage(*source, k);
        }
        source->Close();
        sink_.EntryFinished(j, true);
        // A page that couldn't be copied spoils the output; nothing that
        // follows can make it the file asked for.
        if (output.Failed())
            return JobOutcome::Failed(output.FailureReason());
    }
    pages_ = output.PagesAdded();
    if (pages_ == 0) {
        output.Abandon();
        return JobOutcome::NothingToDo(NothingMergedReason());
    }
    // No source's catalog: the information is the page's own or none.
    if (!output.Finish(ChooseInfo(in_.info)))
        return JobOutcome::Failed(output.FailureReason());
    // Stamped under the temporary name; a failed pass replaces nothing.
    if (StampWatermark(output.TempPath(), in_.watermark, "", target_) < 0)
        output.Abandon();
    else if (output.Verify(pages_))
        output.Commit();
    if (output.Failed())
        return JobOutcome::Failed(output.FailureReason());
    // A stopped merge keeps what it added, as the user sees it: in place.
    return stopped ? JobOutcome::Stopped(1) : JobOutcome::Written(1);
}

}  // namespace tolvane

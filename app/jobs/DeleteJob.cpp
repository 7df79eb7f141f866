#include "DeleteJob.h"

#include "FileOps.h"
#include "JobSource.h"
#include "OutputNames.h"
#include "PdfDocument.h"
#include "WatermarkPass.h"

#include <climits>
#include <cstdlib>

namespace tolvane {
namespace {

// The file a replacement must land on: renaming onto a symbolic link
// would replace the link and leave the file it points to as it was.
std::string ResolvedPath(const std::string &path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

}  // namespace

DeleteJob::DeleteJob(DeleteJobInputs inputs, JobSink &sink, RenameFunction rename)
    : in_(std::move(inputs)), sink_(sink), rename_(std::move(rename))
{
}

JobOutcome DeleteJob::RunDelete()
{
    JobOutcome end;
    std::unique_ptr<PdfDocument> source = OpenPagedJobSource(in_.source, in_.password, end);
    if (!source)
        return end;
    const int pageCount = source->GetPageCount();

    // Pages to keep, one flag per page. A one-page source is copied
    // whatever the mode and boxes say.
    std::vector<char> keep(static_cast<size_t>(pageCount) + 1, 1);
    keep[0] = 0;
    int kept = pageCount;
    if (pageCount > 1) {
        Deletion d = ChooseDeletion(in_, pageCount);
        if (!d.warning.empty())
            return JobOutcome::NothingToDo(d.warning);
        if (d.pages.empty())
            return JobOutcome::NothingToDo(NoPageReason());
        for (int p : d.pages) {
            keep[static_cast<size_t>(p)] = 0;
            --kept;
        }
    }
    // A document without pages is no document readers take: nothing is
    // written and nothing replaced.
    if (kept == 0)
        return JobOutcome::NothingToDo(EveryPageReason());

    // The result replaces the source only with the user's consent; it is
    // then written beside it first, never over it while it is read.
    if (!in_.overwrite && SameFile(in_.outputPath, in_.source))
        return JobOutcome::Failed(InvalidOutputMessage());
    target_ = in_.overwrite ? ResolvedPath(in_.source) : in_.outputPath;
    if (!CheckedPath(target_))
        return JobOutcome::Failed("The output file name is too long.");
    RemoveStaleTemporaries(FolderOf(target_));

    PendingOutput output(target_, rename_);
    if (!output.Begin())
        return JobOutcome::Failed(output.FailureReason());
    for (int i = 1; i <= pageCount; ++i) {
        // A stop abandons the output: a result missing pages the user
        // meant to keep must not stand in for the file it would replace.
        if (sink_.StopRequested()) {
            output.Abandon();
            return JobOutcome::Stopped(0);
        }
        if (pageCount > 1)
            sink_.Progress(static_cast<int>(100LL * i / pageCount));
        if (keep[static_cast<size_t>(i)])
            output.AddPage(*source, i);
    }
    if (!output.Finish(*source, ChooseInfo(in_.info)))
        return JobOutcome::Failed(output.FailureReason());
    // The source is closed before anything takes its name.
    source->Close();
    source.reset();
    // The watermark goes on the temporary file, before it replaces the
    // source or an older output; the check then reads the stamped result.
    // A failed pass may have left half an update or unmarked pages: the
    // result then replaces nothing.
    if (StampWatermark(output.TempPath(), in_.watermark, in_.password, target_) < 0)
        output.Abandon();
    else if (output.Verify(kept))
        output.Commit();
    if (output.Failed())
        return JobOutcome::Failed(output.FailureReason());
    return JobOutcome::Written(1);
}

}  // namespace tolvane

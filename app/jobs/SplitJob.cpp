#include "SplitJob.h"

#include "FileOps.h"
#include "JobSource.h"
#include "OutputNames.h"
#include "PageRangeParser.h"
#include "PdfDocument.h"
#include "WatermarkPass.h"

namespace tolvane {

SplitJob::SplitJob(SplitJobInputs inputs, JobSink &sink, RenameFunction rename)
    : in_(std::move(inputs)), sink_(sink), rename_(std::move(rename))
{
}

std::string SplitJob::NoPageReason() { return "Nothing to do: the page list names no page."; }

JobOutcome SplitJob::RunSplit()
{
    written_.clear();
    failed_ = 0;
    firstFailure_.clear();
    JobOutcome end;
    std::unique_ptr<PdfDocument> source = OpenPagedJobSource(in_.source, in_.password, end);
    if (!source)
        return end;
    const int pageCount = source->GetPageCount();
    if (pageCount > 1 && in_.mode == kPageList && ParsePageList(in_.pageListText, pageCount, 0).empty())
        return JobOutcome::NothingToDo(IsMalformedPageList(in_.pageListText) ? BadPageListReason() : NoPageReason());
    source_ = source.get();
    info_ = ChooseInfo(in_.info);
    const std::string folder = WithTrailingSlash(in_.outputFolder);
    const std::string base = SourceBaseName(in_.source);
    RemoveStaleTemporaries(folder);

    if (pageCount == 1) {
        // Whatever the mode: the one page, under the first numbered name.
        auto output = BeginOutput(NumberedOutputName(folder, base, 1));
        if (output)
            output->AddPage(*source_, 1);
        FinishOutput(output);
    } else if (in_.mode == kEveryN) {
        SplitEveryN(pageCount, folder, base);
    } else if (in_.mode == kPageList) {
        ExtractPageList(pageCount, folder, base);
    } else {
        SplitSinglePages(pageCount, folder, base);
    }
    source_ = nullptr;
    source->Close();
    return JobOutcome::Tally(static_cast<int>(written_.size()), failed_, sink_.StopRequested(), firstFailure_);
}

void SplitJob::CountFailure(const std::string &reason)
{
    if (failed_++ == 0)
        firstFailure_ = reason;
}

std::unique_ptr<PendingOutput> SplitJob::BeginOutput(const std::optional<std::string> &name)
{
    if (!name) {
        CountFailure("The output file name is too long.");
        return nullptr;
    }
    // Written beside the source, an output of that name would take its
    // place (a link or a second name of the source, in the output folder).
    if (SameFile(*name, in_.source)) {
        CountFailure("\"" + *name + "\" is the source file; it was left as it is.");
        return nullptr;
    }
    auto output = std::make_unique<PendingOutput>(*name, rename_);
    if (!output->Begin()) {
        CountFailure(output->FailureReason());
        return nullptr;
    }
    return output;
}

void SplitJob::FinishOutput(std::unique_ptr<PendingOutput> &output)
{
    if (!output)
        return;
    // An output without pages (stopped before its first page) is not
    // worth a file; one that lost a page is not the file asked for.
    if (output->PagesAdded() == 0 && !output->Failed()) {
        output.reset();
        return;
    }
    if (output->Finish(*source_, info_)) {
        // The watermark goes on while the file still has its temporary
        // name, so a file of the final name is only ever replaced by the
        // finished, stamped output.
        // A pass that failed may have left half an update on the file, or
        // pages without the mark the user asked for: such an output never
        // takes the place of an older one.
        if (StampWatermark(output->TempPath(), in_.watermark, in_.password, output->FinalPath()) < 0)
            output->Abandon();
        else if (output->Commit())
            written_.push_back(output->FinalPath());
    }
    if (output->Failed())
        CountFailure(output->FailureReason());
    output.reset();
}

void SplitJob::SplitSinglePages(int pageCount, const std::string &folder, const std::string &base)
{
    for (int i = 1; i <= pageCount; ++i) {
        if (sink_.StopRequested())
            break;
        sink_.Progress(static_cast<int>(100LL * i / pageCount));
        auto output = BeginOutput(NumberedOutputName(folder, base, i));
        if (output)
            output->AddPage(*source_, i);
        FinishOutput(output);
    }
}

void SplitJob::SplitEveryN(int pageCount, const std::string &folder, const std::string &base)
{
    std::unique_ptr<PendingOutput> output;
    int group = 0;
    for (int entry : BuildEveryNList(pageCount, in_.everyText)) {
        // A stop finishes the group in hand normally.
        if (sink_.StopRequested() || entry == kEndOfList)
            break;
        if (entry == kNextOutput) {
            FinishOutput(output);
            output = BeginOutput(NumberedOutputName(folder, base, ++group));
        } else if (output) {
            output->AddPage(*source_, entry);
        }
    }
    FinishOutput(output);
}

void SplitJob::ExtractPageList(int pageCount, const std::string &folder, const std::string &base)
{
    const std::vector<int> pages = ParsePageList(in_.pageListText, pageCount, 0);
    auto output = BeginOutput(ExtractOutputName(folder, base));
    if (!output)
        return;
    const long long count = static_cast<long long>(pages.size());
    for (long long i = 0; i < count; ++i) {
        if (sink_.StopRequested())
            break;
        sink_.Progress(static_cast<int>(100 * (i + 1) / count));
        output->AddPage(*source_, pages[static_cast<size_t>(i)]);
    }
    FinishOutput(output);
}

}  // namespace tolvane

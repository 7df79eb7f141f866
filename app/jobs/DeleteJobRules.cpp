// Which pages a delete job removes and the warnings it shows instead.
// Kept apart from the job's run so that they can be used (and tested)
// without the PDF engine.
#include "DeleteJob.h"

#include "PageRangeParser.h"
#include "SplitJob.h"


namespace tolvane {

std::string DeleteJob::PageTooLowWarning() { return "Please enter an integer must be greater than 1."; }

std::string DeleteJob::PageTooHighWarning(int pageCount)
{
    return "Please enter an integer must be less than " + std::to_string(pageCount);
}

std::string DeleteJob::NoPageReason() { return "Nothing to do: no page to delete."; }

std::string DeleteJob::EveryPageReason() { return "Nothing to do: a document can't lose all its pages."; }

std::string DeleteJob::InvalidOutputMessage()
{
    return "Invalid output path, please check it! e.g:\"/home/user/Pagedelete.pdf\"";
}

DeleteJob::Deletion DeleteJob::ChooseDeletion(const DeleteJobInputs &inputs, int pageCount)
{
    Deletion d;
    if (inputs.mode == kSpan || inputs.mode == kPageList) {
        std::string text = inputs.mode == kSpan ? std::to_string(BoxValue(inputs.fromText)) + "-" +
                                                      std::to_string(BoxValue(inputs.toText))
                                                : inputs.listText;
        d.pages = ParsePageList(text, pageCount);
        // A span is built from two numbers and is always a list; a typed
        // list may be a slip the user should hear of.
        if (d.pages.empty() && inputs.mode == kPageList && IsMalformedPageList(text))
            d.warning = BadPageListReason();
        return d;
    }
    // One page: 1 and the page count itself are accepted.
    int page = BoxValue(inputs.pageText);
    if (page <= 0)
        d.warning = PageTooLowWarning();
    else if (page > pageCount)
        d.warning = PageTooHighWarning(pageCount);
    else
        d.pages.push_back(page);
    return d;
}

}  // namespace tolvane

/*
 * Builds the result a job returns and turns it into the text shown to the user. The factories set
 * the kind, the counts and the reason together, and OutcomeMessage relies on that agreement when
 * it picks its wording.
 */
#include "JobOutcome.h"

namespace tolvane {

JobOutcome JobOutcome::Written(int count)
{
    JobOutcome o;
    o.kind = Kind::kWritten;
    o.written = count;
    return o;
}

JobOutcome JobOutcome::Failed(std::string reason)
{
    JobOutcome o;
    o.kind = Kind::kFailed;
    // Fixed at 1, so OutcomeMessage shows the reason alone; a job with several outputs reports its
    // count through Tally.
    o.failed = 1;
    o.reason = std::move(reason);
    return o;
}

JobOutcome JobOutcome::NothingToDo(std::string reason)
{
    JobOutcome o;
    o.kind = Kind::kNothingToDo;
    o.reason = std::move(reason);
    return o;
}

JobOutcome JobOutcome::Stopped(int written)
{
    JobOutcome o;
    o.kind = Kind::kStopped;
    o.written = written;
    return o;
}

JobOutcome JobOutcome::Tally(int written, int failed, bool stopped, std::string reason)
{
    JobOutcome o;
    o.written = written;
    o.failed = failed;
    // Tally(3, 2, ...) is partly written and reads "Only 3 of 5 files were written."; Tally(0, 2,
    // ...) is failed and reads "None of the 2 files were written." Without failures the reason is
    // dropped, since a quiet outcome shows none.
    if (failed > 0) {
        o.kind = written > 0 ? Kind::kPartlyWritten : Kind::kFailed;
        o.reason = std::move(reason);
    } else {
        o.kind = stopped ? Kind::kStopped : Kind::kWritten;
    }
    return o;
}

std::string OutcomeMessage(const JobOutcome &outcome)
{
    switch (outcome.kind) {
    case JobOutcome::Kind::kWritten:
    case JobOutcome::Kind::kStopped: return {};
    case JobOutcome::Kind::kPartlyWritten:
        return "Only " + std::to_string(outcome.written) + " of " + std::to_string(outcome.written + outcome.failed) +
               " files were written.\n" + outcome.reason;
    case JobOutcome::Kind::kFailed:
        // A job of several outputs that lost them all says so: its reason
        // names only the first file that failed.
        if (outcome.failed > 1)
            return "None of the " + std::to_string(outcome.failed) + " files were written.\n" + outcome.reason;
        return outcome.reason;
    case JobOutcome::Kind::kNothingToDo: return outcome.reason;
    }
    // Reached only if `kind` holds a value outside its enumerators.
    return outcome.reason;
}

std::string CantOpenSourceReason() { return "Can't open the source file."; }

// Begins with "Nothing to do" because the delete job passes it to NothingToDo, whose reason is
// shown as it stands.
std::string BadPageListReason() { return "Nothing to do: the page list is not valid (eg: 1,5,7-10)."; }

std::string CantWriteReason(const std::string &path) { return "Can't write \"" + path + "\"."; }

std::string ReadOnlyReason(const std::string &path) { return "\"" + path + "\" is read-only; it was left as it is."; }

}  // namespace tolvane

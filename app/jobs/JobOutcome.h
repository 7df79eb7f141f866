// How a job ended, and the one shape every job has.
//
// Every job (split, delete, merge) runs on a worker thread with a JobSink
// and returns a JobOutcome; the page that started it tells the user about
// every outcome but a complete or stopped one (OutcomeMessage), so that no
// failure passes for a success.
#pragma once

#include <functional>
#include <string>

#include "JobSink.h"

namespace tolvane {

struct JobOutcome {
    enum class Kind {
        kWritten,        // every output the job set out to write is in place
        kPartlyWritten,  // some outputs are in place, at least one failed
        kFailed,         // no output is in place because something failed
        kStopped,        // stopped by the user; finished outputs stay
        kNothingToDo,    // the inputs ask for no output (reason says why)
    };

    Kind kind = Kind::kNothingToDo;
    int written = 0;     // outputs put in place
    int failed = 0;      // outputs that could not be written
    std::string reason;  // failed, partly written, nothing to do: why, for the user

    static JobOutcome Written(int count);
    static JobOutcome Failed(std::string reason);
    static JobOutcome NothingToDo(std::string reason);
    static JobOutcome Stopped(int written);
    // The end of a job that tried to write several outputs: `reason` is
    // the first failure's. Failures outweigh a stop: a stopped job that
    // also lost an output says so.
    static JobOutcome Tally(int written, int failed, bool stopped, std::string reason);

    // A complete or stopped job ends without a message.
    bool Quiet() const { return kind == Kind::kWritten || kind == Kind::kStopped; }
};

// What the page shows for an outcome; "" for a quiet one.
std::string OutcomeMessage(const JobOutcome &outcome);

// A job with its inputs bound, as a page's worker runs it.
using Job = std::function<JobOutcome(JobSink &)>;

// Reasons shared by the jobs.
std::string CantOpenSourceReason();
// A page list the parser refuses (a typing slip such as "1-2-3").
std::string BadPageListReason();
std::string CantWriteReason(const std::string &path);
std::string ReadOnlyReason(const std::string &path);

}  // namespace tolvane

// What a running job tells the page that started it, and asks of it,
// while it runs; how it ended is its JobOutcome.
//
// The job runs on a worker thread and never waits on the window: the page
// implements these calls by posting to its window (or, in tests, by
// recording them). They may be called from the job's thread at any time.
#pragma once

namespace tolvane {

class JobSink {
public:
    virtual ~JobSink() = default;
    // A position 0..100 for the page's progress bar.
    virtual void Progress(int percent) = 0;
    // True once the user has asked the job to stop; polled between pages.
    virtual bool StopRequested() = 0;
};

// A sink for callers that want none of it.
class NullJobSink : public JobSink {
public:
    void Progress(int) override {}
    bool StopRequested() override { return false; }
};

}  // namespace tolvane

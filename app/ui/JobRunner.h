// Runs a page's jobs, one at a time, on a worker thread: the busy and stop
// flags, the action button's look while a job runs (icon 137 and "Stop"),
// the progress bar, the busy message to the main window, and the job's
// outcome message when it has ended.
//
// Threads: everything here runs on the UI thread except the job itself,
// which talks back only through a JobSink whose calls post to the page
// without waiting; the runner joins the worker when the job has ended and
// before it is destroyed.
#pragma once

#include "JobOutcome.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class CThemedButton;
class QProgressBar;
class QWidget;
class UiServices;

class CJobRunner : public QObject {
    Q_OBJECT
public:
    using Job = tolvane::Job;
    // How the worker runs a job; by default it just runs it. Tests wrap it
    // to hold a real job at a chosen moment (to press Stop mid-job).
    using Runner = std::function<tolvane::JobOutcome(const Job &, tolvane::JobSink &)>;

    // `page` owns the runner (and destroys it before its own controls); it
    // is the window the busy message and the outcome's message box start
    // from. `showBusy` (called with true when
    // a job starts, false when the page is idle again) enables and
    // disables the page's inputs.
    CJobRunner(QWidget *page, UiServices &services, CThemedButton *action, QProgressBar *progress,
               const QString &idleCaption, std::function<void(bool busy)> showBusy);
    // A job still running is asked to stop and waited for.
    ~CJobRunner() override;

    void SetJobRunner(Runner runner) { m_run = std::move(runner); }
    bool IsBusy() const { return m_bBusy.load() != 0; }
    bool IsStopRequested() const { return m_bStop.load() != 0; }

    // The action button's press. While a job runs it only records a stop
    // request and returns false. Otherwise the page is busy from this
    // moment (a second press while the output is checked, or its message
    // is up, only records a stop; the window can't be closed nor the tab
    // switched) and the caller goes on with Start or, when it refuses the
    // inputs, Cancel.
    bool Press();
    void Start(Job job);
    void Cancel();

private:
    class PostingSink;

    void Ended(const tolvane::JobOutcome &outcome);
    void LeaveBusy();
    void SendJobBusy(bool busy);
    void JoinWorker();

    QWidget *m_page;
    UiServices &m_services;
    CThemedButton *m_pAction;
    QProgressBar *m_pProgress;
    QString m_idleCaption;
    std::function<void(bool)> m_showBusy;
    // Set and cleared on the UI thread, read by the worker's sink.
    std::atomic<int> m_bBusy{0};
    std::atomic<int> m_bStop{0};
    std::thread m_worker;
    Runner m_run;
};

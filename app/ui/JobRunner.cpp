#include "JobRunner.h"

#include "AppIcons.h"
#include "AppNames.h"
#include "JobBusyEvent.h"
#include "ThemedButton.h"
#include "UiPost.h"
#include "UiServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <QWidget>

// The worker's only way back to the page: every call posts and returns at
// once, so the worker never waits on a UI thread that may be joining it.
class CJobRunner::PostingSink : public tolvane::JobSink {
public:
    explicit PostingSink(CJobRunner *runner) : runner_(runner) {}

    void Progress(int percent) override
    {
        PostToUi(runner_, [bar = runner_->m_pProgress, percent] { bar->setValue(percent); });
    }
    bool StopRequested() override { return runner_->m_bStop.load() != 0; }

private:
    CJobRunner *runner_;
};

CJobRunner::CJobRunner(QWidget *page, UiServices &services, CThemedButton *action, QProgressBar *progress,
                       const QString &idleCaption, std::function<void(bool)> showBusy)
    : QObject(nullptr), m_page(page), m_services(services), m_pAction(action), m_pProgress(progress),
      m_idleCaption(idleCaption), m_showBusy(std::move(showBusy))
{
}

CJobRunner::~CJobRunner()
{
    // The job reads the stop flag through this runner.
    m_bStop = 1;
    JoinWorker();
}

bool CJobRunner::Press()
{
    if (m_bBusy) {
        m_bStop = 1;
        return false;
    }
    m_bBusy = 1;
    m_bStop = 0;
    SendJobBusy(true);
    return true;
}

void CJobRunner::Cancel() { LeaveBusy(); }

void CJobRunner::Start(Job job)
{
    m_pAction->SetIcon(appicons::kRunning);
    m_pAction->setText(QStringLiteral("Stop"));
    if (m_showBusy)
        m_showBusy(true);
    m_pProgress->setVisible(true);
    JoinWorker();
    m_worker = std::thread([this, job = std::move(job), run = m_run] {
        PostingSink sink(this);
        // The page must get back to idle whatever happens in the job; an
        // exception leaving the thread would end the program instead.
        tolvane::JobOutcome outcome;
        try {
            outcome = run ? run(job, sink) : job(sink);
        } catch (...) {
            outcome = tolvane::JobOutcome::Failed("The job could not be finished.");
        }
        PostToUi(this, [this, outcome] { Ended(outcome); });
    });
}

void CJobRunner::Ended(const tolvane::JobOutcome &outcome)
{
    JoinWorker();
    LeaveBusy();
    const std::string message = tolvane::OutcomeMessage(outcome);
    if (message.empty())
        return;
    // Messages carry file names: those are in the local file-name encoding.
    const QString text = QFile::decodeName(QByteArray::fromStdString(message));
    m_services.MessageBox(m_page->window(), text, appnames::kProduct,
                          outcome.kind == tolvane::JobOutcome::Kind::kFailed ? UiServices::Icon::Error
                                                                             : UiServices::Icon::Warning);
}

void CJobRunner::LeaveBusy()
{
    m_bBusy = 0;
    // A press that came too late for this job must not stop the next one.
    m_bStop = 0;
    m_pAction->SetIcon(appicons::kIdle);
    m_pAction->setText(m_idleCaption);
    if (m_showBusy)
        m_showBusy(false);
    m_pProgress->setVisible(false);
    SendJobBusy(false);
}

void CJobRunner::SendJobBusy(bool busy)
{
    JobBusyEvent event(busy);
    QCoreApplication::sendEvent(m_page->window(), &event);
}

void CJobRunner::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

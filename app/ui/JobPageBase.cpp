#include "JobPageBase.h"

#include "AnsiText.h"
#include "AppIcons.h"
#include "AppNames.h"
#include "InfoDlg.h"
#include "JobBusyEvent.h"
#include "PageListValidator.h"
#include "PasswordDlg.h"
#include "PdfDocument.h"
#include "SafeOpen.h"
#include "ThemeHelper.h"
#include "ThemedButton.h"
#include "UiPost.h"
#include "UiServices.h"
#include "WatermarkDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// The worker's only way back to the page: every call posts and returns at
// once, so the worker never waits on a UI thread that may be joining it.
class CJobPageBase::PostingSink : public tolvane::JobSink {
public:
    explicit PostingSink(CJobPageBase *page) : page_(page) {}

    void Progress(int percent) override
    {
        PostToUi(page_, [page = page_, percent] { page->m_pProgress->setValue(percent); });
    }
    bool StopRequested() override { return page_->m_bStop.load() != 0; }

private:
    CJobPageBase *page_;
};

namespace {

// Opens the file once the way a job will and reports the result of Open
// (1, -1, -2, ...) and, on success, the page count. The document is gone
// when this returns.
int ProbeSource(const std::string &path, const char *password, int &pageCount)
{
    PdfDocument doc;
    const int r = doc.Open(path.c_str(), password, password, nullptr, 0);
    if (r == 1)
        pageCount = doc.GetPageCount();
    return r;
}

}  // namespace

CJobPageBase::CJobPageBase(UiServices &services, const tolvane::Profile &profile, const char *section, int actionId,
                           const QString &actionCaption, QWidget *parent)
    : CPageBase(parent),
      m_services(services),
      m_profile(profile),
      m_section(section),
      m_actionId(actionId),
      m_actionCaption(actionCaption),
      m_pThemeHelper(new CThemeHelper)
{
    m_pAction = Bind(actionId, new CThemedButton(this));
    m_pAction->setText(actionCaption);
    m_pAction->SetThemeHelper(m_pThemeHelper);
    m_pAction->SetIcon(appicons::kIdle);
    m_pAction->setMinimumSize(110, 44);
    // Nothing to run until a source has been opened.
    m_pAction->setEnabled(false);
    m_pProgress = Bind(1033, new QProgressBar(this));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setVisible(false);
}

CJobPageBase::~CJobPageBase()
{
    // A job still running is asked to stop and waited for: it reads the
    // stop flag through this page.
    m_bStop = 1;
    JoinWorker();
    delete m_pThemeHelper;
}

QVBoxLayout *CJobPageBase::AddSourceRows()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);

    auto *source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source file:"), this));
    auto *sourceBox = Bind(1028, new QLineEdit(this));
    sourceBox->setReadOnly(true);
    source->addWidget(sourceBox, 1);
    source->addWidget(Bind(1030, new QPushButton(QStringLiteral("Browse"), this)));
    layout->addLayout(source);
    layout->addWidget(Bind(1047, new QLabel(QStringLiteral("PageCount: 0"), this)));
    return layout;
}

void CJobPageBase::AddOutputRow(QVBoxLayout *layout, const QString &caption)
{
    auto *output = new QHBoxLayout;
    output->addWidget(new QLabel(caption, this));
    output->addWidget(Bind(1029, new QLineEdit(this)), 1);
    output->addWidget(Bind(1031, new QPushButton(QStringLiteral("Browse"), this)));
    output->addWidget(Bind(1032, new QPushButton(QStringLiteral("Open"), this)));
    layout->addLayout(output);
}

void CJobPageBase::AddActionRows(QVBoxLayout *layout)
{
    auto *actions = new QHBoxLayout;
    actions->addWidget(Bind(1002, new QPushButton(QStringLiteral("Watermark"), this)));
    actions->addWidget(Bind(1003, new QPushButton(QStringLiteral("Information"), this)));
    actions->addStretch(1);
    actions->addWidget(m_pAction);
    layout->addLayout(actions);
    layout->addWidget(m_pProgress);
    layout->addStretch(1);
}

void CJobPageBase::InitCommonControls(const std::vector<int> &modeRadios)
{
    m_modeRadios = modeRadios;
    for (int id : m_modeRadios)
        OnClicked(id, [this] { OnMode(); });
    OnClicked(1030, [this] { OnBrowseSource(); });
    OnClicked(1002, [this] { OnWatermark(); });
    OnClicked(1003, [this] { OnInformation(); });
    OnClicked(1032, [this] { OnOpenOutput(); });
    OnClicked(m_actionId, [this] { OnAction(); });
    if (auto *list = qobject_cast<QLineEdit *>(GetDlgItem(1035)))
        list->setValidator(new CPageListValidator(list));
}

void CJobPageBase::LoadSettings()
{
    m_szPassword = m_profile.LoadPassword();
    ReloadOptionSettings();
    LoadPageSettings();
    EnableByMode();
}

void CJobPageBase::ReloadOptionSettings()
{
    m_watermark = m_profile.LoadWatermark(m_section);
    m_docInfo = m_profile.LoadDocInfo(m_section);
}

void CJobPageBase::OnMode()
{
    m_nMode = CheckedRadio(m_modeRadios);
    EnableByMode();
}

void CJobPageBase::OnShowWindow(bool)
{
    ReloadOptionSettings();
}

std::string CJobPageBase::PathBytes(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

std::string CJobPageBase::EngineText(const std::string &utf8)
{
    return QString::fromStdString(utf8).toLatin1().toStdString();
}

tolvane::WatermarkSettings CJobPageBase::EngineWatermark(tolvane::WatermarkSettings w)
{
    w.text = tolvane::Utf8ToAnsi(w.text);
    return w;
}

tolvane::DocInfoSettings CJobPageBase::EngineDocInfo(tolvane::DocInfoSettings d)
{
    for (std::string *s : {&d.title, &d.author, &d.subject, &d.keywords, &d.creator, &d.producer})
        *s = EngineText(*s);
    return d;
}

void CJobPageBase::Warn(const QString &text)
{
    m_services.MessageBox(window(), text, appnames::kProduct, UiServices::Icon::Warning);
}

void CJobPageBase::RefuseOutput(const QString &message)
{
    m_services.MessageBox(window(), message, appnames::kProduct, UiServices::Icon::Error);
}

void CJobPageBase::OnBrowseSource()
{
    const QString start = QString::fromStdString(m_profile.LoadAddFile());
    const QString path =
        m_services.OpenFileName(window(), appnames::kProduct, start, QStringLiteral("PDF Files (*.pdf)"));
    if (!path.isEmpty())
        OpenSource(path);
}

bool CJobPageBase::OpenSource(const QString &path)
{
    const std::string bytes = PathBytes(path);
    int pages = 0;
    int r = ProbeSource(bytes, nullptr, pages);
    if (r != 1 && r != -2) {
        Warn(QStringLiteral("Please input valid pdf file."));
        return false;
    }
    if (r == -2) {
        r = ProbeSource(bytes, m_szPassword.c_str(), pages);
        if (r == -2) {
            CPasswordDlg dlg(window());
            dlg.SetFile(path, m_profile);
            if (dlg.DoModal() == CDialogBase::IDOK) {
                // The dialog has stored it; what was typed is also what a
                // reload gives, and still works when it couldn't be stored.
                m_szPassword = dlg.Password().toStdString();
                r = ProbeSource(bytes, m_szPassword.c_str(), pages);
            }
        }
        if (r < 1) {
            Warn(QStringLiteral("This file is password protected. Please enter valid password to open this Document."));
            return false;
        }
    }
    m_nPageCount = pages;
    SetItemText(1028, path);
    m_profile.SaveAddFile(bytes);
    SetItemText(1047, QStringLiteral("PageCount: %1").arg(pages));
    if (QWidget *label = GetDlgItem(1047))
        label->update();
    m_pAction->setEnabled(true);
    return true;
}

void CJobPageBase::OnWatermark()
{
    CWatermarkDlg dlg(m_services, window());
    dlg.SetSettings(m_watermark, m_profile, m_section);
    if (dlg.DoModal() == CDialogBase::IDOK)
        ReloadOptionSettings();
}

void CJobPageBase::OnInformation()
{
    CInfoDlg dlg(window());
    dlg.SetProfile(m_profile, m_section);
    if (dlg.DoModal() == CDialogBase::IDOK)
        ReloadOptionSettings();
}

void CJobPageBase::OnOpenOutput()
{
    // Only an existing folder or PDF file, as a local path: the box's text
    // is never handed on as a command or an address.
    OpenLocalPath(m_services, GetItemText(1029));
}

void CJobPageBase::OnAction()
{
    if (m_bBusy) {
        m_bStop = 1;
        return;
    }
    // Busy from the first moment: a second press while the output is
    // checked (or its message is up) only records a stop request, and the
    // window can't be closed nor the tab switched.
    m_bBusy = 1;
    m_bStop = 0;
    SendJobBusy(true);
    Job job = PrepareJob();
    if (!job) {
        LeaveBusy();
        return;
    }
    EnterBusy();
    JoinWorker();
    m_worker = std::thread([this, job = std::move(job), run = m_runJob] {
        PostingSink sink(this);
        // The page must get back to idle whatever happens in the job; an
        // exception leaving the thread would end the program instead.
        tolvane::JobOutcome outcome;
        try {
            outcome = run ? run(job, sink) : job(sink);
        } catch (...) {
            outcome = tolvane::JobOutcome::Failed("The job could not be finished.");
        }
        PostToUi(this, [this, outcome] { OnJobEnded(outcome); });
    });
}

void CJobPageBase::EnterBusy()
{
    m_pAction->SetIcon(appicons::kRunning);
    m_pAction->setText(QStringLiteral("Stop"));
    for (int id : InputIds())
        EnableItem(id, false);
    m_pProgress->setValue(0);
    m_pProgress->setVisible(true);
}

void CJobPageBase::OnJobEnded(const tolvane::JobOutcome &outcome)
{
    JoinWorker();
    LeaveBusy();
    const std::string message = tolvane::OutcomeMessage(outcome);
    if (message.empty())
        return;
    // Messages carry file names: those are in the local file-name encoding.
    const QString text = QFile::decodeName(QByteArray::fromStdString(message));
    m_services.MessageBox(window(), text, appnames::kProduct,
                          outcome.kind == tolvane::JobOutcome::Kind::kFailed ? UiServices::Icon::Error
                                                                             : UiServices::Icon::Warning);
}

void CJobPageBase::LeaveBusy()
{
    m_bBusy = 0;
    // A press that came too late for this job must not stop the next one.
    m_bStop = 0;
    m_pAction->SetIcon(appicons::kIdle);
    m_pAction->setText(m_actionCaption);
    for (int id : InputIds())
        EnableItem(id, true);
    EnableByMode();
    m_pProgress->setVisible(false);
    SendJobBusy(false);
}

void CJobPageBase::SendJobBusy(bool busy)
{
    JobBusyEvent event(busy);
    QCoreApplication::sendEvent(window(), &event);
}

void CJobPageBase::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

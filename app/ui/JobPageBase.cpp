#include "JobPageBase.h"

#include "AnsiText.h"
#include "AppIcons.h"
#include "AppNames.h"
#include "InfoDlg.h"
#include "PageListValidator.h"
#include "SafeOpen.h"
#include "SourcePrompt.h"
#include "ThemeHelper.h"
#include "ThemedButton.h"
#include "UiServices.h"
#include "WatermarkDlg.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CJobPageBase::CJobPageBase(UiServices &services, const tolvane::Profile &profile, const char *section, int actionId,
                           const QString &actionCaption, QWidget *parent)
    : CPageBase(parent), m_services(services), m_profile(profile), m_section(section), m_actionId(actionId),
      m_actionCaption(actionCaption), m_pThemeHelper(new CThemeHelper)
{
    m_pAction = Bind(actionId, new CThemedButton(this));
    m_pAction->setText(actionCaption);
    m_pAction->SetThemeHelper(m_pThemeHelper);
    m_pAction->SetIcon(appicons::kIdle);
    m_pAction->setMinimumSize(110, 44);
    // Nothing to run until a source has been opened.
    m_pAction->setEnabled(false);
    m_pProgress = Bind(kProgress, new QProgressBar(this));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setVisible(false);
    m_runner = std::make_unique<CJobRunner>(this, services, m_pAction, m_pProgress, actionCaption,
                                            [this](bool busy) { ShowBusy(busy); });
}

CJobPageBase::~CJobPageBase()
{
    // A job still running is asked to stop and waited for before the
    // controls it reports to go.
    m_runner.reset();
    delete m_pThemeHelper;
}

QVBoxLayout *CJobPageBase::AddSourceRows()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);

    auto *source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source file:"), this));
    auto *sourceBox = Bind(kSourceBox, new QLineEdit(this));
    sourceBox->setReadOnly(true);
    source->addWidget(sourceBox, 1);
    source->addWidget(Bind(kBrowseSource, new QPushButton(QStringLiteral("Browse"), this)));
    layout->addLayout(source);
    layout->addWidget(Bind(kPageCount, new QLabel(QStringLiteral("PageCount: 0"), this)));
    return layout;
}

void CJobPageBase::AddOutputRow(QVBoxLayout *layout, const QString &caption)
{
    auto *output = new QHBoxLayout;
    output->addWidget(new QLabel(caption, this));
    output->addWidget(Bind(kOutput, new QLineEdit(this)), 1);
    output->addWidget(Bind(kBrowseOutput, new QPushButton(QStringLiteral("Browse"), this)));
    output->addWidget(Bind(kOpenOutput, new QPushButton(QStringLiteral("Open"), this)));
    layout->addLayout(output);
}

void CJobPageBase::AddActionRows(QVBoxLayout *layout)
{
    auto *actions = new QHBoxLayout;
    actions->addWidget(Bind(kWatermark, new QPushButton(QStringLiteral("Watermark"), this)));
    actions->addWidget(Bind(kInformation, new QPushButton(QStringLiteral("Information"), this)));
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
    OnClicked(kBrowseSource, [this] { OnBrowseSource(); });
    OnClicked(kWatermark, [this] { OnWatermark(); });
    OnClicked(kInformation, [this] { OnInformation(); });
    OnClicked(kOpenOutput, [this] { OnOpenOutput(); });
    OnClicked(m_actionId, [this] { OnAction(); });
    if (auto *list = qobject_cast<QLineEdit *>(GetDlgItem(kPageList)))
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

void CJobPageBase::OnShowWindow(bool) { ReloadOptionSettings(); }

std::string CJobPageBase::PathBytes(const QString &path) { return QFile::encodeName(path).toStdString(); }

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
    const tolvane::SourceProbe probe = ProbeWithPrompt(window(), path, m_profile, m_szPassword);
    if (!probe.Opened() && !probe.NeedsPassword()) {
        Warn(QStringLiteral("Please input valid pdf file."));
        return false;
    }
    if (!probe.Opened()) {
        Warn(QStringLiteral("This file is password protected. Please enter valid password to open this Document."));
        return false;
    }
    const int pages = probe.pageCount;
    m_nPageCount = pages;
    SetItemText(kSourceBox, path);
    m_profile.SaveAddFile(bytes);
    SetItemText(kPageCount, QStringLiteral("PageCount: %1").arg(pages));
    if (QWidget *label = GetDlgItem(kPageCount))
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
    OpenLocalPath(m_services, GetItemText(kOutput));
}

void CJobPageBase::OnAction()
{
    if (!m_runner->Press())
        return;
    Job job = PrepareJob();
    if (!job) {
        m_runner->Cancel();
        return;
    }
    m_runner->Start(std::move(job));
}

void CJobPageBase::ShowBusy(bool busy)
{
    for (int id : InputIds())
        EnableItem(id, !busy);
    if (busy)
        m_pProgress->setValue(0);
    else
        EnableByMode();
}

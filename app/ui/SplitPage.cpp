#include "SplitPage.h"

#include "FileOps.h"
#include "UiServices.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const std::vector<int> kModeRadios = {CSplitPage::kSinglePages, CSplitPage::kEveryNPages, CSplitPage::kExtractPages};

}  // namespace

CSplitPage::CSplitPage(UiServices &services, const tolvane::Profile &profile, QWidget *parent)
    : CJobPageBase(services, profile, tolvane::kSplitSection, kSplit, QStringLiteral("Split"), parent)
{
    QVBoxLayout *layout = AddSourceRows();

    auto *modes = new QGridLayout;
    modes->addWidget(Bind(kSinglePages, new QRadioButton(QStringLiteral("Split the document into single pages"), this)),
                     0, 0, 1, 3);
    modes->addWidget(Bind(kEveryNPages, new QRadioButton(QStringLiteral("Split by every"), this)), 1, 0);
    auto *every = Bind(kEveryBox, new QLineEdit(this));
    every->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), every));
    every->setMaximumWidth(80);
    modes->addWidget(every, 1, 1);
    modes->addWidget(new QLabel(QStringLiteral("pages"), this), 1, 2);
    modes->addWidget(
        Bind(kExtractPages, new QRadioButton(QStringLiteral("Extract specify pages (eg: 1,5,7-10)"), this)), 2, 0);
    modes->addWidget(Bind(kPageList, new QLineEdit(this)), 2, 1, 1, 2);
    modes->setColumnStretch(2, 1);
    layout->addLayout(modes);

    AddOutputRow(layout, QStringLiteral("Output folder:"));
    layout->addWidget(
        Bind(kUseSourceFolder, new QPushButton(QStringLiteral("Use current (source file) directory"), this)), 0,
        Qt::AlignLeft);

    AddActionRows(layout);

    InitCommonControls(kModeRadios);
    OnClicked(kBrowseOutput, [this] { OnBrowseOutput(); });
    OnClicked(kUseSourceFolder, [this] { OnUseSourceFolder(); });
    LoadSettings();
}

CSplitPage::~CSplitPage() { SavePageSettings(); }

void CSplitPage::DoDataExchange(DataExchange &dx)
{
    dx.Radio(kModeRadios, m_nMode);
    dx.Text(kOutput, m_strOutput);
    dx.Text(kEveryBox, m_strEvery);
    dx.Text(kPageList, m_strRange);
}

void CSplitPage::LoadPageSettings()
{
    const tolvane::SplitPageSettings s = m_profile.LoadSplitPage();
    m_nMode = s.mode;
    m_strOutput = QFile::decodeName(QByteArray::fromStdString(s.path));
    m_strEvery = QString::fromStdString(s.every);
    m_strRange = QString::fromStdString(s.range);
    UpdateData(false);
}

void CSplitPage::SavePageSettings()
{
    UpdateData(true);
    tolvane::SplitPageSettings s;
    s.mode = ModeOrFirst();
    s.path = PathBytes(m_strOutput);
    s.every = m_strEvery.toStdString();
    s.range = m_strRange.toStdString();
    m_profile.SaveSplitPage(s);
}

void CSplitPage::EnableByMode()
{
    if (IsBusy())
        return;
    EnableItem(kEveryBox, m_nMode == 1);
    EnableItem(kPageList, m_nMode == 2);
}

std::vector<int> CSplitPage::InputIds() const
{
    return {kBrowseSource, kSinglePages, kEveryNPages,  kExtractPages,   kEveryBox,
            kPageList,     kOutput,      kBrowseOutput, kUseSourceFolder};
}

void CSplitPage::OnBrowseOutput()
{
    QString folder =
        m_services.FolderName(window(), QStringLiteral("Please select an output folder..."), GetItemText(kOutput));
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    SetItemText(kOutput, folder);
}

void CSplitPage::OnUseSourceFolder()
{
    const QString source = GetItemText(kSourceBox);
    const int slash = source.lastIndexOf(u'/');
    if (slash >= 0)
        SetItemText(kOutput, source.left(slash + 1));
}

QString CSplitPage::InvalidOutputMessage()
{
    return QStringLiteral("Invalid output path, please check it! e.g:\"/home/user/pdfsplit/\"");
}

bool CSplitPage::CheckOutputFolder(std::string &folder)
{
    if (folder.empty() || folder[0] != '/')
        return false;
    if (folder.back() != '/')
        folder += '/';
    if (!tolvane::CreatePathDirectories(folder))
        return false;
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(folder))).isDir();
}

CJobPageBase::Job CSplitPage::PrepareJob()
{
    UpdateData(true);
    std::string folder = PathBytes(m_strOutput);
    if (!CheckOutputFolder(folder)) {
        RefuseOutput(InvalidOutputMessage());
        return {};
    }
    tolvane::SplitJobInputs in;
    in.source = PathBytes(GetItemText(kSourceBox));
    in.outputFolder = folder;
    in.mode = ModeOrFirst();
    in.everyText = m_strEvery.toStdString();
    in.pageListText = m_strRange.toStdString();
    in.password = m_szPassword;
    in.watermark = EngineWatermark(m_watermark);
    in.info = EngineDocInfo(m_docInfo);
    return [in](tolvane::JobSink &sink) { return tolvane::SplitJob(in, sink).RunSplit(); };
}

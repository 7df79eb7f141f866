#include "DeletePage.h"

#include "AppNames.h"
#include "FileOps.h"
#include "OutputFileRule.h"
#include "UiServices.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const std::vector<int> kModeRadios = {CDeletePage::kDeleteOnePage, CDeletePage::kDeleteSpan, CDeletePage::kDeleteList};

QLineEdit *NumberBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setMaximumWidth(80);
    return box;
}

bool EndsWithPdf(const QString &path) { return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

}  // namespace

CDeletePage::CDeletePage(UiServices &services, const tolvane::Profile &profile, QWidget *parent)
    : CJobPageBase(services, profile, tolvane::kDeleteSection, kDelete, QStringLiteral("Delete"), parent)
{
    QVBoxLayout *layout = AddSourceRows();

    auto *modes = new QGridLayout;
    modes->addWidget(Bind(kDeleteOnePage, new QRadioButton(QStringLiteral("Delete the page"), this)), 0, 0);
    modes->addWidget(Bind(kPageBox, NumberBox(this)), 0, 1);
    modes->addWidget(Bind(kDeleteSpan, new QRadioButton(QStringLiteral("Delete pages from"), this)), 1, 0);
    auto *span = new QHBoxLayout;
    span->addWidget(Bind(kFromBox, NumberBox(this)));
    span->addWidget(new QLabel(QStringLiteral("to"), this));
    span->addWidget(Bind(kToBox, NumberBox(this)));
    span->addStretch(1);
    modes->addLayout(span, 1, 1, 1, 2);
    modes->addWidget(Bind(kDeleteList, new QRadioButton(QStringLiteral("Delete specify pages (eg: 1,5,7-10)"), this)),
                     2, 0);
    modes->addWidget(Bind(kPageList, new QLineEdit(this)), 2, 1, 1, 2);
    modes->setColumnStretch(2, 1);
    layout->addLayout(modes);

    layout->addWidget(Bind(kOverwrite, new QCheckBox(QStringLiteral("Overwrite original PDF file"), this)));
    AddOutputRow(layout, QStringLiteral("Output file:"));
    AddActionRows(layout);

    InitCommonControls(kModeRadios);
    OnClicked(kOverwrite, [this] { OnOverwrite(); });
    OnClicked(kBrowseOutput, [this] { OnBrowseOutput(); });
    LoadSettings();
}

CDeletePage::~CDeletePage() { SavePageSettings(); }

void CDeletePage::DoDataExchange(DataExchange &dx)
{
    dx.Radio(kModeRadios, m_nMode);
    dx.Check(kOverwrite, m_bOverwrite);
    dx.Text(kOutput, m_strOutput);
    dx.Text(kPageBox, m_strPage);
    dx.Text(kFromBox, m_strFrom);
    dx.Text(kToBox, m_strTo);
    dx.Text(kPageList, m_strRange);
}

void CDeletePage::LoadPageSettings()
{
    const tolvane::DeletePageSettings s = m_profile.LoadDeletePage();
    m_nMode = s.mode;
    m_bOverwrite = s.overwrite ? 1 : 0;
    m_strOutput = QFile::decodeName(QByteArray::fromStdString(s.path));
    m_strPage = QString::fromStdString(s.page);
    m_strFrom = QString::fromStdString(s.from);
    m_strTo = QString::fromStdString(s.to);
    m_strRange = QString::fromStdString(s.range);
    UpdateData(false);
}

void CDeletePage::SavePageSettings()
{
    UpdateData(true);
    tolvane::DeletePageSettings s;
    s.mode = ModeOrFirst();
    s.overwrite = m_bOverwrite == 1;
    s.path = PathBytes(m_strOutput);
    s.page = m_strPage.toStdString();
    s.from = m_strFrom.toStdString();
    s.to = m_strTo.toStdString();
    s.range = m_strRange.toStdString();
    m_profile.SaveDeletePage(s);
}

void CDeletePage::OnOverwrite() { EnableByMode(); }

void CDeletePage::EnableByMode()
{
    if (IsBusy())
        return;
    EnableItem(kPageBox, m_nMode == 0);
    EnableItem(kFromBox, m_nMode == 1);
    EnableItem(kToBox, m_nMode == 1);
    EnableItem(kPageList, m_nMode == 2);
    const bool overwrite = IsChecked(kOverwrite);
    EnableItem(kOutput, !overwrite);
    EnableItem(kBrowseOutput, !overwrite);
}

std::vector<int> CDeletePage::InputIds() const
{
    return {kBrowseSource, kDeleteOnePage, kDeleteSpan, kDeleteList, kPageBox,     kFromBox,
            kToBox,        kPageList,      kOverwrite,  kOutput,     kBrowseOutput};
}

void CDeletePage::OnBrowseOutput()
{
    QString path =
        m_services.SaveFileName(window(), appnames::kProduct, GetItemText(kOutput), QStringLiteral("PDF File (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!EndsWithPdf(path))
        path += QLatin1String(".pdf");
    SetItemText(kOutput, path);
}

QString CDeletePage::InvalidOutputMessage()
{
    return QString::fromStdString(tolvane::DeleteJob::InvalidOutputMessage());
}

bool CDeletePage::CheckOutputFile(const std::string &path) { return tolvane::CheckOutputFile(path); }

CJobPageBase::Job CDeletePage::PrepareJob()
{
    UpdateData(true);
    const std::string output = PathBytes(m_strOutput);
    const std::string source = PathBytes(GetItemText(kSourceBox));
    // The rule holds for the box also when the source is overwritten.
    // Without that consent the box may not name the source (by a link or
    // a ".." either); the job refuses it too.
    if (!CheckOutputFile(output) || (m_bOverwrite != 1 && tolvane::SameFile(output, source))) {
        RefuseOutput(InvalidOutputMessage());
        return {};
    }
    tolvane::DeleteJobInputs in;
    in.source = source;
    in.outputPath = output;
    in.overwrite = m_bOverwrite == 1;
    in.mode = ModeOrFirst();
    in.pageText = m_strPage.toStdString();
    in.fromText = m_strFrom.toStdString();
    in.toText = m_strTo.toStdString();
    in.listText = m_strRange.toStdString();
    in.password = m_szPassword;
    in.watermark = EngineWatermark(m_watermark);
    in.info = EngineDocInfo(m_docInfo);
    return [in](tolvane::JobSink &sink) { return tolvane::DeleteJob(in, sink).RunDelete(); };
}

#include "InfoDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

struct Field {
    int label, box;
    const char *caption;
};
// The boxes in the order they are shown, each with its label.
const Field kFields[] = {{1051, 1013, "Title:"},    {1052, 1014, "Subject:"}, {1053, 1015, "Author:"},
                         {1054, 1016, "Keywords:"}, {1055, 1017, "Creator:"}, {1056, 1020, "Producer:"}};

// The outputs' Info strings are limited to 255 characters.
constexpr int kMaxInfoLength = 255;

}  // namespace

CInfoDlg::CInfoDlg(QWidget *parent) : CDialogBase(parent)
{
    setWindowTitle(QStringLiteral("Information"));
    auto *grid = new QGridLayout;
    grid->addWidget(Bind(1009, new QCheckBox(QStringLiteral("Information"), this)), 0, 0, 1, 2);
    int row = 1;
    for (const Field &f : kFields) {
        grid->addWidget(Bind(f.label, new QLabel(QString::fromLatin1(f.caption), this)), row, 0);
        auto *box = Bind(f.box, new QLineEdit(this));
        box->setMaxLength(kMaxInfoLength);
        box->setMinimumWidth(260);
        grid->addWidget(box, row, 1);
        ++row;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancel());
    OnClicked(1009, [this] { OnCheckInfo(); });
}

void CInfoDlg::SetProfile(const tolvane::Profile &profile, const char *section)
{
    m_pProfile = &profile;
    m_pSection = section;
}

void CInfoDlg::OnInitDialog()
{
    if (m_pProfile) {
        const tolvane::DocInfoSettings info = m_pProfile->LoadDocInfo(m_pSection);
        m_bUseInfo = info.useInfo ? 1 : 0;
        m_strTitle = QString::fromStdString(info.title);
        m_strSubject = QString::fromStdString(info.subject);
        m_strAuthor = QString::fromStdString(info.author);
        m_strKeywords = QString::fromStdString(info.keywords);
        m_strCreator = QString::fromStdString(info.creator);
        m_strProducer = QString::fromStdString(info.producer);
    }
    UpdateData(false);
    OnCheckInfo();
}

void CInfoDlg::DoDataExchange(DataExchange &dx)
{
    dx.Check(1009, m_bUseInfo);
    dx.Text(1013, m_strTitle);
    dx.Text(1014, m_strSubject);
    dx.Text(1015, m_strAuthor);
    dx.Text(1016, m_strKeywords);
    dx.Text(1017, m_strCreator);
    dx.Text(1020, m_strProducer);
}

void CInfoDlg::OnCheckInfo()
{
    const bool on = IsChecked(1009);
    for (const Field &f : kFields) {
        EnableItem(f.label, on);
        EnableItem(f.box, on);
    }
}

void CInfoDlg::OnOK()
{
    UpdateData(true);
    if (m_pProfile) {
        tolvane::DocInfoSettings info;
        info.useInfo = m_bUseInfo == 1;
        info.title = m_strTitle.toStdString();
        info.subject = m_strSubject.toStdString();
        info.author = m_strAuthor.toStdString();
        info.keywords = m_strKeywords.toStdString();
        info.creator = m_strCreator.toStdString();
        info.producer = m_strProducer.toStdString();
        m_pProfile->SaveDocInfo(m_pSection, info);
    }
    accept();
}

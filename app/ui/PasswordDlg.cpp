/*
 * Asks for one file's open password: SetFile supplies the path and settings before the dialog is
 * shown, OnInitDialog builds the prompt from the path, and OnOK stores the answer before closing.
 */
#include "PasswordDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CPasswordDlg::CPasswordDlg(QWidget *parent) : CDialogBase(parent)
{
    setWindowTitle(QStringLiteral("Password"));
    auto *layout = new QVBoxLayout(this);
    auto *label = Bind(1038, new QLabel(this));
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    layout->addWidget(label);
    auto *box = Bind(1039, new QLineEdit(this));
    box->setEchoMode(QLineEdit::Password);
    layout->addWidget(box);
    layout->addWidget(MakeOkCancel());
}

void CPasswordDlg::SetFile(const QString &path, const tolvane::Profile &profile)
{
    m_strFile = path;
    m_pProfile = &profile;
}

void CPasswordDlg::OnInitDialog()
{
    SetItemText(1038, QStringLiteral("'%1' is protected. Please enter a Document Open Password").arg(m_strFile));
    UpdateData(false);
    GetDlgItem(1039)->setFocus();
}

void CPasswordDlg::DoDataExchange(DataExchange &dx) { dx.Text(1039, m_strPassword); }

void CPasswordDlg::OnOK()
{
    UpdateData(true);
    // Without SetFile there is no profile and nothing is stored, but Password() still returns the
    // typed text.
    if (m_pProfile)
        m_pProfile->SavePassword(m_strPassword.toStdString());
    accept();
}

/*
 * Runs a modal dialog from preparation to result: DoModal calls OnInitDialog, then blocks in exec
 * until OnOK or OnCancel closes it. Derived classes describe their fields in DoDataExchange, which
 * UpdateData runs in either direction.
 */
#include "DialogBase.h"

#include <QDialogButtonBox>
#include <QPushButton>

CDialogBase::CDialogBase(QWidget *parent) : QDialog(parent) {}

int CDialogBase::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CDialogBase::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    DoDataExchange(dx);
}

void CDialogBase::OnOK()
{
    // Read before accept, so the members are current when DoModal returns IDOK.
    UpdateData(true);
    accept();
}

void CDialogBase::OnCancel() { reject(); }

QDialogButtonBox *CDialogBase::MakeOkCancel()
{
    auto *box = new QDialogButtonBox(this);
    QPushButton *ok = Bind(IDOK, box->addButton(QDialogButtonBox::Ok));
    QPushButton *cancel = Bind(IDCANCEL, box->addButton(QDialogButtonBox::Cancel));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    return box;
}

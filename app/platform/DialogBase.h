// Base of the modal option dialogs: controls bound by id, an OK (id 1) and
// a Cancel (id 2) button wired to OnOK and OnCancel, and DoModal returning
// which one closed the dialog.
#pragma once

#include "ControlMap.h"

#include <QDialog>

class QDialogButtonBox;

class CDialogBase : public QDialog, public ControlMap {
    Q_OBJECT
public:
    enum { IDOK = 1, IDCANCEL = 2 };

    explicit CDialogBase(QWidget *parent = nullptr);

    // Runs OnInitDialog, then the dialog; IDOK or IDCANCEL.
    int DoModal();
    void UpdateData(bool save);

protected:
    virtual void OnInitDialog() {}
    virtual void DoDataExchange(DataExchange &) {}
    // Default: members from the controls, then close with IDOK.
    virtual void OnOK();
    virtual void OnCancel();

    // OK and Cancel, bound as 1 and 2, for the derived layout to place.
    QDialogButtonBox *MakeOkCancel();
};

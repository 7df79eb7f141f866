// The Password dialog: asks for the document-open password of a protected
// source and remembers it (in protected form) in the settings file.
#pragma once

#include "DialogBase.h"
#include "Settings.h"

class CPasswordDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CPasswordDlg(QWidget *parent = nullptr);

    // Before DoModal: the protected file and the settings file.
    void SetFile(const QString &path, const tolvane::Profile &profile);
    // What was typed, for when it could not be remembered.
    const QString &Password() const { return m_strPassword; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;
    void OnOK() override;

private:
    QString m_strFile;
    QString m_strPassword;
    const tolvane::Profile *m_pProfile = nullptr;
};

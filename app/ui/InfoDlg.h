// The Information dialog: whether the outputs get the page's own document
// information, and its six texts.
#pragma once

#include "DialogBase.h"
#include "Settings.h"

class CInfoDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CInfoDlg(QWidget *parent = nullptr);

    // Before DoModal: the settings file and the page's section.
    void SetProfile(const tolvane::Profile &profile, const char *section);

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;
    void OnOK() override;

private:
    void OnCheckInfo();

    const tolvane::Profile *m_pProfile = nullptr;
    const char *m_pSection = tolvane::kSplitSection;
    int m_bUseInfo = 0;
    QString m_strTitle, m_strSubject, m_strAuthor, m_strKeywords, m_strCreator, m_strProducer;
};

// The main window: the page tab, the program icon, and the rules that
// keep it open while a job runs. Return and Esc never close it.
#pragma once

#include "DialogBase.h"

namespace tolvane {
class Profile;
}

class CPageTabCtrl;
class UiServices;

class CConvertDlg : public CDialogBase {
    Q_OBJECT
public:
    // `profile` is the settings file the pages read and write.
    CConvertDlg(UiServices &services, const tolvane::Profile &profile, QWidget *parent = nullptr);
    ~CConvertDlg() override;

    CPageTabCtrl *TabCtrl() const { return m_pTab; }
    bool IsBusy() const { return m_bBusy; }

protected:
    void OnInitDialog() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void OnJobBusy(bool busy);

    UiServices &m_services;
    const tolvane::Profile &m_profile;
    CPageTabCtrl *m_pTab = nullptr;
    bool m_bBusy = false;
};

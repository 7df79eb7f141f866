// The main window's tab with its three pages: "Split PDF file", "Delete
// page range" and "About". While a job runs the tab stays on its page:
// mouse presses, wheel turns and the keys that switch tabs are dropped.
#pragma once

#include <QString>
#include <QTabWidget>

class CSplitPage;
class CDeletePage;
class CAboutPage;
class UiServices;

namespace tolvane {
class Profile;
}

class CPageTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    CPageTabCtrl(UiServices &services, const tolvane::Profile &profile, QWidget *parent = nullptr);

    void SetBusy(bool busy);
    bool IsBusy() const { return m_bBusy; }

    CSplitPage *SplitPage() const { return m_pSplitPage; }
    CDeletePage *DeletePage() const { return m_pDeletePage; }
    CAboutPage *AboutPage() const { return m_pAboutPage; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_bBusy = false;
    CSplitPage *m_pSplitPage;
    CDeletePage *m_pDeletePage;
    CAboutPage *m_pAboutPage;
};

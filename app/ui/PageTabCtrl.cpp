#include "PageTabCtrl.h"

#include "AboutPage.h"
#include "DeletePage.h"
#include "SplitPage.h"

#include <QKeyEvent>
#include <QTabBar>

namespace {

// A tab bar that drops every way of changing the tab while its owner is
// busy: the job's page must stay in front until the job has ended.
class BusyTabBar : public QTabBar {
public:
    explicit BusyTabBar(const CPageTabCtrl &owner) : owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (owner_.IsBusy())
            event->accept();
        else
            QTabBar::mousePressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        if (owner_.IsBusy())
            event->accept();
        else
            QTabBar::wheelEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (owner_.IsBusy())
            event->accept();
        else
            QTabBar::keyPressEvent(event);
    }

private:
    const CPageTabCtrl &owner_;
};

}  // namespace

CPageTabCtrl::CPageTabCtrl(UiServices &services, const tolvane::Profile &profile, QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new BusyTabBar(*this));
    m_pSplitPage = new CSplitPage(services, profile);
    m_pDeletePage = new CDeletePage(services, profile);
    m_pAboutPage = new CAboutPage(services);
    addTab(m_pSplitPage, QStringLiteral("Split PDF file"));
    addTab(m_pDeletePage, QStringLiteral("Delete page range"));
    addTab(m_pAboutPage, QStringLiteral("About"));
    setCurrentIndex(0);
}

void CPageTabCtrl::SetBusy(bool busy) { m_bBusy = busy; }

void CPageTabCtrl::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PageUp/PageDown reach the tab
    // from any control on the page.
    if (m_bBusy) {
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

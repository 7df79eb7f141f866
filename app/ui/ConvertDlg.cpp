#include "ConvertDlg.h"

#include "AppIcons.h"
#include "AppNames.h"
#include "JobBusyEvent.h"
#include "PageTabCtrl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QVBoxLayout>

CConvertDlg::CConvertDlg(UiServices &services, const tolvane::Profile &profile, QWidget *parent)
    : CDialogBase(parent), m_services(services), m_profile(profile)
{
    setWindowTitle(appnames::kProduct);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    OnInitDialog();
    // Return and Esc are dropped for every control of the window, before
    // a line edit, a button or the dialog itself can act on them.
    qApp->installEventFilter(this);
}

CConvertDlg::~CConvertDlg() { qApp->removeEventFilter(this); }

void CConvertDlg::OnInitDialog()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(appicons::Load(appicons::kProgram, 16)));
    icon.addPixmap(QPixmap::fromImage(appicons::Load(appicons::kProgram, 32)));
    setWindowIcon(icon);
    m_pTab = Bind(1000, new CPageTabCtrl(m_services, m_profile, this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pTab);
}

bool CConvertDlg::event(QEvent *event)
{
    if (event->type() == WM_JOBBUSY) {
        OnJobBusy(static_cast<JobBusyEvent *>(event)->Busy());
        return true;
    }
    return CDialogBase::event(event);
}

void CConvertDlg::OnJobBusy(bool busy)
{
    m_bBusy = busy;
    m_pTab->SetBusy(busy);
}

bool CConvertDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

void CConvertDlg::closeEvent(QCloseEvent *event)
{
    if (m_bBusy) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void CConvertDlg::reject()
{
    // Only closing the window ends the program (see closeEvent); nothing
    // else that would reject a dialog may.
}

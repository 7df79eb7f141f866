// The main window: its three tabs, the keys it ignores, and the rules that
// hold while a job runs (the tab stays, the window stays open); and the
// program's single running copy.
#include "AboutPage.h"
#include "ConvertApp.h"
#include "ConvertDlg.h"
#include "DeletePage.h"
#include "PageTabCtrl.h"
#include "PageTestKit.h"
#include "ScriptedServices.h"
#include "SingleInstance.h"
#include "SplitPage.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTabBar>
#include <atomic>
#include <thread>

namespace {

// Holds the real job at its start until Stop is pressed.
tolvane::JobOutcome HoldUntilStop(const CJobPageBase::Job &job, tolvane::JobSink &sink)
{
    QElapsedTimer t;
    t.start();
    // The limit of ten seconds lets the job go on if Stop never arrives, so a broken Stop can't
    // hang the test for good.
    while (!sink.StopRequested() && t.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The real job still runs, now with the stop request already set, so its own way of stopping
    // ends the run.
    return job(sink);
}

}  // namespace

// The tests show a real CConvertDlg over a temporary profile and send it key presses and clicks as
// a user would. The busy state starts in a page and has to reach both the tab control and the
// window, so it is asked for at all three levels.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsThreeTabs()
    {
        TempProfile tp;
        ScriptedServices services;
        CConvertDlg dlg(services, tp.profile);
        dlg.resize(620, 460);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Velmora PDF Tolvane"));
        CPageTabCtrl *tab = dlg.findChild<CPageTabCtrl *>(QStringLiteral("1000"));
        QVERIFY(tab);
        QCOMPARE(tab->count(), 3);
        QCOMPARE(tab->tabText(0), QStringLiteral("Split PDF file"));
        QCOMPARE(tab->tabText(1), QStringLiteral("Delete page range"));
        QCOMPARE(tab->tabText(2), QStringLiteral("About"));
        // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
        QCOMPARE(tab->currentWidget(), static_cast<QWidget *>(tab->SplitPage()));
        QVERIFY(tab->SplitPage()->isVisible());
        QVERIFY(!tab->DeletePage()->isVisible());
        SaveScreenshot(dlg, QStringLiteral("main_window_split"));
        for (int i : {1, 2}) {
            tab->setCurrentIndex(i);
            // A tab's page can only be visible while the window itself is shown, so this relies on
            // the show() above.
            QVERIFY(tab->currentWidget()->isVisible());
            SaveScreenshot(dlg, i == 1 ? QStringLiteral("main_window_delete") : QStringLiteral("main_window_about"));
        }
    }

    // Keys go both to an edit box and to the window, because a line edit passes Return and Escape
    // on to its parent, where a QDialog would normally act on them.
    void returnAndEscapeDoNotCloseIt()
    {
        TempProfile tp;
        ScriptedServices services;
        CConvertDlg dlg(services, tp.profile);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QLineEdit *box = Edit(*dlg.TabCtrl()->SplitPage(), 1035);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Enter);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
    }

    void busyKeepsTheTabAndTheWindow()
    {
        TempProfile tp;
        ScriptedServices services;
        const std::string src = MakeSource(tp.Path("src.pdf"), 3);
        CConvertDlg dlg(services, tp.profile);
        dlg.resize(620, 460);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CPageTabCtrl *tab = dlg.TabCtrl();
        CSplitPage *split = tab->SplitPage();
        // Has to be set before the start button is pressed; a three-page job could otherwise
        // finish before the checks below are reached.
        split->SetJobRunner(HoldUntilStop);
        QVERIFY(split->OpenSource(QString::fromStdString(src)));
        Edit(*split, 1029)->setText(QString::fromStdString(tp.Path("out/")));
        Click(*split, 1037);
        // Busy from the press on, before the worker has said anything.
        QVERIFY(dlg.IsBusy());
        QVERIFY(tab->IsBusy());
        SaveScreenshot(dlg, QStringLiteral("main_window_busy"));

        // No way of changing the tab works.
        QTabBar *bar = tab->tabBar();
        // Mouse, Ctrl+Tab, Ctrl+PageDown and the arrow key reach the tab control in different
        // ways, so blocking one doesn't block the others.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(tab->currentIndex(), 0);
        QTest::keyClick(Edit(*split, 1029), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tab->currentIndex(), 0);
        QTest::keyClick(Edit(*split, 1029), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tab->currentIndex(), 0);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(tab->currentIndex(), 0);

        // Nor does closing the window.
        QVERIFY(!dlg.close());
        QVERIFY(dlg.isVisible());

        // The same button starts and stops the job. The wait of 30 seconds exceeds the ten-second
        // limit in HoldUntilStop, so the job can end even without the stop request.
        Click(*split, 1037);  // Stop
        QTRY_VERIFY_WITH_TIMEOUT(!split->IsBusy(), 30000);
        QVERIFY(!dlg.IsBusy());
        QVERIFY(!tab->IsBusy());
        // The click that was ignored before now works, which shows that the running job was what
        // held the tab.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(tab->currentIndex(), 1);
        QTest::keyClick(Edit(*tab->DeletePage(), 1029), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tab->currentIndex(), 2);
        QVERIFY(dlg.close());
    }

    // The path is refused during the click, so no waiting is needed. A busy state left behind
    // would also make the close at the end fail.
    void invalidOutputLeavesTheWindowIdle()
    {
        TempProfile tp;
        ScriptedServices services;
        CConvertDlg dlg(services, tp.profile);
        dlg.show();
        CDeletePage *del = dlg.TabCtrl()->DeletePage();
        dlg.TabCtrl()->setCurrentIndex(1);
        QVERIFY(del->OpenSource(QString::fromStdString(MakeSource(tp.Path("src.pdf"), 2))));
        Edit(*del, 1029)->setText(QStringLiteral("relative.pdf"));
        Click(*del, 1014);
        QCOMPARE(services.boxes.size(), 1);
        QVERIFY(!dlg.IsBusy());
        QVERIFY(dlg.close());
    }

    void secondStartExitsAtOnce()
    {
        QTemporaryDir runtime;
        // The lock gets a runtime directory of its own, so a copy of the program already running
        // on the machine can't affect the test. It must be set before the first lock is made.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        SingleInstanceLock first(QStringLiteral("Velmora PDF Tolvane"));
        QVERIFY(first.TryLock());
        ScriptedServices services;
        CConvertApp app(services);
        QElapsedTimer t;
        t.start();
        // With the name locked by `first`, which lives until the test ends, InitInstance must
        // return false quickly and show no message box.
        QVERIFY(!app.InitInstance());
        QVERIFY(t.elapsed() < 5000);
        QVERIFY(services.boxes.isEmpty());
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget *w) { return w->isVisible(); }));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

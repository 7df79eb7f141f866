// The platform layer under the pages and dialogs: controls bound by id,
// data exchange, the single-instance lock, posting from a worker thread,
// and the rules for what may be opened with the desktop.
#include "ControlMap.h"
#include "DialogBase.h"
#include "PageBase.h"
#include "SafeOpen.h"
#include "ScriptedServices.h"
#include "SingleInstance.h"
#include "UiPost.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

// The smallest page that uses each kind of exchange: a text, a check box and a group of radios.
// The controls are children of the page, so Qt deletes them with it.
class Page : public CPageBase {
public:
    Page()
    {
        Bind(1028, new QLineEdit(this));
        Bind(1009, new QCheckBox(QStringLiteral("Overwrite original PDF file"), this));
        Bind(1004, new QRadioButton(this));
        Bind(1005, new QRadioButton(this));
        Bind(1007, new QRadioButton(this));
        Bind(1037, new QPushButton(QStringLiteral("Split"), this));
    }
    QString text;
    // mode is a position in the radio list, not an id: 0 is 1004, 1 is 1005 and 2 is 1007. The
    // starting -1 matches none of them.
    int check = 0, mode = -1;

protected:
    // One function serves both directions. UpdateData(false) copies the fields into the controls
    // and UpdateData(true) copies them back, so a pair listed here can't be loaded without also
    // being saved.
    void DoDataExchange(DataExchange &dx) override
    {
        dx.Text(1028, text);
        dx.Check(1009, check);
        dx.Radio({1004, 1005, 1007}, mode);
    }
};

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAreFoundByIdAndName()
    {
        Page page;
        // Bind() makes the id usable as an object name too, so both lookups must end at the same
        // widget.
        QWidget *byName = page.findChild<QWidget *>(QStringLiteral("1037"));
        QVERIFY(byName);
        QCOMPARE(byName, page.GetDlgItem(1037));
        QCOMPARE(page.GetDlgItem(4242), nullptr);
        // Unknown ids are ignored rather than crashing a handler.
        page.EnableItem(4242, false);
        page.SetItemText(4242, QStringLiteral("x"));
        QCOMPARE(page.GetItemText(4242), QString());

        int clicks = 0;
        page.OnClicked(1037, [&] { ++clicks; });
        static_cast<QPushButton *>(page.GetDlgItem(1037))->click();
        QCOMPARE(clicks, 1);
    }

    void dataExchangeRoundTrips()
    {
        Page page;
        page.text = QStringLiteral("/tmp/a.pdf");
        page.check = 1;
        page.mode = 2;
        page.UpdateData(false);
        QCOMPARE(page.GetItemText(1028), QStringLiteral("/tmp/a.pdf"));
        QVERIFY(page.IsChecked(1009));
        QVERIFY(page.IsChecked(1007));
        QVERIFY(!page.IsChecked(1004));

        page.SetItemText(1028, QStringLiteral("/tmp/b.pdf"));
        page.CheckItem(1009, false);
        // Picks by position: 1 means 1005, and reading back must give 1 again.
        page.CheckRadio({1004, 1005, 1007}, 1);
        page.UpdateData(true);
        QCOMPARE(page.text, QStringLiteral("/tmp/b.pdf"));
        QCOMPARE(page.check, 0);
        QCOMPARE(page.mode, 1);
    }

    void dialogReturnsWhichButtonClosedIt()
    {
        class Dlg : public CDialogBase {
        public:
            Dlg() { MakeOkCancel()->setParent(this); }
        };
        for (int id : {int(CDialogBase::IDOK), int(CDialogBase::IDCANCEL)}) {
            Dlg dlg;
            // DoModal() blocks, so the click is queued beforehand and runs as soon as the dialog's
            // own event loop starts. With dlg as context the timer can't fire after the dialog is
            // gone.
            QTimer::singleShot(0, &dlg, [&] { static_cast<QPushButton *>(dlg.GetDlgItem(id))->click(); });
            QCOMPARE(dlg.DoModal(), id);
        }
    }

    void secondInstanceIsRefused()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // Puts the lock file in a folder of this test, so a running copy of the program can't
        // affect the result. It must be set before the first lock is created.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        {
            SingleInstanceLock first(QStringLiteral("Velmora PDF Tolvane"));
            QVERIFY(first.TryLock());
            QVERIFY(first.FilePath().startsWith(runtime.path()));
            // Two lock objects in one process are enough to stand for two instances.
            SingleInstanceLock second(QStringLiteral("Velmora PDF Tolvane"));
            QVERIFY(!second.TryLock());
        }
        // The lock goes with its owner.
        SingleInstanceLock again(QStringLiteral("Velmora PDF Tolvane"));
        QVERIFY(again.TryLock());
    }

    void postFromWorkerRunsOnUiThread()
    {
        QObject target;
        std::atomic<QThread *> ranOn{nullptr};
        // join() only proves that the call was posted. The function itself runs when QTRY_COMPARE
        // turns the event loop on this thread.
        std::thread worker([&] { PostToUi(&target, [&] { ranOn = QThread::currentThread(); }); });
        worker.join();
        QTRY_COMPARE(ranOn.load(), QThread::currentThread());

        // A post to an object destroyed before the event loop runs is dropped.
        bool ran = false;
        auto *gone = new QObject;
        std::thread late([&] { PostToUi(gone, [&] { ran = true; }); });
        late.join();
        // Nothing has processed events since the post, so the call is still pending when its
        // target goes.
        delete gone;
        QTest::qWait(20);
        QVERIFY(!ran);
    }

    void localPathsThatMayBeOpened()
    {
        QTemporaryDir dir;
        // The upper-case extension checks that case doesn't matter.
        const QString pdf = dir.filePath(QStringLiteral("Out.PDF"));
        const QString txt = dir.filePath(QStringLiteral("notes.txt"));
        // The files are left empty, so the answer can't depend on their content.
        for (const QString &p : {pdf, txt}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(IsOpenableLocalPath(dir.path()));
        QVERIFY(IsOpenableLocalPath(dir.path() + u'/'));
        QVERIFY(IsOpenableLocalPath(pdf));
        QVERIFY(!IsOpenableLocalPath(txt));
        QVERIFY(!IsOpenableLocalPath(dir.filePath(QStringLiteral("missing.pdf"))));
        // A bare name is refused although such a file exists in the folder: the path has to be
        // absolute.
        QVERIFY(!IsOpenableLocalPath(QStringLiteral("Out.PDF")));
        QVERIFY(!IsOpenableLocalPath(QStringLiteral("https://tolvane.example.org/")));
        QVERIFY(!IsOpenableLocalPath(QString()));

        ScriptedServices services;
        QVERIFY(OpenLocalPath(services, pdf));
        QVERIFY(!OpenLocalPath(services, QStringLiteral("xterm -e sh")));
        // The refused text never got as far as the services, so the count stays at one.
        QCOMPARE(services.openedUrls.size(), 1);
        QCOMPARE(services.openedUrls[0], QUrl::fromLocalFile(pdf));
    }
};

// Each QTEST_MAIN defines main(), so this test has to be built as a program of its own.
QTEST_MAIN(PlatformTest)
#include "platform_test.moc"

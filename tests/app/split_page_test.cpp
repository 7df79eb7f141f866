// The Split page driven as a user would: choose a source through the
// (scripted) chooser, with the password prompt for a protected one, pick a
// mode and an output folder, press Split, watch the busy state, press
// Stop, and find the outputs.
#include "PageTestKit.h"
#include "ScriptedServices.h"
#include "SplitPage.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

// Lets the real job run, but holds it inside its first progress report
// until the user has pressed Stop (or ten seconds have passed).
class HoldingSink : public tolvane::JobSink {
public:
    // Only a reference is kept, so the wrapped sink has to outlive this one.
    explicit HoldingSink(tolvane::JobSink &inner) : inner_(inner) {}
    // The report is passed on before the wait, so the page can show the first percentage while the
    // job is held. It blocks the thread that runs the job, and only once: later reports go
    // straight through.
    void Progress(int percent) override
    {
        inner_.Progress(percent);
        if (held_)
            return;
        held_ = true;
        // A steady clock isn't moved by changes to the system time. The limit ends the wait even
        // if Stop is never pressed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!inner_.StopRequested() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The job asks this sink, not the wrapped one, so the request has to be handed through or the
    // job would never see Stop.
    bool StopRequested() override { return inner_.StopRequested(); }

private:
    tolvane::JobSink &inner_;
    bool held_ = false;
};

// Bare names sorted by name, so they compare directly with a fixed list. A folder that doesn't
// exist gives an empty list, which lets "nothing was written" be checked without first asking
// whether the folder was made.
QStringList FilesIn(const std::string &folder)
{
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// The controls are addressed by number: 1030 browses for the source shown in 1028, 1025 to 1027
// pick the mode, 1036 holds the N of "every N pages", 1035 the page list, 1029 the output folder,
// and 1037 starts and stops the job. In each test the profile and the services are declared before
// the page, since the page uses them until it is destroyed.
class SplitPageTest : public QObject {
    Q_OBJECT
private slots:
    void browseShowsThePageCount()
    {
        TempProfile tp;
        ScriptedServices services;
        const std::string src = MakeSource(tp.Path("five.pdf"), 5);
        QVERIFY(!src.empty());
        CSplitPage page(services, tp.profile);
        // Without a source there is nothing to split, so the button is off until one has been
        // opened.
        QVERIFY(!Button(page, 1037)->isEnabled());

        services.openFiles.enqueue(QString::fromStdString(src));
        Click(page, 1030);
        QCOMPARE(services.boxes.size(), 0);
        QCOMPARE(Edit(page, 1028)->text(), QString::fromStdString(src));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("1047"))->text(), QStringLiteral("PageCount: 5"));
        QVERIFY(Button(page, 1037)->isEnabled());
        QCOMPARE(services.choosers[0].title, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(services.choosers[0].filter, QStringLiteral("PDF Files (*.pdf)"));

        // The next Browse starts where the last source was.
        Click(page, 1030);
        QCOMPARE(services.choosers[1].start, QString::fromStdString(src));
    }

    void browseRefusesWhatIsNotAPdf()
    {
        TempProfile tp;
        ScriptedServices services;
        CSplitPage page(services, tp.profile);
        // The name ends in .pdf but the content is no PDF, so the name filter of the chooser alone
        // would let it through.
        services.openFiles.enqueue(QString::fromStdString(testkit::FixturePath("not-a-pdf.pdf")));
        Click(page, 1030);
        QCOMPARE(services.BoxTexts(), QStringList{QStringLiteral("Please input valid pdf file.")});
        QCOMPARE(services.boxes[0].caption, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(services.boxes[0].icon, UiServices::Icon::Warning);
        // A refused file leaves no trace: the source box stays empty and Split stays off.
        QVERIFY(Edit(page, 1028)->text().isEmpty());
        QVERIFY(!Button(page, 1037)->isEnabled());
    }

    void protectedSourceAsksForThePassword()
    {
        TempProfile tp;
        ScriptedServices services;
        const std::string src = MakeProtectedSource(tp.Path("locked.pdf"), 4, "user-pw", "owner-pw");
        QVERIFY(!src.empty());
        {
            // The block ends the first page, so whatever the second page knows about the password
            // can only come from the profile.
            CSplitPage page(services, tp.profile);
            QString prompt;
            // OpenSource() runs the dialog and returns only after it has closed, so the handler is
            // set first and prompt is filled by the time it is compared.
            WhenModal([&](CDialogBase &dlg) {
                prompt = dlg.findChild<QLabel *>(QStringLiteral("1038"))->text();
                Edit(dlg, 1039)->setText(QStringLiteral("user-pw"));
                Click(dlg, CDialogBase::IDOK);
            });
            QVERIFY(page.OpenSource(QString::fromStdString(src)));
            QCOMPARE(prompt, QStringLiteral("'%1' is protected. Please enter a Document Open Password")
                                 .arg(QString::fromStdString(src)));
            QCOMPARE(page.SourcePageCount(), 4);
            QVERIFY(services.boxes.isEmpty());
        }
        QCOMPARE(tp.profile.LoadPassword(), std::string("user-pw"));

        // Remembered: a new page opens it without asking, and splits it.
        CSplitPage again(services, tp.profile);
        // No dialog handler is set here and no message may appear, so success means the stored
        // password was tried without asking.
        QVERIFY(again.OpenSource(QString::fromStdString(src)));
        QVERIFY(services.boxes.isEmpty());
        Click(again, 1025);
        Edit(again, 1029)->setText(QString::fromStdString(tp.Path("out/")));
        QVERIFY(RunJob(again, 1037));
        // Single-page mode on four pages gives four files.
        QCOMPARE(FilesIn(tp.Path("out")).size(), 4);
    }

    // QTest runs the test of the same name once for each row below. The column name and type must
    // match its QFETCH.
    void wrongOrCancelledPasswordIsRefused_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("wrong") << false;
    }
    void wrongOrCancelledPasswordIsRefused()
    {
        QFETCH(bool, cancel);
        TempProfile tp;
        ScriptedServices services;
        const std::string src = MakeProtectedSource(tp.Path("locked.pdf"), 2, "user-pw", "owner-pw");
        QVERIFY(!src.empty());
        CSplitPage page(services, tp.profile);
        // Both rows type the same wrong password and differ only in the button. A cancelled prompt
        // and a wrong password must end in the same message.
        WhenModal([&](CDialogBase &dlg) {
            Edit(dlg, 1039)->setText(QStringLiteral("not-it"));
            Click(dlg, cancel ? CDialogBase::IDCANCEL : CDialogBase::IDOK);
        });
        QVERIFY(!page.OpenSource(QString::fromStdString(src)));
        QCOMPARE(services.BoxTexts(),
                 QStringList{QStringLiteral(
                     "This file is password protected. Please enter valid password to open this Document.")});
        QVERIFY(!Button(page, 1037)->isEnabled());
    }

    // Each row fills both boxes, even the one its mode ignores, so a value used in the wrong mode
    // would change the result. The entries in files and pageCounts belong together by position.
    void splitsInEachMode_data()
    {
        QTest::addColumn<int>("sourcePages");
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("every");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("pageCounts");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("single pages") << 3 << 1025 << "10"
                                      << "1" << QStringList{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"}
                                      << QList<int>{1, 1, 1} << QStringList{};
        // Five pages in steps of two make three files of 2, 2 and 1 pages: the last one takes what
        // is left.
        QTest::newRow("every 2 of 5") << 5 << 1026 << "2"
                                      << "1" << QStringList{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"}
                                      << QList<int>{2, 2, 1} << QStringList{};
        // A step of 0 could never move forward through the source, so it counts as 1, and two
        // pages give two files.
        QTest::newRow("every 0 is every 1")
            << 2 << 1026 << "0"
            << "1" << QStringList{"src_0001.pdf", "src_0002.pdf"} << QList<int>{1, 1} << QStringList{};
        // Page 3 is named twice but comes out once, where it was first named: "3,1-2,3" gives
        // pages 3, 1, 2 and a count of three.
        QTest::newRow("extract") << 5 << 1027 << "10"
                                 << "3,1-2,3" << QStringList{"src_extract.pdf"} << QList<int>{3} << QStringList{};
        // A source with one page is written as a single numbered file whatever the mode. The list
        // "5" lies beyond its end, yet it raises no message.
        QTest::newRow("one-page source") << 1 << 1027 << "10"
                                         << "5" << QStringList{"src_0001.pdf"} << QList<int>{1} << QStringList{};
        // "1-2-3" is not a range, and the whole job is refused: not even page 1 is written.
        QTest::newRow("bad list writes nothing and says so")
            << 3 << 1027 << "10"
            << "1-2-3" << QStringList{} << QList<int>{}
            << QStringList{QString::fromStdString(tolvane::BadPageListReason())};
    }
    void splitsInEachMode()
    {
        QFETCH(int, sourcePages);
        QFETCH(int, radio);
        QFETCH(QString, every);
        QFETCH(QString, list);
        QFETCH(QStringList, files);
        QFETCH(QList<int>, pageCounts);
        QFETCH(QStringList, messages);
        TempProfile tp;
        ScriptedServices services;
        CSplitPage page(services, tp.profile);
        const std::string src = OpenMadeSource(page, tp, sourcePages);
        QVERIFY(!src.empty());
        Click(page, radio);
        // setText() works on a disabled box too, so both can be filled whichever mode is on.
        Edit(page, 1036)->setText(every);
        Edit(page, 1035)->setText(list);
        // A folder that isn't there yet is made.
        const std::string out = tp.Path("split/here");
        Edit(page, 1029)->setText(QString::fromStdString(out));
        QVERIFY(RunJob(page, 1037));
        // For the rows that succeed the list is empty, so this also checks that a good split shows
        // no message.
        QCOMPARE(services.BoxTexts(), messages);
        for (const ScriptedServices::Box &box : services.boxes) {
            QCOMPARE(box.caption, QStringLiteral("Velmora PDF Tolvane"));
            QCOMPARE(box.icon, UiServices::Icon::Warning);
        }
        // On a mismatch the test returns here, before the loop below opens files by these names.
        QCOMPARE(FilesIn(out), files);
        for (int i = 0; i < files.size(); ++i) {
            const std::string file = out + "/" + files[i].toStdString();
            QCOMPARE(testkit::PageCount(file), pageCounts[i]);
            // Counting pages would not notice a damaged structure, so each output is also checked
            // as a whole by qpdf.
            const testkit::QpdfCheck check = testkit::CheckWithQpdf(file);
            QVERIFY2(check.ok, check.output.c_str());
        }
        // Only the "extract" row has both this mode and five pages. The texts show the order: page
        // 3 first, then 1 and 2.
        if (radio == 1027 && sourcePages == 5)
            QCOMPARE(PageTexts(out + "/src_extract.pdf"),
                     (QStringList{"In a form", "Page one", "Page two (compressed)"}));
        // After the job the button reads "Split" again and the bar is hidden, however the job
        // ended.
        QCOMPARE(Button(page, 1037)->text(), QStringLiteral("Split"));
        QVERIFY(!page.findChild<QProgressBar *>(QStringLiteral("1033"))->isVisible());
    }

    void failedAndPartResultsAreShown_data()
    {
        QTest::addColumn<bool>("sourceGone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("files");
        // The one file listed is the older output that was there before the job.
        QTest::newRow("failed") << true << "Can't open the source file." << int(UiServices::Icon::Error)
                                << QStringList{"src_0001.pdf"};
        // %1 stands for the output folder, which is only known once the test has made it. The
        // number in the message counts the files this job wrote, while the list also has the one
        // that was kept.
        QTest::newRow("partly written")
            << false << "Only 2 of 3 files were written.\n\"%1src_0001.pdf\" is read-only; it was left as it is."
            << int(UiServices::Icon::Warning) << QStringList{"src_0001.pdf", "src_0002.pdf", "src_0003.pdf"};
    }
    void failedAndPartResultsAreShown()
    {
        QFETCH(bool, sourceGone);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QStringList, files);
        TempProfile tp;
        ScriptedServices services;
        const std::string src = MakeSource(tp.Path("src.pdf"), 3);
        const std::string out = tp.Path("out/");
        QVERIFY(QDir().mkpath(QString::fromStdString(out)));
        // An older output the user keeps read-only.
        QVERIFY(testkit::WriteFile(out + "src_0001.pdf", "kept"));
        // The mode is set after the file has been written, since 0444 takes away the right to
        // write to it.
        QVERIFY(chmod((out + "src_0001.pdf").c_str(), 0444) == 0);
        CSplitPage page(services, tp.profile);
        QVERIFY(page.OpenSource(QString::fromStdString(src)));
        // The source goes after it has been opened, so the page still knows its page count and
        // Split is enabled. The failure then happens in the job and not when the file is chosen.
        if (sourceGone)
            QVERIFY(QFile::remove(QString::fromStdString(src)));
        Click(page, 1025);
        Edit(page, 1029)->setText(QString::fromStdString(out));
        QVERIFY(RunJob(page, 1037));
        // In the "failed" row the message has no %1, and arg() then leaves the text as it is.
        QCOMPARE(services.BoxTexts(), QStringList{message.arg(QString::fromStdString(out))});
        QCOMPARE(services.boxes[0].caption, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(int(services.boxes[0].icon), icon);
        QCOMPARE(FilesIn(out), files);
        // The content is compared as well as the name, because a replaced file would still be
        // listed as src_0001.pdf.
        QVERIFY(testkit::ReadFile(out + "src_0001.pdf") == "kept");
        QCOMPARE(Button(page, 1037)->text(), QStringLiteral("Split"));
    }

    // None of the three begins with a slash, so none is an absolute path here.
    void invalidOutputFolderIsRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("relative") << "out/";
        QTest::newRow("empty") << "";
        QTest::newRow("windows style") << "C:\\pdfsplit\\";
    }
    void invalidOutputFolderIsRefused()
    {
        QFETCH(QString, folder);
        TempProfile tp;
        ScriptedServices services;
        CSplitPage page(services, tp.profile);
        QVERIFY(!OpenMadeSource(page, tp, 2).empty());
        Edit(page, 1029)->setText(folder);
        // A second press while the message is up only asks for a stop.
        services.onMessageBox = [&](const ScriptedServices::Box &) {
            QVERIFY(page.IsBusy());
            Click(page, 1037);
            QVERIFY(page.IsStopRequested());
        };
        Click(page, 1037);
        // Exactly one message proves that the nested press did not start a second run.
        QCOMPARE(services.BoxTexts(),
                 QStringList{QStringLiteral("Invalid output path, please check it! e.g:\"/home/user/pdfsplit/\"")});
        QCOMPARE(services.boxes[0].icon, UiServices::Icon::Error);
        QVERIFY(!page.IsBusy());
        // No job ever ran to notice the request, so the page itself has to clear it on this path
        // too.
        QVERIFY(!page.IsStopRequested());
        QCOMPARE(Button(page, 1037)->text(), QStringLiteral("Split"));
        QVERIFY(Button(page, 1030)->isEnabled());
    }

    void busyStateAndStopMidJob()
    {
        TempProfile tp;
        ScriptedServices services;
        const std::string src = MakeSource(tp.Path("src.pdf"), 6);
        CSplitPage page(services, tp.profile);
        // The wrapper lives on the stack of the runner, which works because job() returns before
        // the runner does.
        page.SetJobRunner([](const CJobPageBase::Job &job, tolvane::JobSink &sink) {
            HoldingSink holding(sink);
            return job(holding);
        });
        QVERIFY(page.OpenSource(QString::fromStdString(src)));
        Click(page, 1025);
        const std::string out = tp.Path("out/");
        Edit(page, 1029)->setText(QString::fromStdString(out));
        // A plain click and not RunJob(), which waits for the end: the job is held until Stop, so
        // the busy checks have to come in between.
        Click(page, 1037);

        QVERIFY(page.IsBusy());
        QCOMPARE(Button(page, 1037)->text(), QStringLiteral("Stop"));
        for (int id : {1030, 1025, 1026, 1027, 1036, 1035, 1029, 1031, 1034})
            QVERIFY2(!page.GetDlgItem(id)->isEnabled(), qPrintable(QString::number(id)));
        // Watermark, Information, opening the output folder and the button that is now Stop remain
        // usable during a job.
        for (int id : {1002, 1003, 1032, 1037})
            QVERIFY2(page.GetDlgItem(id)->isEnabled(), qPrintable(QString::number(id)));
        // One page of six is done: 100 / 6 is 16 in whole numbers. Seeing it also shows that the
        // job has reached its first report and is being held there.
        QTRY_COMPARE(page.findChild<QProgressBar *>(QStringLiteral("1033"))->value(), 16);

        // The press asks for the stop, which releases the held job, and RunJob() then waits until
        // the page is idle.
        QVERIFY(RunJob(page, 1037));  // Stop
        // The page being written when Stop came is finished; no other.
        QCOMPARE(FilesIn(out), QStringList{"src_0001.pdf"});
        QVERIFY(testkit::CheckWithQpdf(out + "src_0001.pdf").ok);
        QVERIFY(!page.IsStopRequested());
        QCOMPARE(Button(page, 1037)->text(), QStringLiteral("Split"));
        QVERIFY(Button(page, 1030)->isEnabled());
        // Leaving the busy state does not simply enable everything: single-page mode is still
        // chosen, so the box for "every N pages" stays off.
        QVERIFY(!Edit(page, 1036)->isEnabled());

        // The stale press is gone: the next job runs to its end.
        page.SetJobRunner(nullptr);
        QVERIFY(RunJob(page, 1037));
        // Six and not seven: src_0001.pdf from the stopped run does not lead to a second copy
        // under another name.
        QCOMPARE(FilesIn(out).size(), 6);
    }

    void pageListBoxFiltersTheTextNotTheKeys_data()
    {
        // Each step: "t:TEXT" types, "s:C" presses Shift with the key that
        // gives C (as on layouts whose digits need Shift), "k:NAME" an
        // editing key, "p:TEXT" pastes TEXT from the clipboard.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        // The letters, the space and the semicolon are dropped one by one and the rest closes up,
        // so "7" and "9" end up as "79".
        QTest::newRow("typing keeps list characters") << QStringList{"t:1,5-7a b;9"} << "1,5-79";
        QTest::newRow("digits typed with Shift") << QStringList{"s:1", "s:,", "s:2", "s:!"} << "1,2";
        // "123" loses its 3 to Backspace; Delete at the start then takes the 1 and leaves "2".
        QTest::newRow("backspace and delete") << QStringList{"t:123", "k:Backspace", "k:Home", "k:Delete"} << "2";
        // Two steps left from the end of "1,3" put the cursor after the 1, so the 2 makes it
        // "12,3".
        QTest::newRow("arrows mend a slip") << QStringList{"t:1,3", "k:Left", "k:Left", "t:2"} << "12,3";
        QTest::newRow("home and end") << QStringList{"t:5", "k:Home", "t:4-", "k:End", "t:,9"} << "4-5,9";
        QTest::newRow("select all replaces") << QStringList{"t:1,2", "k:SelectAll", "t:7"} << "7";
        // The pasted text is reduced to "3-5,9": spaces, letters and the line end go, digits,
        // commas and hyphens stay.
        QTest::newRow("paste is filtered") << QStringList{"t:1,", "p: 3 - 5, page 9\n"} << "1,3-5,9";
        // The cursor stands before the 9. Only "4-" survives the filter, and it goes in at the
        // cursor, not at the end.
        QTest::newRow("paste in the middle") << QStringList{"t:1,9", "k:Left", "p:x4-"} << "1,4-9";
    }
    void pageListBoxFiltersTheTextNotTheKeys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        TempProfile tp;
        ScriptedServices services;
        CSplitPage page(services, tp.profile);
        // The list box is only enabled in this mode, and a disabled widget takes no key presses.
        // It starts with the default "1", so it is cleared before the steps.
        Click(page, 1027);
        QLineEdit *list = Edit(page, 1035);
        list->clear();
        for (const QString &step : steps) {
            // Skips the kind letter and the colon; in "t:1,3" the argument is "1,3".
            const QString arg = step.mid(2);
            if (step.startsWith(u't')) {
                QTest::keyClicks(list, arg);
            } else if (step.startsWith(u's')) {
                // The key code is deliberately of no use, so the text of the event is the only
                // thing that tells what was typed. A filter that went by key codes would refuse
                // these digits.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::ShiftModifier, arg);
                QApplication::sendEvent(list, &press);
            } else if (step.startsWith(u'p')) {
                QGuiApplication::clipboard()->setText(arg);
                QTest::keySequence(list, QKeySequence::Paste);
            } else if (arg == "SelectAll") {
                QTest::keySequence(list, QKeySequence::SelectAll);
            } else {
                // Names not listed here fall through to End, so a new editing key needs a branch
                // of its own.
                const Qt::Key key = arg == "Backspace" ? Qt::Key_Backspace
                                    : arg == "Delete"  ? Qt::Key_Delete
                                    : arg == "Left"    ? Qt::Key_Left
                                    : arg == "Home"    ? Qt::Key_Home
                                                       : Qt::Key_End;
                QTest::keyClick(list, key);
            }
        }
        QCOMPARE(list->text(), text);
    }

    void modeEnablesItsBox()
    {
        TempProfile tp;
        ScriptedServices services;
        CSplitPage page(services, tp.profile);
        // Single-page mode needs neither number nor list, so both boxes are off; each of the other
        // two modes enables just its own.
        Click(page, 1025);
        QVERIFY(!Edit(page, 1036)->isEnabled() && !Edit(page, 1035)->isEnabled());
        Click(page, 1026);
        QVERIFY(Edit(page, 1036)->isEnabled() && !Edit(page, 1035)->isEnabled());
        Click(page, 1027);
        QVERIFY(!Edit(page, 1036)->isEnabled() && Edit(page, 1035)->isEnabled());
    }

    void outputFolderChoices()
    {
        TempProfile tp;
        ScriptedServices services;
        QVERIFY(QDir().mkpath(QString::fromStdString(tp.Path("in"))));
        const std::string src = MakeSource(tp.Path("in/src.pdf"), 1);
        QVERIFY(!src.empty());
        CSplitPage page(services, tp.profile);
        services.folders.enqueue(QString::fromStdString(tp.Path("picked")));
        Click(page, 1031);
        QCOMPARE(services.choosers.last().title, QStringLiteral("Please select an output folder..."));
        // The chooser gave the folder without a slash at its end, and the page adds one. The
        // folder need not exist for that.
        QCOMPARE(Edit(page, 1029)->text(), QString::fromStdString(tp.Path("picked/")));
        QVERIFY(page.OpenSource(QString::fromStdString(src)));
        // Takes the folder of the open source as output folder, so a source must have been opened
        // before.
        Click(page, 1034);
        QCOMPARE(Edit(page, 1029)->text(), QString::fromStdString(tp.Path("in/")));
        // "Open" hands an existing folder to the desktop as a local path.
        Click(page, 1032);
        QCOMPARE(services.openedUrls, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(tp.Path("in/")))});
        // The text is not the path of an existing folder, so nothing is handed on and the count
        // stays at one.
        Edit(page, 1029)->setText(QStringLiteral("$(touch /tmp/x)"));
        Click(page, 1032);
        QCOMPARE(services.openedUrls.size(), 1);
    }

    void settingsRoundTripThroughProfile()
    {
        TempProfile tp;
        ScriptedServices services;
        {
            // The page writes its settings when it is destroyed, so the profile may only be read
            // after this block.
            CSplitPage page(services, tp.profile);
            // Defaults: single pages, N 10, list 1, the documents folder.
            QVERIFY(Button(page, 1025)->isChecked());
            QCOMPARE(Edit(page, 1036)->text(), QStringLiteral("10"));
            QCOMPARE(Edit(page, 1035)->text(), QStringLiteral("1"));
            QCOMPARE(Edit(page, 1029)->text(), QString::fromStdString(tp.home + "/My Doc/"));
            Click(page, 1026);
            // The values of all boxes are saved, including the page list that the chosen mode
            // doesn't use.
            Edit(page, 1036)->setText(QStringLiteral("4"));
            Edit(page, 1035)->setText(QStringLiteral("2-3,9"));
            // The comma and the spaces check that the path is stored whole and not cut at a
            // separator.
            Edit(page, 1029)->setText(QStringLiteral("/srv/out, with comma/"));
            page.resize(560, 380);
            SaveScreenshot(page, QStringLiteral("split_page"));
        }
        const tolvane::SplitPageSettings s = tp.profile.LoadSplitPage();
        // The mode is stored as a position and not as a control id: 1 is the second radio, 1026.
        QCOMPARE(s.mode, 1);
        QCOMPARE(s.every, std::string("4"));
        QCOMPARE(s.range, std::string("2-3,9"));
        QCOMPARE(s.path, std::string("/srv/out, with comma/"));
        CSplitPage again(services, tp.profile);
        QVERIFY(Button(again, 1026)->isChecked());
        QVERIFY(Edit(again, 1036)->isEnabled());
        QCOMPARE(Edit(again, 1029)->text(), QStringLiteral("/srv/out, with comma/"));
    }

    void watermarkAndInformationReachTheOutputs()
    {
        TempProfile tp;
        ScriptedServices services;
        tolvane::WatermarkSettings w;
        w.enabled = true;
        w.text = "TOLVANEMARK Caf\u00e9 \u20ac";
        w.position = 8;
        // Both groups of settings are stored before the page is made, so they reach the job from
        // the profile without a dialog being opened.
        QVERIFY(tp.profile.SaveWatermark(tolvane::kSplitSection, w));
        tolvane::DocInfoSettings info;
        info.useInfo = true;
        info.title = "Chosen title: Caf\u00e9 \u20ac";
        info.author = "Chosen author";
        QVERIFY(tp.profile.SaveDocInfo(tolvane::kSplitSection, info));

        CSplitPage page(services, tp.profile);
        QVERIFY(!OpenMadeSource(page, tp, 3).empty());
        // Extracting page 2 alone gives one output, src_extract.pdf, in which the mark, the page's
        // own text and the title can all be looked for.
        Click(page, 1027);
        Edit(page, 1035)->setText(QStringLiteral("2"));
        Edit(page, 1029)->setText(QString::fromStdString(tp.Path("out")));
        QVERIFY(RunJob(page, 1037));
        const std::string out = tp.Path("out/src_extract.pdf");
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
        QVERIFY2(check.ok, check.output.c_str());
        const QString text = QString::fromStdString(testkit::PdfText(out));
        // Typed text comes out as typed (the settings keep UTF-8, the
        // engine takes one byte per character).
        QVERIFY2(text.contains(QStringLiteral("TOLVANEMARK Caf\u00e9 \u20ac")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Page two")));
        const auto fields = testkit::PdfInfo(out);
        // A character the engine's 8-bit text can't hold becomes '?'.
        QCOMPARE(QString::fromStdString(fields.at("Title")), QStringLiteral("Chosen title: Caf\u00e9 ?"));
        QCOMPARE(fields.at("Author"), std::string("Chosen author"));
    }

    void watermarkDialogChangesReachTheNextJob()
    {
        TempProfile tp;
        ScriptedServices services;
        CSplitPage page(services, tp.profile);
        // The starting state is checked first; otherwise a watermark that was on from the
        // beginning would pass for a change made by the dialog.
        QVERIFY(!page.Watermark().enabled);
        WhenModal([&](CDialogBase &dlg) {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Watermark"));
            // This control switches the watermark on. Typing a text alone is not what the check on
            // enabled below is about.
            Click(dlg, 1031);
            Edit(dlg, 1032)->setText(QStringLiteral("CONFIDENTIAL"));
            Click(dlg, CDialogBase::IDOK);
        });
        Click(page, 1002);
        QVERIFY(page.Watermark().enabled);
        QCOMPARE(page.Watermark().text, std::string("CONFIDENTIAL"));
        // Stored for the Split page only.
        QVERIFY(tp.profile.LoadWatermark(tolvane::kSplitSection).enabled);
        QVERIFY(!tp.profile.LoadWatermark(tolvane::kDeleteSection).enabled);

        WhenModal([&](CDialogBase &dlg) {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Information"));
            Click(dlg, 1009);
            Edit(dlg, 1013)->setText(QStringLiteral("A title"));
            Click(dlg, CDialogBase::IDOK);
        });
        // The Information dialog opens and closes within this click, so the page's own settings
        // can be read straight after it.
        Click(page, 1003);
        QVERIFY(page.DocInfo().useInfo);
        QCOMPARE(page.DocInfo().title, std::string("A title"));
    }
};

QTEST_MAIN(SplitPageTest)
#include "split_page_test.moc"

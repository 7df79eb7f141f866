// The Delete page driven as a user would: a page, a span or a list
// deleted into a new file or over the source, the exact warnings for page
// numbers out of range and for an output path that can't be used, and
// the error box of a run that writes nothing.
#include "DeletePage.h"
#include "PageTestKit.h"
#include "ScriptedServices.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <sys/stat.h>

// Each test builds its own TempProfile, a ScriptedServices that records message boxes and answers
// file choosers, and a CDeletePage over the two, so no setting or box carries over between tests.
// A made source is opened, controls are reached by their numeric ids, and pressing 1014 starts the
// run. Results are then read back from disk as page texts, a qpdf check or the source's raw bytes.
// A slot ending in _data supplies the rows that the slot of the same name fetches by column name.
class DeletePageTest : public QObject {
    Q_OBJECT
private slots:
    // The radio id picks which boxes count: 1004 uses the single page in 1017, 1005 the span from
    // 1006 to 1018, and 1007 the list in 1035. Column names and types must match the QFETCH lines
    // in deletesInEachMode, or the fetch fails at run time.
    void deletesInEachMode_data()
    {
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("texts");
        // Pages 1..5 of the source read: one, two, form, one, two.
        const QString one = "Page one", two = "Page two (compressed)", form = "In a form";
        QTest::newRow("first page") << 1004 << "1"
                                    << ""
                                    << ""
                                    << "" << QStringList{two, form, one, two};
        // Page 5 is the highest number this source accepts; pageOutOfRangeWarns shows 6 being
        // refused.
        QTest::newRow("last page") << 1004 << "5"
                                   << ""
                                   << ""
                                   << "" << QStringList{one, two, form, one};
        // Both ends of the span are deleted: one, two, form, one, two loses pages 2 and 3 and
        // leaves one, one, two.
        QTest::newRow("span") << 1005 << ""
                              << "2"
                              << "3"
                              << "" << QStringList{one, one, two};
        // List numbers refer to the source as opened, not to a document already shortened. Without
        // pages 2 and 4 the result is one, form, two; removing 2 first and then counting to 4
        // again would give one, form, one.
        QTest::newRow("list") << 1007 << ""
                              << ""
                              << ""
                              << "2,4" << QStringList{one, form, two};
    }
    // Every row fills all four number boxes, with empty text for the modes it doesn't use, so the
    // chosen radio button alone has to decide which box is read.
    void deletesInEachMode()
    {
        QFETCH(int, radio);
        QFETCH(QString, page);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, list);
        QFETCH(QStringList, texts);
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        const std::string src = OpenMadeSource(p, tp, 5);
        QVERIFY(!src.empty());
        // Kept so that the comparison after the run can show that writing to a new file leaves the
        // source byte for byte the same.
        const std::string before = testkit::ReadFile(src);
        // The count is already shown after opening, before any job has run.
        QCOMPARE(p.findChild<QLabel *>(QStringLiteral("1047"))->text(), QStringLiteral("PageCount: 5"));
        Click(p, radio);
        Edit(p, 1017)->setText(page);
        Edit(p, 1006)->setText(from);
        Edit(p, 1018)->setText(to);
        Edit(p, 1035)->setText(list);
        // This test creates neither directory of the path, so the run has to make both levels
        // before it can write.
        const std::string out = tp.Path("new/folder/result.pdf");
        Edit(p, 1029)->setText(QString::fromStdString(out));
        QVERIFY(RunJob(p, 1014));
        QVERIFY(services.boxes.isEmpty());
        // Comparing the texts in order catches a wrong page or a changed order, which a page count
        // alone would miss.
        QCOMPARE(PageTexts(out), texts);
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(out);
        // On failure the qpdf output goes into the test log, so the damage can be read there.
        QVERIFY2(check.ok, check.output.c_str());
        QVERIFY(testkit::ReadFile(src) == before);
        QCOMPARE(Button(p, 1014)->text(), QStringLiteral("Delete"));
    }

    void pageOutOfRangeWarns_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("warning");
        QTest::newRow("zero") << "0"
                              << "Please enter an integer must be greater than 1.";
        QTest::newRow("negative") << "-3"
                                  << "Please enter an integer must be greater than 1.";
        // The limit in the message is the page count of the opened source, so this row depends on
        // the 5 pages made in pageOutOfRangeWarns.
        QTest::newRow("above") << "6"
                               << "Please enter an integer must be less than 5";
    }
    void pageOutOfRangeWarns()
    {
        QFETCH(QString, page);
        QFETCH(QString, warning);
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        const std::string src = OpenMadeSource(p, tp, 5);
        QVERIFY(!src.empty());
        Click(p, 1004);
        Edit(p, 1017)->setText(page);
        const std::string out = tp.Path("result.pdf");
        Edit(p, 1029)->setText(QString::fromStdString(out));
        QVERIFY(RunJob(p, 1014));
        // QTRY_COMPARE keeps processing events while it waits, so the box may also arrive shortly
        // after RunJob has returned.
        QTRY_COMPARE(services.BoxTexts(), QStringList{warning});
        QCOMPARE(services.boxes[0].caption, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(services.boxes[0].icon, UiServices::Icon::Warning);
        // A refused page number must not leave even an empty output file behind.
        QVERIFY(!QFile::exists(QString::fromStdString(out)));
    }

    // With 1009 checked the result goes over the source, so the output box and its browse button
    // are disabled and the source itself is read back. Its pages are one, two and form; without
    // page 2, one and form remain.
    void overwriteReplacesTheSource()
    {
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        const std::string src = OpenMadeSource(p, tp, 3);
        QVERIFY(!src.empty());
        Click(p, 1009);
        QVERIFY(!Edit(p, 1029)->isEnabled());
        QVERIFY(!Button(p, 1031)->isEnabled());
        Click(p, 1004);
        Edit(p, 1017)->setText(QStringLiteral("2"));
        QVERIFY(RunJob(p, 1014));
        QCOMPARE(PageTexts(src), (QStringList{"Page one", "In a form"}));
        QVERIFY(testkit::CheckWithQpdf(src).ok);
        // Still disabled while the box stays checked.
        QVERIFY(!Edit(p, 1029)->isEnabled());
        Click(p, 1009);
        QVERIFY(Edit(p, 1029)->isEnabled());
    }

    // The source is named by its own path, through a symbolic link and through a path with "..".
    // Comparing the path strings would catch only the first, so the page has to recognise the same
    // file behind different names.
    void outputNamingTheSourceIsRefusedWithoutOverwrite()
    {
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        const std::string src = OpenMadeSource(p, tp, 3);
        QVERIFY(!src.empty());
        const std::string before = testkit::ReadFile(src);
        QVERIFY(QFile::link(QString::fromStdString(src), QString::fromStdString(tp.Path("link.pdf"))));
        Click(p, 1004);
        Edit(p, 1017)->setText(QStringLiteral("2"));
        for (const std::string &output : {src, tp.Path("link.pdf"), tp.Path("sub/../src.pdf")}) {
            // Boxes pile up in the services object, so without this the second round would see two
            // messages and fail.
            services.boxes.clear();
            Edit(p, 1029)->setText(QString::fromStdString(output));
            QVERIFY(RunJob(p, 1014));
            QCOMPARE(
                services.BoxTexts(),
                QStringList{QStringLiteral("Invalid output path, please check it! e.g:\"/home/user/Pagedelete.pdf\"")});
            QCOMPARE(services.boxes[0].icon, UiServices::Icon::Error);
            // Checked in each round, since a later round could otherwise hide which spelling let
            // the source be written.
            QVERIFY(testkit::ReadFile(src) == before);
        }
    }

    // The span 1 to 3 is within range for three pages, so this refusal comes from a rule other
    // than the page number check. Overwrite is on, which makes the source the file at risk.
    void deletingEveryPageWritesNothingAndSaysSo()
    {
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        const std::string src = OpenMadeSource(p, tp, 3);
        QVERIFY(!src.empty());
        const std::string before = testkit::ReadFile(src);
        Click(p, 1005);
        Edit(p, 1006)->setText(QStringLiteral("1"));
        Edit(p, 1018)->setText(QStringLiteral("3"));
        Click(p, 1009);  // over the source
        QVERIFY(RunJob(p, 1014));
        QCOMPARE(services.BoxTexts(),
                 QStringList{QStringLiteral("Nothing to do: a document can't lose all its pages.")});
        QCOMPARE(services.boxes[0].caption, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(services.boxes[0].icon, UiServices::Icon::Warning);
        QVERIFY(testkit::ReadFile(src) == before);
    }

    // A run that writes nothing says why in an error box; the page does
    // not pass it off as done.
    void failedRunIsShown_data()
    {
        QTest::addColumn<bool>("sourceGone");
        QTest::addColumn<QString>("message");
        QTest::newRow("source gone") << true << "Can't open the source file.";
        // The path isn't known until the test has its temporary profile, so "%1" holds its place
        // and failedRunIsShown fills it in.
        QTest::newRow("read-only source") << false << "\"%1\" is read-only; it was left as it is.";
    }
    // The source is removed or made read-only only after the page has opened it, so the run itself
    // has to meet the failure.
    void failedRunIsShown()
    {
        QFETCH(bool, sourceGone);
        QFETCH(QString, message);
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        const std::string src = OpenMadeSource(p, tp, 3);
        QVERIFY(!src.empty());
        const std::string before = testkit::ReadFile(src);
        // Mode 0444 still allows reading, so the bytes can be compared below. It doesn't lock the
        // directory: replacing the file by a rename could succeed, so the run has to respect the
        // permission of the file itself.
        if (sourceGone)
            QVERIFY(QFile::remove(QString::fromStdString(src)));
        else
            QVERIFY(chmod(src.c_str(), 0444) == 0);
        Click(p, 1004);
        Edit(p, 1017)->setText(QStringLiteral("2"));
        Click(p, 1009);  // over the source
        QVERIFY(RunJob(p, 1014));
        // QString::replace changes the message in place and returns it; the "source gone" text has
        // no "%1" and stays as it is.
        QCOMPARE(services.BoxTexts(), QStringList{message.replace(QStringLiteral("%1"), QString::fromStdString(src))});
        QCOMPARE(services.boxes[0].caption, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(services.boxes[0].icon, UiServices::Icon::Error);
        if (!sourceGone)
            QVERIFY(testkit::ReadFile(src) == before);
        QCOMPARE(Button(p, 1014)->text(), QStringLiteral("Delete"));
    }

    // These rows cover a wrong extension, a path that isn't absolute, an extension with no name
    // before it, a drive-letter path, which is relative on Linux, and no text at all.
    void invalidOutputFileIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not pdf") << "/tmp/tolvane-out.txt";
        QTest::newRow("relative") << "out/result.pdf";
        QTest::newRow("extension only") << "/tmp/.pdf";
        QTest::newRow("windows") << "C:\\Pagedelete.pdf";
        QTest::newRow("empty") << "";
    }
    // A plain click is used instead of RunJob because no job should start: the box has to be there
    // and the page idle as soon as the click returns.
    void invalidOutputFileIsRefused()
    {
        QFETCH(QString, path);
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        QVERIFY(!OpenMadeSource(p, tp, 3).empty());
        Edit(p, 1029)->setText(path);
        Click(p, 1014);
        QCOMPARE(services.BoxTexts(), QStringList{QStringLiteral(
                                          "Invalid output path, please check it! e.g:\"/home/user/Pagedelete.pdf\"")});
        QVERIFY(!p.IsBusy());
        QCOMPARE(Button(p, 1014)->text(), QStringLiteral("Delete"));
    }

    // The two sections get different marks, so finding the wrong one shows which section was read.
    // They are stored before the page is built, so the page finds them whether it loads them at
    // once or at the run.
    void usesTheDeletePagesOwnWatermark()
    {
        TempProfile tp;
        ScriptedServices services;
        tolvane::WatermarkSettings w;
        w.enabled = true;
        w.text = "DELETEMARK";
        QVERIFY(tp.profile.SaveWatermark(tolvane::kDeleteSection, w));
        w.text = "SPLITMARK";
        QVERIFY(tp.profile.SaveWatermark(tolvane::kSplitSection, w));
        CDeletePage p(services, tp.profile);
        QVERIFY(!OpenMadeSource(p, tp, 3).empty());
        Click(p, 1004);
        Edit(p, 1017)->setText(QStringLiteral("1"));
        const std::string out = tp.Path("result.pdf");
        Edit(p, 1029)->setText(QString::fromStdString(out));
        QVERIFY(RunJob(p, 1014));
        const QString text = QString::fromStdString(testkit::PdfText(out));
        // Three pages less one leaves two, and each carries the mark once.
        QCOMPARE(text.count(QStringLiteral("DELETEMARK")), 2);
        QVERIFY(!text.contains(QStringLiteral("SPLITMARK")));
        QVERIFY(testkit::CheckWithQpdf(out).ok);
    }

    // The scripted answers are used in order, and the third click finds the queue empty, which
    // counts as a cancelled chooser. "picked" gains ".pdf", while "Picked.PDF" stays as it is
    // because the extension is matched without regard to case.
    void outputBrowseAddsTheExtension()
    {
        TempProfile tp;
        ScriptedServices services;
        CDeletePage p(services, tp.profile);
        services.saveFiles.enqueue(QString::fromStdString(tp.Path("picked")));
        services.saveFiles.enqueue(QString::fromStdString(tp.Path("Picked.PDF")));
        Click(p, 1031);
        QCOMPARE(services.choosers.last().filter, QStringLiteral("PDF File (*.pdf)"));
        QCOMPARE(Edit(p, 1029)->text(), QString::fromStdString(tp.Path("picked.pdf")));
        Click(p, 1031);
        QCOMPARE(Edit(p, 1029)->text(), QString::fromStdString(tp.Path("Picked.PDF")));
        // Cancelled: the box keeps its text.
        Click(p, 1031);
        QCOMPARE(Edit(p, 1029)->text(), QString::fromStdString(tp.Path("Picked.PDF")));
    }

    // The inner block ends the first page's life before the profile is read, so the values must
    // have been stored by then. A second page built on the same profile then has to show them.
    void settingsRoundTripThroughProfile()
    {
        TempProfile tp;
        ScriptedServices services;
        {
            CDeletePage p(services, tp.profile);
            QVERIFY(Button(p, 1004)->isChecked());
            QCOMPARE(Edit(p, 1029)->text(), QString::fromStdString(tp.home + "/My Doc/Pagedelete.pdf"));
            QCOMPARE(Edit(p, 1018)->text(), QStringLiteral("2"));
            // Just the boxes of the chosen mode are enabled; choosing 1005 below swaps the single
            // page box for the two span boxes.
            QVERIFY(Edit(p, 1017)->isEnabled() && !Edit(p, 1006)->isEnabled() && !Edit(p, 1035)->isEnabled());
            Click(p, 1005);
            QVERIFY(!Edit(p, 1017)->isEnabled() && Edit(p, 1006)->isEnabled() && Edit(p, 1018)->isEnabled());
            Edit(p, 1006)->setText(QStringLiteral("3"));
            Edit(p, 1018)->setText(QStringLiteral("7"));
            Click(p, 1009);
            p.resize(560, 400);
            SaveScreenshot(p, QStringLiteral("delete_page"));
        }
        const tolvane::DeletePageSettings s = tp.profile.LoadDeletePage();
        // Radio 1005 is stored as mode 1, not as its control id.
        QCOMPARE(s.mode, 1);
        QVERIFY(s.overwrite);
        QCOMPARE(s.from, std::string("3"));
        QCOMPARE(s.to, std::string("7"));
        CDeletePage again(services, tp.profile);
        QVERIFY(Button(again, 1005)->isChecked());
        QVERIFY(Button(again, 1009)->isChecked());
        // The loaded overwrite setting must also disable the output box, without any click on
        // 1009.
        QVERIFY(!Edit(again, 1029)->isEnabled());
    }
};

QTEST_MAIN(DeletePageTest)
#include "delete_page_test.moc"

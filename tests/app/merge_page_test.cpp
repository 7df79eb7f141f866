// The Merge page driven headless: building the list (Add, drop, Remove,
// Up and Down of several rows), the entry options that follow the one
// selected row, the password flow, and a real merge job on the worker
// with its rows, busy state and Stop.
#include "MergePage.h"

#include "JobOutcome.h"
#include "PageTestKit.h"
#include "ScriptedServices.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include <chrono>
#include <thread>

namespace {

// A job runner that keeps the real job waiting until a stop is requested, so the busy state lasts
// long enough to be looked at. The job is still called afterwards, with the request already
// visible in its sink, so it can end by its own rules. After ten seconds it goes ahead anyway: a
// Stop that never comes then shows up as failed checks, not as a test that hangs.
tolvane::JobOutcome HoldUntilStop(const CJobRunner::Job &job, tolvane::JobSink &sink)
{
    QElapsedTimer t;
    t.start();
    // This loop blocks its thread, so it must not run on the UI thread: the click on Stop is
    // handled there.
    while (!sink.StopRequested() && t.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return job(sink);
}

// Column texts of every row, "path|pages|status".
QStringList Rows(const CMergePage &page)
{
    QStringList rows;
    QTreeWidget *list = page.List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        // fileName() drops any folder part, so the expected texts don't depend on the temporary
        // folder. A three-page a.pdf that was just added gives "a.pdf|3|Ready".
        rows << QFileInfo(item->text(0)).fileName() + u'|' + item->text(1) + u'|' + item->text(2);
    }
    return rows;
}

// The entries' file names, in order: they must stay parallel to the rows.
QStringList EntryNames(const CMergePage &page)
{
    QStringList names;
    for (const tolvane::MergeEntry &e : page.Entries())
        names << QFileInfo(QString::fromStdString(e.path)).fileName();
    return names;
}

// The indices come out ascending whatever order the rows were clicked in, because the list is
// walked from the top. Tests can therefore compare with a fixed list such as {1, 3}.
QList<int> Selected(const CMergePage &page)
{
    QList<int> rows;
    for (int i = 0; i < page.List()->topLevelItemCount(); ++i)
        if (page.List()->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

// A click on row `row` as the user makes it (Ctrl adds to the selection).
void ClickRow(CMergePage &page, int row, Qt::KeyboardModifiers mods = {})
{
    QTreeWidget *list = page.List();
    // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport and
    // not to the list widget itself.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
    // Lets events that the click posted run before the caller checks the page.
    QCoreApplication::processEvents();
}

// Types a page list the way the user does: the box has the focus.
void TypeRange(CMergePage &page, const QString &text)
{
    // hasFocus() only turns true in an active window, which is why PageFixture activates the page
    // first. QTRY_VERIFY does a bare return when it fails, so this helper has to stay void. The
    // text is not yet in the entry when the function returns; the caller still has to move the
    // focus away.
    QLineEdit *range = Edit(page, CMergePage::kRange);
    range->setFocus();
    QTRY_VERIFY(range->hasFocus());
    range->setText(text);
}

// The pointer is used unchecked, so the id must be one the page has bound. isEnabled() is also
// false when a parent widget is disabled.
bool Enabled(CMergePage &page, int id) { return page.GetDlgItem(id)->isEnabled(); }

// One page with its own temporary profile and scripted answers. The order of the members matters:
// the page is built from the two above it and, as members are destroyed in reverse, goes before
// them. It sits in a unique_ptr so that a test can destroy it early and look at what it saved.
struct PageFixture {
    TempProfile tp;
    ScriptedServices services;
    std::unique_ptr<CMergePage> page = std::make_unique<CMergePage>(services, tp.profile);

    PageFixture()
    {
        page->show();
        page->activateWindow();
        // Focus changes drive part of the page's behaviour, so the window has to be active before
        // a test starts clicking.
        QTest::qWaitForWindowActive(page.get());
    }
    QString Source(const std::string &name, int pages) const
    {
        return QString::fromStdString(MakeSource(tp.Path(name), pages));
    }
    // The answer is queued before the click because the page asks for the files while it handles
    // the click. One queued list serves one Add; a click on Add with nothing queued counts as a
    // cancelled chooser.
    void Add(const QStringList &paths)
    {
        services.openFileLists.enqueue(paths);
        Click(*page, CMergePage::kAdd);
    }
};

}  // namespace

// Each slot makes its own PageFixture, so the tests share no list, profile or message boxes and
// can run alone or in any order.
class MergePageTest : public QObject {
    Q_OBJECT
private slots:
    void addAndDropBuildTheList()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        // An empty list has nothing to merge, so the button starts disabled.
        QVERIFY(!Enabled(page, CMergePage::kMerge));
        // Cancelled: nothing changes, not even the remembered folder.
        Click(page, CMergePage::kAdd);
        QVERIFY(Rows(page).isEmpty());
        QCOMPARE(f.tp.profile.LoadAddFile(), std::string());

        const QString a = f.Source("a.pdf", 3), b = f.Source("b.pdf", 1);
        const QString junk = QString::fromStdString(testkit::FixturePath("not-a-pdf.pdf"));
        // Four paths go in and three rows come out: junk is dropped, while the repeated a.pdf is
        // kept as a separate entry.
        f.Add({a, junk, b, a});
        // A file that isn't a PDF is left out without a word; the same
        // file twice is two entries.
        QCOMPARE(Rows(page), (QStringList{"a.pdf|3|Ready", "b.pdf|1|Ready", "a.pdf|3|Ready"}));
        QCOMPARE(EntryNames(page), (QStringList{"a.pdf", "b.pdf", "a.pdf"}));
        QVERIFY(f.services.boxes.isEmpty());
        // After the first Add the top row is selected, so the entry options have a row to work on
        // at once.
        QCOMPARE(Selected(page), QList<int>{0});
        QCOMPARE(page.SelectedEntry(), 0);
        QVERIFY(Enabled(page, CMergePage::kMerge));
        // What the profile keeps is the full path of a file, not just its folder.
        QCOMPARE(f.tp.profile.LoadAddFile(), a.toStdString());
        QCOMPARE(f.services.choosers.last().filter, QStringLiteral("PDF Files (*.pdf)"));

        // A dropped folder is skipped.
        const QString c = f.Source("c.pdf", 2);
        QMimeData dropped;
        // QDragEnterEvent and QDropEvent only hold a pointer to the mime data, so it has to live
        // until both have been delivered. sendEvent() delivers at once, and the rows can be
        // checked without waiting.
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.tp.home)), QUrl::fromLocalFile(c)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &drop);
        QCOMPARE(Rows(page).last(), QStringLiteral("c.pdf|2|Ready"));
        QCOMPARE(Rows(page).size(), 4);
        // Adding to a list that already has a selection leaves that selection alone.
        QCOMPARE(Selected(page), QList<int>{0});
        SaveScreenshot(page, QStringLiteral("merge_page"));
    }

    void removeUpAndDownMoveSeveralRows()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files << f.Source("r" + std::to_string(i) + ".pdf", 1);
        f.Add(files);
        // Gives the order as "r0 r1 r2". chop(4) takes ".pdf" off the entry names, and section()
        // cuts a row such as "r3.pdf|1|Ready" down to "r3". If the two lists differ, the returned
        // sentence can't equal an expected order, so each call also checks that rows and entries
        // are parallel.
        auto order = [&page] {
            QStringList names = EntryNames(page);
            for (QString &n : names)
                n.chop(4);
            // Rows and entries always agree.
            QStringList rows;
            for (const QString &r : Rows(page))
                rows << r.section(u'.', 0, 0);
            return rows == names ? names.join(u' ') : QStringLiteral("rows differ from entries");
        };

        ClickRow(page, 1);
        ClickRow(page, 3, Qt::ControlModifier);
        QCOMPARE(Selected(page), (QList<int>{1, 3}));
        // With two rows selected there is no single entry to edit, and SelectedEntry() says so
        // with -1.
        QCOMPARE(page.SelectedEntry(), -1);
        // Each selected row changes places with the one above: r1 goes from 1 to 0 and r3 from 3
        // to 2. The selection travels with the files, so it ends on rows 0 and 2.
        Click(page, CMergePage::kUp);
        QCOMPARE(order(), QStringLiteral("r1 r0 r3 r2 r4"));
        QCOMPARE(Selected(page), (QList<int>{0, 2}));
        // Row 0 among them: nothing moves at all.
        Click(page, CMergePage::kUp);
        QCOMPARE(order(), QStringLiteral("r1 r0 r3 r2 r4"));
        // The exact reverse of the first Up: r1 returns to row 1 and r3 to row 3, which restores
        // the starting order.
        Click(page, CMergePage::kDown);
        QCOMPARE(order(), QStringLiteral("r0 r1 r2 r3 r4"));
        QCOMPARE(Selected(page), (QList<int>{1, 3}));

        // Rows 1, 3 and 4 are now selected. The last row can't go down, so the whole group stays
        // where it is, as it did for Up with row 0.
        ClickRow(page, 4, Qt::ControlModifier);
        Click(page, CMergePage::kDown);
        QCOMPARE(order(), QStringLiteral("r0 r1 r2 r3 r4"));

        // One row moved: its options go with it, not with the row that
        // took its place.
        ClickRow(page, 2);
        Click(page, CMergePage::kUp);
        QCOMPARE(order(), QStringLiteral("r0 r2 r1 r3 r4"));
        QCOMPARE(page.SelectedEntry(), 1);
        // r2 is now entry 1, so the choice must land there. Entry 2 is r1, which took the old
        // place of r2 and must not get the option.
        Click(page, CMergePage::kSpecifyPages);
        QVERIFY(page.Entries()[1].useRange);
        QVERIFY(!page.Entries()[2].useRange);
        Click(page, CMergePage::kDown);
        QCOMPARE(order(), QStringLiteral("r0 r1 r2 r3 r4"));
        QCOMPARE(page.SelectedEntry(), 2);

        // Remove: the row before the first removed one is selected.
        ClickRow(page, 2);
        ClickRow(page, 4, Qt::ControlModifier);
        // Rows 2 and 4 go, that is r2 and r4. The first removed index was 2, so row 1 (r1) becomes
        // the selected one.
        Click(page, CMergePage::kRemove);
        QCOMPARE(order(), QStringLiteral("r0 r1 r3"));
        QCOMPARE(Selected(page), QList<int>{1});
        QCOMPARE(page.SelectedEntry(), 1);
        ClickRow(page, 0);
        // There is no row before row 0, so the selection falls on the new row 0, which is r1.
        Click(page, CMergePage::kRemove);
        QCOMPARE(order(), QStringLiteral("r1 r3"));
        QCOMPARE(Selected(page), QList<int>{0});
        // Row 0 is still selected from the last Remove; Ctrl adds row 1, and one press empties the
        // list.
        ClickRow(page, 1, Qt::ControlModifier);
        Click(page, CMergePage::kRemove);
        QVERIFY(Rows(page).isEmpty());
        QVERIFY(!Enabled(page, CMergePage::kMerge));
        QVERIFY(!Enabled(page, CMergePage::kRemove));
    }

    void entryOptionsFollowTheSelectedRow()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        f.Add({f.Source("a.pdf", 3), f.Source("b.pdf", 2)});
        ClickRow(page, 0);
        QVERIFY(Enabled(page, CMergePage::kAllPages));
        QVERIFY(!Enabled(page, CMergePage::kRange));
        // a.pdf opened without a password, so there is none to ask for.
        QVERIFY(!Enabled(page, CMergePage::kPassword));
        // A new entry starts with the list "1" even though its range is switched off.
        QCOMPARE(Edit(page, CMergePage::kRange)->text(), QStringLiteral("1"));

        Click(page, CMergePage::kSpecifyPages);
        QVERIFY(Enabled(page, CMergePage::kRange));
        TypeRange(page, QStringLiteral("3,1"));
        QLineEdit *range = Edit(page, CMergePage::kRange);
        // The click that moves the focus stores the list into the entry
        // that was selected while it was typed.
        ClickRow(page, 1);
        QCOMPARE(page.SelectedEntry(), 1);
        QVERIFY(page.Entries()[0].useRange);
        // The list is kept as typed: "3,1" is not sorted, because its order is the order of the
        // pages in the result.
        QCOMPARE(page.Entries()[0].pageList, std::string("3,1"));
        QVERIFY(!page.Entries()[1].useRange);
        // The controls now show entry 1, which was never changed: all pages, and the starting list
        // "1". Seeing "3,1" here would mean the text of one entry had leaked into the next.
        QVERIFY(Button(page, CMergePage::kAllPages)->isChecked());
        QCOMPARE(range->text(), QStringLiteral("1"));
        QVERIFY(!Enabled(page, CMergePage::kRange));

        ClickRow(page, 0);
        // Going back reloads both the mode and the list from entry 0.
        QVERIFY(Button(page, CMergePage::kSpecifyPages)->isChecked());
        QCOMPARE(range->text(), QStringLiteral("3,1"));
        Click(page, CMergePage::kAllPages);
        QVERIFY(!page.Entries()[0].useRange);

        // Several rows: no entry's options at all, and the radios change nothing.
        ClickRow(page, 1, Qt::ControlModifier);
        QCOMPARE(page.SelectedEntry(), -1);
        // The id goes into the failure text, as the line alone would not tell which control was
        // wrong.
        for (int id : {CMergePage::kAllPages, CMergePage::kSpecifyPages, CMergePage::kRange, CMergePage::kPassword})
            QVERIFY2(!Enabled(page, id), qPrintable(QString::number(id)));
        // Remove works on a group of rows, so it stays on where the options of a single entry are
        // off.
        QVERIFY(Enabled(page, CMergePage::kRemove));

        // The overwrite box keeps what the user set when a row is clicked.
        Click(page, CMergePage::kOverwrite);
        ClickRow(page, 0);
        QVERIFY(Button(page, CMergePage::kOverwrite)->isChecked());
    }

    void passwordFlow()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        const QString locked =
            QString::fromStdString(MakeProtectedSource(f.tp.Path("locked.pdf"), 2, "user-pw", "owner-pw"));
        QVERIFY(!locked.isEmpty());

        // Cancelled at Add: the row waits as "Encrypted".
        QString prompt;
        // The handler is set up before the step that opens the dialog, because Add returns only
        // after the dialog has closed. That also makes it fine to fill a local by reference and
        // read it afterwards. Controls can be found by name since their object name is their id as
        // text.
        WhenModal([&](CDialogBase &dlg) {
            prompt = dlg.findChild<QLabel *>(QStringLiteral("1038"))->text();
            Click(dlg, CDialogBase::IDCANCEL);
        });
        f.Add({locked});
        QCOMPARE(prompt, QStringLiteral("'%1' is protected. Please enter a Document Open Password").arg(locked));
        // The page count can't be read without the password, so the row shows "*" in its place.
        QCOMPARE(Rows(page), QStringList{"locked.pdf|*|Encrypted"});
        QVERIFY(Enabled(page, CMergePage::kPassword));
        QVERIFY(f.services.boxes.isEmpty());

        // A wrong password leaves it so; the right one opens it.
        for (const char *typed : {"wrong", "user-pw"}) {
            // The second pass relies on the first having changed nothing: the row must still be
            // locked and the password button still enabled, or the dialog would not open again.
            WhenModal([typed](CDialogBase &dlg) {
                Edit(dlg, 1039)->setText(QString::fromLatin1(typed));
                Click(dlg, CDialogBase::IDOK);
            });
            Click(page, CMergePage::kPassword);
        }
        QCOMPARE(Rows(page), QStringList{"locked.pdf|2|Ready"});
        // In memory the entry holds the password as plain text, since the merge needs it to open
        // the file. The check on the profile below is about what reaches the disk.
        QCOMPARE(page.Entries()[0].password, std::string("user-pw"));
        QVERIFY(!Enabled(page, CMergePage::kPassword));

        // Remembered (protected, never in clear), it opens the next file
        // without a prompt.
        QVERIFY(testkit::ReadFile(f.tp.profile.Path()).find("user-pw") == std::string::npos);
        // f.Add() would click the first page, so the files are queued and Add is clicked by hand
        // here. The two pages share only the services and the profile, so the password can only
        // have come from the profile.
        CMergePage again(f.services, f.tp.profile);
        f.services.openFileLists.enqueue({locked});
        Click(again, CMergePage::kAdd);
        QCOMPARE(Rows(again), QStringList{"locked.pdf|2|Ready"});
    }

    void watermarkAndInformationUseTheMergeSection()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        WhenModal([](CDialogBase &dlg) {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Watermark"));
            // Ids are only unique within one window: 1031 here is a control of this dialog and has
            // nothing to do with a 1031 on a page.
            Click(dlg, 1031);
            Edit(dlg, 1032)->setText(QStringLiteral("MERGED"));
            Click(dlg, CDialogBase::IDOK);
        });
        Click(page, CMergePage::kWatermark);
        WhenModal([](CDialogBase &dlg) {
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Information"));
            Click(dlg, 1009);
            Edit(dlg, 1013)->setText(QStringLiteral("Joined"));
            Click(dlg, CDialogBase::IDOK);
        });
        Click(page, CMergePage::kInformation);
        // OK has to reach two places: the settings the open page uses for its next job, and the
        // stored ones. Both are checked while the page is still alive.
        QCOMPARE(page.Watermark().text, std::string("MERGED"));
        QVERIFY(page.DocInfo().useInfo);
        QCOMPARE(f.tp.profile.LoadWatermark(tolvane::kMergeSection).text, std::string("MERGED"));
        QCOMPARE(f.tp.profile.LoadDocInfo(tolvane::kMergeSection).title, std::string("Joined"));
        // The other pages' sections are left as they were.
        QCOMPARE(f.tp.profile.LoadWatermark(tolvane::kSplitSection).text, std::string("watermark"));
        QVERIFY(!f.tp.profile.LoadDocInfo(tolvane::kDeleteSection).useInfo);
    }

    void mergeRunsOnTheWorkerAndMarksTheRows()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        const QString a = f.Source("a.pdf", 2), b = f.Source("b.pdf", 1), c = f.Source("c.pdf", 3);
        f.Add({a, b, c});
        // The second file goes away before the merge: its row fails.
        QVERIFY(QFile::remove(b));
        ClickRow(page, 2);
        Click(page, CMergePage::kSpecifyPages);
        TypeRange(page, QStringLiteral("3,1"));
        // Clicking another row takes the focus off the range box, which stores "3,1" in the entry
        // for c.pdf before the merge starts.
        ClickRow(page, 0);

        const QString out = QString::fromStdString(f.tp.Path("out/all.pdf"));
        // The chosen name has no extension; the page adds ".pdf" before showing it.
        f.services.saveFiles.enqueue(QString::fromStdString(f.tp.Path("out/all")));
        Click(page, CMergePage::kBrowseOutput);
        QCOMPARE(Edit(page, CMergePage::kOutput)->text(), out);
        QVERIFY(QDir().mkpath(QString::fromStdString(f.tp.Path("out"))));
        // With this file in place the chosen name is taken, which forces the choice between
        // overwriting and finding a free name.
        QVERIFY(testkit::WriteFile(out.toStdString(), "older"));

        Click(page, CMergePage::kMerge);
        // The page is busy as soon as the click returns. The end of the job arrives through the
        // event loop, which the next line keeps running while it waits.
        QVERIFY(page.IsBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!page.IsBusy(), 30000);
        // One bad entry doesn't end the merge: the rows after it are still done, and no message
        // appears as long as something was merged.
        QCOMPARE(Rows(page), (QStringList{"a.pdf|2|Succeed", "b.pdf|1|Failed", "c.pdf|3|Succeed"}));
        QVERIFY(f.services.boxes.isEmpty());
        // Overwrite off: the free name is written and shown; the chosen
        // one stays what the settings keep.
        const QString written = QString::fromStdString(f.tp.Path("out/all(1).pdf"));
        QCOMPARE(Edit(page, CMergePage::kOutput)->text(), written);
        QCOMPARE(testkit::ReadFile(out.toStdString()), std::string("older"));
        // Two pages of a.pdf, none of the failed b.pdf, then pages 3 and 1 of c.pdf in that order:
        // four pages in all.
        QCOMPARE(PageTexts(written.toStdString()),
                 (QStringList{"Page one", "Page two (compressed)", "In a form", "Page one"}));
        QCOMPARE(page.findChild<QProgressBar *>(QStringLiteral("1033"))->value(), 100);
        // Destroying the page makes it save its settings. The reference called page is dangling
        // from here on, so only the fixture's other members may be used below.
        f.page.reset();
        QCOMPARE(f.tp.profile.LoadMergePage().path, out.toStdString());
    }

    void refusedOutputAndNothingMerged()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        f.Add({f.Source("a.pdf", 1)});
        // Browse accepts the relative path; it is the press on Merge that refuses it, before a job
        // is started.
        f.services.saveFiles.enqueue(QStringLiteral("relative.pdf"));
        Click(page, CMergePage::kBrowseOutput);
        Click(page, CMergePage::kMerge);
        QVERIFY(!page.IsBusy());
        QCOMPARE(f.services.BoxTexts(), QStringList{CMergePage::InvalidOutputMessage()});
        QCOMPARE(f.services.boxes[0].caption, QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(f.services.boxes[0].icon, UiServices::Icon::Error);

        // Every entry failing: no file, and the page says so.
        QVERIFY(QFile::remove(QString::fromStdString(f.tp.Path("a.pdf"))));
        f.services.saveFiles.enqueue(QString::fromStdString(f.tp.Path("out/x.pdf")));
        Click(page, CMergePage::kBrowseOutput);
        Click(page, CMergePage::kMerge);
        QTRY_VERIFY_WITH_TIMEOUT(!page.IsBusy(), 30000);
        // The box from the refused path is still in the list, so only the last one belongs to this
        // run.
        QCOMPARE(f.services.BoxTexts().last(), QString::fromStdString(tolvane::MergeJob::NothingMergedReason()));
        QVERIFY(!testkit::FileExists(f.tp.Path("out/x.pdf")));
        QCOMPARE(Rows(page), QStringList{"a.pdf|1|Failed"});
    }

    void busyStateAndStop()
    {
        PageFixture f;
        CMergePage &page = *f.page;
        // The runner has to be in place before Merge is pressed, as that press is what hands the
        // job to it.
        page.SetJobRunner(HoldUntilStop);
        f.Add({f.Source("a.pdf", 2), f.Source("b.pdf", 1)});
        f.services.saveFiles.enqueue(QString::fromStdString(f.tp.Path("out/m.pdf")));
        Click(page, CMergePage::kBrowseOutput);
        ClickRow(page, 0);
        // With this mode chosen the range box would be enabled if the page were idle, so finding
        // it disabled below really is due to the busy state.
        Click(page, CMergePage::kSpecifyPages);

        Click(page, CMergePage::kMerge);
        QVERIFY(page.IsBusy());
        QCOMPARE(Button(page, CMergePage::kMerge)->text(), QStringLiteral("Stop"));
        QVERIFY(page.findChild<QProgressBar *>(QStringLiteral("1033"))->isVisible());
        for (int id : {CMergePage::kAdd, CMergePage::kRemove, CMergePage::kUp, CMergePage::kDown, CMergePage::kPassword,
                       CMergePage::kOutput, CMergePage::kBrowseOutput, CMergePage::kOverwrite, CMergePage::kAllPages,
                       CMergePage::kSpecifyPages, CMergePage::kRange})
            QVERIFY2(!Enabled(page, id), qPrintable(QString::number(id)));
        // The Merge button stays on because it is now the Stop button. The list stays enabled as a
        // widget too, although clicking it has no effect.
        for (int id : {CMergePage::kMerge, CMergePage::kWatermark, CMergePage::kInformation, CMergePage::kOpenOutput,
                       CMergePage::kList})
            QVERIFY2(Enabled(page, id), qPrintable(QString::number(id)));
        // Dropped files and list clicks change nothing while busy.
        page.OnDropFiles({f.Source("c.pdf", 1)});
        QCOMPARE(Rows(page).size(), 2);
        ClickRow(page, 1);
        QCOMPARE(page.SelectedEntry(), 0);

        // Stop: the job stops before its first entry; nothing was merged.
        Click(page, CMergePage::kMerge);
        QVERIFY(page.IsStopRequested());
        QTRY_VERIFY_WITH_TIMEOUT(!page.IsBusy(), 30000);
        // The request is cleared with the end of the job; left set, it would stop the next one
        // before it began.
        QVERIFY(!page.IsStopRequested());
        QCOMPARE(Button(page, CMergePage::kMerge)->text(), QStringLiteral("Merge"));
        QVERIFY(!page.findChild<QProgressBar *>(QStringLiteral("1033"))->isVisible());
        // No entry was tried, so the rows are back to "Ready" and not marked as failed.
        QCOMPARE(Rows(page), (QStringList{"a.pdf|2|Ready", "b.pdf|1|Ready"}));
        QCOMPARE(f.services.BoxTexts(), QStringList{QString::fromStdString(tolvane::MergeJob::NothingMergedReason())});
        QVERIFY(!testkit::FileExists(f.tp.Path("out/m.pdf")));
        QVERIFY(Enabled(page, CMergePage::kAdd));
        ClickRow(page, 1);
        QCOMPARE(page.SelectedEntry(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it is needed
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(MergePageTest)
#include "merge_page_test.moc"

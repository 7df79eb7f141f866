// The Watermark, Information and Password dialogs: what they show from
// Profile.ini, what OK writes back (and Cancel doesn't), and which
// controls the check boxes switch.
#include "InfoDlg.h"
#include "IniFile.h"
#include "PasswordDlg.h"
#include "ScriptedServices.h"
#include "Settings.h"
#include "WatermarkDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Places home, config and data under the temporary directory, so a test never touches the user's
// own Profile.ini. The directory is deleted with the QTemporaryDir, which therefore has to outlive
// the profile.
tolvane::UserFolders FoldersIn(const QTemporaryDir &dir)
{
    const std::string home = dir.path().toStdString();
    return tolvane::UserFolders{home, home + "/.config", home + "/.local/share"};
}

// Runs `steps` once the dialog's event loop is up, then presses the
// button `closeWith` (1 OK, 2 Cancel); returns what DoModal returned.
int RunDialog(CDialogBase &dlg, const std::function<void()> &steps, int closeWith)
{
    // DoModal blocks, so the steps are queued first and run from inside its event loop. Capturing
    // by reference works because this function doesn't return before the dialog has closed. A
    // failed QVERIFY in `steps` leaves only that lambda, so the closing button is still pressed
    // and the test doesn't hang.
    QTimer::singleShot(0, &dlg, [&] {
        steps();
        static_cast<QPushButton *>(dlg.GetDlgItem(closeWith))->click();
    });
    return dlg.DoModal();
}

// Controls carry their numeric id as object name; an id that doesn't exist, or belongs to another
// widget type, gives null.
QLineEdit *Edit(QWidget &w, int id) { return w.findChild<QLineEdit *>(QString::number(id)); }

QCheckBox *Check(QWidget &w, int id) { return w.findChild<QCheckBox *>(QString::number(id)); }

// Reads the raw file rather than going through Profile, so a test can see how a value is stored. A
// file that can't be opened gives an empty string.
QString FileText(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Each test points a Profile at a fresh temporary directory, hands it to a dialog, drives the
// dialog through RunDialog and then reads the profile again. The dialogs run their real modal
// loop, so what OK stores and what Cancel drops are tested through the buttons themselves.
// Reopening a dialog on the same profile shows whether stored values come back.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Goes the whole way: defaults shown, controls edited, OK pressed, the section read back and a
    // second dialog filled from the result.
    void watermarkRoundTripsThroughProfile()
    {
        QTemporaryDir dir;
        tolvane::Profile profile(FoldersIn(dir));
        ScriptedServices services;
        // A single colour is queued, to be used by the click on 1036 once the watermark is on; its
        // three parts differ so that a swapped byte order shows.
        services.colours.enqueue(QColor(0x12, 0x34, 0x56));

        CWatermarkDlg dlg(services);
        dlg.SetSettings(profile.LoadWatermark(tolvane::kSplitSection), profile, tolvane::kSplitSection);
        const int r = RunDialog(
            dlg,
            [&] {
                // Defaults as the file gives them when it has none.
                QVERIFY(!Check(dlg, 1031)->isChecked());
                QCOMPARE(Edit(dlg, 1032)->text(), QStringLiteral("watermark"));
                QCOMPARE(Edit(dlg, 1033)->text(), QStringLiteral("16"));
                QVERIFY(!Edit(dlg, 1032)->isEnabled());
                QVERIFY(!dlg.GetDlgItem(1036)->isEnabled());
                QVERIFY(!dlg.GetDlgItem(1051)->isEnabled());
                QVERIFY(!dlg.GetDlgItem(1057)->isEnabled());
                // "Color" does nothing while the watermark is off.
                dlg.OnClicked(1036, [] {});
                // The handler was called directly just above, and this is the ordinary click,
                // which Qt ignores on a disabled button. The queued colour must survive both.
                static_cast<QPushButton *>(dlg.GetDlgItem(1036))->click();
                QCOMPARE(services.colours.size(), 1);

                Check(dlg, 1031)->click();
                QVERIFY(Edit(dlg, 1032)->isEnabled());
                QVERIFY(dlg.GetDlgItem(1054)->isEnabled());
                Edit(dlg, 1032)->setText(QStringLiteral("Draft, page &p"));
                Edit(dlg, 1033)->setText(QStringLiteral("24"));
                Edit(dlg, 1035)->setText(QStringLiteral("-45"));
                Edit(dlg, 1037)->setText(QStringLiteral("10"));
                Edit(dlg, 1038)->setText(QStringLiteral("-20"));
                // Index 8 is the last entry, "Center of the page"; the index itself is what ends
                // up in the profile as the position.
                dlg.findChild<QComboBox *>(QStringLiteral("1034"))->setCurrentIndex(8);
                Check(dlg, 1009)->click();
                static_cast<QPushButton *>(dlg.GetDlgItem(1036))->click();
                QCOMPARE(dlg.SwatchColour(), QColor(0x12, 0x34, 0x56));
                SaveScreenshot(dlg, QStringLiteral("watermark_dialog"));
            },
            CDialogBase::IDOK);
        QCOMPARE(r, int(CDialogBase::IDOK));

        const tolvane::WatermarkSettings w = profile.LoadWatermark(tolvane::kSplitSection);
        QVERIFY(w.enabled);
        QCOMPARE(w.text, std::string("Draft, page &p"));
        QCOMPARE(w.fontSize, 24);
        // Red sits in the lowest byte: 0x12, 0x34 and 0x56 become 0x12 + 0x34 * 0x100 + 0x56 *
        // 0x10000 = 0x563412.
        QCOMPARE(w.color, 0x563412);  // 0x00BBGGRR
        QCOMPARE(w.position, 8);
        QCOMPARE(w.rotation, -45);
        QCOMPARE(w.offsetX, 10);
        QCOMPARE(w.offsetY, -20);
        QVERIFY(w.background);
        // Another page's section is left alone.
        QVERIFY(!profile.LoadWatermark(tolvane::kDeleteSection).enabled);

        // Reopened, the dialog shows what was stored.
        CWatermarkDlg again(services);
        again.SetSettings(w, profile, tolvane::kSplitSection);
        RunDialog(
            again,
            [&] {
                QVERIFY(Check(again, 1031)->isChecked());
                QCOMPARE(Edit(again, 1035)->text(), QStringLiteral("-45"));
                QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("1034"))->currentText(),
                         QStringLiteral("Center of the page"));
                QCOMPARE(again.SwatchColour(), QColor(0x12, 0x34, 0x56));
            },
            CDialogBase::IDCANCEL);
    }

    // The profile file doesn't exist at the start, so its absence at the end proves that neither
    // loading the defaults nor the cancelled edit wrote anything.
    void watermarkCancelWritesNothing()
    {
        QTemporaryDir dir;
        tolvane::Profile profile(FoldersIn(dir));
        ScriptedServices services;
        CWatermarkDlg dlg(services);
        dlg.SetSettings(profile.LoadWatermark(tolvane::kDeleteSection), profile, tolvane::kDeleteSection);
        const int r = RunDialog(
            dlg,
            [&] {
                Check(dlg, 1031)->click();
                Edit(dlg, 1032)->setText(QStringLiteral("x"));
            },
            CDialogBase::IDCANCEL);
        QCOMPARE(r, int(CDialogBase::IDCANCEL));
        QVERIFY(!QFile::exists(QString::fromStdString(profile.Path())));
    }

    // The order matters as much as the wording, because the profile stores the list index. Moving
    // an entry would give positions saved earlier another meaning: the names run clockwise from
    // the top left, and the centre comes last as 8.
    void watermarkPositionNames()
    {
        const QStringList expected = {
            "Top-Left of the page (default)", "Top-Center of the page",   "Top-Right of the page",
            "Right-Center of the page",       "Right-Bottom of the page", "Bottom-Center of the page",
            "Left-Bottom of the page",        "Left-Center of the page",  "Center of the page"};
        QCOMPARE(CWatermarkDlg::PositionNames(), expected);
    }

    void informationRoundTripsThroughProfile()
    {
        QTemporaryDir dir;
        tolvane::Profile profile(FoldersIn(dir));
        // A file written earlier: its author shows beside "Author:".
        QVERIFY(tolvane::ProfileWriteString(profile.Path(), "Setd", "author", "Ann Example"));
        QVERIFY(tolvane::ProfileWriteString(profile.Path(), "Setd", "useinfo", "1"));

        CInfoDlg dlg;
        dlg.SetProfile(profile, tolvane::kDeleteSection);
        RunDialog(
            dlg,
            [&] {
                QVERIFY(Check(dlg, 1009)->isChecked());
                QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("1053"))->text(), QStringLiteral("Author:"));
                QCOMPARE(Edit(dlg, 1015)->text(), QStringLiteral("Ann Example"));
                Edit(dlg, 1013)->setText(QStringLiteral("Title, with comma"));
                Edit(dlg, 1014)->setText(QStringLiteral("Subject"));
                Edit(dlg, 1016)->setText(QStringLiteral("k1; k2"));
                Edit(dlg, 1017)->setText(QStringLiteral("Creator"));
                Edit(dlg, 1020)->setText(QStringLiteral("Producer"));
                SaveScreenshot(dlg, QStringLiteral("information_dialog"));
            },
            CDialogBase::IDOK);
        tolvane::DocInfoSettings info = profile.LoadDocInfo(tolvane::kDeleteSection);
        QVERIFY(info.useInfo);
        QCOMPARE(info.title, std::string("Title, with comma"));
        // This box wasn't edited, so OK has to write back the value it was loaded with.
        QCOMPARE(info.author, std::string("Ann Example"));
        QCOMPARE(info.subject, std::string("Subject"));
        QCOMPARE(info.keywords, std::string("k1; k2"));
        QCOMPARE(info.creator, std::string("Creator"));
        QCOMPARE(info.producer, std::string("Producer"));

        // Unchecking disables the six boxes and their labels, and is stored.
        CInfoDlg off;
        off.SetProfile(profile, tolvane::kDeleteSection);
        RunDialog(
            off,
            [&] {
                Check(off, 1009)->click();
                // The check goes through GetDlgItem because the ids mix edit boxes with labels.
                for (int id : {1013, 1014, 1015, 1016, 1017, 1020, 1051, 1056})
                    QVERIFY(!off.GetDlgItem(id)->isEnabled());
            },
            CDialogBase::IDOK);
        info = profile.LoadDocInfo(tolvane::kDeleteSection);
        QVERIFY(!info.useInfo);
        // Turning the information off clears only the flag; the texts stay stored for when it is
        // turned on again.
        QCOMPARE(info.title, std::string("Title, with comma"));
    }

    // OK stores the password so that LoadPassword gives it back, yet the text can't be found in
    // the file. A cancelled dialog leaves the stored one in place.
    void passwordIsRememberedProtected()
    {
        QTemporaryDir dir;
        tolvane::Profile profile(FoldersIn(dir));
        CPasswordDlg dlg;
        dlg.SetFile(QStringLiteral("/data/locked.pdf"), profile);
        RunDialog(
            dlg,
            [&] {
                QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("1038"))->text(),
                         QStringLiteral("'/data/locked.pdf' is protected. Please enter a Document Open Password"));
                // Password echo mode keeps the typed characters off the screen, and so out of the
                // screenshot taken below.
                QCOMPARE(Edit(dlg, 1039)->echoMode(), QLineEdit::Password);
                Edit(dlg, 1039)->setText(QStringLiteral("s3cret-Pass"));
                SaveScreenshot(dlg, QStringLiteral("password_dialog"));
            },
            CDialogBase::IDOK);
        // Checked before the raw file, so the search that follows is known to concern a password
        // that was really stored.
        QCOMPARE(profile.LoadPassword(), std::string("s3cret-Pass"));
        QVERIFY(!FileText(profile.Path()).contains(QStringLiteral("s3cret-Pass")));

        // Cancel keeps the password remembered before.
        CPasswordDlg cancelled;
        cancelled.SetFile(QStringLiteral("/data/locked.pdf"), profile);
        // Different text is typed before Cancel, so a dialog that stored it anyway would be
        // noticed.
        RunDialog(
            cancelled, [&] { Edit(cancelled, 1039)->setText(QStringLiteral("other")); }, CDialogBase::IDCANCEL);
        QCOMPARE(profile.LoadPassword(), std::string("s3cret-Pass"));
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"

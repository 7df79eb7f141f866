// Shared pieces of the page and window tests: a settings file in a
// temporary home, sample sources made by qpdf from a fixture and opened on
// a page, and helpers that click controls by id, run a page's job to its
// end and answer a modal dialog when it comes up.
#pragma once

#include "DialogBase.h"
#include "Settings.h"
#include "TestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

// A home folder of its own with Profile.ini under it.
struct TempProfile {
    QTemporaryDir dir;
    std::string home = dir.path().toStdString();
    tolvane::Profile profile{tolvane::UserFolders{home, home + "/.config", home + "/.local/share"}};
    std::string Path(const std::string &name) const { return home + "/" + name; }
};

// A source of `pages` pages: the three pages of src-plain.pdf ("Page one",
// "Page two (compressed)", "In a form") over and over.
inline std::string MakeSource(const std::string &path, int pages)
{
    const std::string plain = testkit::FixturePath("src-plain.pdf");
    std::vector<std::string> argv = {"qpdf", "--empty", "--pages"};
    for (int left = pages; left > 0; left -= 3)
        argv.insert(argv.end(), {plain, left >= 3 ? "1-3" : "1-" + std::to_string(left)});
    argv.insert(argv.end(), {"--", path});
    const testkit::CommandResult r = testkit::Run(argv);
    return r.exitCode == 0 ? path : std::string();
}

// The same, encrypted (AES-256) with a user and an owner password.
inline std::string MakeProtectedSource(const std::string &path, int pages, const std::string &user,
                                       const std::string &owner)
{
    const std::string plain = MakeSource(path + ".plain.pdf", pages);
    if (plain.empty())
        return {};
    const testkit::CommandResult r = testkit::Run({"qpdf", "--encrypt", user, owner, "256", "--", plain, path});
    return r.exitCode == 0 ? path : std::string();
}

// The text of each page of a written output, trimmed.
inline QStringList PageTexts(const std::string &path)
{
    QStringList texts;
    const int n = testkit::PageCount(path);
    for (int i = 1; i <= n; ++i)
        texts << QString::fromStdString(testkit::PdfText(path, i)).trimmed();
    return texts;
}

// A source of `pages` pages made as src.pdf in the temporary home and
// opened on `page`: its path, "" when it could not be made or opened.
template <class Page>
std::string OpenMadeSource(Page &page, const TempProfile &tp, int pages)
{
    const std::string src = MakeSource(tp.Path("src.pdf"), pages);
    return !src.empty() && page.OpenSource(QString::fromStdString(src)) ? src : std::string();
}

inline QAbstractButton *Button(QWidget &w, int id) { return w.findChild<QAbstractButton *>(QString::number(id)); }

inline QLineEdit *Edit(QWidget &w, int id) { return w.findChild<QLineEdit *>(QString::number(id)); }

inline void Click(QWidget &w, int id)
{
    QAbstractButton *b = Button(w, id);
    QVERIFY2(b, qPrintable(QStringLiteral("no button %1").arg(id)));
    b->click();
}

// Presses the page's job button `id` and waits until the job has ended;
// false when it still runs after 30 seconds.
template <class Page>
bool RunJob(Page &page, int id)
{
    Click(page, id);
    return QTest::qWaitFor([&page] { return !page.IsBusy(); }, 30000);
}

// Runs `answer` with the next modal dialog once it is up (inside its own
// event loop), e.g. to type a password and press OK.
inline void WhenModal(std::function<void(CDialogBase &)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *dlg = qobject_cast<CDialogBase *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*dlg);
        }
    });
    timer->start();
}

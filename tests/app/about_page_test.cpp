// The About page: name, version, the two links and the Help button.
#include "AboutPage.h"
#include "HyperLinkStatic.h"
#include "ScriptedServices.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Builds the About page over scripted desktop services and checks it from outside, finding its
// controls by object name. One slot reads the labels and link schemes and looks at a grabbed
// picture; the other presses the Help button and reads back which addresses the page asked the
// desktop to open. Each slot makes its own services and page, so neither depends on the other.
class AboutPageTest : public QObject {
    Q_OBJECT
private slots:
    void showsNameVersionAndLinks()
    {
        ScriptedServices services;
        CAboutPage page(services);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("1052"))->text(), QStringLiteral("Velmora PDF Tolvane"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("1053"))->text(), QStringLiteral("Version: 9.4.3"));
        auto *web = page.findChild<CHyperLinkStatic *>(QStringLiteral("1054"));
        auto *mail = page.findChild<CHyperLinkStatic *>(QStringLiteral("1055"));
        QVERIFY(web && mail);
        QCOMPARE(QUrl(web->GetURL()).scheme(), QStringLiteral("https"));
        QCOMPARE(QUrl(mail->GetURL()).scheme(), QStringLiteral("mailto"));
        page.resize(480, 360);
        const QImage shot = SaveScreenshot(page, QStringLiteral("about_page"));
        // The page is painted white.
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
    }

    void helpOpensOnlyOurInstalledFile()
    {
        ScriptedServices services;
        CAboutPage page(services);
        auto *help = page.findChild<QPushButton *>(QStringLiteral("1005"));
        QVERIFY(help);
        QCOMPARE(help->text(), QStringLiteral("Help"));
        const QString path = CAboutPage::HelpFilePath();
        QVERIFY(path.endsWith(QLatin1String("/Help.html")));
        const bool existed = QFile::exists(path);
        // A help file may already lie at the program's own path, so the missing-file half runs
        // only when there is none, and a file that was there is neither overwritten nor removed.
        if (!existed) {
            help->click();
            QVERIFY(services.openedUrls.isEmpty());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html></html>");
        }
        // The file exists by now on both paths, so this click must add exactly one address.
        help->click();
        QCOMPARE(services.openedUrls.size(), 1);
        QCOMPARE(services.openedUrls.last(), QUrl::fromLocalFile(path));
        if (!existed)
            QFile::remove(path);
    }
};

QTEST_MAIN(AboutPageTest)
#include "about_page_test.moc"

// The custom controls: the generated button icons, the icon button's
// states, the themed button's state numbers, and the hyperlink's colours,
// hover and opening rules.
#include "AppIcons.h"
#include "HyperLinkStatic.h"
#include "IconButton.h"
#include "IconFilters.h"
#include "ScriptedServices.h"
#include "ThemeHelper.h"
#include "ThemedButton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

QImage OnePixel(QRgb p)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, p);
    return image;
}

QRgb Pixel(const QImage &image)
{
    return image.pixel(0, 0);
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void generatedIcons_data()
    {
        QTest::addColumn<uint>("in");
        QTest::addColumn<uint>("grey");
        QTest::addColumn<uint>("luma");
        QTest::addColumn<uint>("darker");
        // White comes out 254 in the disabled look, not 255, so it never
        // vanishes into a white page.
        QTest::newRow("white") << uint(qRgba(255, 255, 255, 255)) << uint(qRgba(254, 254, 254, 255))
                               << uint(qRgba(255, 255, 255, 255)) << uint(qRgba(191, 191, 191, 255));
        // Average 116 for the grey look; 124.2 truncated for luma; each
        // channel less a quarter, truncated, for the darker copy.
        QTest::newRow("colour") << uint(qRgba(200, 100, 50, 255)) << uint(qRgba(116, 116, 116, 255))
                                << uint(qRgba(124, 124, 124, 255)) << uint(qRgba(150, 75, 37, 255));
        // Fully transparent black is left alone by every filter.
        QTest::newRow("transparent black") << uint(qRgba(0, 0, 0, 0)) << uint(qRgba(0, 0, 0, 0))
                                           << uint(qRgba(0, 0, 0, 0)) << uint(qRgba(0, 0, 0, 0));
        // Opaque black: c = 255, table entry 255 is grey 0; black stays.
        QTest::newRow("opaque black") << uint(qRgba(0, 0, 0, 255)) << uint(qRgba(0, 0, 0, 255))
                                      << uint(qRgba(0, 0, 0, 255)) << uint(qRgba(0, 0, 0, 255));
        // Alpha is kept through every filter.
        QTest::newRow("half transparent") << uint(qRgba(100, 100, 100, 128)) << uint(qRgba(100, 100, 100, 128))
                                          << uint(qRgba(100, 100, 100, 128)) << uint(qRgba(75, 75, 75, 128));
    }
    void generatedIcons()
    {
        QFETCH(uint, in);
        QFETCH(uint, grey);
        QFETCH(uint, luma);
        QFETCH(uint, darker);
        const QImage icon = OnePixel(in);
        QCOMPARE(Pixel(CreateGrayscaleIcon(icon)), QRgb(grey));
        QCOMPARE(Pixel(CreateLumaIcon(icon)), QRgb(luma));
        QCOMPARE(Pixel(CreateDarkerIcon(icon)), QRgb(darker));
    }

    void darkenOutsideRangeChangesNothing()
    {
        const QRgb c = qRgb(200, 100, 50);
        QCOMPARE(DarkenColor(c, 0.0), c);
        QCOMPARE(DarkenColor(c, -0.5), c);
        QCOMPARE(DarkenColor(c, 1.5), c);
        QCOMPARE(DarkenColor(c, 1.0), qRgb(0, 0, 0));
    }

    void iconButtonStates()
    {
        CIconButton button;
        button.setText(QStringLiteral("Split"));
        QCOMPARE(button.SetIcon(appicons::kIdle), 0);
        QVERIFY(button.HasIcon());
        QVERIFY(!button.GrayIcon().isNull());
        QCOMPARE(button.CurrentIcon(), appicons::Load(appicons::kIdle));
        button.setEnabled(false);
        QCOMPARE(button.CurrentIcon(), button.GrayIcon());
        button.setEnabled(true);

        // The second icon is shown while the mouse is outside.
        QCOMPARE(button.SetIcon(appicons::kIdle, CIconButton::kDarkerCopy), 0);
        QCOMPARE(button.CurrentIcon(), CreateDarkerIcon(appicons::Load(appicons::kIdle)));

        // An unknown icon drops every icon.
        QCOMPARE(button.SetIcon(9999), 1);
        QVERIFY(!button.HasIcon());
    }

    void iconButtonDoubleClickIsTwoClicks()
    {
        CIconButton button;
        button.setText(QStringLiteral("Go"));
        button.resize(80, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        // What a real double click delivers: press, release, double
        // click (in place of the second press), release.
        const QPointF at(10, 10), global = button.mapToGlobal(QPoint(10, 10));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&button, &e);
        }
        QCOMPARE(clicks.count(), 2);
    }

    void iconButtonCheckBoxMode()
    {
        CIconButton button;
        button.SetCheckBoxMode(true);
        button.click();
        QVERIFY(button.isChecked());
        button.click();
        QVERIFY(!button.isChecked());
    }

    void hoverEndsWhenDisabled()
    {
        QWidget parent;
        auto *button = new CIconButton(&parent);
        button->setText(QStringLiteral("Go"));
        button->setGeometry(10, 10, 80, 30);
        parent.resize(200, 100);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->IsHovering());
        button->setEnabled(false);
        QVERIFY(!button->IsHovering());
    }

    void themedButtonStates()
    {
        CThemedButton button;
        // Without a theme the classic flat frame is drawn on hover.
        button.SetThemeHelper(nullptr);
        QVERIFY(button.DrawsClassicBorder());

        CThemedButton themed;
        CThemeHelper theme;
        themed.SetThemeHelper(&theme);
        QVERIFY(theme.IsAppThemed());
        QVERIFY(!themed.DrawsClassicBorder());
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kNormal));
        themed.setDefault(true);
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kDefaulted));
        themed.setDown(true);
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kPressed));
        // Disabled wins over pressed and hover.
        themed.setEnabled(false);
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kDisabled));
    }

    void themeHelperStandByResults()
    {
        CThemeHelper theme;
        QWidget w;
        QCOMPARE(theme.OpenThemeData(&w, QStringLiteral("WINDOW")), nullptr);
        QCOMPARE(theme.CloseThemeData(nullptr), long(CThemeHelper::E_FAIL));
        CThemeHelper::HTHEME data = theme.OpenThemeData(&w, QStringLiteral("BUTTON"));
        QVERIFY(data);
        QImage canvas(40, 20, QImage::Format_ARGB32);
        QPainter p(&canvas);
        QCOMPARE(theme.DrawThemeBackground(data, &w, &p, 1, CThemeHelper::kHot, canvas.rect(), nullptr),
                 long(CThemeHelper::S_OK));
        QCOMPARE(theme.DrawThemeBackground(data, &w, &p, 7, CThemeHelper::kHot, canvas.rect(), nullptr),
                 long(CThemeHelper::E_FAIL));
        p.end();
        QCOMPARE(theme.CloseThemeData(data), long(CThemeHelper::S_OK));
    }

    void hyperlinkClickOpensAndMarksVisited()
    {
        ScriptedServices services;
        CHyperLinkStatic link(services);
        link.SetURL(QStringLiteral("https://tolvane.example.org/"));
        QCOMPARE(link.text(), QStringLiteral("https://tolvane.example.org/"));
        QCOMPARE(link.toolTip(), QStringLiteral("https://tolvane.example.org/"));
        QCOMPARE(link.CurrentColour(), QColor(0, 0, 238));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QSignalSpy notified(&link, &CHyperLinkStatic::hyperlinkClicked);

        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(services.openedUrls.size(), 1);
        QCOMPARE(services.openedUrls[0], QUrl(QStringLiteral("https://tolvane.example.org/")));
        QVERIFY(link.IsVisited());
        QCOMPARE(link.CurrentColour(), QColor(85, 26, 139));
        // The parent is told nothing unless it asked to be.
        QCOMPARE(notified.count(), 0);
    }

    void hyperlinkFailedOpenStaysUnvisited()
    {
        ScriptedServices services;
        services.openUrlResult = false;
        CHyperLinkStatic link(services);
        link.SetURL(QStringLiteral("mailto:support@tolvane.example.org"));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(services.openedUrls.size(), 1);
        QVERIFY(!link.IsVisited());
        QCOMPARE(link.CurrentColour(), QColor(0, 0, 238));
    }

    void hyperlinkOpensOnlyWebAndMail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://tolvane.example.org/help" << true;
        QTest::newRow("http") << "http://tolvane.example.org" << true;
        QTest::newRow("mailto") << "mailto:support@tolvane.example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("command") << "xterm -e rm -rf ~" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("ftp") << "ftp://tolvane.example.org/" << false;
    }
    void hyperlinkOpensOnlyWebAndMail()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        ScriptedServices services;
        CHyperLinkStatic link(services);
        const int r = link.GotoURL(address);
        QCOMPARE(r > 32, opened);
        QCOMPARE(services.openedUrls.isEmpty(), !opened);
        // An empty address opens nothing and still counts as done.
        QCOMPARE(link.GotoURL(QString()), 36);
    }

    void hyperlinkFitsItsTextAroundItsAnchor()
    {
        ScriptedServices services;
        QWidget parent;
        parent.resize(400, 100);
        auto *centred = new CHyperLinkStatic(services, &parent);
        centred->setAlignment(Qt::AlignHCenter);
        centred->setGeometry(100, 10, 200, 20);
        const int centre = centred->geometry().center().x();
        centred->SetLinkText(QStringLiteral("short"));
        QVERIFY(centred->width() < 200);
        QVERIFY(qAbs(centred->geometry().center().x() - centre) <= 1);

        auto *right = new CHyperLinkStatic(services, &parent);
        right->setAlignment(Qt::AlignRight);
        right->setGeometry(100, 40, 200, 20);
        right->SetLinkText(QStringLiteral("short"));
        QCOMPARE(right->geometry().right(), 299);

        auto *left = new CHyperLinkStatic(services, &parent);
        left->setGeometry(100, 70, 200, 20);
        left->SetLinkText(QStringLiteral("short"));
        QCOMPARE(left->geometry().left(), 100);
        QVERIFY(left->width() < 200);
    }

    void hyperlinkUnderlinesOnlyWhileHovering()
    {
        ScriptedServices services;
        QWidget parent;
        auto *layout = new QVBoxLayout(&parent);
        auto *link = new CHyperLinkStatic(services, &parent);
        link->SetURL(QStringLiteral("https://tolvane.example.org/"));
        layout->addWidget(link);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QVERIFY(!link->font().underline());
        QTest::mouseMove(link, QPoint(2, 2));
        QTRY_VERIFY(link->IsHovering());
        QVERIFY(link->font().underline());
        QCOMPARE(link->CurrentColour(), QColor(255, 0, 0));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QVERIFY(!link->IsHovering());
        QVERIFY(!link->font().underline());
        QCOMPARE(link->CurrentColour(), QColor(0, 0, 238));
    }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"

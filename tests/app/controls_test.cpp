// The custom controls: the generated button icons, the icon button's
// states, bitmaps, menu, address, tooltip and sounds, the themed button's
// state numbers, and the hyperlink's colours, hover, opening rules and
// word to its parent.
#include "AppIcons.h"
#include "HyperLinkStatic.h"
#include "IconButton.h"
#include "IconFilters.h"
#include "ScriptedServices.h"
#include "SoundPlayer.h"
#include "ThemeHelper.h"
#include "ThemedButton.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Drives the custom controls with synthetic events and compares what they report, draw and ask of
// the outside world. The helpers in front stand in for that world: one-pixel images for the icon
// filters, a parent widget that answers link clicks, a sound player that only records, and a
// builder of small WAV files. Most slots make a control, bring it into one state, then read its
// getters, a grabbed picture or the recorded calls. Slots share no state, but inside a slot the
// steps build on each other, so their order matters.
QImage OnePixel(QRgb p)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, p);
    return image;
}

QRgb Pixel(const QImage &image) { return image.pixel(0, 0); }

// A parent that counts the clicks its links report and answers them.
class LinkParent : public QWidget {
public:
    // Ids in order of arrival, so a test sees both how many clicks were reported and from which
    // link.
    QList<int> ids;
    bool event(QEvent *e) override
    {
        // Other events must still reach QWidget, or the parent would not show and lay out as a
        // normal window.
        if (e->type() != HyperlinkClickedEvent::Type())
            return QWidget::event(e);
        auto *click = static_cast<HyperlinkClickedEvent *>(e);
        ids << click->Id();
        // The answer travels back inside the event object; the link is expected to return this 7
        // from NotifyParent() afterwards.
        click->answer = 7;
        return true;
    }
};

// Plays nothing; answers with `result` and records what it was asked.
class ScriptedSound : public SoundPlayer {
public:
    // A test changes this between clicks to make the next play fail.
    Result result = Result::kPlayed;
    QStringList played;
    Result Play(const QString &path) override
    {
        // Recorded before answering, so a play that is made to fail is listed too.
        played << path;
        return result;
    }
};

// A RIFF WAVE file: `format` 1 is PCM.
QByteArray Wav(int format, int channels, int rate, int bits, const QByteArray &samples)
{
    // Writes the low n bytes of v, lowest byte first, as RIFF wants them: le(8000, 4) gives 40 1F
    // 00 00.
    auto le = [](quint32 v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    // The 16 bytes of the format chunk. The byte rate and block size are worked out from the other
    // values: mono, 16 bits at 8000 Hz gives 8000 * 1 * 16 / 8 = 16000 bytes a second and 1 * 16 /
    // 8 = 2 bytes a block.
    QByteArray fmt = le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * bits / 8, 4) +
                     le(channels * bits / 8, 2) + le(bits, 2);
    // An odd-sized chunk the reader must step over, padding included.
    QByteArray body = "WAVE" + QByteArray("LIST") + le(3, 4) + "abc" + '\0' + "fmt " + le(16, 4) + fmt + "data" +
                      le(samples.size(), 4) + samples;
    // The RIFF size counts what follows the size field, "WAVE" included. With 800 sample bytes the
    // body is 4 + 12 + 24 + 808 = 848 bytes and the whole file 856.
    return "RIFF" + le(body.size(), 4) + body;
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this first because of its _data suffix, then calls generatedIcons() once for
    // each row.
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
        QTest::newRow("transparent black")
            << uint(qRgba(0, 0, 0, 0)) << uint(qRgba(0, 0, 0, 0)) << uint(qRgba(0, 0, 0, 0)) << uint(qRgba(0, 0, 0, 0));
        // Opaque black: c = 255, table entry 255 is grey 0; black stays.
        QTest::newRow("opaque black") << uint(qRgba(0, 0, 0, 255)) << uint(qRgba(0, 0, 0, 255))
                                      << uint(qRgba(0, 0, 0, 255)) << uint(qRgba(0, 0, 0, 255));
        // Alpha is kept through every filter.
        QTest::newRow("half transparent") << uint(qRgba(100, 100, 100, 128)) << uint(qRgba(100, 100, 100, 128))
                                          << uint(qRgba(100, 100, 100, 128)) << uint(qRgba(75, 75, 75, 128));
    }
    // Each filter gets the same untouched source pixel, so a wrong value points at one filter and
    // not at a chain of them.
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

    // The factor is the share of the colour taken away and counts only above 0 and up to 1. At 0,
    // below it or above 1 the colour comes back unchanged, while 1.0 is still inside the range and
    // gives black.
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
        // SetIcon() answers 0 when the icon was loaded and 1 when it was not. Loading also makes
        // the grey copy that the disabled button shows.
        QCOMPARE(button.SetIcon(appicons::kIdle), 0);
        QVERIFY(button.HasIcon());
        QVERIFY(!button.GrayIcon().isNull());
        QCOMPARE(button.CurrentIcon(), appicons::Load(appicons::kIdle));
        button.setEnabled(false);
        QCOMPARE(button.CurrentIcon(), button.GrayIcon());
        button.setEnabled(true);

        // The second icon is shown while the mouse is outside.
        QCOMPARE(button.SetIcon(appicons::kIdle, CIconButton::kDarkerCopy), 0);
        // The button was never shown and got no enter event, so it counts as having the mouse
        // outside, and the darker copy is the current icon.
        QCOMPARE(button.CurrentIcon(), CreateDarkerIcon(appicons::Load(appicons::kIdle)));

        // An unknown icon drops every icon.
        QCOMPARE(button.SetIcon(9999), 1);
        QVERIFY(!button.HasIcon());
    }

    // A fast double press must not lose its second click, so the four events are sent one by one
    // and the clicked signals counted.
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
            // The event's held buttons describe the state after it, so a release carries none
            // although the left button is still named as the one that changed.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&button, &e);
        }
        QCOMPARE(clicks.count(), 2);
    }

    // With check box mode on, a click toggles the button and the new state stays: on after the
    // first, off after the second.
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
        // Sent by hand so the result does not depend on where the real pointer is. The button sits
        // at 10,10 in its parent, so its local point 5,5 is 15,15 in the window.
        QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->IsHovering());
        // No leave event is sent here, so the button has to end the hover itself when it is
        // disabled.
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
        // The states below are piled up without clearing the earlier ones, which checks their
        // rank: default beats normal, pressed beats default although the button is still default,
        // and disabled beats both.
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kNormal));
        themed.setDefault(true);
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kDefaulted));
        themed.setDown(true);
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kPressed));
        // Disabled wins over pressed and hover.
        themed.setEnabled(false);
        QCOMPARE(themed.ThemeState(), int(CThemeHelper::kDisabled));
    }

    // Failures are answered with null or E_FAIL, never by drawing something else: the class WINDOW
    // gets no handle, closing a null handle fails, and with a good handle part 1 is drawn while
    // part 7 is refused.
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
        // The link has no text of its own yet, so the address also becomes its text and its
        // tooltip.
        link.SetURL(QStringLiteral("https://tolvane.example.org/"));
        QCOMPARE(link.text(), QStringLiteral("https://tolvane.example.org/"));
        QCOMPARE(link.toolTip(), QStringLiteral("https://tolvane.example.org/"));
        QCOMPARE(link.CurrentColour(), QColor(0, 0, 238));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(services.openedUrls.size(), 1);
        QCOMPARE(services.openedUrls[0], QUrl(QStringLiteral("https://tolvane.example.org/")));
        // The services answered true for the open, and that is what turns the link visited;
        // hyperlinkFailedOpenStaysUnvisited() checks the other answer.
        QVERIFY(link.IsVisited());
        QCOMPARE(link.CurrentColour(), QColor(85, 26, 139));
    }

    void hyperlinkNotifiesItsParentOnlyWhenAsked()
    {
        ScriptedServices services;
        LinkParent parent;
        auto *link = new CHyperLinkStatic(services, &parent);
        // The object name is also the link's id: the parent is expected to receive it as the
        // number 1054.
        link->setObjectName(QStringLiteral("1054"));
        link->SetURL(QStringLiteral("https://tolvane.example.org/"));
        link->setGeometry(0, 0, 200, 20);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(parent.ids, QList<int>{});
        // Without notifying, the parent hears nothing and the stored answer stays 0.
        QCOMPARE(link->NotifyParent(), 0);

        link->SetNotifyParent(true);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(parent.ids, QList<int>{1054});
        QCOMPARE(link->NotifyParent(), 7);
        // Telling the parent does not replace opening the address: each of the two clicks opened
        // it once.
        QCOMPARE(services.openedUrls.size(), 2);
    }

    void iconButtonBitmapsLeaveOutTheirTransparentColour()
    {
        // Two pixels side by side, the left in the colour to leave out and the right in one to
        // keep, so a single row shows both effects.
        QImage bitmap(2, 1, QImage::Format_RGB32);
        bitmap.setPixel(0, 0, qRgb(255, 0, 255));
        bitmap.setPixel(1, 0, qRgb(200, 100, 50));
        CIconButton button;
        button.resize(40, 30);
        QCOMPARE(button.SetIcon(appicons::kIdle), 0);
        QCOMPARE(button.SetBitmaps(bitmap, qRgb(255, 0, 255)), 0);
        // Bitmaps replace the icons (and the other way round).
        QVERIFY(button.HasBitmap());
        QVERIFY(!button.HasIcon());
        // Drawn centred on a button without text: the magenta pixel shows
        // the background, the other one itself; disabled, its grey.
        auto centre = [&button] {
            const QImage shot = button.grab().toImage();
            // A bitmap of 2 by 1 centred on a 40 by 30 button starts at x = (40 - 2) / 2 = 19 and
            // y = (30 - 1) / 2 = 14 after truncation, so these two points are exactly its two
            // pixels.
            return QPair<QRgb, QRgb>(shot.pixel(19, 14), shot.pixel(20, 14));
        };
        const QRgb face = button.palette().color(QPalette::Button).rgb();
        QCOMPARE(centre(), (QPair<QRgb, QRgb>(face, qRgb(200, 100, 50))));
        button.setEnabled(false);
        // The grey is the truncated average, (200 + 100 + 50) / 3 = 116, and the left-out pixel
        // still shows the background when disabled.
        QCOMPARE(centre(), (QPair<QRgb, QRgb>(face, qRgb(116, 116, 116))));
        // A null image is refused with 1 and also drops the bitmap set before.
        QCOMPARE(button.SetBitmaps(QImage(), 0), 1);
        QVERIFY(!button.HasBitmap());
        QCOMPARE(button.SetIcon(appicons::kIdle), 0);
        QVERIFY(!button.HasBitmap());
    }

    void iconButtonMenuShowsBelowAndTriggersTheChoice()
    {
        QWidget window;
        auto *button = new CIconButton(&window);
        button->setText(QStringLiteral("Tools"));
        button->setGeometry(10, 10, 80, 30);
        QMenu menu;
        QAction *first = menu.addAction(QStringLiteral("First"));
        QAction *second = menu.addAction(QStringLiteral("Second"));
        QSignalSpy firstSpy(first, &QAction::triggered), secondSpy(second, &QAction::triggered);
        int announced = 0;
        QPoint shownAt;
        // The callback runs once for each showing and gets the menu itself, so a caller can adjust
        // its entries there.
        button->SetMenu(&menu, [&](QMenu &m) {
            ++announced;
            QCOMPARE(&m, &menu);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click below does not return until the menu is closed, so the keys have to come from
        // a timer that fires inside the menu's own event loop. It must be started before the
        // click, or nothing would ever close the menu.
        QTimer::singleShot(50, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(popup);
            // Noted while the menu is up, since the check against the button's lower left corner
            // comes after it has closed.
            shownAt = popup->pos();
            // The first Down selects First, the second moves on to Second, and Return triggers it.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->click();
        QCOMPARE(announced, 1);
        QCOMPARE(shownAt, button->mapToGlobal(button->rect().bottomLeft()));
        // The sum shows that one entry in all was triggered, the next line that it was the second.
        QCOMPARE(firstSpy.count() + secondSpy.count(), 1);
        QCOMPARE(secondSpy.count(), 1);
        // The parent still hears the click.
        QCOMPARE(clicks.count(), 1);
    }

    void iconButtonOpensOnlyWebAddresses()
    {
        ScriptedServices services;
        CIconButton button;
        button.SetURL(QStringLiteral("https://tolvane.example.org/"), services);
        button.click();
        button.SetURL(QStringLiteral("xterm -e true"), services);
        button.click();
        // The second address replaced the first, but its click adds nothing to the list because it
        // is not a web address.
        QCOMPARE(services.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://tolvane.example.org/"))});
    }

    void iconButtonCursorAndTooltip()
    {
        CIconButton button;
        button.SetBtnCursor(QCursor(Qt::PointingHandCursor));
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);

        // The false sets the text but leaves the tooltip inactive until ActivateTooltip() is
        // called.
        button.SetTooltipText(QStringLiteral("Runs the job"), false);
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), QPoint(2, 2));
        // Inactive: the tooltip event is taken and nothing is shown.
        QVERIFY(QApplication::sendEvent(&button, &tip));
        QVERIFY(!QToolTip::isVisible());
        button.ActivateTooltip(true);
        QVERIFY(button.IsTooltipActive());
        QCOMPARE(button.toolTip(), QStringLiteral("Runs the job"));
        // A long text is wrapped at 400 pixels, its characters kept.
        const QString longText = QString(QStringLiteral("word & ")).repeated(200);
        button.SetTooltipText(longText);
        QVERIFY(button.toolTip().startsWith(QStringLiteral("<table width=\"400\">")));
        // The wrapped tooltip is rich text, so the ampersands must be escaped to show up as typed.
        QVERIFY(button.toolTip().contains(longText.toHtmlEscaped()));
    }

    void iconButtonSoundsPlayOrAreReported()
    {
        ScriptedSound sound;
        QWidget window;
        auto *button = new CIconButton(&window);
        button->setGeometry(10, 10, 80, 30);
        // The flag chooses the occasion: true plays the sound when the mouse enters, false when
        // the button is clicked.
        button->SetSound(QStringLiteral("/snd/hover.wav"), true, sound);
        button->SetSound(QStringLiteral("/snd/click.wav"), false, sound);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button, &enter);
        QVERIFY(button->IsHovering());
        button->click();
        QCOMPARE(sound.played, (QStringList{QStringLiteral("/snd/hover.wav"), QStringLiteral("/snd/click.wav")}));

        // Attached after the successful plays and before the failing one, so its count of 1
        // belongs to the click that found no device.
        QSignalSpy failed(button, &CIconButton::soundNotPlayed);
        sound.result = SoundPlayer::Result::kNoDevice;
        button->click();
        QCOMPARE(button->LastSoundResult(), SoundPlayer::Result::kNoDevice);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("/snd/click.wav"));
    }

    void wavFilesAndTheAbsentDevice()
    {
        QTemporaryDir dir;
        // 800 bytes of samples, which at 16 bits mono are 400 samples.
        const QByteArray mono16 = Wav(1, 1, 8000, 16, QByteArray(800, '\x10'));
        // Two PCM layouts are accepted and each other row breaks one thing. "cut short" keeps a
        // header that announces 800 sample bytes while only 700 follow; "not riff" changes nothing
        // but the first four bytes.
        const struct {
            const char *name;
            QByteArray bytes;
            bool ok;
        } cases[] = {
            {"mono16", mono16, true},
            {"stereo8", Wav(1, 2, 22050, 8, QByteArray(64, '\x80')), true},
            {"float", Wav(3, 1, 8000, 32, QByteArray(64, '\0')), false},
            {"24-bit", Wav(1, 1, 8000, 24, QByteArray(60, '\0')), false},
            {"no samples", Wav(1, 1, 8000, 16, QByteArray()), false},
            {"cut short", mono16.left(mono16.size() - 100), false},
            {"not riff", QByteArray("RIFX") + mono16.mid(4), false},
        };
        for (const auto &c : cases) {
            // The files stay in the folder under their case names, because the checks after the
            // loop read mono16.wav and float.wav again.
            const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".wav"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            // Closing writes out what is still buffered; ReadWavFile() opens the file by its path
            // and could otherwise find it short.
            f.close();
            WavSound sound;
            QCOMPARE(ReadWavFile(QFile::encodeName(path).toStdString(), sound), c.ok);
        }
        WavSound sound;
        QVERIFY(ReadWavFile(QFile::encodeName(dir.filePath(QStringLiteral("mono16.wav"))).toStdString(), sound));
        QCOMPARE(sound.channels, 1);
        QCOMPARE(sound.sampleRate, 8000);
        // The size is counted in bytes, so it equals the 800 that went in and not the 400 samples
        // they hold.
        QCOMPARE(sound.frames.size(), size_t(800));

        // No such device: reported, nothing pretended; a bad file is
        // refused before any device is asked.
        auto player = MakeAlsaSoundPlayer("tolvane_no_such_device");
        QCOMPARE(player->Play(dir.filePath(QStringLiteral("mono16.wav"))), SoundPlayer::Result::kNoDevice);
        QCOMPARE(player->Play(dir.filePath(QStringLiteral("float.wav"))), SoundPlayer::Result::kBadFile);
        // A file that is not there gives the same result as one that cannot be used.
        QCOMPARE(player->Play(dir.filePath(QStringLiteral("missing.wav"))), SoundPlayer::Result::kBadFile);
    }

    // The desktop is asked once, but since it answers false the link must keep its unvisited blue.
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
        // Results above 32 mean success, and the 36 expected for an empty address lies in that
        // range too.
        QCOMPARE(r > 32, opened);
        // A refused address must be stopped before the services are asked, not merely reported as
        // failed.
        QCOMPARE(services.openedUrls.isEmpty(), !opened);
        // An empty address opens nothing and still counts as done.
        QCOMPARE(link.GotoURL(QString()), 36);
    }

    // Setting the text shrinks the link to fit, and the alignment decides which part stays in
    // place: the centre, the right edge or the left edge. The parent has no layout, which would
    // otherwise set the sizes itself.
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
        // One pixel of play, because a new width that is odd where the old was even cannot share
        // its exact centre.
        QVERIFY(qAbs(centred->geometry().center().x() - centre) <= 1);

        auto *right = new CHyperLinkStatic(services, &parent);
        right->setAlignment(Qt::AlignRight);
        right->setGeometry(100, 40, 200, 20);
        right->SetLinkText(QStringLiteral("short"));
        // QRect::right() is the last column inside the rectangle: 100 + 200 - 1 = 299.
        QCOMPARE(right->geometry().right(), 299);

        auto *left = new CHyperLinkStatic(services, &parent);
        // No alignment is set here, so this covers the default, which keeps the left edge.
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
        // The move reaches the link through the event loop, so the hover is polled for instead of
        // being read at once.
        QTRY_VERIFY(link->IsHovering());
        QVERIFY(link->font().underline());
        QCOMPARE(link->CurrentColour(), QColor(255, 0, 0));
        // Delivered directly, so the end of the hover needs neither a second pointer move nor any
        // waiting.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QVERIFY(!link->IsHovering());
        QVERIFY(!link->font().underline());
        // The link was never clicked, so it goes back to the unvisited colour.
        QCOMPARE(link->CurrentColour(), QColor(0, 0, 238));
    }
};

// Supplies main() with an application object and runs the slots in the order they are declared.
// The moc include after it is needed because the Q_OBJECT class lives in this source file and not
// in a header.
QTEST_MAIN(ControlsTest)
#include "controls_test.moc"

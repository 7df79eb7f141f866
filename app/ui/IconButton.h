// A push button that draws itself: background, frame, icon or bitmap and
// centred text, with a flat look that shows a frame only while the mouse
// is over it, a generated grey image when disabled, and an optional
// check-box mode. A click can also open a pop-up menu below the button or
// a web address; hover and click can play a sound; a tooltip can be set
// and switched on and off.
#pragma once

#include "SoundPlayer.h"
#include "UiServices.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <functional>

class QMenu;
class QPainter;

class CIconButton : public QPushButton {
    Q_OBJECT
public:
    // The icon ids for the second icon: none, or a copy of the first made
    // luma-grey or darker.
    enum : int { kNoIcon = 0, kLumaCopy = -2, kDarkerCopy = -3 };

    explicit CIconButton(QWidget *parent = nullptr);

    // Icons by id (see AppIcons): `idOut` is shown while the mouse is
    // outside the button, `idIn` while it is over it or pressed.
    int SetIcon(int idIn, int idOut = kNoIcon);
    // 0 on success, 1 when the first icon is empty (all icons dropped).
    int SetIcon(const QImage &in, const QImage &out);

    // Bitmaps in place of icons (either replaces the other): the pixels of
    // the transparent colour are left out. 0 on success, 1 when the first
    // bitmap is empty (all images dropped).
    int SetBitmaps(const QImage &in, QRgb transparentIn, const QImage &out = QImage(), QRgb transparentOut = 0);
    bool HasBitmap() const { return !m_bitmapIn.isNull(); }

    // A button of the check-box kinds toggles on each click and stays
    // drawn pressed while checked.
    void SetCheckBoxMode(bool on);

    // A click shows the menu below the button (drawn pressed meanwhile)
    // and triggers the action chosen. `announce`, when given, gets the menu
    // first (to update it). nullptr: no menu.
    void SetMenu(QMenu *menu, std::function<void(QMenu &)> announce = nullptr);
    // A click hands the web or mail address to the desktop (only those
    // kinds, see SafeOpen). "" for none.
    void SetURL(const QString &address, UiServices &services = UiServices::Desktop());
    QString GetURL() const { return m_strURL; }
    // The mouse cursor over the button.
    void SetBtnCursor(const QCursor &cursor);
    // The tooltip's text (wrapped at 400 pixels), shown only while active.
    void SetTooltipText(const QString &text, bool activate = true);
    void ActivateTooltip(bool active);
    bool IsTooltipActive() const { return m_bTooltipActive; }
    // WAV files played when the mouse comes over the button (hover) or on
    // a click; "" for none.
    void SetSound(const QString &wavPath, bool hover, SoundPlayer &player = SoundPlayer::Default());
    // What the last sound's play gave (kPlayed before any).
    SoundPlayer::Result LastSoundResult() const { return m_lastSound; }

    bool IsHovering() const { return m_bMouseOnButton; }
    bool HasIcon() const { return !m_iconIn.isNull(); }
    const QImage &GrayIcon() const { return m_iconGray; }
    // The icon drawn for the current state.
    const QImage &CurrentIcon() const;

    QSize sizeHint() const override;

signals:
    // A sound that was set could not be played (no sound device, or a
    // file that is no PCM WAV file).
    void soundNotPlayed(const QString &wavPath, SoundPlayer::Result result);

protected:
    // The drawing steps, in order; a themed button replaces the first two.
    virtual void DrawBackground(QPainter &p, QRect &rect);
    virtual void DrawBorder(QPainter &p, const QRect &rect);
    virtual void DrawTheIcon(QPainter &p, bool hasText, const QRect &itemRect, QRect &captionRect, bool pressed,
                             bool disabled);
    virtual void DrawTheBitmap(QPainter &p, bool hasText, const QRect &itemRect, QRect &captionRect, bool pressed,
                               bool disabled);
    virtual void DrawTheText(QPainter &p, const QString &text, const QRect &itemRect, QRect captionRect, bool pressed,
                             bool disabled);

    bool IsPressedLook() const;
    bool IsDefaultButton() const { return isDefault(); }

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

    // Switches the classes below change after construction.
    bool m_bIsFlat = true;
    bool m_bDrawBorder = true;
    bool m_bDrawFlatFocus = false;

private:
    void EndHover();
    void OnClicked();
    void PlaySound(const QString &path);
    // Places an image of `size` for the current look: beside the text at
    // the left margin, or centred without text.
    QRect PlaceImage(const QSize &size, bool hasText, const QRect &itemRect, QRect &captionRect, bool pressed) const;
    const QImage &CurrentBitmap() const;

    bool m_bMouseOnButton = false;
    bool m_bCheckBoxMode = false;
    int m_imageMargin = 3;
    QPoint m_pressedOffset{1, 1};
    QColor m_crInBack, m_crInFore, m_crOutBack, m_crOutFore, m_crFocusBack, m_crFocusFore;
    QImage m_iconIn, m_iconOut, m_iconGray;
    QImage m_bitmapIn, m_bitmapOut, m_bitmapGray;
    QPointer<QMenu> m_menu;
    std::function<void(QMenu &)> m_announceMenu;
    bool m_bMenuPushed = false;
    QString m_strURL;
    UiServices *m_services = nullptr;
    QString m_tooltip;
    bool m_bTooltipActive = false;
    QString m_hoverSound, m_clickSound;
    SoundPlayer *m_soundPlayer = nullptr;
    SoundPlayer::Result m_lastSound = SoundPlayer::Result::kPlayed;
};

// A push button that draws itself: background, frame, icon and centred
// text, with a flat look that shows a frame only while the mouse is over
// it, a generated grey icon when disabled, and an optional check-box mode.
#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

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

    // A button of the check-box kinds toggles on each click and stays
    // drawn pressed while checked.
    void SetCheckBoxMode(bool on);

    bool IsHovering() const { return m_bMouseOnButton; }
    bool HasIcon() const { return !m_iconIn.isNull(); }
    const QImage &GrayIcon() const { return m_iconGray; }
    // The icon drawn for the current state.
    const QImage &CurrentIcon() const;

    QSize sizeHint() const override;

protected:
    // The drawing steps, in order; a themed button replaces the first two.
    virtual void DrawBackground(QPainter &p, QRect &rect);
    virtual void DrawBorder(QPainter &p, const QRect &rect);
    virtual void DrawTheIcon(QPainter &p, bool hasText, const QRect &itemRect, QRect &captionRect,
                             bool pressed, bool disabled);
    virtual void DrawTheText(QPainter &p, const QString &text, const QRect &itemRect, QRect captionRect,
                             bool pressed, bool disabled);

    bool IsPressedLook() const;
    bool IsDefaultButton() const { return isDefault(); }

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Switches the classes below change after construction.
    bool m_bIsFlat = true;
    bool m_bDrawBorder = true;
    bool m_bDrawFlatFocus = false;

private:
    void EndHover();

    bool m_bMouseOnButton = false;
    bool m_bCheckBoxMode = false;
    int m_imageMargin = 3;
    QPoint m_pressedOffset{1, 1};
    QColor m_crInBack, m_crInFore, m_crOutBack, m_crOutFore, m_crFocusBack, m_crFocusFore;
    QImage m_iconIn, m_iconOut, m_iconGray;
};

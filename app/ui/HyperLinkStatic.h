// A text label that acts as a link: link colour, underline and hand cursor
// while the mouse is over it, the address as its tooltip, opens the address
// when clicked and then shows the visited colour.
//
// Only web and mail addresses are opened (see SafeOpen); a failed open
// beeps and leaves the link unvisited.
#pragma once

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>

class UiServices;

// What a link sends its parent when clicked, if it was asked to: the
// link's control id, and room for the parent's answer.
class HyperlinkClickedEvent : public QEvent {
public:
    explicit HyperlinkClickedEvent(int id) : QEvent(Type()), id_(id) {}
    int Id() const { return id_; }
    // The parent's answer, returned by NotifyParent (0 unless it sets one).
    int answer = 0;
    // The event type, registered once for the whole program.
    static QEvent::Type Type();

private:
    int id_;
};
// Registers the event type at start-up (Type() also does on first use).
void InitHyperlinkMessage();

class CHyperLinkStatic : public QLabel {
    Q_OBJECT
public:
    enum : int { kUnderlineNever = 0, kUnderlineAlways = 1, kUnderlineHover = -1 };
    static constexpr int kHoverPeriodMs = 100;

    explicit CHyperLinkStatic(UiServices &services, QWidget *parent = nullptr);

    void SetURL(const QString &address);
    QString GetURL() const { return m_strURL; }
    void SetVisited(bool visited);
    bool IsVisited() const { return m_bVisited; }
    void SetUnderline(int mode);
    void SetLinkText(const QString &text);

    // Above 32 when the address was handed to the desktop (36 for an empty
    // address, which opens nothing and still counts), else 0.
    int GotoURL(const QString &address);
    // Sends the parent a HyperlinkClickedEvent when the notify switch is
    // on (it is off unless turned on here); the parent's answer, else 0.
    int NotifyParent();
    void SetNotifyParent(bool notify) { m_bNotifyParent = notify; }

    bool IsHovering() const { return m_bHovering; }
    QColor CurrentColour() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void OnClicked();
    void OnTimer();
    void EndHover();
    void PositionWindow();
    void ApplyLook();

    UiServices &m_services;
    const QColor m_crLinkColour{0, 0, 238};
    const QColor m_crVisitedColour{85, 26, 139};
    const QColor m_crHoverColour{255, 0, 0};
    bool m_bHovering = false;
    bool m_bVisited = false;
    int m_nUnderline = kUnderlineHover;
    const bool m_bAdjustToFit = true;
    const bool m_bGotoURL = true;
    bool m_bNotifyParent = false;
    QString m_strURL;
    QTimer m_hoverTimer;
};

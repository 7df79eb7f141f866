// A text label that acts as a link: link colour, underline and hand cursor
// while the mouse is over it, the address as its tooltip, opens the address
// when clicked and then shows the visited colour.
//
// Only web and mail addresses are opened (see SafeOpen); a failed open
// beeps and leaves the link unvisited.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QTimer>

class UiServices;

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
    // Tells the parent about a click when the notify switch is on (it is
    // off in this program); the parent's answer, else 0.
    int NotifyParent();

    bool IsHovering() const { return m_bHovering; }
    QColor CurrentColour() const;

signals:
    // Sent by NotifyParent with the control's id.
    void hyperlinkClicked(int id);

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
    const bool m_bNotifyParent = false;
    QString m_strURL;
    QTimer m_hoverTimer;
};

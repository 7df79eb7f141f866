#include "HyperLinkStatic.h"

#include "SafeOpen.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

QEvent::Type HyperlinkClickedEvent::Type()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void InitHyperlinkMessage() { HyperlinkClickedEvent::Type(); }

CHyperLinkStatic::CHyperLinkStatic(UiServices &services, QWidget *parent) : QLabel(parent), m_services(services)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAutoFillBackground(false);
    m_hoverTimer.setInterval(kHoverPeriodMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] { OnTimer(); });
    ApplyLook();
}

void CHyperLinkStatic::SetURL(const QString &address)
{
    m_strURL = address;
    if (text().isEmpty())
        SetLinkText(address);
    setToolTip(address);
    PositionWindow();
}

void CHyperLinkStatic::SetVisited(bool visited)
{
    m_bVisited = visited;
    ApplyLook();
}

void CHyperLinkStatic::SetUnderline(int mode)
{
    if (mode == m_nUnderline)
        return;
    m_nUnderline = mode;
    ApplyLook();
}

void CHyperLinkStatic::SetLinkText(const QString &text)
{
    setText(text);
    PositionWindow();
}

QColor CHyperLinkStatic::CurrentColour() const
{
    return m_bHovering ? m_crHoverColour : m_bVisited ? m_crVisitedColour : m_crLinkColour;
}

void CHyperLinkStatic::ApplyLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, CurrentColour());
    setPalette(pal);
    QFont f = font();
    f.setUnderline(m_nUnderline == kUnderlineAlways || (m_nUnderline == kUnderlineHover && m_bHovering));
    setFont(f);
    update();
}

int CHyperLinkStatic::GotoURL(const QString &address)
{
    if (address.isEmpty())
        return 36;
    // No fallback to a browser command line: an address that the desktop
    // can't open stays unopened.
    return OpenWebAddress(m_services, address) ? 33 : 0;
}

int CHyperLinkStatic::NotifyParent()
{
    if (!m_bNotifyParent || !parentWidget())
        return 0;
    HyperlinkClickedEvent event(objectName().toInt());
    QCoreApplication::sendEvent(parentWidget(), &event);
    return event.answer;
}

void CHyperLinkStatic::OnClicked()
{
    m_bHovering = false;
    const int r = m_bGotoURL ? GotoURL(m_strURL) : 33;
    if (r > 32)
        SetVisited(true);
    else {
        m_bVisited = false;
        ApplyLook();
        QApplication::beep();
    }
    NotifyParent();
}

void CHyperLinkStatic::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bHovering) {
        m_bHovering = true;
        ApplyLook();
        m_hoverTimer.start();
    }
    QLabel::mouseMoveEvent(event);
}

void CHyperLinkStatic::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
}

void CHyperLinkStatic::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    EndHover();
}

void CHyperLinkStatic::OnTimer()
{
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        EndHover();
}

void CHyperLinkStatic::EndHover()
{
    m_hoverTimer.stop();
    if (!m_bHovering)
        return;
    m_bHovering = false;
    ApplyLook();
}

void CHyperLinkStatic::PositionWindow()
{
    if (!m_bAdjustToFit)
        return;
    // Measured with the underlined font, which is never narrower.
    QFont f = font();
    f.setUnderline(true);
    const QFontMetrics fm(f);
    const QSize textSize = fm.size(Qt::TextSingleLine, text());
    const int frame = 2 * frameWidth() + 2 * margin();
    const int w = textSize.width() + frame, h = textSize.height() + frame;
    QRect g = geometry();
    const Qt::Alignment a = alignment();
    QRect fitted(g.topLeft(), QSize(w, h));
    if (a & Qt::AlignHCenter)
        fitted.moveLeft(g.center().x() - (w - 1) / 2);
    else if (a & Qt::AlignRight)
        fitted.moveRight(g.right());
    if (a & Qt::AlignVCenter)
        fitted.moveTop(g.center().y() - (h - 1) / 2);
    setFixedSize(fitted.size());
    if (!parentWidget() || !parentWidget()->layout())
        setGeometry(fitted);
}

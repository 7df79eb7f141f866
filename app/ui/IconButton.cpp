#include "IconButton.h"

#include "AppIcons.h"
#include "IconFilters.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

CIconButton::CIconButton(QWidget *parent) : QPushButton(parent)
{
    const QPalette pal = palette();
    m_crInBack = m_crOutBack = m_crFocusBack = pal.color(QPalette::Button);
    m_crInFore = m_crOutFore = m_crFocusFore = pal.color(QPalette::ButtonText);
    setAttribute(Qt::WA_Hover);
}

int CIconButton::SetIcon(int idIn, int idOut)
{
    QImage in = appicons::Load(idIn);
    QImage out;
    if (idOut == kLumaCopy)
        out = CreateLumaIcon(in);
    else if (idOut == kDarkerCopy)
        out = CreateDarkerIcon(in);
    else if (idOut != kNoIcon)
        out = appicons::Load(idOut);
    return SetIcon(in, out);
}

int CIconButton::SetIcon(const QImage &in, const QImage &out)
{
    m_iconIn = m_iconOut = m_iconGray = QImage();
    if (in.isNull()) {
        update();
        return 1;
    }
    m_iconIn = in.convertToFormat(QImage::Format_ARGB32);
    m_iconGray = CreateGrayscaleIcon(m_iconIn);
    if (!out.isNull())
        m_iconOut = out.convertToFormat(QImage::Format_ARGB32);
    updateGeometry();
    update();
    return 0;
}

void CIconButton::SetCheckBoxMode(bool on)
{
    m_bCheckBoxMode = on;
    setCheckable(on);
}

bool CIconButton::IsPressedLook() const
{
    return isDown() || (m_bCheckBoxMode && isChecked());
}

const QImage &CIconButton::CurrentIcon() const
{
    if (!isEnabled() && !m_iconGray.isNull())
        return m_iconGray;
    bool inLook = IsPressedLook() || (!m_bCheckBoxMode && m_bMouseOnButton);
    return (!m_iconOut.isNull() && !inLook) ? m_iconOut : m_iconIn;
}

QSize CIconButton::sizeHint() const
{
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int iconW = HasIcon() ? m_iconIn.width() + 2 * m_imageMargin : 0;
    const int iconH = HasIcon() ? m_iconIn.height() + 2 * m_imageMargin : 0;
    return QSize(iconW + label.width() + 24, qMax(iconH, label.height() + 12));
}

void CIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool pressed = IsPressedLook();
    const bool disabled = !isEnabled();
    QRect item = rect();
    DrawBackground(p, item);
    DrawBorder(p, item);
    QRect caption = item;
    const QString caption_text = text();
    if (HasIcon())
        DrawTheIcon(p, !caption_text.isEmpty(), item, caption, pressed, disabled);
    if (!caption_text.isEmpty())
        DrawTheText(p, caption_text, item, caption, pressed, disabled);
    if ((!m_bIsFlat || m_bDrawFlatFocus) && hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void CIconButton::DrawBackground(QPainter &p, QRect &rect)
{
    if (!m_bIsFlat && (hasFocus() || isDefault())) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
    }
    QColor back = (m_bMouseOnButton || IsPressedLook()) ? m_crInBack : hasFocus() ? m_crFocusBack : m_crOutBack;
    p.fillRect(rect, back);
}

namespace {

// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight`
// on the other two.
void Draw3dRect(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

void CIconButton::DrawBorder(QPainter &p, const QRect &rect)
{
    const QPalette pal = palette();
    const QColor shadow = pal.color(QPalette::Dark), light = pal.color(QPalette::Light);
    if (IsPressedLook()) {
        if (!m_bIsFlat) {
            p.setPen(shadow);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect.adjusted(0, 0, -1, -1));
        } else if (m_bDrawBorder) {
            Draw3dRect(p, rect, shadow, light);
        }
        return;
    }
    if (!m_bIsFlat) {
        Draw3dRect(p, rect, light, pal.color(QPalette::Shadow));
        Draw3dRect(p, rect.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight), shadow);
    } else if (m_bMouseOnButton && m_bDrawBorder) {
        Draw3dRect(p, rect, light, shadow);
    }
}

void CIconButton::DrawTheIcon(QPainter &p, bool hasText, const QRect &itemRect, QRect &captionRect, bool pressed,
                              bool disabled)
{
    const QImage &icon = CurrentIcon();
    QRect image(QPoint(0, 0), icon.size());
    if (hasText) {
        image.moveTopLeft(QPoint(itemRect.left() + m_imageMargin, itemRect.center().y() - icon.height() / 2));
        captionRect.setLeft(image.right() + m_imageMargin);
    } else {
        image.moveCenter(itemRect.center());
    }
    if (pressed && !m_bCheckBoxMode)
        image.translate(m_pressedOffset);
    if (disabled && m_iconGray.isNull())
        p.setOpacity(0.5);
    p.drawImage(image.topLeft(), icon);
    p.setOpacity(1.0);
}

void CIconButton::DrawTheText(QPainter &p, const QString &text, const QRect &, QRect captionRect, bool pressed,
                              bool disabled)
{
    if (pressed && !m_bCheckBoxMode)
        captionRect.translate(m_pressedOffset);
    QColor fore = m_bMouseOnButton || pressed ? m_crInFore : hasFocus() ? m_crFocusFore : m_crOutFore;
    p.setPen(disabled ? palette().color(QPalette::Disabled, QPalette::ButtonText) : fore);
    p.drawText(captionRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text);
}

void CIconButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    // A drag that started elsewhere doesn't light the button up.
    if (!m_bIsFlat || m_bMouseOnButton || (QApplication::mouseButtons() & Qt::LeftButton))
        return;
    m_bMouseOnButton = true;
    update();
}

void CIconButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    EndHover();
}

void CIconButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    EndHover();
}

void CIconButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        EndHover();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        EndHover();
    if (event->type() == QEvent::PaletteChange) {
        const QPalette pal = palette();
        m_crInBack = m_crOutBack = m_crFocusBack = pal.color(QPalette::Button);
        m_crInFore = m_crOutFore = m_crFocusFore = pal.color(QPalette::ButtonText);
    }
}

void CIconButton::EndHover()
{
    if (m_bIsFlat && m_bMouseOnButton) {
        m_bMouseOnButton = false;
        update();
    }
}

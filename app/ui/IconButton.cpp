#include "IconButton.h"

#include "AppIcons.h"
#include "IconFilters.h"
#include "SafeOpen.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFocusRect>

CIconButton::CIconButton(QWidget *parent) : QPushButton(parent)
{
    const QPalette pal = palette();
    m_crInBack = m_crOutBack = m_crFocusBack = pal.color(QPalette::Button);
    m_crInFore = m_crOutFore = m_crFocusFore = pal.color(QPalette::ButtonText);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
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
    m_bitmapIn = m_bitmapOut = m_bitmapGray = QImage();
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

namespace {

// The bitmap with every pixel of the transparent colour left out.
QImage Masked(const QImage &bitmap, QRgb transparent)
{
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                line[x] = 0;
    }
    return out;
}

}  // namespace

int CIconButton::SetBitmaps(const QImage &in, QRgb transparentIn, const QImage &out, QRgb transparentOut)
{
    m_iconIn = m_iconOut = m_iconGray = QImage();
    m_bitmapIn = m_bitmapOut = m_bitmapGray = QImage();
    if (in.isNull()) {
        update();
        return 1;
    }
    m_bitmapIn = Masked(in, transparentIn);
    m_bitmapGray = CreateGrayscaleIcon(m_bitmapIn);
    if (!out.isNull())
        m_bitmapOut = Masked(out, transparentOut);
    updateGeometry();
    update();
    return 0;
}

void CIconButton::SetMenu(QMenu *menu, std::function<void(QMenu &)> announce)
{
    m_menu = menu;
    m_announceMenu = std::move(announce);
}

void CIconButton::SetURL(const QString &address, UiServices &services)
{
    m_strURL = address;
    m_services = &services;
}

void CIconButton::SetBtnCursor(const QCursor &cursor) { setCursor(cursor); }

void CIconButton::SetTooltipText(const QString &text, bool activate)
{
    m_tooltip = text;
    // Plain text wider than 400 pixels is set as a fixed-width table, in
    // which the tooltip wraps it.
    if (fontMetrics().horizontalAdvance(text) > 400)
        setToolTip(QStringLiteral("<table width=\"400\"><tr><td>%1</td></tr></table>").arg(text.toHtmlEscaped()));
    else
        setToolTip(text);
    ActivateTooltip(activate);
}

void CIconButton::ActivateTooltip(bool active) { m_bTooltipActive = active; }

void CIconButton::SetSound(const QString &wavPath, bool hover, SoundPlayer &player)
{
    (hover ? m_hoverSound : m_clickSound) = wavPath;
    m_soundPlayer = &player;
}

void CIconButton::PlaySound(const QString &path)
{
    if (path.isEmpty() || !m_soundPlayer)
        return;
    m_lastSound = m_soundPlayer->Play(path);
    if (m_lastSound != SoundPlayer::Result::kPlayed)
        emit soundNotPlayed(path, m_lastSound);
}

void CIconButton::OnClicked()
{
    setFocus(Qt::MouseFocusReason);
    PlaySound(m_clickSound);
    if (m_bCheckBoxMode) {
        update();
    } else if (m_menu) {
        m_bMenuPushed = true;
        repaint();
        if (m_announceMenu)
            m_announceMenu(*m_menu);
        // exec triggers the chosen action itself.
        if (m_menu)
            m_menu->exec(mapToGlobal(rect().bottomLeft()));
        m_bMenuPushed = false;
        update();
    } else if (!m_strURL.isEmpty() && m_services) {
        OpenWebAddress(*m_services, m_strURL);
    }
}

bool CIconButton::event(QEvent *event)
{
    // An inactive tooltip is not shown at all.
    if (event->type() == QEvent::ToolTip && !m_bTooltipActive)
        return true;
    return QPushButton::event(event);
}

void CIconButton::SetCheckBoxMode(bool on)
{
    m_bCheckBoxMode = on;
    setCheckable(on);
}

bool CIconButton::IsPressedLook() const { return isDown() || m_bMenuPushed || (m_bCheckBoxMode && isChecked()); }

const QImage &CIconButton::CurrentIcon() const
{
    if (!isEnabled() && !m_iconGray.isNull())
        return m_iconGray;
    bool inLook = IsPressedLook() || (!m_bCheckBoxMode && m_bMouseOnButton);
    return (!m_iconOut.isNull() && !inLook) ? m_iconOut : m_iconIn;
}

const QImage &CIconButton::CurrentBitmap() const
{
    if (!isEnabled())
        return m_bitmapGray;
    bool inLook = IsPressedLook() || (!m_bCheckBoxMode && m_bMouseOnButton);
    return (!m_bitmapOut.isNull() && !inLook) ? m_bitmapOut : m_bitmapIn;
}

QSize CIconButton::sizeHint() const
{
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, text());
    const QImage &image = HasIcon() ? m_iconIn : m_bitmapIn;
    const int iconW = image.isNull() ? 0 : image.width() + 2 * m_imageMargin;
    const int iconH = image.isNull() ? 0 : image.height() + 2 * m_imageMargin;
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
    if (HasBitmap())
        DrawTheBitmap(p, !caption_text.isEmpty(), item, caption, pressed, disabled);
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

QRect CIconButton::PlaceImage(const QSize &size, bool hasText, const QRect &itemRect, QRect &captionRect,
                              bool pressed) const
{
    QRect image(QPoint(0, 0), size);
    if (hasText) {
        image.moveTopLeft(QPoint(itemRect.left() + m_imageMargin, itemRect.center().y() - size.height() / 2));
        captionRect.setLeft(image.right() + m_imageMargin);
    } else {
        image.moveCenter(itemRect.center());
    }
    if (pressed && !m_bCheckBoxMode)
        image.translate(m_pressedOffset);
    return image;
}

void CIconButton::DrawTheBitmap(QPainter &p, bool hasText, const QRect &itemRect, QRect &captionRect, bool pressed,
                                bool)
{
    const QImage &bitmap = CurrentBitmap();
    p.drawImage(PlaceImage(bitmap.size(), hasText, itemRect, captionRect, pressed).topLeft(), bitmap);
}

void CIconButton::DrawTheIcon(QPainter &p, bool hasText, const QRect &itemRect, QRect &captionRect, bool pressed,
                              bool disabled)
{
    const QImage &icon = CurrentIcon();
    const QRect image = PlaceImage(icon.size(), hasText, itemRect, captionRect, pressed);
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
    PlaySound(m_hoverSound);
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

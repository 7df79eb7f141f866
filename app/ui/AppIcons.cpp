#include "AppIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace appicons {

namespace {

void DrawProgram(QPainter &p)
{
    // A page with a folded corner and a dashed cut line across it.
    QPainterPath page;
    page.moveTo(6, 2);
    page.lineTo(20, 2);
    page.lineTo(27, 9);
    page.lineTo(27, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    p.setPen(QPen(QColor(40, 70, 140), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(170, 195, 235));
    p.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
    p.setPen(QPen(QColor(200, 40, 40), 2, Qt::DashLine));
    p.drawLine(QPointF(3, 17), QPointF(30, 17));
}

// The round face of the action button, left ready to draw its white sign.
void DrawDisc(QPainter &p, const QColor &edge, const QColor &fill)
{
    p.setPen(QPen(edge, 1.5));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
}

void DrawIdle(QPainter &p)
{
    // A green disc with a white arrow: start.
    DrawDisc(p, QColor(20, 110, 40), QColor(50, 170, 70));
    p.drawPolygon(QPolygonF({QPointF(12, 9), QPointF(23, 16), QPointF(12, 23)}));
}

void DrawRunning(QPainter &p)
{
    // A red disc with a white square: stop.
    DrawDisc(p, QColor(140, 20, 20), QColor(210, 50, 50));
    p.drawRect(QRectF(11, 11, 10, 10));
}

}  // namespace

QImage Load(int id, int size)
{
    void (*draw)(QPainter &) = id == kProgram   ? DrawProgram
                               : id == kIdle    ? DrawIdle
                               : id == kRunning ? DrawRunning
                                                : nullptr;
    if (!draw)
        return QImage();
    if (size <= 0)
        size = 32;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    p.end();
    return image;
}

}  // namespace appicons

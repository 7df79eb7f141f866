#include "IconFilters.h"

#include <array>

namespace {

QRgb Grey(int g, int alpha) { return qRgba(g, g, g, alpha); }

// Calls `fn(pixel)` for every pixel of a copy of `icon` and returns it.
template <class F>
QImage MapPixels(const QImage &icon, F fn)
{
    QImage out = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = fn(line[x]);
    }
    return out;
}

bool IsBlack(QRgb p) { return (p & 0x00FFFFFF) == 0; }

}  // namespace

QImage CreateGrayscaleIcon(const QImage &icon)
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int a = 0; a < 256; ++a)
            t[a] = 255 - a;
        return t;
    }();
    return MapPixels(icon, [](QRgb p) {
        int c = 255 - (qBlue(p) + qGreen(p) + qRed(p)) / 3;
        if (qAlpha(p) == 0 && c == 255)
            return p;
        return Grey(table[c == 0 ? 1 : c], qAlpha(p));
    });
}

QImage CreateLumaIcon(const QImage &icon)
{
    return MapPixels(icon, [](QRgb p) {
        if (IsBlack(p))
            return p;
        int g = int(qGreen(p) * 0.587 + qBlue(p) * 0.114 + qRed(p) * 0.299);
        return Grey(g, qAlpha(p));
    });
}

QImage CreateDarkerIcon(const QImage &icon)
{
    return MapPixels(icon, [](QRgb p) { return IsBlack(p) ? p : DarkenColor(p, 0.25); });
}

QRgb DarkenColor(QRgb colour, double f)
{
    if (f <= 0.0 || f > 1.0)
        return colour;
    auto dark = [f](int c) { return int(c - f * c); };
    return qRgba(dark(qRed(colour)), dark(qGreen(colour)), dark(qBlue(colour)), qAlpha(colour));
}

// The generated variants of a button icon: the grey one for the disabled
// look, a luma-grey one and a darker one. All work on 32-bit ARGB images
// (not premultiplied) and keep each pixel's alpha.
#pragma once

#include <QImage>
#include <QRgb>

// Grey of the channel average, inverted through a 256-entry table so that
// pure white comes out 254 (never blends into a white page); a fully
// transparent black pixel is left as it is.
QImage CreateGrayscaleIcon(const QImage &icon);
// Grey of 0.299 red + 0.587 green + 0.114 blue (truncated); black stays.
QImage CreateLumaIcon(const QImage &icon);
// Every colour but black darkened by a quarter.
QImage CreateDarkerIcon(const QImage &icon);
// Each channel c becomes trunc(c - f * c); f outside (0, 1] changes nothing.
QRgb DarkenColor(QRgb colour, double f);

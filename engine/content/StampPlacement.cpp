// Anchor codes, rotation and offsets of stamps.
#include "StampPlacement.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>

int StandardFontCode(const char *name) {
    if (!name) return 0;
    static const struct {
        const char *name;
        int code;
    } kFonts[] = {
        {"Times-Roman", 100},     {"Times-Bold", 101},          {"Times-Italic", 102},
        {"Times-BoldItalic", 103}, {"Courier", 200},            {"Courier-Bold", 201},
        {"Courier-Oblique", 202}, {"Courier-BoldOblique", 203}, {"Helvetica", 300},
        {"Helvetica-Bold", 301},  {"Helvetica-Oblique", 302},   {"Helvetica-BoldOblique", 303},
        {"Symbol", 400},          {"ZapfDingbats", 500},
    };
    for (const auto &f : kFonts)
        if (strcasecmp(name, f.name) == 0) return f.code;
    return 0;
}

int NormalizeDegrees(long long degrees) { return int(((degrees % 360) + 360) % 360); }

void DegreeSinCos(double degrees, double &sine, double &cosine) {
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0) turned += 360.0;
    if (turned == 0.0) { sine = 0, cosine = 1; return; }
    if (turned == 90.0) { sine = 1, cosine = 0; return; }
    if (turned == 180.0) { sine = 0, cosine = -1; return; }
    if (turned == 270.0) { sine = -1, cosine = 0; return; }
    double a = turned * 0.017453292519943295;
    sine = std::sin(a);
    cosine = std::cos(a);
}

void RotatePoint(double &x, double &y, double degrees) {
    double s, c;
    DegreeSinCos(degrees, s, c);
    double nx = x * c + y * s;
    double ny = y * c - x * s;
    x = nx;
    y = ny;
}

void RotatedBoxExtent(double &width, double &height, double degrees) {
    double s, c;
    DegreeSinCos(degrees, s, c);
    double w = width * std::fabs(c) + height * std::fabs(s);
    double h = width * std::fabs(s) + height * std::fabs(c);
    width = w;
    height = h;
}

int TurnAnchorForRotation(int code, int pageRotation) {
    if (code > -1 || code < -8) return code;  // -9 (centre) and coordinates stay
    switch (pageRotation) {
    case 90:
        code += 2;
        if (code >= 0) code -= 8;
        break;
    case 180:
        code -= 4;
        if (code < -8) code += 8;
        break;
    case 270:
        code -= 2;
        if (code < -8) code += 8;
        break;
    default: break;
    }
    return code;
}

void ResolveStampPosition(const StampPageGeometry &page, int w, int h, int mx, int my, int &x, int &y,
                          int &centreX, int &centreY) {
    const int W = page.width, H = page.height;
    if (x == y && x >= -9 && x <= -1) {
        int code = TurnAnchorForRotation(x, page.rotation);
        switch (code) {
        case -1: x = mx, y = my, centreX = mx + w / 2, centreY = my + h / 2; return;
        case -2: x = (W - w) / 2, y = my, centreX = W / 2, centreY = my + h / 2; return;
        case -3: x = W - w - mx, y = my, centreX = W - w / 2 - mx, centreY = my + h / 2; return;
        case -4: x = W - w - mx, y = (H - h) / 2, centreX = W - (mx + w / 2), centreY = H / 2; return;
        case -5: x = W - w - mx, y = H - h - my, centreX = W - (mx + w / 2), centreY = H - h / 2 - my; return;
        case -6: x = (W - w) / 2, y = H - h - my, centreX = W / 2, centreY = H - (my + h / 2); return;
        case -7: x = mx, y = H - h - my, centreX = mx + w / 2, centreY = H - (my + h / 2); return;
        default: x = (W - w) / 2, y = (H - h) / 2, centreX = W / 2, centreY = H / 2; return;  // -9
        case -8: x = mx, y = (H - h) / 2, centreX = mx + w / 2, centreY = H / 2; return;
        }
    }
    // A corner given by the caller may sit anywhere in the int range.
    auto clamp = [](long long v) { return int(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v); };
    centreX = clamp((long long)x + w / 2);
    centreY = clamp((long long)y + h / 2);
}

void RotateOffsetForPage(int pageRotation, int xOffset, int yOffset, int &ox, int &oy) {
    // Offsets come from settings files: turning the lowest int must not overflow.
    auto neg = [](int v) { return v == INT_MIN ? INT_MAX : -v; };
    switch (pageRotation) {
    case 90: ox = yOffset, oy = xOffset; break;
    case 180: ox = neg(xOffset), oy = yOffset; break;
    case 270: ox = neg(yOffset), oy = neg(xOffset); break;
    default: ox = xOffset, oy = neg(yOffset); break;
    }
}

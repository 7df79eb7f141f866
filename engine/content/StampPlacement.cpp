// Anchor codes, rotation and offsets of stamps.
#include "StampPlacement.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>

// The result also steers the font lookup: RenderTextStamp takes any non-zero code for a standard
// font, and WriterStampTarget::FindFont asks for the built-in encoding on 400 and 500.
int StandardFontCode(const char *name)
{
    if (!name)
        return 0;
    static const struct {
        const char *name;
        int code;
    } kFonts[] = {
        // clang-format off
        {"Times-Roman", 100},     {"Times-Bold", 101},          {"Times-Italic", 102},
        {"Times-BoldItalic", 103}, {"Courier", 200},            {"Courier-Bold", 201},
        {"Courier-Oblique", 202}, {"Courier-BoldOblique", 203}, {"Helvetica", 300},
        {"Helvetica-Bold", 301},  {"Helvetica-Oblique", 302},   {"Helvetica-BoldOblique", 303},
        {"Symbol", 400},          {"ZapfDingbats", 500},
        // clang-format on
    };
    for (const auto &f : kFonts)
        if (strcasecmp(name, f.name) == 0)
            return f.code;
    return 0;
}

// A C++ remainder keeps the sign of the dividend, so one more turn is added before the second
// remainder: -90 becomes 270, and 360 goes through 0 and 360 back to 0.
int NormalizeDegrees(long long degrees) { return int(((degrees % 360) + 360) % 360); }

void DegreeSinCos(double degrees, double &sine, double &cosine)
{
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0)
        turned += 360.0;
    // The quarter turns can be compared with == because fmod is exact; sin and cos of a rounded
    // radian value would leave tiny residues instead of 0.
    if (turned == 0.0) {
        sine = 0, cosine = 1;
        return;
    }
    if (turned == 90.0) {
        sine = 1, cosine = 0;
        return;
    }
    if (turned == 180.0) {
        sine = 0, cosine = -1;
        return;
    }
    if (turned == 270.0) {
        sine = -1, cosine = 0;
        return;
    }
    double a = turned * 0.017453292519943295;
    sine = std::sin(a);
    cosine = std::cos(a);
}

void RotatePoint(double &x, double &y, double degrees)
{
    double s, c;
    DegreeSinCos(degrees, s, c);
    // Both results need the old x and y, so neither is stored until both are known. With y
    // downwards, (1, 0) turned by 90 gives (0, -1), which is up.
    double nx = x * c + y * s;
    double ny = y * c - x * s;
    x = nx;
    y = ny;
}

void RotatedBoxExtent(double &width, double &height, double degrees)
{
    double s, c;
    DegreeSinCos(degrees, s, c);
    // Absolute values keep the extents from going negative past 90 degrees. A box of 100 by 40
    // becomes 40 by 100 at 90 and stays 100 by 40 at 180.
    double w = width * std::fabs(c) + height * std::fabs(s);
    double h = width * std::fabs(s) + height * std::fabs(c);
    width = w;
    height = h;
}

int TurnAnchorForRotation(int code, int pageRotation)
{
    if (code > -1 || code < -8)
        return code;  // -9 (centre) and coordinates stay
    // Each quarter turn moves two places round the ring of eight codes, wrapping by 8. At 90, -1
    // becomes 1 and then -7: the displayed top left is the unrotated bottom left. Only these exact
    // values turn, so the caller normalises the rotation first.
    switch (pageRotation) {
    case 90:
        code += 2;
        if (code >= 0)
            code -= 8;
        break;
    case 180:
        code -= 4;
        if (code < -8)
            code += 8;
        break;
    case 270:
        code -= 2;
        if (code < -8)
            code += 8;
        break;
    default: break;
    }
    return code;
}

void ResolveStampPosition(const StampPageGeometry &page, int w, int h, int mx, int my, int &x, int &y, int &centreX,
                          int &centreY)
{
    // Sizes and corners may sit anywhere in the int range (a box measured
    // in a huge or negative font size): the sums are made wide, with the
    // same truncating divisions, and brought back into the range.
    auto clamp = [](long long v) { return int(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v); };
    const long long W = page.width, H = page.height, bw = w, bh = h, lx = mx, ly = my;
    long long nx, ny, cx, cy;
    // Equal values from -9 to -1 are always read as an anchor, so a corner at (-5, -5) cannot be
    // given as coordinates; (-5, -6) can.
    if (x == y && x >= -9 && x <= -1) {
        switch (TurnAnchorForRotation(x, page.rotation)) {
        case -1: nx = lx, ny = ly, cx = lx + bw / 2, cy = ly + bh / 2; break;
        case -2: nx = (W - bw) / 2, ny = ly, cx = W / 2, cy = ly + bh / 2; break;
        case -3: nx = W - bw - lx, ny = ly, cx = W - bw / 2 - lx, cy = ly + bh / 2; break;
        case -4: nx = W - bw - lx, ny = (H - bh) / 2, cx = W - (lx + bw / 2), cy = H / 2; break;
        // For a 100 by 40 box on a 594 by 792 page with margins of 1, the corner is (493, 751) and
        // the centre (543, 771).
        case -5: nx = W - bw - lx, ny = H - bh - ly, cx = W - (lx + bw / 2), cy = H - bh / 2 - ly; break;
        case -6: nx = (W - bw) / 2, ny = H - bh - ly, cx = W / 2, cy = H - (ly + bh / 2); break;
        case -7: nx = lx, ny = H - bh - ly, cx = lx + bw / 2, cy = H - (ly + bh / 2); break;
        case -8: nx = lx, ny = (H - bh) / 2, cx = lx + bw / 2, cy = H / 2; break;
        default: nx = (W - bw) / 2, ny = (H - bh) / 2, cx = W / 2, cy = H / 2; break;  // -9
        }
    } else {
        nx = x, ny = y, cx = x + bw / 2, cy = y + bh / 2;
    }
    x = clamp(nx), y = clamp(ny), centreX = clamp(cx), centreY = clamp(cy);
}

void RotateOffsetForPage(int pageRotation, int xOffset, int yOffset, int &ox, int &oy)
{
    // Offsets come from settings files: turning the lowest int must not overflow.
    auto neg = [](int v) { return v == INT_MIN ? INT_MAX : -v; };
    // Unrotated, only y changes sign, since PDF y runs upwards. On a page turned by 90, displayed
    // right is PDF up and displayed down is PDF right, so the offsets swap without a sign change.
    switch (pageRotation) {
    case 90: ox = yOffset, oy = xOffset; break;
    case 180: ox = neg(xOffset), oy = yOffset; break;
    case 270: ox = neg(yOffset), oy = neg(xOffset); break;
    default: ox = xOffset, oy = neg(yOffset); break;
    }
}

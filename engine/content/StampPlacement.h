// Where a stamp goes on a page: standard font codes, anchor positions that
// follow the page rotation, offsets, and the turned extent of a box.
//
// Positions here are top-down page coordinates (origin at the top-left
// corner of the unrotated page, y downwards), in whole points.
#pragma once

// Code of a standard-14 font name, compared without regard to case:
// Times 100..103, Courier 200..203, Helvetica 300..303, Symbol 400,
// ZapfDingbats 500; 0 for any other name (and for NULL).
int StandardFontCode(const char *name);

// An angle in whole degrees brought into 0..359, negative angles too.
int NormalizeDegrees(long long degrees);

// Sine and cosine of an angle in degrees; exact at multiples of 90 so that
// a box turned a quarter keeps its extents to the point.
void DegreeSinCos(double degrees, double &sine, double &cosine);

// Turns the point counter-clockwise by `degrees`:
// x' = x cos a + y sin a, y' = y cos a - x sin a.
void RotatePoint(double &x, double &y, double degrees);

// Replaces width and height by the extents of the axis-aligned box around
// the rectangle turned by `degrees` (any value; it is normalised first).
void RotatedBoxExtent(double &width, double &height, double degrees);

// Turns an anchor code (-1 top left, clockwise to -8 left centre, -9
// centre) so that it names the same corner of the page as displayed with
// /Rotate `pageRotation`. Other values are returned as they are.
int TurnAnchorForRotation(int code, int pageRotation);

struct StampPageGeometry {
    int width = 594;  // unrotated page size, points
    int height = 792;
    int rotation = 0;  // /Rotate: 0, 90, 180 or 270
};

// Box of w by h at x, y: equal anchor codes in x and y are turned with the
// page rotation and resolved with margins mx, my; anything else is the
// box's top-left corner as given. Gives the top-left corner and the centre.
void ResolveStampPosition(const StampPageGeometry &page, int w, int h, int mx, int my, int &x, int &y, int &centreX,
                          int &centreY);

// Offsets given as seen on the displayed page (y downwards), turned into
// amounts to add to PDF coordinates of the unrotated page.
void RotateOffsetForPage(int pageRotation, int xOffset, int yOffset, int &ox, int &oy);

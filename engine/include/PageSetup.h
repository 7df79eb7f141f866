// The page a canvas asks for: paper code or custom size, rotation, margins.
#pragma once

// Nine 32-bit values in this order. Paper code 0 means "custom": width and
// height are used as stored. Codes 1..12 name a size of the paper table
// (PaperSizeFor), which then wins over the stored width and height.
struct PageSetup {
    int paperCode = 1;
    int width = 594;   // points
    int height = 792;  // points
    int rotation = 0;  // degrees, snapped by StampCanvas::GetRotation
    int leftMargin = 64;
    int topMargin = 64;
    int rightMargin = 64;
    int bottomMargin = 64;
    int unitsCode = 4;  // stored and copied only
};

// Size in points of a paper code: 1 and the table's size for codes 1..12,
// 0 (width and height untouched) for any other code.
// Code 1 is 594 x 792: neither A4 (595 x 842) nor Letter (code 9).
int PaperSizeFor(int code, int &width, int &height);

// One text item of a canvas: what to write, in which font, where and how.
#pragma once

// Twenty fields in this order. The strings are NUL-terminated bytes in the
// ANSI code page (Windows-1252). A stamp built by the caller points at
// strings the caller keeps; StampCanvas::AddText stores a deep copy whose
// strings are malloc'd and released by StampCanvas::FreeDrawList.
struct TextStamp {
    const char *fontName = "Courier";
    const char *text = nullptr;  // may hold the text macros
    int x = 64;                  // points from the left edge; -1..-9 are anchor codes (then in y too)
    int y = 64;                  // points from the top edge, downwards
    int color = 255;             // Windows RGB: red in the lowest byte, then green, then blue
    int fontSize = 16;           // points
    int outline = 0;             // non-zero: stroked instead of filled
    int rotation = 0;            // degrees
    int background = 0;          // non-zero: stream goes before the page's own content
    int reservedFlag = 1;        // stored and copied only
    int wordWrap = 1;
    int boxWidth = -1;       // <= 0: fit the widest line
    int boxHeight = -1;      // <= 0: fit the lines
    int reservedValue = -1;  // stored and copied only
    int alignment = 0;       // 17 centre, 18 right, anything else left
    int xOffset = 0;         // points
    int yOffset = 0;         // points; positive moves down
    int linkKind = 0;        // 0 none, 1 web address, 2 page here, 3 file to launch, 4 page of another PDF
    const char *linkTarget = nullptr;
    int linkPage = 0;
};

// Drawing one text stamp: macros expanded, lines laid out and aligned, the
// block placed by anchor or coordinates on a page that may be turned,
// coloured, optionally outlined, linked, and its content stream flagged as
// background or foreground.
//
// The renderer speaks to the page through StampDrawTarget, the handful of
// operators a stamp needs. PdfDocument::DrawTextStamp hands it a target on
// the writer context; tests hand it a recorder with fixed glyph widths, so
// the placement arithmetic is checked without a font table.
#pragma once

#include <cstddef>
#include <string>

#include "StampMacros.h"
#include "StampPlacement.h"
#include "TextStamp.h"

// A rectangle in PDF coordinates (lower-left x, y, upper-right x, y).
struct StampRect {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class StampDrawTarget {
public:
    virtual ~StampDrawTarget() = default;

    // A font handle (0 or more), or a negative value when there is no such
    // font. `standard` is true for the 14 standard font names.
    virtual int FindFont(const char *name, bool standard) = 0;
    virtual void SetFont(int font, double size) = 0;
    virtual double StringWidth(const std::string &text, int font, double size) = 0;

    virtual void SaveGraphicsState() = 0;
    virtual void RestoreGraphicsState() = 0;
    virtual void Translate(double x, double y) = 0;
    virtual void Rotate(double degrees) = 0;
    // Fill and stroke colour together, components 0..1.
    virtual void SetRgbColor(double red, double green, double blue) = 0;
    // 0 fill, 1 stroke (outline text).
    virtual void SetTextRendering(int mode) = 0;

    virtual void SetTextPos(double x, double y) = 0;
    virtual void Show(const std::string &text) = 0;
    // Moves to the start of the next line by the text leading.
    virtual void NextLine() = 0;

    // Links over the stamp, each with an invisible border.
    virtual void AddWebLink(const StampRect &rect, const char *address) = 0;
    virtual void AddLocalLink(const StampRect &rect, int page) = 0;
    virtual void AddLaunchLink(const StampRect &rect, const char *file) = 0;
    virtual void AddPdfLink(const StampRect &rect, const char *file, int page) = 0;

    // Content streams of the open page so far.
    virtual int ContentStreamCount() = 0;
    // Ends the content stream that holds the stamp, begins a new one for
    // what follows, and gives every stream from index `first` up to (not
    // including) the new one the placement flag: 1 before the page's own
    // content, 0 after it.
    virtual void FinishStampStream(int first, int background) = 0;
};

// What the stamp needs to know about the page it is drawn on.
struct StampPage {
    StampPageGeometry geometry;  // unrotated size and /Rotate
    int originX = 0;             // lower-left corner of the page box
    int originY = 0;
    int pageCount = 0;  // pages of the document, for local links
};

// Draws the stamp. Returns 1 drawn; 0 when the work buffer cannot be had or
// the font is not found (nothing is drawn then).
int RenderTextStamp(const TextStamp &stamp, const StampPage &page, const StampMacroInputs &macros,
                    StampDrawTarget &target);

// Writes the name of the parameter that switches outline text,
// "textrendering", and its NUL into buffer. Returns 1, or 0 when the
// buffer of `size` bytes cannot hold them (it then holds "" when size > 0).
int CopyTextRenderingName(char *buffer, std::size_t size);

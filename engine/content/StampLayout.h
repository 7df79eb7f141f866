// Breaking a stamp text into lines that fit its box or the page, and
// padding lines with blanks for centre and right alignment.
//
// The width of a string comes from the caller (the text stamp measures
// with the current font), so the layout rules can be checked with any
// metric.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Width in points of a byte string in the stamp's font and size.
using StampMeasure = std::function<double(const std::string &)>;

constexpr int kMaxStampLines = 1024;
constexpr int kMaxAlignBlanks = 2047;

struct StampLines {
    int widest = 0;                  // widest recorded width, truncated
    std::vector<int> widths;         // per line, truncated to whole points
    std::vector<std::string> texts;  // per line, without line feeds
    int count() const { return int(texts.size()); }
};

struct StampLayoutBox {
    int size = 16;      // font size, points; limits lines by box height
    int boxWidth = 0;   // 0 or less: only the page width limits a line
    int boxHeight = 0;  // 0 or less: no line limit of its own
    bool wordWrap = true;
    int pageWidth = 594;  // lines stay within pageWidth - 2
};

// Fills `lines` (emptied first) from `text`. Every line takes at least one
// character, so a glyph wider than the box cannot stall the layout.
void LayoutStampLines(const StampMeasure &measure, const StampLayoutBox &box, const std::string &text,
                      StampLines &lines);

// Prefixes lines narrower than `boxWidth` with the blanks that move them
// towards the centre or the right edge without passing it. Recorded widths
// are left as they were.
void AlignStampLines(const StampMeasure &measure, int boxWidth, bool centre, bool right, StampLines &lines);

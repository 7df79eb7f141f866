// Line layout and alignment of stamp texts.
#include "StampLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Widths are kept in whole points, truncated toward zero; a metric that
// runs off the int range (or is not a number) must not make that undefined.
int TruncatedWidth(double w)
{
    if (std::isnan(w))
        return 0;
    if (w >= double(INT_MAX))
        return INT_MAX;
    if (w <= double(INT_MIN))
        return INT_MIN;
    return int(w);
}

class LineRecorder {
public:
    LineRecorder(const StampMeasure &measure, StampLines &lines) : measure_(measure), lines_(lines) {}

    void Record(std::string text)
    {
        int w = TruncatedWidth(measure_(text));
        if (w > lines_.widest)
            lines_.widest = w;
        lines_.widths.push_back(w);
        lines_.texts.push_back(std::move(text));
    }

private:
    const StampMeasure &measure_;
    StampLines &lines_;
};

}  // namespace

void LayoutStampLines(const StampMeasure &measure, const StampLayoutBox &box, const std::string &text,
                      StampLines &lines)
{
    lines = StampLines{};
    LineRecorder recorder(measure, lines);

    // Lines the box height admits; a box lower than one line still takes
    // the first line. Without a positive size there is no height to divide.
    int boxLimit = 0;
    if (box.boxHeight > 0 && box.size > 0)
        boxLimit = std::max(1, box.boxHeight / box.size);
    auto full = [&](bool testBox) {
        return lines.count() >= kMaxStampLines || (testBox && boxLimit && lines.count() >= boxLimit);
    };

    const std::size_t n = text.size();
    std::size_t start = 0;  // first byte of the line being collected
    std::size_t i = 0;      // byte being added
    while (true) {
        if (i >= n) {
            if (i > start)
                recorder.Record(text.substr(start, i - start));
            break;
        }
        if (text[i] == '\n') {
            recorder.Record(text.substr(start, i - start));
            start = ++i;
            if (full(true))
                break;
            continue;
        }
        int w = TruncatedWidth(measure(text.substr(start, i - start + 1)));
        const bool boxOverflow = box.boxWidth > 0 && w > box.boxWidth;
        const bool pageOverflow = !boxOverflow && w > (long long)box.pageWidth - 2;
        if (!boxOverflow && !pageOverflow) {
            ++i;
            continue;
        }

        // The line is cut before byte i. With word wrap it ends before the
        // last blank of the line instead, when there is one after its first byte.
        const std::size_t fit = i - start;
        std::size_t blank = 0;
        if (box.wordWrap)
            for (std::size_t k = fit; k-- > 1;)
                if (text[start + k] == ' ') {
                    blank = k;
                    break;
                }

        if (blank) {
            recorder.Record(text.substr(start, blank));
            i = start + blank;  // a box break keeps the blank as the next line's first byte
        } else if (fit == 0) {
            // One glyph wider than the room: it gets a line of its own.
            recorder.Record(text.substr(start, 1));
            ++i;
        } else {
            recorder.Record(text.substr(start, fit));
            // Past the page edge the rest of a word that did not fit is dropped.
            if (pageOverflow && box.wordWrap)
                while (i < n && text[i] != ' ' && text[i] != '\n')
                    ++i;
        }
        if (pageOverflow)
            while (i < n && text[i] == ' ')
                ++i;
        start = i;
        if (full(boxOverflow))
            break;
    }
}

void AlignStampLines(const StampMeasure &measure, int boxWidth, bool centre, bool right, StampLines &lines)
{
    if (!centre && !right)
        return;
    for (int j = 0; j < lines.count(); ++j) {
        if (lines.widths[j] >= boxWidth)
            continue;
        long long gap = (long long)boxWidth - lines.widths[j];
        if (centre)
            gap /= 2;
        if (gap <= 0)
            continue;

        // The most blanks (up to the cap) whose width stays below the gap.
        // The width of a run of blanks never falls as blanks are added when
        // one blank has a width, so a binary search finds it.
        auto fits = [&](int count) { return TruncatedWidth(measure(std::string(count, ' '))) < gap; };
        int taken;
        if (!(measure(" ") > 0)) {
            taken = kMaxAlignBlanks;  // blanks without width never reach the gap
        } else if (fits(kMaxAlignBlanks)) {
            taken = kMaxAlignBlanks;
        } else {
            int lo = 0, hi = kMaxAlignBlanks;  // fits(lo), !fits(hi)
            while (hi - lo > 1) {
                int mid = lo + (hi - lo) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            taken = lo;
        }
        if (taken > 0)
            lines.texts[j] = std::string(taken, ' ') + lines.texts[j];
    }
}

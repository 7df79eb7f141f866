// Drawing one text stamp through a StampDrawTarget.
#include "TextStampRenderer.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "StampLayout.h"

namespace {

// Stamp fields come from settings files and callers: sums of positions,
// offsets and sizes are done wide and brought back into the int range, so
// no value the user can type makes the arithmetic undefined.
int ClampToInt(long long v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

int TruncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

struct Placement {
    int rotation = 0;  // total, 0..359
    int size = 0;
    int boxWidth = 0, boxHeight = 0;  // extents on the page (turned when rotated)
    int unrotatedWidth = 0, unrotatedHeight = 0;
    int ox = 0, oy = 0;                          // offsets in PDF coordinates
    int x = 0, y = 0, centreX = 0, centreY = 0;  // top-down page coordinates
};

void AddStampLink(const TextStamp &stamp, const StampPage &page, const StampRect &rect, StampDrawTarget &target)
{
    const bool hasTarget = stamp.linkTarget && *stamp.linkTarget;
    switch (stamp.linkKind) {
    case 1:
        if (hasTarget)
            target.AddWebLink(rect, stamp.linkTarget);
        break;
    case 2: {
        int to = stamp.linkPage;
        if (to > page.pageCount)
            to = page.pageCount;
        if (to < 1)
            to = 1;
        target.AddLocalLink(rect, to);
        break;
    }
    case 3:
        if (hasTarget) {
            // Launch targets may be written with Windows folder separators.
            std::string file = stamp.linkTarget;
            for (char &c : file)
                if (c == '\\')
                    c = '/';
            target.AddLaunchLink(rect, file.c_str());
        }
        break;
    case 4: {
        // The page lies in another file, whose length we do not know: it is
        // only kept from going below the first page.
        int to = stamp.linkPage < 1 ? 1 : stamp.linkPage;
        if (hasTarget)
            target.AddPdfLink(rect, stamp.linkTarget, to);
        break;
    }
    default: break;
    }
}

// Sets the text position of the first line (and the turn about the box
// centre when rotated), then adds the link over the box.
void PlaceStampText(const TextStamp &stamp, const StampPage &page, const Placement &p, StampDrawTarget &target)
{
    const long long x0 = page.originX, y0 = page.originY, H = page.geometry.height;
    StampRect rect;
    if (p.rotation != 0) {
        const long long cx = x0 + p.ox + p.centreX;
        const long long cy = y0 + H + p.oy - p.centreY;
        target.Translate(double(cx), double(cy));
        target.Rotate(double(p.rotation));
        target.SetTextPos(double(-(p.unrotatedWidth / 2)), double((long long)(p.unrotatedHeight / 2) - p.size));
        rect = {double(cx - p.boxWidth / 2), double(cy - p.boxHeight / 2), double(cx + p.boxWidth / 2),
                double(cy + p.boxHeight / 2)};
    } else {
        const long long tx = x0 + p.ox + p.x;
        const long long ty = y0 + H + p.oy - p.size - p.y + 2;
        target.SetTextPos(double(tx), double(ty));
        rect = {double(tx), double(ty + p.size - p.boxHeight), double(tx + p.boxWidth), double(ty + p.size)};
    }
    AddStampLink(stamp, page, rect, target);
}

}  // namespace

int CopyTextRenderingName(char *buffer, std::size_t size)
{
    static const char kName[] = "textrendering";
    if (!buffer || size == 0)
        return 0;
    if (size < sizeof kName) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, kName, sizeof kName);
    return 1;
}

int RenderTextStamp(const TextStamp &stamp, const StampPage &page, const StampMacroInputs &macros,
                    StampDrawTarget &target)
{
    const std::size_t capacity = (stamp.text ? std::strlen(stamp.text) : 0) + kStampMacroSlack;
    std::unique_ptr<char[]> expanded(new (std::nothrow) char[capacity]);
    if (!expanded)
        return 0;
    ExpandStampMacros(macros, stamp.text, expanded.get(), capacity);

    const int firstStream = target.ContentStreamCount();

    // A stamp without a font name has no font to be drawn in.
    if (!stamp.fontName)
        return 0;
    const int font = target.FindFont(stamp.fontName, StandardFontCode(stamp.fontName) != 0);
    if (font < 0)
        return 0;
    const int size = stamp.fontSize;
    target.SetFont(font, double(size));

    Placement p;
    p.size = size;
    p.x = stamp.x == 0 ? 1 : stamp.x;
    p.y = stamp.y == 0 ? 1 : stamp.y;

    StampLines lines;
    {
        StampLayoutBox box;
        box.size = size;
        box.boxWidth = stamp.boxWidth;
        box.boxHeight = stamp.boxHeight;
        box.wordWrap = stamp.wordWrap != 0;
        box.pageWidth = page.geometry.width;
        auto measure = [&](const std::string &s) { return target.StringWidth(s, font, double(size)); };
        LayoutStampLines(measure, box, expanded.get(), lines);
        expanded.reset();

        p.boxWidth = stamp.boxWidth < 1 ? lines.widest : stamp.boxWidth;
        p.boxHeight = stamp.boxHeight < 1 ? ClampToInt((long long)(size + 2LL) * lines.count()) : stamp.boxHeight;
        AlignStampLines(measure, p.boxWidth, stamp.alignment == 17, stamp.alignment == 18, lines);
    }

    // The text turns by its own rotation plus the page's, so that it reads
    // at its own angle on the page as displayed. Any angle, negative ones
    // too, is brought into 0..359 first; a full turn is no turn.
    p.rotation = NormalizeDegrees((long long)stamp.rotation + page.geometry.rotation);
    if (p.rotation != 0) {
        p.unrotatedWidth = p.boxWidth;
        p.unrotatedHeight = p.boxHeight;
        double w = p.boxWidth, h = p.boxHeight;
        RotatedBoxExtent(w, h, p.rotation);
        p.boxWidth = TruncateToInt(w);
        p.boxHeight = TruncateToInt(h);
    }

    ResolveStampPosition(page.geometry, p.boxWidth, p.boxHeight, 1, 1, p.x, p.y, p.centreX, p.centreY);
    RotateOffsetForPage(page.geometry.rotation, stamp.xOffset, stamp.yOffset, p.ox, p.oy);

    target.SaveGraphicsState();
    target.SetFont(font, double(size));
    const unsigned colour = unsigned(stamp.color);
    target.SetRgbColor((colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
    if (stamp.outline)
        target.SetTextRendering(1);

    PlaceStampText(stamp, page, p, target);
    for (const std::string &line : lines.texts) {
        target.Show(line);
        target.NextLine();
    }

    if (stamp.outline)
        target.SetTextRendering(0);
    target.RestoreGraphicsState();

    // The stream that holds the stamp is the one that was open when it
    // began (the last counted).
    target.FinishStampStream(firstStream > 0 ? firstStream - 1 : 0, stamp.background != 0);
    return 1;
}

// What the text operators need of the graphics side: the current point and
// the decoration strokes.
#include "Formatter.h"
#include "OutputBuffer.h"
#include "text/TextContent.h"

void ZeroCurrentPoint(WriterContext *) {}

void StrokeDecoration(WriterContext *ctx, float width, float x1, float x2, float y)
{
    // A line is a path, which text objects cannot hold.
    EndTextObject(ctx);
    // Cap and dash are set explicitly: the line must be solid and end at
    // the string's ends whatever the surrounding content chose. q/Q keep
    // every change local to the line.
    WriteFormat(ctx, "q %f w 0 J [] 0 d %f %f m %f %f l S Q ", double(width), double(x1), double(y), double(x2),
                double(y));
}

// The paper table of PageSetup codes.
#include "PageSetup.h"

namespace {
struct PaperSize {
    int width, height;
};
// Index = paper code; entry 0 is "custom" and has no size.
constexpr PaperSize kPaperTable[] = {
    {0, 0},     {594, 792}, {2380, 3368}, {1684, 2380}, {1190, 1684}, {842, 1190}, {421, 595},
    {297, 421}, {501, 709}, {612, 792},   {612, 1008},  {1224, 792},  {792, 1224},
};
constexpr int kPaperCodes = int(sizeof(kPaperTable) / sizeof(kPaperTable[0]));
}  // namespace

int PaperSizeFor(int code, int &width, int &height)
{
    if (code < 1 || code >= kPaperCodes)
        return 0;
    width = kPaperTable[code].width;
    height = kPaperTable[code].height;
    return 1;
}

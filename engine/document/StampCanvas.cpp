// The canvas: a page setup and the list of items drawn on a page.
#include "StampCanvas.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

char *DuplicateString(const char *s) { return s ? strdup(s) : nullptr; }

void FreeString(const char *s) { free(const_cast<char *>(s)); }

void FreeNodeItem(DrawNode &node)
{
    switch (node.kind) {
    case kDrawText: {
        auto *stamp = static_cast<TextStamp *>(node.item);
        FreeString(stamp->fontName);
        FreeString(stamp->text);
        FreeString(stamp->linkTarget);
        delete stamp;
        break;
    }
    case kDrawImage: {
        auto *image = static_cast<ImageStamp *>(node.item);
        free(image->fileName);
        free(image->secondName);
        delete image;
        break;
    }
    case kDrawShape: delete static_cast<ShapeStamp *>(node.item); break;
    case kDrawTextBlock: {
        auto *block = static_cast<TextBlockStamp *>(node.item);
        free(block->fileName);
        free(block->fontName);
        delete block;
        break;
    }
    default: break;
    }
    node.item = nullptr;
}

// ((value mod 360) + 360) mod 360, then the nearest quarter turn; exact
// halves (45, 135, 225, 315) go to the lower quarter.
int SnapRotation(int value)
{
    int r = ((value % 360) + 360) % 360;
    if (r <= 45)
        return 0;
    if (r <= 135)
        return 90;
    if (r <= 225)
        return 180;
    if (r <= 315)
        return 270;
    return 0;
}

}  // namespace

StampCanvas::StampCanvas(int paperCode, int width, int height, int rotation, int leftMargin, int topMargin,
                         int rightMargin, int bottomMargin, int unitsCode)
{
    SetSetup(paperCode, width, height, rotation, leftMargin, topMargin, rightMargin, bottomMargin, unitsCode);
}

StampCanvas::~StampCanvas() { FreeDrawList(); }

void StampCanvas::InitBase()
{
    PageSetup defaults;
    SetSetup(defaults.paperCode, defaults.width, defaults.height, defaults.rotation, defaults.leftMargin,
             defaults.topMargin, defaults.rightMargin, defaults.bottomMargin, defaults.unitsCode);
    sourceDocument = nullptr;
    pageNumber = 0;
}

int StampCanvas::SetSetup(int paperCode, int width, int height, int rotation, int leftMargin, int topMargin,
                          int rightMargin, int bottomMargin, int unitsCode)
{
    setup = PageSetup{paperCode, width, height, rotation, leftMargin, topMargin, rightMargin, bottomMargin, unitsCode};
    // Nodes still in the list would be unreachable once the tail is reset,
    // so they are released here rather than leaked.
    FreeDrawList();
    return 1;
}

namespace {

// Links a node of `kind` holding `item` behind the tail; false (and the
// item left to the caller) when memory runs out.
bool Append(StampCanvas &canvas, int kind, void *item)
{
    auto *node = new (std::nothrow) DrawNode;
    if (!node)
        return false;
    node->kind = kind;
    node->item = item;
    canvas.tail->next = node;
    canvas.tail = node;
    return true;
}

}  // namespace

int StampCanvas::AddImage(const ImageStamp *stamp)
{
    auto *copy = stamp ? new (std::nothrow) ImageStamp(*stamp) : nullptr;
    if (!copy)
        return 0;
    copy->fileName = DuplicateString(stamp->fileName);
    copy->secondName = DuplicateString(stamp->secondName);
    if (Append(*this, kDrawImage, copy))
        return 1;
    DrawNode node{kDrawImage, copy, nullptr};
    FreeNodeItem(node);
    return 0;
}

int StampCanvas::AddShape(const ShapeStamp *stamp)
{
    auto *copy = stamp ? new (std::nothrow) ShapeStamp(*stamp) : nullptr;
    if (copy && Append(*this, kDrawShape, copy))
        return 1;
    delete copy;
    return 0;
}

int StampCanvas::AddTextBlock(const TextBlockStamp *stamp)
{
    auto *copy = stamp ? new (std::nothrow) TextBlockStamp(*stamp) : nullptr;
    if (!copy)
        return 0;
    copy->fileName = DuplicateString(stamp->fileName);
    copy->fontName = DuplicateString(stamp->fontName);
    if (Append(*this, kDrawTextBlock, copy))
        return 1;
    DrawNode node{kDrawTextBlock, copy, nullptr};
    FreeNodeItem(node);
    return 0;
}

int StampCanvas::AddText(const TextStamp *stamp)
{
    if (!stamp)
        return 0;
    auto *copy = new (std::nothrow) TextStamp(*stamp);
    auto *node = new (std::nothrow) DrawNode;
    if (!copy || !node) {
        delete copy;
        delete node;
        return 0;
    }
    copy->fontName = DuplicateString(stamp->fontName);
    copy->text = DuplicateString(stamp->text);
    copy->linkTarget = DuplicateString(stamp->linkTarget);
    node->kind = kDrawText;
    node->item = copy;
    tail->next = node;
    tail = node;
    return 1;
}

void StampCanvas::FreeDrawList()
{
    DrawNode *node = head.next;
    while (node) {
        DrawNode *next = node->next;
        FreeNodeItem(*node);
        delete node;
        node = next;
    }
    head.kind = kDrawEmpty;
    head.item = nullptr;
    head.next = nullptr;
    tail = &head;
}

int StampCanvas::GetWidth(int v)
{
    int tableWidth = 0, tableHeight = 0;
    bool inTable = PaperSizeFor(setup.paperCode, tableWidth, tableHeight) != 0;
    if (v <= 0)
        return inTable ? tableWidth : setup.width;
    if (inTable && setup.height <= 0)
        setup.height = tableHeight;
    setup.paperCode = 0;
    setup.width = v;
    return v;
}

int StampCanvas::GetHeight(int v)
{
    int tableWidth = 0, tableHeight = 0;
    bool inTable = PaperSizeFor(setup.paperCode, tableWidth, tableHeight) != 0;
    if (v <= 0)
        return inTable ? tableHeight : setup.height;
    if (inTable && setup.width <= 0)
        setup.width = tableWidth;
    setup.paperCode = 0;
    setup.height = v;
    return v;
}

int StampCanvas::GetRotation(int r)
{
    if (r > 0)
        setup.rotation = r;
    setup.rotation = SnapRotation(setup.rotation);
    return setup.rotation;
}

// A drawing carried from the application into the engine: a page setup and
// a singly linked list of items, replayed on a page by PdfDocument::Add.
#pragma once

#include "PageSetup.h"
#include "StampItems.h"
#include "TextStamp.h"

class PdfDocument;

// Item kinds of a DrawNode.
enum DrawNodeKind {
    kDrawEmpty = -1,     // the list head, never drawn
    kDrawText = 0,       // TextStamp
    kDrawImage = 1,      // ImageStamp
    kDrawShape = 2,      // ShapeStamp
    kDrawTextBlock = 3,  // TextBlockStamp
};

struct DrawNode {
    int kind = kDrawEmpty;
    void *item = nullptr;  // owned by the node; type by kind
    DrawNode *next = nullptr;
};

class StampCanvas {
public:
    StampCanvas(int paperCode = 1, int width = 594, int height = 792, int rotation = 0, int leftMargin = 64,
                int topMargin = 64, int rightMargin = 64, int bottomMargin = 64, int unitsCode = 4);
    // Releases whatever is still in the list.
    ~StampCanvas();
    // The tail points into the object itself, so a canvas is never copied.
    StampCanvas(const StampCanvas &) = delete;
    StampCanvas &operator=(const StampCanvas &) = delete;

    // The canvas part of a PdfDocument: PageSetup defaults, empty list, no source.
    void InitBase();
    // Stores the nine values and empties the list. Returns 1.
    int SetSetup(int paperCode, int width, int height, int rotation, int leftMargin, int topMargin, int rightMargin,
                 int bottomMargin, int unitsCode);
    // Appends a deep copy of the stamp (the caller keeps its own). Returns 1,
    // 0 when stamp is NULL or memory runs out.
    int AddText(const TextStamp *stamp);
    // The same for the other kinds of item.
    int AddImage(const ImageStamp *stamp);
    int AddShape(const ShapeStamp *stamp);
    int AddTextBlock(const TextBlockStamp *stamp);
    // Frees every node and its item; the list is empty afterwards and the
    // canvas can be filled again.
    void FreeDrawList();

    // v <= 0 queries, v > 0 sets (and turns the canvas into a custom size).
    int GetWidth(int v);
    int GetHeight(int v);
    // r > 0 stores r first; returns the stored rotation snapped to 0/90/180/270.
    int GetRotation(int r);

    PageSetup setup;
    DrawNode head;                          // kind -1, never drawn
    DrawNode *tail = &head;                 // last node; the head when empty
    PdfDocument *sourceDocument = nullptr;  // set only on a page handle
    int pageNumber = 0;                     // 1-based, meaningful only on a page handle
};

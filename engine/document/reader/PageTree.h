// The pages of a source as the reader library finds them in its page
// tree, and the geometry it gives each, worked out from our own parse of
// the tree's objects.
//
// The library builds its page list by fetching every page object through
// its own object-stream reader, which parses a whole object stream for
// almost every page of a large document; opening took longer than copying.
// This walk follows the library's rules (which kids count as pages, which
// faults end the list, how boxes and /Rotate are inherited and clipped),
// so the page list and the sizes are the ones the library would give.
#pragma once

#include <functional>
#include <vector>

#include "SourceValue.h"

namespace tolvane {


struct PageTreePage {
    int num = 0, gen = 0;
    double mediaX1 = 0, mediaY1 = 0, mediaX2 = 0, mediaY2 = 0;
    double cropX1 = 0, cropY1 = 0, cropX2 = 0, cropY2 = 0;
    int rotate = 0;
};

// What a walk learnt of the tree's shape besides its pages.
enum class PageTreeShape {
    kUnknown,  // the walk did not reach every node, or left the tree to the library
    kTree,     // every node reached, no inner node (one with a /Kids array) twice
    kShared,   // an inner node reached a second time: the walk stopped there
};

// Walks the tree of the catalog `root` (fetched), up to `claimed` pages
// (the library's page count). `fetch` reads an object by number and
// generation; `objects` is the cross-reference size. True when the walk
// could be made; false when a part of the tree is of a shape these rules
// don't cover (or is shared), and the caller asks the library itself.
bool WalkPageTree(const std::function<SourceValue(int num, int gen)> &fetch, const SourceValue &root, int claimed,
                  int objects, std::vector<PageTreePage> *pages, PageTreeShape *shape = nullptr);

}  // namespace tolvane

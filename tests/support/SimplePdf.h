// Small source files written by hand for tests: every byte is known, so a
// test can tell whether our output still begins with the file it was given.
#pragma once

#include <string>
#include <vector>

namespace testkit {

struct SimplePdfOptions {
    int pages = 1;
    int width = 600, height = 800;  // MediaBox, unrotated
    int rotation = 0;               // /Rotate of every page
    // Paint each page white first, so that anything drawn behind the
    // page's own content is hidden.
    bool opaque = false;
    // PDF text of the Info dictionary's /Title value (a literal "(...)" or
    // hex "<...>" string); empty for a file without Info.
    std::string title;
    // /CropBox of every page ("llx lly urx ury"); empty for none.
    std::string cropBox;
};

// A classic-xref PDF whose pages each hold a 20-point blue square with its
// lower-left corner at (140, 190), away from the edges and the centre.
std::string MakeSimplePdf(const SimplePdfOptions &options = {});

// A classic-xref PDF of these object bodies, numbered from 1, object 1
// its catalog; `trailerExtra` is added to the trailer (" /Info 5 0 R").
std::string AssemblePdf(const std::vector<std::string> &objects, const std::string &trailerExtra = "");

}  // namespace testkit

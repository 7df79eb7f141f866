// Page edits on a source the user chose, as the watermark pass makes them:
// the input is written to a file, opened (with a password when it asks
// for one) and gets a text stamp over every page, over a selection of
// pages, or a new page in front, either as an update appended in place or
// through a rewritten copy that replaces the file. Nothing may crash, leak
// or hang, and a file reported as updated must read back with its pages.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "SourceFuzzKit.h"
#include "TextStamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzzkit::ScratchPath("edit");
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(data), std::streamsize(size));
        if (!f)
            return 0;
    }
    std::unique_ptr<PdfDocument> doc = fuzzkit::OpenSourceFile(path);
    if (!doc) {
        std::remove(path.c_str());
        return 0;
    }
    TextStamp stamp;
    stamp.fontName = "Times-Roman";
    stamp.text = "DRAFT";
    stamp.x = stamp.y = -5;
    stamp.fontSize = 48;
    stamp.rotation = 45;
    StampCanvas canvas;
    canvas.AddText(&stamp);

    const int pages = doc->GetPageCount();
    int expected = pages;
    bool ok = true;
    switch (size % 3) {
    case 0:  // every page, one call each
        for (int n = 1; n <= std::min(pages, fuzzkit::kMaxPages); ++n)
            ok = doc->Add(&canvas, 1, n) == 1 && ok;
        break;
    case 1: {  // every second page, in one call
        std::string selection(size_t(pages), '\0');
        for (size_t i = 0; i < selection.size(); i += 2)
            selection[i] = 1;
        doc->SetOption(kOptionPageSelection, 0, 0, selection.data(), nullptr);
        ok = doc->Add(&canvas, 1, 0) == 1;
        break;
    }
    default:  // a new page in front of the first
        ok = doc->Add(&canvas, 0, 1) == 1;
        ++expected;
        break;
    }
    ok = doc->Close() == 1 && ok;
    doc.reset();
    if (ok && pages > 0)
        fuzzkit::ExpectReadsBack(path, expected);
    std::remove(path.c_str());
    return 0;
}

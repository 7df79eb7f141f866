// The split path over a source the user chose: open it from memory (with
// a password when it asks for one) and copy each page into an output of
// its own with the source's catalog, as a split into single pages does.
// Nothing may crash, leak or hang, and every output reported as written
// must read back with its one page.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "SourceFuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<PdfDocument> source = fuzzkit::OpenSource(data, size);
    if (!source)
        return 0;
    const std::string path = fuzzkit::ScratchPath("split");
    const int pages = std::min(source->GetPageCount(), fuzzkit::kMaxPages);
    for (int n = 1; n <= pages; ++n) {
        PdfDocument out;
        if (out.Create(path.c_str(), 14) != 1)
            return 0;
        PdfDocument *handle = source->SelectPage(n);
        bool ok = handle && out.Add(handle, -1, -1) == 1;
        ok = out.CopyCatalog(source.get()) == 1 && ok;
        ok = out.Close() == 1 && ok;
        if (ok)
            fuzzkit::ExpectReadsBack(path, 1);
        std::remove(path.c_str());
    }
    source->Close();
    return 0;
}

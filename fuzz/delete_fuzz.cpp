// The delete path over a source the user chose: open it from memory (with
// a password when it asks for one), copy every page but the deleted ones
// into one output with every catalog part and the annotations kept, and
// new information strings. Nothing may crash, leak or hang, and an output
// reported as written must read back with the pages kept.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "SourceFuzzKit.h"

namespace {

// Pages 10-19 as the benchmarks delete them; on a shorter source, every
// second page.
bool Deleted(int n, int pages) { return pages >= 20 ? n >= 10 && n <= 19 : pages > 1 && n % 2 == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<PdfDocument> source = fuzzkit::OpenSource(data, size);
    if (!source)
        return 0;
    const std::string path = fuzzkit::ScratchPath("delete");
    PdfDocument out;
    if (out.Create(path.c_str(), 14) != 1)
        return 0;
    for (int code : {kOptionCopyOutlines, kOptionCopyThreads, kOptionCopyAcroForm, kOptionCopyMetadata,
                     kOptionCopyViewerPrefs, kOptionCopyStructTree, kOptionCopyAnnots})
        out.SetOption(code, 1, 0, nullptr, nullptr);
    const int pages = std::min(source->GetPageCount(), fuzzkit::kMaxPages);
    bool ok = true;
    int kept = 0;
    for (int n = 1; n <= pages; ++n) {
        if (Deleted(n, pages))
            continue;
        PdfDocument *handle = source->SelectPage(n);
        ok = handle && out.Add(handle, -1, -1) == 1 && ok;
        ++kept;
    }
    ok = out.SetInfo("Title (kept)", nullptr, "", nullptr, nullptr, "fuzz") == 1 && ok;
    ok = out.CopyCatalog(source.get()) == 1 && ok;
    ok = out.Close() == 1 && ok;
    source->Close();
    if (ok && kept > 0)
        fuzzkit::ExpectReadsBack(path, kept);
    std::remove(path.c_str());
    return 0;
}

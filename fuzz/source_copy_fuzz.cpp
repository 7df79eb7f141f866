// Opens arbitrary bytes as a source and copies every page (up to a bound)
// into a new document, with the catalog. Nothing may crash, hang or leak,
// whatever the bytes hold.
#include <cstddef>
#include <cstdint>

#include "PdfDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PdfDocument source;
    // Both passwords, so that encrypted seeds get past the key check too.
    if (source.OpenMemory(data, size, "owner", "user") != 1)
        return 0;
    PdfDocument out;
    // The output goes to a device: all the writing, no file left behind.
    if (out.Create("/dev/null", 14) != 1)
        return 0;
    for (int code = 301; code <= 307; ++code)
        out.SetOption(code, 1, 0, nullptr, nullptr);
    const int pages = source.GetPageCount();
    for (int n = 1; n <= pages && n <= 64; ++n)
        out.Add(source.SelectPage(n), -1, -1);
    out.CopyCatalog(&source);
    char title[256];
    source.GetInfo(title, nullptr, nullptr, nullptr, nullptr, nullptr);
    out.Close();
    return 0;
}

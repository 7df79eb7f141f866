// One image file per input, opened by one importer and placed on a page of
// an in-memory document: whatever the bytes, the open either fails (-1)
// or writes an image the page can draw, and nothing crashes, hangs or
// allocates without bound.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageApi.h"
#include "WriterContext.h"

inline int FuzzImageFile(int code, const uint8_t *data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        const char *dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/tolvane-image-fuzz-" + std::to_string(getpid());
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Odd sizes read as PDF 1.5, where 16-bit samples stay 16-bit.
    WriterContext *ctx = CreateWriter(nullptr, size % 2 ? 15 : 14);
    if (ctx) {
        BeginPage(ctx, 200, 200, 0);
        for (int page = 1; page <= 2; ++page) {
            int handle = OpenImageFilePage(ctx, code, path.c_str(), page);
            if (handle >= 0) {
                PlaceImage(ctx, handle, 0, 0, 0.5f);
                CloseImage(ctx, handle);
            }
        }
        EndPage(ctx);
        CloseWriterDocument(ctx);
        int64_t length = 0;
        GetOutputData(ctx, &length);
        DeleteWriterContext(ctx);
    }
    std::remove(path.c_str());
    return 0;
}

// Opens arbitrary bytes as a source file and draws over its first pages,
// appending the update to the file: reading the source's own tables, the
// page rewrite, the resource merge and the update's end may never crash,
// hang or leak, whatever the bytes hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ColorState.h"
#include "DocumentAccess.h"
#include "GraphicsState.h"
#include "PdfDocument.h"
#include "UpdateSession.h"
#include "WriterRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char path[] = "/tmp/tolvane-edit-fuzz-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    bool written = write(fd, data, size) == ssize_t(size);
    close(fd);
    if (written) {
        PdfDocument doc;
        if (doc.Open(path, "owner", "user", nullptr, 0) == 1) {
            WriterContext *ctx = DocumentWriter(doc);
            // The source's tables as our own reader sees them, whatever the
            // reader library made of the file.
            if (BeginUpdateSession(ctx, path)) {
                for (int page = 1; page <= 3; page++) {
                    if (BeginPageEdit(ctx, page) != 1)
                        break;
                    SetColor(ctx, "fill", "rgb", 1, 0, 0, 0);
                    int spot = AddSpotColor(ctx, "Fuzz");
                    SetColor(ctx, "fill", "spot", float(spot), 0.5f, 0, 0);
                    Rect(ctx, 0, 0, 10, 10);
                    FillStroke(ctx);
                    SetContentPlacement(ctx, 0, page & 1);
                    EndPageEdit(ctx, page);
                    ctx->pagesTouched = 1;
                }
            }
            doc.Close();
        }
    }
    unlink(path);
    return 0;
}

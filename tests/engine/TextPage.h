// A writer context with one open page, uncompressed and with a fixed
// resource tag, for tests of the text and font operators: it hands out
// the bytes written since a mark and the errors reported.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "OutputBuffer.h"
#include "WriterRecord.h"

namespace textpage {

inline std::vector<std::pair<int, std::string>> &Errors()
{
    static std::vector<std::pair<int, std::string>> errors;
    return errors;
}

inline void RecordError(WriterContext *, int code, const char *text) { Errors().emplace_back(code, text ? text : ""); }
inline uint64_t FixedTick(WriterContext *) { return 4711; }
inline int64_t FixedTime(WriterContext *) { return 1767225600; }

class Page {
public:
    // A page of width x height on a document written to `path` (memory
    // when empty).
    explicit Page(const std::string &path = "", float width = 600, float height = 800, int version = 14)
    {
        Errors().clear();
        ctx = NewWriterContext(RecordError, nullptr, nullptr, nullptr, 0);
        ctx->tickFn = FixedTick;
        ctx->timeFn = FixedTime;
        ctx->versionCode = version;
        OpenOutput(ctx, path.empty() ? nullptr : path.c_str());
        ctx->compressionLevel = 0;
        BeginPage(ctx, width, height, 0);
        Mark();
    }
    ~Page()
    {
        if (ctx)
            FreeWriterContext(ctx);
    }
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    std::string tag() const { return ctx->resourceTag; }
    void Mark() { mark_ = Offset(); }
    // Bytes written since the last mark (the mark moves to the end).
    std::string Take()
    {
        std::string s(reinterpret_cast<const char *>(ctx->output->start) + mark_,
                      reinterpret_cast<const char *>(ctx->output->current));
        Mark();
        return s;
    }
    // Ends the page and the document: 1 on success.
    int Close()
    {
        if (ctx->page.pageId)
            EndPage(ctx);
        int rc = CloseWriterDocument(ctx);
        return rc;
    }

    WriterContext *ctx = nullptr;

private:
    size_t Offset() const { return size_t(ctx->output->current - ctx->output->start); }
    size_t mark_ = 0;
};

}  // namespace textpage

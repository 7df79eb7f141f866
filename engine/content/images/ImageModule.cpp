// The image module: its tables live from a document's set-up to its end;
// a page's resources list the XObjects it drew.
#include "ContentHooks.h"
#include "ImageTable.h"

namespace {

void ImagesDocumentInit(WriterContext *ctx)
{
    InitImageTable(ctx);
    InitXObjectTable(ctx);
}

void ImagesDocumentFree(WriterContext *ctx)
{
    FreeImageTable(ctx);
    FreeXObjectTable(ctx);
}

}  // namespace

extern const ContentModule kImageModule = {
    .name = "images",
    .documentInit = ImagesDocumentInit,
    .documentFree = ImagesDocumentFree,
    .writePageResources = WritePageXObjects,
    .getParameter = ImagesGetParameter,
};

// The content modules every writer context calls, and the public ways of
// making a context, which hand it this list. A new module is one folder
// defining its ContentModule and one line here.
//
// The order is the order of their calls (page ends run backwards): the
// graphics levels come first, so that a page's levels are reset before
// the text state resets the current one and restored after the text
// object is closed; page resources are written as listed, fonts first.
#include "ContentHooks.h"
#include "WriterRecord.h"

extern const ContentModule kGraphicsModule, kTextModule, kColorModule, kPatternModule, kAnnotationModule, kImageModule;

namespace {

const ContentModule *const kContentModules[] = {
    &kGraphicsModule, &kTextModule, &kColorModule, &kPatternModule, &kAnnotationModule, &kImageModule, nullptr,
};

}  // namespace

WriterContext *NewWriterContext(WriterErrorHook errorHook, WriterAllocHook allocHook, WriterReallocHook reallocHook,
                                WriterFreeHook freeHook, int32_t userValue)
{
    return NewWriterContextWith(kContentModules, errorHook, allocHook, reallocHook, freeHook, userValue);
}

WriterContext *NewDefaultWriterContext()
{
    // The engine's constant tables are compile-time data: there is no
    // start-up routine to run.
    return NewWriterContext(nullptr, nullptr, nullptr, nullptr, 0);
}

WriterContext *CreateWriterContext() { return NewDefaultWriterContext(); }

static WriterContext *CreateWriterWith(int (*open)(WriterContext *, const char *), const char *name,
                                       int32_t versionCode)
{
    WriterContext *ctx = NewDefaultWriterContext();
    if (!ctx)
        return nullptr;
    ctx->versionCode = versionCode;
    if (open(ctx, name) != 1) {
        DeleteWriterContext(ctx);
        return nullptr;
    }
    return ctx;
}

WriterContext *CreateWriter(const char *name, int32_t versionCode)
{
    return CreateWriterWith(OpenOutput, name, versionCode);
}

WriterContext *CreateWriterInPlace(const char *name, int32_t versionCode)
{
    return CreateWriterWith(OpenOutputInPlace, name, versionCode);
}

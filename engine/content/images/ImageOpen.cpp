// Opening an image: the importer reads the file into a record, the slot
// takes its values, and the XObject (with its palette and its mask) is
// written at once. Nothing is written unless the whole image can be.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "ContentStream.h"
#include "ImageXObject.h"

using namespace tolvane::images;

namespace {

using Reader = bool (*)(const char *, const ImageReadOptions &, ImageFile &, std::string &);

Reader ReaderFor(const char *type)
{
    if (strcasecmp(type, "png") == 0)
        return ReadPngFile;
    if (strcasecmp(type, "gif") == 0)
        return ReadGifFile;
    if (strcasecmp(type, "tiff") == 0)
        return ReadTiffFile;
    if (strcasecmp(type, "jpeg") == 0)
        return ReadJpegFile;
    return nullptr;
}

int TakeFreeSlot(WriterContext *ctx)
{
    if (!ctx->images)
        InitImageTable(ctx);
    for (size_t i = 0; i < ctx->images->slots.size(); ++i)
        if (!ctx->images->slots[i].inUse)
            return int(i);
    size_t first = ctx->images->slots.size();
    GrowImageTable(ctx);
    return first < ctx->images->slots.size() ? int(first) : -1;
}

// The slot's values from what the importer read. The record keeps the
// decoded rows and the strips until the XObjects are written.
void FillSlot(ImageRecord &r, const char *fileName, std::unique_ptr<ImageFile> file)
{
    r.inUse = 1;
    r.fileName = fileName;
    r.width = float(file->width);
    r.height = float(file->height);
    r.bitsPerComponent = file->bitsPerComponent;
    r.components = file->components;
    r.colorKind = file->colorKind;
    r.invert = file->invert ? 1 : 0;
    r.colorKey = file->colorKey ? 1 : 0;
    std::memcpy(r.key, file->key, sizeof r.key);
    r.palette = file->palette;
    r.paletteColors = int(file->palette.size() / 3);
    r.passThrough = file->passThrough ? 1 : 0;
    r.filter = file->passThrough ? file->filter : 0;
    r.predictor = file->predictor;
    r.decodeParms = file->decodeParms;
    r.resolutionX = file->resolutionX;
    r.resolutionY = file->resolutionY;
    if (file->passThrough && file->strips.size() > 1) {
        r.stripFlag = 0;
        r.rowsPerStrip = int(file->strips[0].rows);
    }
    r.file = std::move(file);
}

// A soft mask of the image's alpha, in a slot of its own.
int OpenSoftMask(WriterContext *ctx, const ImageRecord &image)
{
    int slot = TakeFreeSlot(ctx);
    if (slot < 0)
        return -1;
    ImageRecord &m = ctx->images->slots[size_t(slot)];
    m.inUse = 1;
    m.width = image.width;
    m.height = image.height;
    m.bitsPerComponent = image.file->alphaBits;
    m.components = 1;
    m.colorKind = kColorGray;
    MakeMemorySource(m.source, image.file->alpha.data(), image.file->alpha.size());
    if (!WriteImageXObject(ctx, slot, true, uint32_t(image.height))) {
        ResetImageSlot(ctx, m);
        return -1;
    }
    m.source = ImageDataSource{};
    return slot;
}

// Every strip's ranges must still be in the file.
bool StripsAvailable(const ImageRecord &r)
{
    for (const ImageStrip &strip : r.file->strips) {
        ImageDataSource probe;
        MakeFileSource(probe, r.fileName, strip.ranges);
        if (!FileSourceAvailable(probe))
            return false;
    }
    return true;
}

// Writes the slot's XObjects: the mask first, then one XObject per strip.
bool WriteSlot(WriterContext *ctx, int slot)
{
    ImageRecord *r = ImageSlot(ctx, slot);
    if (r->passThrough && (r->file->strips.empty() || !StripsAvailable(*r)))
        return false;
    if (!r->file->alpha.empty()) {
        int mask = OpenSoftMask(ctx, *r);
        r = ImageSlot(ctx, slot);  // the table may have grown
        if (mask < 0)
            return false;
        r->maskImage = mask;
        r->softMask = 1;
    }
    if (!r->passThrough) {
        MakeMemorySource(r->source, r->file->pixels.data(), r->file->pixels.size());
        return WriteImageXObject(ctx, slot, true, uint32_t(r->height));
    }
    const std::vector<ImageStrip> &strips = r->file->strips;
    for (size_t i = 0; i < strips.size(); ++i) {
        MakeFileSource(r->source, r->fileName, strips[i].ranges, &strips[i].prefix);
        if (!WriteImageXObject(ctx, slot, i == 0, strips[i].rows))
            return false;
    }
    return true;
}

bool Is(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

}  // namespace

int OpenImage(WriterContext *ctx, const char *type, const char *fileName, const char *option, int value)
{
    if (!IsLiveContext(ctx))
        return -1;
    CheckScope(ctx, kScopeDocument | kScopePage, "OpenImage");
    if (!type || !*type || !fileName || !*fileName || CurrentScope(ctx) == kScopeNone)
        return -1;
    if (ctx->versionCode == 12 && Is(option, "masked"))
        ReportError(ctx, kErrorNoPages, "OpenImage: masked images need PDF 1.3");
    Reader reader = ReaderFor(type);
    if (!reader)
        return -1;
    ImageReadOptions options;
    options.versionCode = ctx->versionCode;
    if (Is(option, "page"))
        options.page = value;
    if (options.page < 1)
        return -1;
    auto file = std::make_unique<ImageFile>();
    std::string why;
    if (!reader(fileName, options, *file, why)) {
        ReportErrorFormat(ctx, kContentErrorValue, "cannot open image %s: %s", fileName, why.c_str());
        return -1;
    }
    if (Is(option, "mask")) {
        // A stencil mask: one bit per pixel, painted where the bit is 0.
        if (file->bitsPerComponent != 1 || file->components != 1 || file->colorKind != kColorGray ||
            !file->alpha.empty()) {
            ReportErrorFormat(ctx, kContentErrorValue, "image %s is no 1-bit mask", fileName);
            return -1;
        }
        file->colorKind = kColorStencil;
        file->colorKey = false;
    }
    int mask = -1;
    if (Is(option, "masked")) {
        const ImageRecord *m = ImageSlot(ctx, value);
        if (!m || m->colorKind != kColorStencil) {
            ReportErrorFormat(ctx, kContentErrorValue, "image %d is no stencil mask", value);
            return -1;
        }
        mask = value;
    }
    int slot = TakeFreeSlot(ctx);
    if (slot < 0)
        return -1;
    ImageRecord &r = ctx->images->slots[size_t(slot)];
    ResetImageSlot(ctx, r);
    FillSlot(r, fileName, std::move(file));
    r.page = options.page;
    if (mask >= 0) {
        r.maskImage = mask;
        r.colorKey = 0;
    }
    bool ok;
    {
        ContentStreamPause pause(ctx);
        ok = WriteSlot(ctx, slot);
    }
    ImageRecord *written = ImageSlot(ctx, slot);
    if (!ok) {
        CloseImageSlot(ctx, slot);
        ReportErrorFormat(ctx, kContentErrorValue, "cannot write image %s", fileName);
        return -1;
    }
    // The XObjects hold the data now; only the values stay.
    written->file.reset();
    written->source = ImageDataSource{};
    return slot;
}

// The image XObject of a slot: its dictionary, its palette object and its
// body, passed through or deflated.
#include "ImageXObject.h"

#include "ColorState.h"
#include "ContentStream.h"
#include "Objects.h"

namespace {

const char *FilterName(int filter)
{
    static const char *const kNames[] = {"",          "LZWDecode",  "RunLengthDecode", "CCITTFaxDecode",
                                         "DCTDecode", "FlateDecode"};
    // Filter 4 gives DCTDecode; 0 and numbers outside the table give an empty name.
    return filter > 0 && filter <= 5 ? kNames[filter] : "";
}

// The colour components a /Decode array and /Colors count.
int DecodeComponents(const ImageRecord &r)
{
    switch (r.colorKind) {
    case kDeviceRGB: return 3;
    case kDeviceCMYK: return 4;
    default: return 1;
    }
}

// The dictionary entries after /Length (and the /Filter of a deflated
// body, which the stream writer adds).
std::string ImageEntries(WriterContext *ctx, const ImageRecord &r, uint32_t rows, int32_t paletteId,
                         int32_t maskObjectId)
{
    // The height comes from rows and not from the record, since an XObject may hold just one strip
    // of the image.
    std::string e = FormatString(ctx, "/Type /XObject /Subtype /Image /Width %d /Height %d ", int(r.width), int(rows));
    if (r.colorKind == tolvane::images::kColorStencil)
        e += "/ImageMask true /BitsPerComponent 1 ";
    else
        e += FormatString(ctx, "/BitsPerComponent %d ", r.bitsPerComponent);
    // A colour key goes before a mask image. Each component is written as a range with equal ends,
    // so exactly one colour is masked out: an RGB key of 255, 0, 0 becomes /Mask [255 255 0 0 0
    // 0].
    if (r.colorKey) {
        switch (r.colorKind) {
        case kDeviceGray:
        case kIndexed: e += FormatString(ctx, "/Mask [%d %d] ", r.key[0], r.key[0]); break;
        case kDeviceRGB:
            e += FormatString(ctx, "/Mask [%d %d %d %d %d %d] ", r.key[0], r.key[0], r.key[1], r.key[1], r.key[2],
                              r.key[2]);
            break;
        case kDeviceCMYK:
            e += FormatString(ctx, "/Mask [%d %d %d %d %d %d %d %d] ", r.key[0], r.key[0], r.key[1], r.key[1], r.key[2],
                              r.key[2], r.key[3], r.key[3]);
            break;
        default: ReportErrorFormat(ctx, kContentErrorState, "no colour-key mask for colour kind %d", r.colorKind);
        }
    } else if (maskObjectId > 0) {
        e +=
            FormatString(ctx, r.softMask ? "/SMask %ld 0 R " : "/Mask %ld 0 R ", OutputObjectNumber(ctx, maskObjectId));
    }
    // /Indexed takes the highest index and not the number of colours, so a palette of 256 is
    // written as 255. A stencil gets no /ColorSpace, because an image mask may not have one.
    if (r.colorKind == kIndexed)
        e += FormatString(ctx, "/ColorSpace [/Indexed /DeviceRGB %d %ld 0 R] ", r.paletteColors - 1,
                          OutputObjectNumber(ctx, paletteId));
    else if (r.colorKind != tolvane::images::kColorStencil)
        e += FormatString(ctx, "/ColorSpace /%s ", ColorSpaceKindName(r.colorKind));
    // These entries describe data copied with its own filter. For decoded rows the stream writer
    // adds the /Filter itself, and a second one here would clash with it.
    if (r.passThrough && r.filter) {
        e += FormatString(ctx, "/Filter [/%s] /DecodeParms [<<", FilterName(r.filter));
        // Predictors belong to LZWDecode and FlateDecode alone, and 1 means none.
        // /BitsPerComponent 8 and /Colors 1 are the PDF defaults and are left out, which is why
        // gray, indexed and stencil images write no /Colors.
        if ((r.filter == 5 || r.filter == 1) && r.predictor != 1) {
            e += FormatString(ctx, "/Predictor %d /Columns %d ", r.predictor, int(r.width));
            if (r.bitsPerComponent != 8)
                e += FormatString(ctx, "/BitsPerComponent %d ", r.bitsPerComponent);
            if (r.colorKind == kDeviceRGB)
                e += "/Colors 3 ";
            else if (r.colorKind == kDeviceCMYK)
                e += "/Colors 4 ";
            else if (r.colorKind != kDeviceGray && r.colorKind != kIndexed &&
                     r.colorKind != tolvane::images::kColorStencil)
                ReportErrorFormat(ctx, kContentErrorValue, "no /Colors for colour kind %d", r.colorKind);
        }
        if (r.filter == 3) {
            // 1728 is the PDF default of /Columns for CCITTFaxDecode, so that width needs no
            // entry.
            if (int(r.width) != 1728)
                e += FormatString(ctx, "/Columns %d ", int(r.width));
            e += FormatString(ctx, "/Rows %d ", int(rows));
        }
        if (!r.decodeParms.empty())
            e += r.decodeParms + " ";
        e += ">>] ";
    }
    if (r.invert) {
        e += "/Decode [1 0";
        // The first pair is already written, so the loop starts at 1: an RGB image gets [1 0 1 0 1
        // 0], an indexed one [1 0].
        for (int i = 1; i < DecodeComponents(r); ++i)
            e += " 1 0";
        e += "] ";
    }
    return e;
}

// The palette of an indexed image as a stream of its own.
int32_t WritePaletteObject(WriterContext *ctx, const ImageRecord &r)
{
    int32_t id = BeginDataStreamObject(ctx, nullptr, 1);
    if (!id)
        return 0;
    // The palette must hold at least three bytes for each of paletteColors; 4 colours write 12
    // bytes.
    WriteBytes(ctx, r.palette.data(), size_t(r.paletteColors) * 3);
    EndStreamObject(ctx);
    return id;
}

}  // namespace

ContentStreamPause::ContentStreamPause(WriterContext *ctx) : ctx_(ctx)
{
    // Data streams and scopes other than the page are left alone. paused_ records that a stream
    // was really ended, so the destructor begins a new one in that case only.
    if (CurrentScope(ctx) == kScopePage && ctx->stream.objectId && ctx->stream.isContent) {
        CloseTextObject(ctx);
        EndStreamObject(ctx);
        paused_ = true;
    }
}

ContentStreamPause::~ContentStreamPause()
{
    if (paused_)
        BeginStreamObject(ctx_);
}

// Writes the palette if needed, then the image stream, and enters the XObject in the table. For an
// image in strips it is called once per strip, with `first` set for the top one. PlaceImageAt
// counts upward from the first index, so no other XObject may be added between the strips.
bool WriteImageXObject(WriterContext *ctx, int slot, bool first, uint32_t rows)
{
    ImageRecord *r = ImageSlot(ctx, slot);
    if (!r || ctx->stream.objectId)
        return false;
    // The palette has to be a finished object before the image stream begins, because the image's
    // dictionary names its id and one stream cannot be written inside another. Later strips reuse
    // the id kept in the record.
    if (first && r->colorKind == kIndexed) {
        r->paletteObjectId = WritePaletteObject(ctx, *r);
        if (!r->paletteObjectId)
            return false;
    }
    int32_t maskObjectId = 0;
    // With a colour key set the mask is not looked up, since ImageEntries would not write it. A
    // mask that is closed or has no XObject leaves the id 0, and the image is written without a
    // mask.
    if (!r->colorKey && r->maskImage >= 0) {
        const ImageRecord *mask = ImageSlot(ctx, r->maskImage);
        if (mask && mask->xobjectIndex >= 0 && ctx->xobjects)
            maskObjectId = ctx->xobjects->entries[mask->xobjectIndex].objectId;
    }
    std::string entries = ImageEntries(ctx, *r, rows, r->paletteObjectId, maskObjectId);
    // Data that carries its own filter is copied as it is; decoded rows are
    // deflated (unless the compression level is 0).
    int32_t id = BeginDataStreamObject(ctx, entries.c_str(), r->passThrough ? 0 : 1);
    if (!id)
        return false;
    // A full table that cannot grow gives -1 here, but the stream already begun is still filled
    // and ended, so the output keeps a complete object. The failure shows in the return value.
    int index = AddXObject(ctx, kXObjectImage, id);
    if (first)
        r->xobjectIndex = index;
    CopyStreamData(ctx, r->source);
    EndStreamObject(ctx);
    // The failure is examined after EndStreamObject, so a short source does not leave the stream
    // open for whatever is written next.
    if (r->source.failed) {
        // The file changed under us after it was checked: the document
        // cannot hold what was asked of it.
        ReportFailure(ctx, kErrorShortWrite, "an image file could not be read to its end");
        return false;
    }
    return index >= 0;
}

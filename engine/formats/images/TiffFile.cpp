// TIFF: one page (directory) of the file. CCITT G3/G4 strips, deflate
// strips of 8-bit samples (or fewer bits without a predictor) and JPEG
// strips pass through, one XObject each; everything else is decoded, through the
// strips where the samples are plain gray, palette, RGB or CMYK, or
// through libtiff's RGBA reader for the rest (tiles, planes, other colour
// models).
#include <tiffio.h>

#include <cstring>

#include "ImageFile.h"

namespace tolvane::images {

namespace {

// A nonzero return tells libtiff the message is dealt with, so its global handlers print nothing;
// callers report through `why` instead.
int QuietHandler(TIFF *, void *, const char *, const char *, va_list) { return 1; }

// Closes the handle on whichever return ReadTiffFile takes. Pointers libtiff hands out, such as
// the colour map and strip lists, die with it and must not be kept in the image.
struct TiffCloser {
    TIFF *tif;
    ~TiffCloser()
    {
        if (tif)
            TIFFClose(tif);
    }
};

// The initial values stand in for tags a file leaves out. extraTypes points into libtiff's own
// memory, so it must not be freed and is good only while this directory stays current.
struct TiffTags {
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t bits = 1, samples = 1, photometric = 0, compression = 1, planar = 1, fillOrder = 1, predictor = 1,
             inkSet = INKSET_CMYK, extraCount = 0;
    uint16_t *extraTypes = nullptr;
    uint32_t t4Options = 0;
    bool tiled = false;
};

bool ReadTags(TIFF *tif, TiffTags &t)
{
    // Only the two dimensions are required; the other tags fall back to defaults.
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &t.width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &t.height))
        return false;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &t.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &t.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &t.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &t.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &t.fillOrder);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &t.predictor);
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &t.inkSet);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &t.extraCount, &t.extraTypes);
    // Without this tag libtiff reports a huge value meaning one strip for the whole page, so users
    // of the field clamp it to the height first.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &t.rowsPerStrip);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &t.photometric))
        t.photometric = t.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    // Only Group 3 data has these options; for other compressions they stay 0, which lets
    // CanPassThrough test them for Group 4 too.
    if (t.compression == COMPRESSION_CCITTFAX3)
        TIFFGetField(tif, TIFFTAG_T4OPTIONS, &t.t4Options);
    t.tiled = TIFFIsTiled(tif) != 0;
    return true;
}

// The colour kind and colour components of the plain colour models.
bool PlainColour(const TiffTags &t, int &kind, int &components)
{
    switch (t.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        kind = kColorGray;
        components = 1;
        return true;
    case PHOTOMETRIC_RGB:
        kind = kColorRgb;
        components = 3;
        // More than three samples still count as RGB: DecodeStrips cuts the surplus off, while
        // CanPassThrough demands an exact match.
        return t.samples >= 3;
    case PHOTOMETRIC_PALETTE:
        kind = kColorIndexed;
        components = 1;
        // The bound keeps the table TakePalette builds to at most 256 entries.
        return t.bits <= 8;
    case PHOTOMETRIC_SEPARATED:
        kind = kColorCmyk;
        components = 4;
        // Separations in other inks fail here and end up with the RGBA reader.
        return t.inkSet == INKSET_CMYK && t.samples >= 4;
    default: return false;
    }
}

bool TakePalette(TIFF *tif, const TiffTags &t, ImageFile &image)
{
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
        return false;
    // One entry per possible index, so 4-bit samples give 16 entries and 48 palette bytes. A pixel
    // can then never name a colour beyond the palette.
    const int count = 1 << t.bits;
    // Colour maps hold 16-bit values; some writers put 8-bit values there.
    bool eightBit = true;
    // A single value of 256 or more marks the whole map as 16-bit. Then 65535 becomes 255 by the
    // shift, whereas in an 8-bit map 255 is kept as it is; shifting that one would turn every
    // colour black.
    for (int i = 0; i < count; ++i)
        eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
    // TIFF keeps all reds, then all greens, then all blues; the palette needs them interleaved as
    // RGB triples.
    for (int i = 0; i < count; ++i)
        for (const uint16_t *c : {r, g, b})
            image.palette.push_back(uint8_t(eightBit ? c[i] : c[i] >> 8));
    return true;
}

// The strips' byte ranges as the file has them, each checked against the
// file's size and decoded once (into one strip's buffer) to prove it sound.
bool PassThroughStrips(TIFF *tif, const TiffTags &t, int64_t fileSize, ImageFile &image, std::string &why)
{
    uint64_t *offsets = nullptr, *counts = nullptr;
    const uint32_t strips = TIFFNumberOfStrips(tif);
    if (!TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets) || !TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts) ||
        !offsets || !counts || strips == 0) {
        why = "the TIFF strips are not listed";
        return false;
    }
    // The height is nonzero once SizeIsAcceptable has passed, so rps is too and the division below
    // is defined.
    const uint32_t rps = t.rowsPerStrip == 0 || t.rowsPerStrip > t.height ? t.height : t.rowsPerStrip;
    // The count is the height divided by rps, rounded up: 100 rows at 32 per strip need 4 strips.
    // The row arithmetic in the loop relies on this, since a surplus strip would make the last row
    // count wrap below zero.
    if (uint64_t(strips) != (uint64_t(t.height) + rps - 1) / rps) {
        why = "the TIFF strip count does not match its rows";
        return false;
    }
    // JPEG strips that share their tables: the tables (without their end
    // marker) go before each strip (without its start marker), which makes
    // every strip a whole JPEG stream.
    std::vector<uint8_t> tables;
    if (t.compression == COMPRESSION_JPEG) {
        uint32_t count = 0;
        const uint8_t *data = nullptr;
        if (TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &data) && data && count >= 4) {
            if (data[0] != 0xFF || data[1] != 0xD8 || data[count - 2] != 0xFF || data[count - 1] != 0xD9) {
                why = "damaged TIFF JPEG tables";
                return false;
            }
            // Only the closing marker is dropped here. The opening one stays and serves as the
            // start of the joined stream.
            tables.assign(data, data + count - 2);
        }
    }
    // Sized for a full strip and reused, so checking a large page costs one strip of memory rather
    // than the whole image.
    std::vector<uint8_t> buffer(size_t(TIFFStripSize(tif)));
    for (uint32_t s = 0; s < strips; ++s) {
        // The offset is tested first so that the subtraction cannot wrap; adding offset and count
        // instead could overflow 64 bits and slip past. The minimum of 2 bytes keeps the length
        // from going negative when a JPEG start marker is skipped.
        if (counts[s] < 2 || offsets[s] > uint64_t(fileSize) || counts[s] > uint64_t(fileSize) - offsets[s]) {
            why = "a TIFF strip lies outside the file";
            return false;
        }
        // The last strip holds what remains: with 100 rows at 32 per strip, strip 3 has 100 - 96 =
        // 4.
        const uint32_t rows = s + 1 < strips ? rps : t.height - s * rps;
        // The size for this strip's own row count, because a short last strip decodes to less than
        // the buffer holds. A read error returns -1 and so also falls below it.
        const tmsize_t expected = TIFFVStripSize(tif, rows);
        if (buffer.empty() || expected <= 0 ||
            TIFFReadEncodedStrip(tif, s, buffer.data(), tmsize_t(buffer.size())) < expected) {
            why = "a TIFF strip does not decode";
            return false;
        }
        ImageStrip strip;
        int64_t skip = 0;
        if (t.compression == COMPRESSION_JPEG) {
            // The raw bytes are looked at because the decoder may accept a strip without showing
            // how it begins, and the skip below is right only if these two bytes really are the
            // start marker.
            uint8_t start[2] = {0, 0};
            if (TIFFReadRawStrip(tif, s, start, 2) != 2 || start[0] != 0xFF || start[1] != 0xD8) {
                why = "a TIFF JPEG strip is no JPEG stream";
                return false;
            }
            // With shared tables, a strip at offset 1000 of 500 bytes becomes the tables followed
            // by the range 1002, length 498. Without them the strip is already a complete stream
            // and is used whole.
            if (!tables.empty()) {
                strip.prefix = tables;
                skip = 2;
            }
        }
        strip.ranges.push_back({int64_t(offsets[s]) + skip, int64_t(counts[s]) - skip});
        strip.rows = rows;
        image.strips.push_back(std::move(strip));
    }
    image.passThrough = true;
    return true;
}

// JPEG strips DCTDecode reads as they are: 8-bit gray, YCbCr or RGB.
bool CanPassThroughJpeg(const TiffTags &t)
{
    // Tested on the tags alone, not on PlainColour's result, because YCbCr is not one of the plain
    // models yet is the usual case here.
    if (t.compression != COMPRESSION_JPEG || t.tiled || t.bits != 8 || t.extraCount != 0)
        return false;
    // MinIsWhite gray is left to DecodeStrips: the pass-through branch in ReadTiffFile clears
    // `invert`, so such a page would come out as a negative.
    if (t.samples == 1)
        return t.photometric == PHOTOMETRIC_MINISBLACK;
    return t.samples == 3 && t.planar == PLANARCONFIG_CONTIG &&
           (t.photometric == PHOTOMETRIC_YCBCR || t.photometric == PHOTOMETRIC_RGB);
}

// Expects the kind and component count PlainColour has set. It judges the tags only; whether the
// data is sound is found later by PassThroughStrips.
bool CanPassThrough(const TiffTags &t, int components, int kind)
{
    // The PDF filters take bits from the high end of each byte, so data stored low bit first has
    // to be decoded.
    if (t.tiled || t.fillOrder != FILLORDER_MSB2LSB)
        return false;
    if (t.compression == COMPRESSION_CCITTFAX3 || t.compression == COMPRESSION_CCITTFAX4)
        return t.bits == 1 && t.samples == 1 &&
               (t.photometric == PHOTOMETRIC_MINISWHITE || t.photometric == PHOTOMETRIC_MINISBLACK) &&
               !(t.t4Options & GROUP3OPT_UNCOMPRESSED);
    // The stored samples must be exactly what PDF reads after inflating. Extra samples would shift
    // the colours, and 16-bit samples follow the file's byte order while PDF wants the high byte
    // first, so both are decoded instead.
    if (t.compression == COMPRESSION_ADOBE_DEFLATE || t.compression == COMPRESSION_DEFLATE)
        return t.samples == components && (t.samples == 1 || t.planar == PLANARCONFIG_CONTIG) &&
               (t.bits == 8 || (t.bits < 8 && t.predictor == 1 && (t.bits & (t.bits - 1)) == 0)) &&
               (t.predictor == 1 || t.predictor == 2) && kind != kColorStencil;
    return false;
}

// Call only after CanPassThrough has agreed: whatever is not CCITT is taken to be deflate.
void SetPassThroughParameters(const TiffTags &t, ImageFile &image)
{
    if (t.compression == COMPRESSION_CCITTFAX4 || t.compression == COMPRESSION_CCITTFAX3) {
        // A Group 4 page with MinIsBlack ends up with "/K -1 /BlackIs1 true"; a 2-D Group 3 page
        // of 2200 rows starts with "/K 2200".
        image.filter = kFilterCcitt;
        // G3 2-D lines follow a 1-D line by any count: K as large as the rows.
        std::string k = t.compression == COMPRESSION_CCITTFAX4 ? "-1"
                        : (t.t4Options & GROUP3OPT_2DENCODING) ? std::to_string(t.height)
                                                               : "0";
        image.decodeParms = "/K " + k;
        if (t.compression == COMPRESSION_CCITTFAX3 && (t.t4Options & GROUP3OPT_FILLBITS))
            image.decodeParms += " /EncodedByteAlign true";
        // The codes name white and black runs; MinIsBlack stores white as 1.
        if (t.photometric == PHOTOMETRIC_MINISBLACK)
            image.decodeParms += " /BlackIs1 true";
        return;
    }
    // Only 1 (none) and 2 (horizontal differencing) get this far, and PDF uses the same two
    // numbers for them.
    image.filter = kFilterFlate;
    image.predictor = t.predictor;
}

// Rows of a strip-organised, interleaved image of plain colour, decoded
// strip by strip; 16-bit samples come big-endian (or as their high byte
// when `to8` is set); extra samples are cut off, the first one kept as
// alpha when it is one.
bool DecodeStrips(TIFF *tif, const TiffTags &t, int components, bool to8, ImageFile &image, std::string &why)
{
    // Reads rows of lineBytes, holding all samples, and writes rows of outRow, holding colour
    // only. A 10-pixel row of 16-bit RGBA is 80 bytes in; with `to8` set it leaves as 30 colour
    // bytes and 10 alpha bytes.
    const uint32_t strips = TIFFNumberOfStrips(tif);
    const uint32_t rps = t.rowsPerStrip == 0 || t.rowsPerStrip > t.height ? t.height : t.rowsPerStrip;
    const size_t lineBytes = size_t(TIFFScanlineSize(tif));
    const size_t sampleBytes = t.bits == 16 ? 2 : 1;
    const int extra = int(t.samples) - components;
    // Only the first extra sample is considered, and only if its tag calls it alpha; any other
    // extra is dropped without a mask.
    const bool alpha = extra > 0 && t.extraTypes && (t.bits == 8 || t.bits == 16) &&
                       (t.extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || t.extraTypes[0] == EXTRASAMPLE_UNASSALPHA);
    // Extra samples narrower than a byte are refused because the pixel loop below addresses whole
    // bytes. The strip count check keeps s * rps + r below the height, and so each write inside
    // `pixels`.
    if (extra < 0 || (extra > 0 && t.bits < 8) || lineBytes == 0 || strips == 0 ||
        uint64_t(strips) != (uint64_t(t.height) + rps - 1) / rps) {
        why = "the TIFF samples or strips are not as their tags say";
        return false;
    }
    const int outBits = to8 && t.bits == 16 ? 8 : t.bits;
    image.bitsPerComponent = outBits;
    const size_t outSample = outBits == 16 ? 2 : 1;
    const size_t outRow = (size_t(t.width) * size_t(components) * size_t(outBits) + 7) / 8;
    image.pixels.resize(outRow * t.height);
    if (alpha) {
        image.alpha.resize(size_t(t.width) * t.height * outSample);
        image.alphaBits = outBits;
    }
    std::vector<uint8_t> buffer(size_t(TIFFStripSize(tif)));
    bool opaque = true;
    for (uint32_t s = 0; s < strips; ++s) {
        const uint32_t rows = s + 1 < strips ? rps : t.height - s * rps;
        // A strip that decodes short is an error; otherwise the rows left in the reused buffer
        // from the strip before would be taken for this one's.
        if (TIFFReadEncodedStrip(tif, s, buffer.data(), tmsize_t(buffer.size())) < tmsize_t(rows * lineBytes)) {
            why = "a TIFF strip does not decode";
            return false;
        }
        for (uint32_t r = 0; r < rows; ++r) {
            const uint8_t *in = buffer.data() + size_t(r) * lineBytes;
            const uint32_t y = s * rps + r;
            uint8_t *out = image.pixels.data() + size_t(y) * outRow;
            // Input and output rows are laid out alike here, so packed samples of 1, 2 or 4 bits
            // are copied with their padding and never need unpacking.
            if (extra == 0 && t.bits != 16) {
                std::memcpy(out, in, outRow);
                continue;
            }
            for (uint32_t x = 0; x < t.width; ++x) {
                const uint8_t *px = in + size_t(x) * t.samples * sampleBytes;
                // Moves one sample. The host-order value 0x1234 is written as 12 34, or as 12
                // alone when reduced to 8 bits. Shifting rather than copying gives the same bytes
                // on any host.
                auto put = [&](const uint8_t *sample, uint8_t *to) {
                    if (sampleBytes == 1) {
                        to[0] = sample[0];
                        return;
                    }
                    uint16_t v;
                    std::memcpy(&v, sample, 2);  // libtiff gives host order
                    to[0] = uint8_t(v >> 8);
                    if (outSample == 2)
                        to[1] = uint8_t(v);
                };
                for (int c = 0; c < components; ++c)
                    put(px + size_t(c) * sampleBytes, out + (size_t(x) * size_t(components) + size_t(c)) * outSample);
                if (alpha) {
                    uint8_t *a = image.alpha.data() + (size_t(y) * t.width + x) * outSample;
                    put(px + size_t(components) * sampleBytes, a);
                    // Tested on the bytes written, so after reduction to 8 bits an alpha of 0xFF80
                    // counts as opaque.
                    opaque = opaque && a[0] == 0xFF && (outSample == 1 || a[1] == 0xFF);
                }
            }
        }
    }
    // An alpha plane of full values would only cost a useless soft mask. Without alpha the flag is
    // still true and this clears an empty vector.
    if (opaque)
        image.alpha.clear();
    return true;
}

// Anything else through libtiff's RGBA reader: 8-bit RGB (gray when the
// file is gray), alpha as a soft mask when some pixel is not opaque.
bool DecodeRgba(TIFF *tif, const TiffTags &t, ImageFile &image, std::string &why)
{
    // The RGBA raster, the colour rows and the alpha rows are held at once.
    if (uint64_t(t.width) * t.height * 8 > kMaxImageBytes) {
        // Eight bytes a pixel are counted: 4 for the raster, up to 3 for colour and 1 for alpha.
        // An image that SizeIsAcceptable let through can therefore still be refused here.
        why = "the decoded image would exceed 1 GiB";
        return false;
    }
    std::vector<uint32_t> raster(size_t(t.width) * t.height);
    // Asking for the top-left orientation puts the first row first, so raster index and output
    // index agree; libtiff's plain call would start at the bottom row.
    if (!TIFFReadRGBAImageOriented(tif, t.width, t.height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        why = "the TIFF image does not decode";
        return false;
    }
    // In a gray file red, green and blue come out equal, so red alone is kept.
    const bool gray = t.photometric == PHOTOMETRIC_MINISBLACK || t.photometric == PHOTOMETRIC_MINISWHITE;
    image.colorKind = gray ? kColorGray : kColorRgb;
    image.components = gray ? 1 : 3;
    image.bitsPerComponent = 8;
    // The reader has already applied MinIsWhite and looked up palette colours. Keeping what
    // ReadTiffFile set for the plain models would invert the pixels again or leave a palette that
    // RGB rows do not use.
    image.invert = false;
    image.palette.clear();
    image.pixels.resize(raster.size() * size_t(image.components));
    image.alpha.resize(raster.size());
    image.alphaBits = 8;
    bool opaque = true;
    for (size_t i = 0; i < raster.size(); ++i) {
        const uint32_t p = raster[i];
        if (gray) {
            image.pixels[i] = uint8_t(TIFFGetR(p));
        } else {
            image.pixels[i * 3] = uint8_t(TIFFGetR(p));
            image.pixels[i * 3 + 1] = uint8_t(TIFFGetG(p));
            image.pixels[i * 3 + 2] = uint8_t(TIFFGetB(p));
        }
        image.alpha[i] = uint8_t(TIFFGetA(p));
        opaque = opaque && image.alpha[i] == 0xFF;
    }
    if (opaque)
        image.alpha.clear();
    return true;
}

}  // namespace

// Takes the first route that fits: strips passed through, JPEG strips passed through, strips
// decoded, then the RGBA reader. A route once chosen is final, so a damaged strip fails the read
// instead of falling back to the next one.
bool ReadTiffFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why)
{
    const int64_t fileSize = FileSize(path);
    if (fileSize <= 0) {
        why = "cannot open the file";
        return false;
    }
    TIFFOpenOptions *opts = TIFFOpenOptionsAlloc();
    if (!opts) {
        why = "no memory";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(opts, QuietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, QuietHandler, nullptr);
    // Keeps a damaged tag from making libtiff request an enormous block.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxImageBytes));
    TiffCloser closer{TIFFOpenExt(path, "r", opts)};
    // The options are needed only during the open, so they are freed before its result is looked
    // at and no return can leak them.
    TIFFOpenOptionsFree(opts);
    TIFF *tif = closer.tif;
    if (!tif) {
        why = "not a readable TIFF file";
        return false;
    }
    TiffTags t;
    // Pages count from 1 and libtiff's directories from 0, so page 1 is directory 0. The range
    // test comes first to keep the subtraction from going negative.
    if (options.page < 1 || !TIFFSetDirectory(tif, tdir_t(options.page - 1)) || !ReadTags(tif, t)) {
        why = "the TIFF file has no such page";
        return false;
    }
    if (t.bits != 1 && t.bits != 2 && t.bits != 4 && t.bits != 8 && t.bits != 16) {
        why = "unsupported TIFF sample size";
        return false;
    }
    // Eight mask bits a pixel are charged before it is known whether there is alpha: a row of 1000
    // RGBA pixels at 8 bits counts as 4000 + 1000 bytes.
    if (t.samples == 0 || t.samples > 8 || !SizeIsAcceptable(t.width, t.height, uint32_t(t.samples) * t.bits, 8, why)) {
        if (why.empty())
            why = "unsupported TIFF samples per pixel";
        return false;
    }
    // The caller's image is untouched until the tags have passed; failures after this point leave
    // it partly filled.
    image = ImageFile{};
    image.width = t.width;
    image.height = t.height;
    float rx = 0, ry = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Both axes must be present, or the resolution stays unset. A value of 100 per centimetre
    // becomes 254 per inch.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &rx) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &ry) &&
        unit != RESUNIT_NONE) {
        image.resolutionX = unit == RESUNIT_CENTIMETER ? rx * 2.54f : rx;
        image.resolutionY = unit == RESUNIT_CENTIMETER ? ry * 2.54f : ry;
    }

    int kind = 0, components = 0;
    const bool plain = PlainColour(t, kind, components);
    if (plain) {
        image.colorKind = kind;
        image.components = components;
        image.bitsPerComponent = t.bits;
        image.invert = t.photometric == PHOTOMETRIC_MINISWHITE;
        // Read before a route is chosen, since passed-through and decoded indices both need it.
        if (kind == kColorIndexed && !TakePalette(tif, t, image)) {
            why = "a TIFF palette image without its colour map";
            return false;
        }
    }
    if (plain && options.passThrough && CanPassThrough(t, components, kind)) {
        SetPassThroughParameters(t, image);
        // The filter is known only after the call above. CCITTFaxDecode gives black as 0 by
        // default, which is what PDF gray expects, so a MinIsWhite page would turn negative if
        // `invert` stayed set.
        if (image.filter == kFilterCcitt)
            image.invert = false;  // /BlackIs1 says it
        return PassThroughStrips(tif, t, fileSize, image, why);
    }
    if (options.passThrough && CanPassThroughJpeg(t)) {
        // These are set afresh because a YCbCr page has skipped the plain block above and still
        // has its defaults.
        image.colorKind = t.samples == 1 ? kColorGray : kColorRgb;
        image.components = t.samples;
        image.bitsPerComponent = 8;
        image.invert = false;
        image.filter = kFilterDct;
        // RGB samples were coded as they are: no YCbCr to undo.
        if (t.photometric == PHOTOMETRIC_RGB)
            image.decodeParms = "/ColorTransform 0";
        return PassThroughStrips(tif, t, fileSize, image, why);
    }
    if (t.compression == COMPRESSION_JPEG && t.photometric == PHOTOMETRIC_YCBCR) {
        // libjpeg turns the YCbCr back into RGB for us.
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        // Must follow the colour mode change, which also alters the row and strip sizes
        // DecodeStrips asks for. Relabelling the tags lets PlainColour accept the page as RGB;
        // `plain` itself stays false, so a page failing the next test goes on to DecodeRgba.
        t.photometric = PHOTOMETRIC_RGB;
        if (PlainColour(t, kind, components) && !t.tiled && t.planar == PLANARCONFIG_CONTIG && t.bits == 8) {
            image.colorKind = kind;
            image.components = components;
            image.bitsPerComponent = 8;
            image.invert = false;
            return DecodeStrips(tif, t, components, false, image, why);
        }
    }
    if (plain && !t.tiled && (t.samples == components || t.planar == PLANARCONFIG_CONTIG) &&
        t.photometric != PHOTOMETRIC_YCBCR && (kind != kColorIndexed || t.bits <= 8))
        return DecodeStrips(tif, t, components, options.versionCode < 15, image, why);
    // Sets the colour fields itself, so it works whether or not the plain block has filled them.
    return DecodeRgba(tif, t, image, why);
}

}  // namespace tolvane::images

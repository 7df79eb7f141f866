// GIF: one frame (the first, or the one asked for) decoded into 8-bit
// palette indices; its palette becomes the indexed colours and its
// transparent index a colour-key mask.
#include <gif_lib.h>

#include "ImageFile.h"

namespace tolvane::images {

namespace {

// Decodes one GIF frame through giflib into palette indices. ReadGifFile walks the records in file
// order, noting the transparent index from control extensions and passing over earlier frames with
// SkipFrame, then reads the wanted frame line by line, with InterlacedRow placing the lines of an
// interlaced one. GifCloser closes the handle on every return, so each failure only has to set
// `why` and leave.
struct GifCloser {
    GifFileType *gif;
    ~GifCloser()
    {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

// Skips the LZW data of a frame that is not the one asked for.
bool SkipFrame(GifFileType *gif)
{
    int codeSize = 0;
    GifByteType *block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
        return false;
    // Data blocks must be read until giflib hands back a null block; only then is the next record
    // in reach.
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
            return false;
    return true;
}

// The row a line read in file order lands on: interlaced frames store
// every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
uint32_t InterlacedRow(uint32_t line, uint32_t height)
{
    static const uint32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        uint32_t rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (line < rows)
            return kStart[pass] + line * kStep[pass];
        line -= rows;
    }
    return height;
}

}  // namespace

bool ReadGifFile(const char *path, const ImageReadOptions &options, ImageFile &image, std::string &why)
{
    int error = 0;
    GifCloser closer{DGifOpenFileName(path, &error)};
    GifFileType *gif = closer.gif;
    if (!gif) {
        // GifErrorString returns null for a code it does not know, and a null pointer must not be
        // appended to a string.
        why = std::string("not a readable GIF file: ") + (GifErrorString(error) ? GifErrorString(error) : "");
        return false;
    }
    int frame = 0, transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            why = "the GIF file is damaged or cut short";
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            why = "the GIF file has no such frame";
            return false;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
                why = "a damaged GIF extension";
                return false;
            }
            // ext[0] is the length of the sub-block and its data starts at ext + 1.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks are consumed even for extensions of no interest, since the
            // next record starts after them.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    why = "a damaged GIF extension";
                    return false;
                }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            why = "a damaged GIF image descriptor";
            return false;
        }
        // Frames count from 1: page 3 skips two frames, and a page below 1 selects the first.
        if (++frame < options.page) {
            if (!SkipFrame(gif)) {
                why = "damaged GIF image data";
                return false;
            }
            // A control extension applies to the one image after it, so a skipped frame's index
            // must not carry over.
            transparent = -1;
            continue;
        }
        break;
    }
    const GifImageDesc &desc = gif->Image;
    // The frame's own colour table takes precedence over the one shared by the file. Either
    // belongs to `gif`, which stays open until return.
    const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || !map->Colors) {
        why = "the GIF frame has no colour table";
        return false;
    }
    if (desc.Width <= 0 || desc.Height <= 0) {
        why = "the GIF frame has no pixels";
        return false;
    }
    const uint32_t w = uint32_t(desc.Width), h = uint32_t(desc.Height);
    // Must precede the resize below, so that oversized dimensions are refused before memory is
    // taken for them.
    if (!SizeIsAcceptable(w, h, 8, 0, why))
        return false;
    image = ImageFile{};
    image.width = w;
    image.height = h;
    image.components = 1;
    image.bitsPerComponent = 8;
    image.colorKind = kColorIndexed;
    image.pixels.resize(size_t(w) * h);
    for (uint32_t line = 0; line < h; ++line) {
        uint32_t row = desc.Interlace ? InterlacedRow(line, h) : line;
        if (DGifGetLine(gif, image.pixels.data() + size_t(row) * w, int(w)) == GIF_ERROR) {
            why = "damaged or cut-short GIF image data";
            return false;
        }
    }
    // With 4 colours, index 4 is refused here, so every stored index has a palette entry.
    for (uint8_t index : image.pixels)
        if (index >= map->ColorCount) {
            why = "a GIF pixel names a colour beyond the colour table";
            return false;
        }
    for (int i = 0; i < map->ColorCount; ++i) {
        image.palette.push_back(map->Colors[i].Red);
        image.palette.push_back(map->Colors[i].Green);
        image.palette.push_back(map->Colors[i].Blue);
    }
    // A transparent index beyond the table is ignored; after the check above no pixel can carry
    // it.
    if (transparent >= 0 && transparent < map->ColorCount) {
        image.colorKey = true;
        image.key[0] = transparent;
    }
    return true;
}

}  // namespace tolvane::images

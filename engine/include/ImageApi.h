// Pictures on pages: open an image file (its XObject is written at once),
// place it on the open page as often as needed, close it.
//
// Importers, by code:
//   1 "tiff": every page of a multi-page file (OpenImageFilePage); gray,
//     palette, RGB and CMYK, 1 to 16 bits. CCITT G3/G4 strips, deflate
//     strips of 8-bit samples and JPEG strips (gray, YCbCr, RGB) pass
//     through (one XObject per strip); other data (LZW, PackBits, tiles,
//     planes, other colour models) is decoded. 16-bit samples stay 16-bit from PDF 1.5 on, else 8-bit.
//   2 "jpeg": gray, RGB (YCbCr) and CMYK, baseline or progressive, 8-bit;
//     the file passes through as DCTDecode; Adobe's inverted CMYK is
//     turned back with /Decode.
//   3 "png": every colour type, bit depth and interlacing. Not interlaced,
//     without alpha and (before PDF 1.5) without 16-bit samples, the IDAT
//     data passes through; otherwise the rows are decoded. A palette is an
//     indexed colour space; one transparent colour (tRNS) a colour-key
//     mask; an alpha channel or a partly transparent palette a soft mask.
//     (A 16-bit colour key of a file read as 8-bit keys its high byte.)
//   4 "gif": the first image, or the frame OpenImageFilePage names; the
//     palette as indexed colours, the transparent index as a colour-key
//     mask, interlaced rows in order.
// A file an importer cannot read soundly (damaged, truncated, absurd
// sizes, indices beyond the palette) gives -1 and writes nothing.
#pragma once

struct WriterContext;

enum ImageFileCode { kImageTiff = 1, kImageJpeg = 2, kImagePng = 3, kImageGif = 4 };

// `option` is NULL, "mask" (a 1-bit image opened as a stencil mask) or
// "masked N" (painted through the stencil mask of handle N). The handle,
// or -1.
int OpenImageFile(WriterContext *ctx, int code, const char *fileName, const char *option);
// Page or frame `page` (1-based) of a multi-page file.
int OpenImageFilePage(WriterContext *ctx, int code, const char *fileName, int page);
// The general form: type "tiff", "jpeg", "png" or "gif" (any case); option
// "page", "mask" or "masked" with its value.
int OpenImageWithOption(WriterContext *ctx, const char *type, const char *fileName, const char *option, int value);
// Draws the image on the open page with its lower-left corner at x, y
// (PDF user space), one pixel = `scale` points.
void PlaceImage(WriterContext *ctx, int handle, float x, float y, float scale);
void CloseImage(WriterContext *ctx, int handle);

// The document's images: the table of image slots the importers fill,
// the table of every XObject written, and the "/XObject" resources of a
// page.
//
// An image's XObject is written when the image is opened (between two
// content streams when a page is open), so placing it any number of
// times on any page costs one "Do" each.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImageDataSource.h"
#include "WriterContext.h"
#include "images/ImageFile.h"

// Colour kinds beyond those of the image files: 10 and above name a
// colour space of the colour-space table (handle = kind - 10).
inline constexpr int kImageColorTableBase = 10;

// Where an image's bytes live: in the PDF, or outside it (/F).
enum ImageReference : int { kImageEmbedded = 0, kImageExternalFile = 1, kImageUrl = 2 };

struct ImageRecord {
    std::string reference;  // file name or address of an external image
    int referenceKind = kImageEmbedded;
    float width = 0, height = 0;
    int bitsPerComponent = 8;
    int components = 1;
    int filter = 0;  // of the data as delivered
    int colorKind = 0;
    int invert = 0;  // /Decode swapping 0 and 1
    int colorKey = 0;
    int key[4] = {0, 0, 0, 0};
    int maskImage = -1;  // slot whose XObject is this image's mask
    int softMask = 0;    // the mask is an /SMask (alpha), not a stencil /Mask
    int predictor = 1;
    int paletteColors = 0;
    std::vector<uint8_t> palette;  // RGB triples
    int inUse = 0;
    std::string decodeParms;  // added inside /DecodeParms
    int stripFlag = 1;        // 1: one XObject of the full height
    int rowsPerStrip = 1;
    int32_t paletteObjectId = -1;
    int page = -1;
    int passThrough = 0;
    int xobjectIndex = -1;  // the (first) XObject
    float resolutionX = 0, resolutionY = 0;
    // What the importer read; its strips and pixels feed the data source.
    std::unique_ptr<tolvane::images::ImageFile> file;
    std::string fileName;
    ImageDataSource source;
};

struct ImageTable {
    std::vector<ImageRecord> slots;  // capacity: slots.size()
    // Images opened by image stamps, by type, page and file name: a canvas
    // replayed on many pages draws one XObject on all of them.
    std::map<std::string, int> stampImages;
};

// Kinds of XObject.
enum XObjectKind : int { kXObjectImage = 1, kXObjectForm = 2, kXObjectRefused = 4 };

struct XObjectEntry {
    int32_t objectId = 0;
    int32_t used = 0;  // used on the current page
    int32_t defined = 0;
    int32_t kind = kXObjectImage;
};

struct XObjectTable {
    XObjectEntry *entries = nullptr;  // context allocator
    int32_t capacity = 0;
    int32_t count = 0;
};

inline constexpr int kImageTableInitial = 128;

void InitImageTable(WriterContext *ctx);
void ResetImageSlot(WriterContext *ctx, ImageRecord &record);
void GrowImageTable(WriterContext *ctx);
void FreeImageTable(WriterContext *ctx);
void FreeImageSlot(WriterContext *ctx, ImageRecord &record);
void CloseImageSlot(WriterContext *ctx, int handle);
// The slot of a handle, NULL outside the table or for a free slot.
ImageRecord *ImageSlot(WriterContext *ctx, int handle);

void InitXObjectTable(WriterContext *ctx);
void FreeXObjectTable(WriterContext *ctx);
// A new entry; with id 0 an id is allocated. Returns its index, -1 when
// the table cannot grow.
int AddXObject(WriterContext *ctx, int kind, int32_t id);
// "/XObject <<entries>> " of the page being written; nothing when the page
// used none. Clears the used flags.
void WritePageXObjects(WriterContext *ctx);

// The "imagewidth", "imageheight", "resx" and "resy" parameters of image
// `handle`; false for other names. A bad handle is reported (code 9) and
// reads 0.
bool ImagesGetParameter(WriterContext *ctx, const char *name, int handle, float &value);

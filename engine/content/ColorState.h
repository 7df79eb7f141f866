// Colour operators, the per-level colour state, and the document's table
// of Separation (spot) and Pattern colour spaces.
//
// Setters write their operator only when the colour of the current save
// level differs; in document scope (no page open) they change only the
// record. A page (or a page edit) begins black, as a fresh content stream.
#pragma once

#include <cstdint>
#include <string>

#include "WriterContext.h"


enum ColorSpaceKind : int32_t {
    kDeviceGray = 0,
    kDeviceRGB = 1,
    kDeviceCMYK = 2,
    kCalGray = 3,
    kCalRGB = 4,
    kLab = 5,
    kIndexed = 6,
    kPatternSpace = 7,
    kSeparation = 8,
};

// "DeviceGray" .. "Separation", and "Invalid_CS" for anything else.
const char *ColorSpaceKindName(int kind);

// One colour. Gray: c[0]; RGB: c[0..2]; CMYK: c[0..3]; pattern: c[0] the
// pattern handle; spot: c[0] the tint, c[1] the colour-space handle.
struct ColorValue {
    int32_t kind;
    float c[4];
};

// Per save level (ctx->colorStates[ctx->stateLevel]).
struct ColorState {
    ColorValue fill;
    ColorValue stroke;
};

struct ColorSpaceEntry {
    int32_t objectId;
    int32_t used;     // 1 when the current page uses the space
    char *name;       // colorant of a Separation (owned); NULL for a Pattern space
    int32_t kind;     // kSeparation or kPatternSpace
    ColorValue base;  // the fill colour when the entry was made
};

// Handles are indexes; entries are never removed while the document is
// open, so a handle stays valid.
struct ColorSpaceTable {
    ColorSpaceEntry *entries;
    int32_t capacity;
    int32_t count;
};

// Which side a setter acts on, decoded from "fill" / "stroke" / "both".
enum ColorSide { kSideNone = 0, kSideFill = 1, kSideStroke = 2, kSideBoth = 3 };

// The current level's colours; NULL before the content state exists.
ColorState *CurrentColorState(WriterContext *ctx);

// Public entry: which = "fill" | "stroke" | "both", space = "gray" |
// "rgb" | "cmyk" | "spot" (c1 = handle, c2 = tint) | "pattern" (c1 =
// handle). Components are 0..1.
void SetColor(WriterContext *ctx, const char *which, const char *space, float c1, float c2, float c3, float c4);

void SetGray(WriterContext *ctx, const char *which, float gray);
void SetRgbColor(WriterContext *ctx, const char *which, float r, float g, float b);
void SetCmykColor(WriterContext *ctx, const char *which, float c, float m, float y, float k);
void SetSpotColor(WriterContext *ctx, const char *which, int handle, float tint);
void ResetColorState(WriterContext *ctx);

void InitColorSpaceTable(WriterContext *ctx);
void GrowColorSpaceTable(WriterContext *ctx);
// kSeparation (with its colorant name) or kPatternSpace; -1 on failure.
int AddColorSpace(WriterContext *ctx, int kind, const char *name = nullptr);
// A Separation colour space named `name` whose full tint stands for the
// current fill colour (gray, RGB or CMYK). Its handle, or -1. Use it as
// SetColor(ctx, "fill", "spot", handle, tint, 0, 0).
int AddSpotColor(WriterContext *ctx, const char *name);
// "/ColorSpace <<...>> " in a new page's resources (nothing when the page
// used no space).
void WritePageColorSpaces(WriterContext *ctx);
// The "/CS<tag><i> <obj> 0 R " entries of every used space, flags cleared.
std::string TakeUsedColorSpaceEntries(WriterContext *ctx);
void WriteColorSpaceObjects(WriterContext *ctx);
void FreeColorSpaceTable(WriterContext *ctx);

// Decodes `which`, reporting code 9 for anything else.
ColorSide ParseColorSide(WriterContext *ctx, const char *which);

// The colour setters and the per-level colour state.
#include <cstring>

#include "ColorState.h"
#include "ContentStream.h"
#include "Patterns.h"


namespace {

// Components a hair above 1 come from byte / 255 round trips; still 1.
const float kComponentMax = 1.000015f;

// False for NaN too, since a comparison with NaN fails. A value such as 1.00001 passes and is used
// as given, not clamped.
bool InRange(float v) { return v >= 0 && v <= kComponentMax; }

// Compares only the first n components, because the rest may be left over from an earlier colour
// of another kind. The match is exact: gray 0.5 after gray 0.5 writes nothing, gray 0.5001 writes
// an operator.
bool SameColor(const ColorValue &v, int kind, const float *c, int n)
{
    if (v.kind != kind)
        return false;
    for (int i = 0; i < n; i++)
        if (v.c[i] != c[i])
            return false;
    return true;
}

// Writes the operator for each named side whose colour differs, then
// records the new colour. In document scope only the record changes.
void ApplyColor(WriterContext *ctx, ColorSide side, int kind, const float *c, int n, const char *fillOp,
                const char *strokeOp)
{
    ColorState *cs = CurrentColorState(ctx);
    if (!cs)
        return;
    // With no content stream open the record still matters: AddColorSpace reads the fill colour
    // from it, so a colour set between pages can become the base of a spot colour.
    bool write = ContentStreamOpen(ctx);
    auto apply = [&](ColorValue &v, const char *op) {
        if (SameColor(v, kind, c, n))
            return;
        if (write) {
            for (int i = 0; i < n; i++)
                WriteFormat(ctx, "%f ", c[i]);
            WriteText(ctx, op);
        }
        v.kind = kind;
        for (int i = 0; i < n; i++)
            v.c[i] = c[i];
    };
    if (side & kSideFill)
        apply(cs->fill, fillOp);
    if (side & kSideStroke)
        apply(cs->stroke, strokeOp);
}

}  // namespace

// The names stand in the order of ColorSpaceKind, so a new kind needs both a name and a new upper
// bound here: 8 gives Separation, 9 gives Invalid_CS.
const char *ColorSpaceKindName(int kind)
{
    static const char *const names[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray",   "CalRGB",
                                        "Lab",        "Indexed",   "Pattern",    "Separation"};
    return kind >= 0 && kind <= 8 ? names[kind] : "Invalid_CS";
}

ColorState *CurrentColorState(WriterContext *ctx)
{
    return ctx->colorStates ? &ctx->colorStates[ctx->stateLevel] : nullptr;
}

// The result is a bit set, kSideBoth being fill and stroke together, and the setters test one bit
// at a time. Matching is case-sensitive; with kSideNone no colour changes.
ColorSide ParseColorSide(WriterContext *ctx, const char *which)
{
    if (!which || !*which) {
        ReportError(ctx, kContentErrorValue, "SetColor: no colour side given");
        return kSideNone;
    }
    if (!std::strcmp(which, "fill"))
        return kSideFill;
    if (!std::strcmp(which, "stroke"))
        return kSideStroke;
    if (!std::strcmp(which, "both"))
        return kSideBoth;
    ReportErrorFormat(ctx, kContentErrorValue, "SetColor: unknown colour side %s", which);
    return kSideNone;
}

// Liveness is tested here once; the setters it calls use ctx without asking again.
void SetColor(WriterContext *ctx, const char *which, const char *space, float c1, float c2, float c3, float c4)
{
    if (!IsLiveContext(ctx))
        return;
    CheckScope(ctx, kScopeColor, "SetColor");
    // Between pages only the record changes: the setters write only into
    // an open content stream.
    if (!ctx->colorStates)
        return;
    if (!space || !*space) {
        ReportError(ctx, kContentErrorValue, "SetColor: no colour space given");
        return;
    }
    // Handles arrive as floats and are cut back to int, which is exact for whole numbers up to
    // 16,777,216.
    if (!std::strcmp(space, "gray"))
        SetGray(ctx, which, c1);
    else if (!std::strcmp(space, "rgb"))
        SetRgbColor(ctx, which, c1, c2, c3);
    else if (!std::strcmp(space, "cmyk"))
        SetCmykColor(ctx, which, c1, c2, c3, c4);
    else if (!std::strcmp(space, "spot"))
        SetSpotColor(ctx, which, int(c1), c2);
    else if (!std::strcmp(space, "pattern"))
        SetPatternColor(ctx, which, int(c1));
    else
        ReportErrorFormat(ctx, kContentErrorValue, "SetColor: unknown colour space %s", space);
}

void SetGray(WriterContext *ctx, const char *which, float gray)
{
    if (!InRange(gray)) {
        ReportErrorFormat(ctx, kContentErrorRange, "SetColor: gray level %f out of range", gray);
        return;
    }
    float c[1] = {gray};
    ApplyColor(ctx, ParseColorSide(ctx, which), kDeviceGray, c, 1, "g ", "G ");
}

void SetRgbColor(WriterContext *ctx, const char *which, float r, float g, float b)
{
    if (!InRange(r) || !InRange(g) || !InRange(b)) {
        ReportError(ctx, kContentErrorRange, "SetColor: RGB component out of range");
        return;
    }
    // Equal components go out as the shorter gray operator: 0.5 0.5 0.5 becomes one number and g.
    // The record is then gray too, so a following SetGray of 0.5 writes nothing, and a spot colour
    // made from it gets a DeviceGray base.
    if (r == g && g == b) {
        SetGray(ctx, which, r);
        return;
    }
    float c[3] = {r, g, b};
    ApplyColor(ctx, ParseColorSide(ctx, which), kDeviceRGB, c, 3, "rg ", "RG ");
}

void SetCmykColor(WriterContext *ctx, const char *which, float c0, float m, float y, float k)
{
    if (!InRange(c0) || !InRange(m) || !InRange(y) || !InRange(k)) {
        ReportError(ctx, kContentErrorRange, "SetColor: CMYK component out of range");
        return;
    }
    float c[4] = {c0, m, y, k};
    ApplyColor(ctx, ParseColorSide(ctx, which), kDeviceCMYK, c, 4, "k ", "K ");
}

void SetSpotColor(WriterContext *ctx, const char *which, int handle, float tint)
{
    ColorSpaceTable *t = ctx->colorSpaces;
    ColorState *cs = CurrentColorState(ctx);
    if (!t || !cs)
        return;
    // Pattern spaces share this table, so the kind is tested as well as the range.
    if (handle < 0 || handle >= t->count || t->entries[handle].kind != kSeparation) {
        ReportErrorFormat(ctx, kContentErrorValue, "SetColor: unknown spot colour %d", handle);
        return;
    }
    if (!InRange(tint))
        ReportErrorFormat(ctx, kContentErrorValue, "SetColor: tint %f out of range", tint);
    ColorSide side = ParseColorSide(ctx, which);
    bool write = ContentStreamOpen(ctx);
    // The name is /CS, tag, handle, the same form TakeUsedColorSpaceEntries lists in the page's
    // resources; the formats must change together.
    auto apply = [&](ColorValue &v, const char *format) {
        if (v.kind == kSeparation && int(v.c[1]) == handle && v.c[0] == tint)
            return;
        if (write)
            WriteFormat(ctx, format, ctx->resourceTag, handle, tint);
        v.kind = kSeparation;
        v.c[0] = tint;
        v.c[1] = float(handle);
    };
    if (side & kSideFill)
        apply(cs->fill, "/CS%s%d cs %f scn ");
    if (side & kSideStroke)
        apply(cs->stroke, "/CS%s%d CS %f SCN ");
    // The page's resources list only flagged spaces, and listing them clears the flag, so it is
    // set even when the operator was skipped as a repeat.
    t->entries[handle].used = 1;
}

// Writes no operator: it makes the record match the black a content stream starts with. If the two
// differed, ApplyColor could skip an operator the page needs. Only c[0] is set, since gray uses no
// other component.
void ResetColorState(WriterContext *ctx)
{
    ColorState *cs = CurrentColorState(ctx);
    if (!cs)
        return;
    cs->fill.kind = kDeviceGray;
    cs->fill.c[0] = 0;
    cs->stroke.kind = kDeviceGray;
    cs->stroke.c[0] = 0;
}

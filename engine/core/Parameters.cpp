/*
 * Sets and reads a writer's named numeric parameters. A name is first looked up in one fixed
 * table, whose row gives the scopes it may be used in; then a chain of name tests picks the code
 * that handles it. Compression, digits, page geometry and duration are stored in the context,
 * while text and font values are passed on to the content hooks. Scope mismatches are reported
 * through the context without ending the call here, and a known name that has no handler ends in a
 * report too.
 */
#include "Parameters.h"

#include <cmath>
#include <cstring>

#include "ContentHooks.h"
#include "Formatter.h"
#include "Objects.h"
#include "WriterInternal.h"

// The order and the masks are part of the interface: callers that loop
// over the table rely on them.
const ParameterRow kParameterTable[kParameterCount] = {
    // clang-format off
    {"compress", 1, 63, 63}, {"flush", 1, 63, 63}, {"resourcefile", 1, 63, 63}, {"debug", 1, 63, 63},
    {"nodebug", 1, 63, 63},
    {"compatibility", 1, 1, 1},
    {"prefix", 1, 63, 63}, {"warning", 1, 63, 63}, {"binding", 1, 63, 63}, {"inerror", 1, 63, 63},
    {"floatdigits", 1, 63, 63}, {"major", 1, 63, 63}, {"minor", 1, 63, 63}, {"revision", 1, 63, 63},
    {"version", 1, 63, 63},
    {"pagewidth", 1, 4, 4}, {"pageheight", 1, 4, 4},
    {"CropBox.llx", 1, 4, 4}, {"CropBox.lly", 1, 4, 4}, {"CropBox.urx", 1, 4, 4}, {"CropBox.ury", 1, 4, 4},
    {"BleedBox.llx", 1, 4, 4}, {"BleedBox.lly", 1, 4, 4}, {"BleedBox.urx", 1, 4, 4}, {"BleedBox.ury", 1, 4, 4},
    {"TrimBox.llx", 1, 4, 4}, {"TrimBox.lly", 1, 4, 4}, {"TrimBox.urx", 1, 4, 4}, {"TrimBox.ury", 1, 4, 4},
    {"ArtBox.llx", 1, 4, 4}, {"ArtBox.lly", 1, 4, 4}, {"ArtBox.urx", 1, 4, 4}, {"ArtBox.ury", 1, 4, 4},
    {"FontAFM", 1, 63, 63}, {"FontPFM", 1, 63, 63}, {"FontOutline", 1, 63, 63}, {"Encoding", 1, 63, 63},
    {"textx", 1, 28, 28}, {"texty", 1, 28, 28}, {"font", 1, 28, 28}, {"fontsize", 1, 28, 28},
    {"leading", 1, 28, 28}, {"textrise", 1, 28, 28},
    {"horizscaling", 1, 30, 30},
    {"textrendering", 1, 28, 28},
    {"charspacing", 1, 30, 30}, {"wordspacing", 1, 30, 30},
    {"underline", 1, 28, 28}, {"overline", 1, 28, 28}, {"strikeout", 1, 28, 28}, {"fontname", 1, 28, 28},
    {"fontencoding", 1, 28, 28},
    {"capheight", 0, 63, 63}, {"ascender", 0, 63, 63}, {"descender", 0, 63, 63},
    {"nativeunicode", 1, 63, 63}, {"fontwarning", 1, 63, 63},
    {"currentx", 1, 28, 28}, {"currenty", 1, 28, 28}, {"fillrule", 1, 28, 28},
    {"imagewarning", 1, 63, 63}, {"inheritgstate", 1, 63, 63}, {"passthrough", 1, 63, 63},
    {"imagewidth", 0, 62, 62}, {"imageheight", 0, 62, 62}, {"resx", 0, 62, 62}, {"resy", 0, 62, 62},
    {"openaction", 1, 30, 30}, {"openmode", 1, 30, 30}, {"bookmarkdest", 1, 30, 30},
    {"transition", 1, 63, 63}, {"duration", 1, 63, 63},
    {"base", 1, 30, 30},
    {"", 0, 0, 0},
    // clang-format on
};

namespace {

bool Is(const char *name, const char *candidate) { return std::strcmp(name, candidate) == 0; }

// Truncation toward zero, safe for values outside the int range.
int32_t Truncate(float value)
{
    // Only NaN differs from itself.
    if (!(value == value))
        return 0;
    // As a float this constant rounds to 2147483648, the first value too big for int32_t; the next
    // float below it, 2147483520, still converts. Converting an out-of-range float would be
    // undefined behaviour.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}

// The mask holds one bit per scope: 30 is 2 + 4 + 8 + 16 and admits four of them, 4 admits just
// one. The function returns nothing, so callers carry on after a mismatch.
void ScopeCheck(WriterContext *ctx, int32_t mask, const char *name)
{
    if (!(CurrentScope(ctx) & mask))
        ReportErrorFormat(ctx, kErrorScope, "parameter %s used outside its scope (%d)", name, CurrentScope(ctx));
}

// Boxes and page sizes are stored whatever the checks find: a reader can
// still show the page, and the report tells the caller's hook why.
void CheckBoxValue(WriterContext *ctx, const char *name, float value, int32_t minimumVersion)
{
    // Versions are stored as major times ten plus minor, so a minimum of 13 is reported as "1 3".
    if (ctx->versionCode < minimumVersion)
        ReportErrorFormat(ctx, kErrorNoPages, "%s %d %d", name, minimumVersion / 10, minimumVersion % 10);
    // Written as a negation so that NaN is reported along with zero and negative values.
    if (!(value > 0))
        ReportErrorFormat(ctx, kErrorBadValue, "%s %f", name, double(value));
}

// "CropBox.llx" -> the box and the coordinate; false for other names.
bool FindBoxCoordinate(WriterContext *ctx, const char *name, float **coordinate, PageBox **box, int32_t *minimum)
{
    // Pointers to members let one loop serve all four boxes; minimum is the lowest versionCode
    // that knows the box.
    static const struct {
        const char *prefix;
        PageBox PageState::*box;
        int32_t minimum;
    } kBoxes[] = {{"CropBox.", &PageState::cropBox, 12},
                  {"BleedBox.", &PageState::bleedBox, 13},
                  {"TrimBox.", &PageState::trimBox, 13},
                  {"ArtBox.", &PageState::artBox, 13}};
    for (const auto &b : kBoxes) {
        size_t n = std::strlen(b.prefix);
        if (std::strncmp(name, b.prefix, n) != 0)
            continue;
        PageBox &target = ctx->page.*(b.box);
        const char *which = name + n;
        // For "CropBox.urx" the prefix is 8 characters long, which leaves "urx" to select the
        // field.
        float *c = Is(which, "llx")   ? &target.llx
                   : Is(which, "lly") ? &target.lly
                   : Is(which, "urx") ? &target.urx
                   : Is(which, "ury") ? &target.ury
                                      : nullptr;
        // The prefixes are distinct, so no later row could match. The output arguments are written
        // only on success.
        if (!c)
            return false;
        *coordinate = c;
        *box = &target;
        *minimum = b.minimum;
        return true;
    }
    return false;
}

// Names that SetParameterValue forwards to the content hooks. The list differs from
// IsContentValue: "underline" can be set but not read there, "textx" read but not set here.
bool IsContentSetter(const char *name)
{
    return Is(name, "leading") || Is(name, "textrise") || Is(name, "horizscaling") || Is(name, "textrendering") ||
           Is(name, "charspacing") || Is(name, "wordspacing") || Is(name, "underline") || Is(name, "overline") ||
           Is(name, "strikeout") || Is(name, "fontwarning");
}

bool IsContentValue(const char *name)
{
    static const char *const kNames[] = {"textx",        "texty",         "currentx",  "currenty",    "font",
                                         "fontsize",     "leading",       "textrise",  "charspacing", "wordspacing",
                                         "horizscaling", "textrendering", "capheight", "ascender",    "descender",
                                         "imagewidth",   "imageheight",   "resx",      "resy"};
    for (const char *n : kNames)
        if (Is(name, n))
            return true;
    return false;
}

// The table row of a parameter the caller names; an empty or unknown
// name is reported, and an unknown one gives nullptr.
const ParameterRow *LookUpParameter(WriterContext *ctx, const char *name)
{
    if (!name || !*name)
        ReportError(ctx, kErrorBadValue, "empty parameter name");
    // FindParameter accepts null and gives -1 for it, so the name needs no further guard until it
    // is printed.
    int index = FindParameter(name);
    if (index < 0) {
        ReportErrorFormat(ctx, kErrorBadValue, "%s", name ? name : "");
        return nullptr;
    }
    return &kParameterTable[index];
}

}  // namespace

int FindParameter(const char *name)
{
    if (!name || !*name)
        return -1;
    // The table ends with a row whose name is empty; it is skipped and never matches. Comparison
    // is exact, including case.
    for (int i = 0; i < kParameterCount; ++i)
        if (kParameterTable[i].name[0] && std::strcmp(kParameterTable[i].name, name) == 0)
            return i;
    return -1;
}

void SetParameterValue(WriterContext *ctx, const char *name, float value)
{
    if (!IsLiveContext(ctx))
        return;
    const ParameterRow *row = LookUpParameter(ctx, name);
    if (!row)
        return;
    ScopeCheck(ctx, row->setMask, name);

    if (Is(name, "compress")) {
        // The fraction is dropped before the range check, so 9.7 counts as level 9.
        int32_t level = Truncate(value);
        if (level < 0 || level > 9)
            ReportErrorFormat(ctx, kErrorBadValue, "%f", double(value));
        if (CurrentScope(ctx) == kScopePage && ctx->stream.objectId && ctx->stream.isContent) {
            // The rest of the page goes into a new stream at the new level.
            EndStreamObject(ctx);
            // The level changes between the two calls, so the open stream is finished under the
            // level it began with and the new one starts under the new level. EndPage then lists
            // both streams in /Contents.
            ctx->compressionLevel = level;
            BeginStreamObject(ctx);
        } else {
            ctx->compressionLevel = level;
        }
        return;
    }
    if (Is(name, "floatdigits")) {
        // A value such as 4.8 is taken as 4; one outside 3 to 6 is reported and leaves the current
        // setting as it was.
        int32_t digits = Truncate(value);
        if (digits >= 3 && digits <= 6)
            ctx->floatDigits = digits;
        else
            ReportErrorFormat(ctx, kErrorBadValue, "%f", double(value));
        return;
    }
    if (Is(name, "pagewidth") || Is(name, "pageheight")) {
        // The same ranges as in BeginPage, but there the size is clamped and here it is stored as
        // given. It changes the current page state, which EndPage writes as the /MediaBox;
        // BeginPage overwrites it with its own arguments.
        if (ctx->versionCode >= 13 && (value < 3 || value > 14400))
            ReportErrorFormat(ctx, kErrorPageSize, "%s %f", name, double(value));
        else if (ctx->versionCode == 12 && (value < 72 || value > 3240))
            ReportErrorFormat(ctx, kErrorNoPages, "%s %f", name, double(value));
        CheckBoxValue(ctx, name, value, 12);
        (Is(name, "pagewidth") ? ctx->page.width : ctx->page.height) = value;
        return;
    }
    float *coordinate = nullptr;
    PageBox *box = nullptr;
    int32_t minimum = 0;
    if (FindBoxCoordinate(ctx, name, &coordinate, &box, &minimum)) {
        CheckBoxValue(ctx, name, value, minimum);
        *coordinate = value;
        // One coordinate is enough to mark the box as set, and EndPage then writes all four, the
        // others with whatever values they hold.
        box->set = 1;
        return;
    }
    if (IsContentSetter(name)) {
        // The rendering mode is a whole number, so its fraction is cut off before it is handed on.
        ContentSetParameter(ctx, name, Is(name, "textrendering") ? float(Truncate(value)) : value);
        return;
    }
    if (Is(name, "duration")) {
        // Stored twice: BeginPage copies the setting into each new page, while the second
        // assignment covers the page already open. EndPage writes /Dur only for values above 0.
        ctx->durationSetting = value;
        ctx->page.duration = value;
        return;
    }
    // Reached by names that are in the table but have no branch above, such as "binding".
    ReportErrorFormat(ctx, kErrorBadValue, "%s", name);
}

float GetParameterValue(WriterContext *ctx, const char *name, float modifier)
{
    // Answered before the context is checked, so these three give 0 even without a live context
    // and report nothing.
    if (name && (Is(name, "major") || Is(name, "minor") || Is(name, "revision")))
        return 0;
    if (!IsLiveContext(ctx))
        return 0;
    const ParameterRow *row = LookUpParameter(ctx, name);
    if (!row)
        return 0;
    ScopeCheck(ctx, row->getMask, name);
    // Rows such as "imagewidth" take a modifier, there the image number; for the others it should
    // be 0. A stray modifier is reported, but the lookup goes on.
    if (row->noModifier && modifier != 0)
        ReportErrorFormat(ctx, kErrorBadValue, "%f %s", double(modifier), name);
    if (IsContentValue(name))
        return ContentGetParameter(ctx, name, Truncate(modifier));
    ReportErrorFormat(ctx, kErrorBadValue, "%s", name);
    return 0;
}

// The image number travels as a float and is truncated back later, which is exact up to 16777216.
// An unknown kind gives -1, whereas a failed lookup gives 0.
float GetImageParameter(WriterContext *ctx, int kind, int image)
{
    if (kind == 1)
        return GetParameterValue(ctx, "imagewidth", float(image));
    if (kind == 2)
        return GetParameterValue(ctx, "imageheight", float(image));
    return -1;
}

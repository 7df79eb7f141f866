// The metrics of the 14 standard fonts, as the build reads them from the
// fonts' published AFM files (generated source, see engine/cmake/).
#pragma once

namespace tolvane::fonts {

struct CoreGlyph {
    int code;  // -1 = not in the font's own encoding
    float width;
    const char *name;
};

struct CoreFontData {
    const char *name;
    const char *weight;
    const char *encodingScheme;
    float italicAngle;
    bool fixedPitch;
    float box[4];
    // Header values; the has-mask bits 1, 2, 4, 8, 16, 32 say whether the
    // file gave underline position, underline thickness, cap height,
    // x height, ascender and descender.
    int hasMask;
    float underlinePosition, underlineThickness, capHeight, xHeight, ascender, descender, stdHW, stdVW;
    const CoreGlyph *glyphs;
    int glyphCount;
};

// In the order of the standard-font name list.
extern const CoreFontData kCoreFontData[14];

}  // namespace tolvane::fonts

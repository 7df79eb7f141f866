// Reader of Adobe Font Metrics text files. It keeps what the font table
// and the font dictionaries need: the global metrics, each character's
// code, width and name, kerning pairs, track kerning and composites.
// Malformed lines are skipped; the reader never trusts a count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::fonts {

struct AfmCharMetric {
    int code = -1;  // -1 = not encoded by the font's own encoding
    float width = 0;
    std::string name;
    float box[4] = {0, 0, 0, 0};
};

struct AfmKernPair {
    std::string left, right;
    float dx = 0;
};

struct AfmTrackKern {
    int degree = 0;
    float minSize = 0, minKern = 0, maxSize = 0, maxKern = 0;
};

struct AfmCompositePart {
    std::string name;
    float dx = 0, dy = 0;
};

struct AfmComposite {
    std::string name;
    std::vector<AfmCompositePart> parts;
};

struct AfmMetrics {
    std::string fontName, fullName, familyName, weight, encodingScheme, characterSet;
    std::vector<std::string> notices;  // "Notice" and copyright "Comment" lines, as written
    float italicAngle = 0;
    bool fixedPitch = false;
    bool hasBox = false;
    float fontBox[4] = {0, 0, 0, 0};
    // Values a file may leave out keep the "has" flag false so that the
    // caller's defaults stay in force.
    bool hasUnderlinePosition = false, hasUnderlineThickness = false, hasCapHeight = false, hasXHeight = false,
         hasAscender = false, hasDescender = false;
    float underlinePosition = 0, underlineThickness = 0, capHeight = 0, xHeight = 0, ascender = 0, descender = 0,
          stdHW = 0, stdVW = 0;
    std::vector<AfmCharMetric> chars;
    std::vector<AfmKernPair> kernPairs;
    std::vector<AfmTrackKern> trackKerns;
    std::vector<AfmComposite> composites;

    // The metric of a glyph name, nullptr when the font has none.
    const AfmCharMetric *Find(std::string_view glyph) const;
    // The metric of a code of the font's own encoding, nullptr when none.
    const AfmCharMetric *FindCode(int code) const;
};

// Parses AFM text. Fails (false) when the text does not begin with
// "StartFontMetrics" or names no font.
bool ParseAfm(std::string_view text, AfmMetrics &out);

// Reads and parses an AFM file.
bool ReadAfmFile(const std::string &path, AfmMetrics &out);

}  // namespace tolvane::fonts

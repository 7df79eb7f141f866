// Reader of Printer Font Metrics files (the binary metrics that come with
// Type 1 fonts for Windows): the header, the extent table of widths and
// the extended text metrics. Every offset in the file is checked against
// its size before it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvane::fonts {

struct PfmMetrics {
    std::string postScriptName;  // from the driver information, may be ""
    int charset = 0;             // 0 ANSI (Windows-1252), 2 symbol
    bool fixedPitch = false;
    int weight = 400;
    bool italic = false;
    int firstChar = 0, lastChar = -1;
    std::vector<int> widths;  // firstChar..lastChar, thousandths
    int defaultWidth = 0;     // average width, for codes outside the table
    int ascent = 800, capHeight = 700, xHeight = 0, descender = -200;
    int underlinePosition = -100, underlineThickness = 50;
    float italicAngle = 0;
};

// Parses PFM bytes; false for anything that is not a well-formed file.
bool ParsePfm(const std::vector<std::uint8_t> &bytes, PfmMetrics &out);

}  // namespace tolvane::fonts

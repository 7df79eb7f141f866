// Tables of the built-in CJK fonts and CMaps.
#include "fonts/CjkFonts.h"

#include <cctype>

namespace tolvane::fonts {
namespace {

// Answers lookups on the predefined CMaps and built-in CJK fonts from constant tables. FindCjkCMap
// and CjkOrdering serve the encoding side, IsKnownCjkFont and CjkFontMetrics the font side. The
// two sides meet in the collection index: a CMap row and a font row with the same number belong to
// the same character collection, and CjkOrdering turns that number into its name. The tables are
// not changed at run time, so pointers into them stay valid.
const CjkCMap kCMaps[] = {
    // clang-format off
    {"GB-EUC-H", 0, 12},        {"GB-EUC-V", 0, 12},         {"GBpc-EUC-H", 0, 12},     {"GBpc-EUC-V", 0, 13},
    {"GBK-EUC-H", 0, 13},       {"GBK-EUC-V", 0, 13},        {"GBKp-EUC-H", 0, 14},     {"GBKp-EUC-V", 0, 14},
    {"GBK2K-H", 0, 14},         {"GBK2K-V", 0, 14},          {"UniGB-UCS2-H", 0, 13},   {"UniGB-UCS2-V", 0, 13},
    {"B5pc-H", 1, 12},          {"B5pc-V", 1, 12},           {"HKscs-B5-H", 1, 14},     {"HKscs-B5-V", 1, 14},
    {"ETen-B5-H", 1, 12},       {"ETen-B5-V", 1, 12},        {"ETenms-B5-H", 1, 13},    {"ETenms-B5-V", 1, 13},
    {"CNS-EUC-H", 1, 12},       {"CNS-EUC-V", 1, 12},        {"UniCNS-UCS2-H", 1, 13},  {"UniCNS-UCS2-V", 1, 13},
    {"83pv-RKSJ-H", 2, 12},     {"90ms-RKSJ-H", 2, 12},      {"90ms-RKSJ-V", 2, 12},    {"90msp-RKSJ-H", 2, 13},
    {"90msp-RKSJ-V", 2, 13},    {"90pv-RKSJ-H", 2, 12},      {"Add-RKSJ-H", 2, 12},     {"Add-RKSJ-V", 2, 12},
    {"EUC-H", 2, 13},           {"EUC-V", 2, 13},            {"Ext-RKSJ-H", 2, 12},     {"Ext-RKSJ-V", 2, 12},
    {"H", 2, 12},               {"V", 2, 12},                {"UniJIS-UCS2-H", 2, 13},  {"UniJIS-UCS2-V", 2, 13},
    {"UniJIS-UCS2-HW-H", 2, 13}, {"UniJIS-UCS2-HW-V", 2, 13}, {"KSC-EUC-H", 3, 12},     {"KSC-EUC-V", 3, 12},
    {"KSCms-UHC-H", 3, 12},     {"KSCms-UHC-V", 3, 12},      {"KSCms-UHC-HW-H", 3, 13}, {"KSCms-UHC-HW-V", 3, 13},
    {"KSCpc-EUC-H", 3, 12},     {"UniKS-UCS2-H", 3, 13},     {"UniKS-UCS2-V", 3, 13},   {"Identity-H", 4, 12},
    {"Identity-V", 4, 12},
    // clang-format on
};

struct CjkMetrics {
    const char *name;
    int collection, flags;
    float box[4];
    int capHeight, xHeight, ascender, descender, stemV, stemH;
};

// Everything in a row after the name, shared by the seven fonts with these metrics: collection 0,
// flags 4, the box, then cap height to stemH in the order of CjkMetrics.
#define STSONG 0, 4, {-250, -143, 600, 857}, 857, 599, 857, -143, 91, 91
// CjkFontMetrics takes row 6 as its fallback by position, so a row put in before STSong-Light
// would change what unknown names get.
const CjkMetrics kFonts[] = {
    // clang-format off
    {"HeiseiKakuGo-W5", 2, 4, {-92, -250, 1010, 922}, 737, 553, 752, -221, 114, 0},
    {"HeiseiMin-W3", 2, 6, {-123, -257, 1001, 910}, 709, 450, 723, -241, 69, 0},
    {"HYGoThic-Medium", 3, 6, {-6, -145, 1003, 880}, 737, 553, 752, -271, 58, 0},
    {"HYSMyeongJo-Medium", 3, 6, {0, -148, 1001, 880}, 737, 553, 752, -271, 58, 0},
    {"MHei-Medium", 1, 6, {-45, -250, 1015, 887}, 737, 553, 752, -271, 58, 0},
    {"MSung-Light", 1, 6, {-160, -259, 1015, 888}, 737, 553, 752, -271, 58, 0},
    {"STSong-Light", STSONG},
    // GB-encoded Chinese names, written with PDF name escapes.
    {"#B7#C2#CB#CE#5FGB2312", STSONG},
    {"#CB#CE#CC#E5", STSONG},
    {"#C1#A5#CA#E9", STSONG},
    {"#BF#AC#CC#E5#5FGB2312", STSONG},
    {"#BA#DA#CC#E5", STSONG},
    {"#D3#D7#D4#B2", STSONG},
    // clang-format on
};
#undef STSONG

bool SameIgnoringCase(const std::string &a, const char *b)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together. "MHei" against "MHei-Medium" leaves the loop at i = 4 with
    // '-' still to come, so it does not match.
    return i == a.size() && !b[i];
}

}  // namespace

const CjkCMap *FindCjkCMap(const std::string &name)
{
    // Case counts here, unlike in the font names: "identity-h" finds nothing, "Identity-H" gives
    // collection 4 from version code 12 on.
    for (const CjkCMap &c : kCMaps)
        if (name == c.name)
            return &c;
    return nullptr;
}

const char *CjkOrdering(int collection, int *supplement)
{
    // Rows stand in the order of the collection index, so 2 gives "Japan1" with supplement 2.
    static const struct {
        const char *ordering;
        int supplement;
    } kOrderings[] = {{"GB1", 0}, {"CNS1", 1}, {"Japan1", 2}, {"Korea1", 1}, {"Identity", 0}};
    // A bad index returns before the supplement is stored, so the caller's variable keeps its old
    // value.
    if (collection < 0 || collection > 4)
        return nullptr;
    if (supplement)
        *supplement = kOrderings[collection].supplement;
    return kOrderings[collection].ordering;
}

bool IsKnownCjkFont(const std::string &fontName)
{
    // The same match as in CjkFontMetrics, for callers that want the answer without having a
    // record overwritten.
    for (const CjkMetrics &f : kFonts)
        if (SameIgnoringCase(fontName, f.name))
            return true;
    return false;
}

bool CjkFontMetrics(const std::string &fontName, FontRecord &record)
{
    const CjkMetrics *m = &kFonts[6];  // STSong-Light for unknown names
    bool known = false;
    for (const CjkMetrics &f : kFonts)
        if (SameIgnoringCase(fontName, f.name)) {
            m = &f;
            known = true;
            break;
        }
    // From here to the underline thickness the values are the same for all the CJK fonts; the ones
    // after that come from the row. The record's name is not set here.
    record.kind = kFontCjk;
    record.encodingSlot = kSlotCjk;
    record.fixedPitch = 1;
    record.italicAngle = 0;
    record.underlinePosition = -100;
    record.underlineThickness = 50;
    record.collection = m->collection;
    record.flags = m->flags;
    for (int i = 0; i < 4; ++i)
        record.fontBox[i] = m->box[i];
    record.capHeight = m->capHeight;
    record.xHeight = m->xHeight;
    record.ascender = m->ascender;
    record.descender = m->descender;
    record.stemV = m->stemV;
    record.stemH = m->stemH;
    // Clears widths that a reused record may still hold from another font.
    for (int &w : record.widths)
        w = 0;
    return known;
}

}  // namespace tolvane::fonts

// The subset file builder; see TrueTypeSubset.h.
#include "truetype/TrueTypeSubset.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace tolvane::truetype {
namespace {

// Composite glyph flags (the glyf table's component records).
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

// Bytes of one component record: flags, glyph, two arguments, and the
// transform its flags announce.
std::uint32_t ComponentSize(std::uint16_t flags)
{
    std::uint32_t size = 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale)
        size += 2;
    else if (flags & kHaveXYScale)
        size += 4;
    else if (flags & kHaveTwoByTwo)
        size += 8;
    return size;
}

class Builder {
public:
    Builder(const std::uint8_t *data, std::size_t size, const TrueTypeFont &font, ReadFailure *why)
        : data_(data), size_(size), font_(font), why_(why)
    {
    }

    bool Build(const std::vector<std::uint16_t> &list, TrueTypeSubset &out);

private:
    bool Fail(const char *where)
    {
        if (why_)
            why_->where = where;
        return false;
    }
    // The bytes of a table, or nullptr when it is absent (`required` false)
    // or does not lie inside the file.
    bool TableBytes(const char *tag, bool required, const std::uint8_t *&p, std::uint32_t &length);
    bool AddGlyph(std::uint16_t old);
    bool AddComponents();
    bool CopyGlyph(std::size_t index, std::vector<std::uint8_t> &glyf);

    const std::uint8_t *data_;
    std::size_t size_;
    const TrueTypeFont &font_;
    ReadFailure *why_;
    const std::uint8_t *glyf_ = nullptr;
    std::vector<std::uint32_t> loca_;
    std::vector<std::uint16_t> glyphs_;
    std::unordered_map<std::uint16_t, std::uint16_t> newIndex_;  // old -> new, for components
};

void PutU16(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}

void PutU32(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    PutU16(b, v >> 16);
    PutU16(b, v & 0xFFFF);
}

void SetU16(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}

void SetU32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v)
{
    SetU16(b, at, v >> 16);
    SetU16(b, at + 2, v & 0xFFFF);
}

// The sum of the table's big-endian words, the last one padded with zeros.
std::uint32_t CheckSum(const std::vector<std::uint8_t> &t)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < t.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < t.size() ? t[i + k] : 0);
        sum += word;
    }
    return sum;
}

void PutPadding(std::vector<std::uint8_t> &b)
{
    while (b.size() % 4)
        b.push_back(0);
}

bool Builder::TableBytes(const char *tag, bool required, const std::uint8_t *&p, std::uint32_t &length)
{
    p = nullptr;
    length = 0;
    const TableEntry *e = font_.Table(tag);
    if (!e)
        return !required || Fail("a required table is missing");
    if (e->offset > size_ || e->length > size_ - e->offset)
        return Fail("a table lies outside the file");
    p = data_ + e->offset;
    length = e->length;
    return true;
}

bool Builder::AddGlyph(std::uint16_t old)
{
    if (old >= font_.maxp.numGlyphs)
        old = 0;  // a glyph the font does not have is drawn as .notdef
    glyphs_.push_back(old);
    newIndex_.emplace(old, std::uint16_t(glyphs_.size() - 1));
    return glyphs_.size() <= 0xFFFF || Fail("too many glyphs");
}

// Walks the list, appending every glyph a composite names that is not in
// it yet. Each glyph is looked at once, so components that form a cycle
// end the walk instead of repeating it.
bool Builder::AddComponents()
{
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        std::uint32_t start = loca_[glyphs_[i]], end = loca_[std::size_t(glyphs_[i]) + 1];
        if (end - start < 10 || std::int16_t(GetU16(glyf_ + start)) >= 0)
            continue;
        std::uint32_t at = start + 10;
        for (;;) {
            if (end - at < 4)
                return Fail("composite glyph cut short");
            std::uint16_t flags = GetU16(glyf_ + at), component = GetU16(glyf_ + at + 2);
            if (component >= font_.maxp.numGlyphs)
                return Fail("composite glyph names a glyph the font does not have");
            if (!newIndex_.count(component) && !AddGlyph(component))
                return false;
            std::uint32_t skip = ComponentSize(flags);
            if (end - at < skip)
                return Fail("composite glyph cut short");
            at += skip;
            if (!(flags & kMoreComponents))
                break;
        }
    }
    return true;
}

// Copies glyph `index` of the new list, with its components renumbered.
bool Builder::CopyGlyph(std::size_t index, std::vector<std::uint8_t> &glyf)
{
    std::uint32_t start = loca_[glyphs_[index]], end = loca_[std::size_t(glyphs_[index]) + 1];
    std::size_t base = glyf.size();
    glyf.insert(glyf.end(), glyf_ + start, glyf_ + end);
    if (end - start < 10 || std::int16_t(GetU16(glyf_ + start)) >= 0)
        return true;
    std::uint32_t at = 10;  // AddComponents has checked every record
    for (;;) {
        std::uint16_t flags = GetU16(glyf.data() + base + at);
        std::uint16_t component = GetU16(glyf.data() + base + at + 2);
        SetU16(glyf, base + at + 2, newIndex_.at(component));
        at += ComponentSize(flags);
        if (!(flags & kMoreComponents))
            return true;
    }
}


bool Builder::Build(const std::vector<std::uint16_t> &list, TrueTypeSubset &out)
{
    if (font_.hasCff)
        return Fail("a CFF font has no glyf table");
    const std::uint8_t *head, *hhea, *maxp, *post, *name, *glyf, *fpgm, *cvt, *prep;
    std::uint32_t headLength, hheaLength, maxpLength, postLength, nameLength, glyfLength, fpgmLength, cvtLength,
        prepLength;
    if (!TableBytes("head", true, head, headLength) || !TableBytes("hhea", true, hhea, hheaLength) ||
        !TableBytes("maxp", true, maxp, maxpLength) || !TableBytes("post", true, post, postLength) ||
        !TableBytes("name", true, name, nameLength) || !TableBytes("glyf", true, glyf, glyfLength) ||
        !TableBytes("fpgm", false, fpgm, fpgmLength) || !TableBytes("cvt ", false, cvt, cvtLength) ||
        !TableBytes("prep", false, prep, prepLength))
        return false;
    if (headLength < 54 || hheaLength < 36 || maxpLength < 32 || postLength < 32)
        return Fail("a fixed-size table is cut short");
    if (!ReadGlyphLocations(data_, size_, font_, loca_))
        return Fail("loca does not fit glyf");
    glyf_ = glyf;
    glyphs_.clear();
    newIndex_.clear();
    for (std::uint16_t g : list)
        if (!AddGlyph(g))
            return false;
    if (!AddComponents())
        return false;
    const std::uint32_t n = std::uint32_t(glyphs_.size());

    struct Table {
        const char *tag;
        std::vector<std::uint8_t> bytes;
    } tables[12] = {{"head", {}}, {"hhea", {}}, {"maxp", {}}, {"fpgm", {}}, {"cvt ", {}}, {"prep", {}},
                    {"post", {}}, {"loca", {}}, {"hmtx", {}}, {"cmap", {}}, {"name", {}}, {"glyf", {}}};
    tables[0].bytes.assign(head, head + 54);
    SetU32(tables[0].bytes, 8, 0);   // checkSumAdjustment: the file's sum is not kept
    SetU16(tables[0].bytes, 50, 1);  // indexToLocFormat: long offsets
    tables[1].bytes.assign(hhea, hhea + 36);
    SetU16(tables[1].bytes, 34, n);  // numberOfHMetrics
    tables[2].bytes.assign(maxp, maxp + 32);
    SetU16(tables[2].bytes, 4, n);  // numGlyphs
    if (fpgm)
        tables[3].bytes.assign(fpgm, fpgm + fpgmLength);
    if (cvt)
        tables[4].bytes.assign(cvt, cvt + cvtLength);
    if (prep)
        tables[5].bytes.assign(prep, prep + prepLength);
    // A post header of version 2 promises glyph names after it; the
    // subset keeps none, which is version 3.
    tables[6].bytes.assign(post, post + 32);
    SetU32(tables[6].bytes, 0, 0x00030000);

    std::vector<std::uint8_t> &glyfOut = tables[11].bytes, &loca = tables[7].bytes, &hmtx = tables[8].bytes;
    PutU32(loca, 0);
    for (std::size_t i = 0; i < n; ++i) {
        CopyGlyph(i, glyfOut);
        // Glyph records start on even offsets, as the long loca allows
        // any but some rasterisers expect.
        if (glyfOut.size() % 2)
            glyfOut.push_back(0);
        PutU32(loca, std::uint32_t(glyfOut.size()));
        PutU16(hmtx, font_.AdvanceWidth(glyphs_[i]));
        PutU16(hmtx, std::uint16_t(font_.LeftSideBearing(glyphs_[i])));
    }

    std::vector<std::uint8_t> &cmap = tables[9].bytes;
    PutU16(cmap, 0);  // version
    PutU16(cmap, 1);  // one subtable
    PutU16(cmap, 1);  // Macintosh
    PutU16(cmap, 0);  // Roman
    PutU32(cmap, 12);
    PutU16(cmap, 6);
    PutU16(cmap, 10 + 2 * n);
    PutU16(cmap, 0);  // language
    PutU16(cmap, 0);  // firstCode
    PutU16(cmap, n);
    for (std::uint32_t i = 0; i < n; ++i)
        PutU16(cmap, i & 0xFF);
    tables[10].bytes.assign(name, name + nameLength);

    std::vector<std::uint8_t> &b = out.bytes;
    b.clear();
    PutU32(b, font_.sfntVersion);
    PutU16(b, 12);
    PutU16(b, 128);  // searchRange, entrySelector and rangeShift of 12 tables
    PutU16(b, 3);
    PutU16(b, 64);
    // Directory entries sorted by tag, as readers search them; the tables
    // themselves follow in the order above.
    std::uint32_t offsets[12], at = 12 + 12 * 16;
    for (int i = 0; i < 12; ++i) {
        offsets[i] = at;
        at += (std::uint32_t(tables[i].bytes.size()) + 3) & ~3u;
    }
    int order[12];
    for (int i = 0; i < 12; ++i)
        order[i] = i;
    std::sort(order, order + 12, [&](int x, int y) { return std::memcmp(tables[x].tag, tables[y].tag, 4) < 0; });
    for (int i : order) {
        b.insert(b.end(), tables[i].tag, tables[i].tag + 4);
        PutU32(b, CheckSum(tables[i].bytes));
        PutU32(b, offsets[i]);
        PutU32(b, std::uint32_t(tables[i].bytes.size()));
    }
    for (Table &t : tables) {
        b.insert(b.end(), t.bytes.begin(), t.bytes.end());
        PutPadding(b);
    }
    out.glyphs = glyphs_;
    return true;
}

}  // namespace

bool BuildTrueTypeSubset(const std::uint8_t *data, std::size_t size, const TrueTypeFont &font,
                         const std::vector<std::uint16_t> &glyphs, TrueTypeSubset &out, ReadFailure *why)
{
    out = TrueTypeSubset{};
    Builder builder(data, size, font, why);
    if (!builder.Build(glyphs, out)) {
        out = TrueTypeSubset{};
        return false;
    }
    return true;
}

}  // namespace tolvane::truetype

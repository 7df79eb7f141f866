// The bounds-checked font file reader; see TrueTypeReader.h.
#include "truetype/TrueTypeReader.h"

#include <algorithm>
#include <cstring>

namespace tolvane::truetype {
namespace {

// A cursor over the whole file. Every read checks that it stays inside the
// bytes; the first failure sticks, so a table reader can read its fields in
// a row and test once.
class TrueTypeReader {
public:
    // The bytes are borrowed, not copied, so data must outlive the reader. why may be null, and
    // then failures are tracked without a message.
    TrueTypeReader(const std::uint8_t *data, std::size_t size, ReadFailure *why) : data_(data), size_(size), why_(why)
    {
    }

    bool ok() const { return ok_; }
    std::size_t tell() const { return at_; }

    // Records the message of the first failure only, so a caller's broader message never replaces
    // the precise one from a failed read. It always returns false, which lets callers write return
    // r.Fail(...).
    bool Fail(const std::string &where)
    {
        if (ok_ && why_)
            why_->where = where;
        ok_ = false;
        return false;
    }
    bool Seek(std::uint64_t offset)
    {
        // An offset equal to size_ is accepted: the cursor then stands at the end and the next
        // read of one byte or more fails. The comparison is made in 64 bits, before the cast, so a
        // large sum cannot be cut down to a valid position.
        if (!ok_ || offset > size_)
            return Fail("seek past the end");
        at_ = std::size_t(offset);
        return true;
    }
    bool Skip(std::size_t n) { return Seek(std::uint64_t(at_) + n); }
    std::uint8_t ReadU8()
    {
        // After a failure the numeric reads give 0 and leave the cursor where it is. A 0 is
        // therefore not proof of a 0 in the file, and callers test ok() before they act on a
        // value.
        if (!Have(1))
            return 0;
        return data_[at_++];
    }
    std::uint16_t ReadU16()
    {
        if (!Have(2))
            return 0;
        std::uint16_t v = GetU16(data_ + at_);
        at_ += 2;
        return v;
    }
    // Keeps the 16 bits and reads them as two's complement: 0xFF38 becomes -200.
    std::int16_t ReadS16() { return std::int16_t(ReadU16()); }
    std::uint32_t ReadU32()
    {
        if (!Have(4))
            return 0;
        std::uint32_t v = GetU32(data_ + at_);
        at_ += 4;
        return v;
    }
    std::uint64_t ReadU64()
    {
        // The high half is read in its own statement because the operands of | have no fixed order
        // of evaluation; two reads in one expression could swap the halves.
        std::uint64_t high = ReadU32();
        return high << 32 | ReadU32();
    }
    void ReadBytes(void *out, std::size_t n)
    {
        if (!Have(n))
            return;
        std::memcpy(out, data_ + at_, n);
        at_ += n;
    }
    void ReadU16Array(std::vector<std::uint16_t> &out, std::size_t n)
    {
        // The whole array is checked before the resize, so a count larger than the file can hold
        // allocates nothing. On failure out keeps its old contents, which may be empty.
        if (!Have(2 * n))
            return;
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = ReadU16();
    }
    // The span [offset, offset + length) lies inside the file.
    bool Inside(std::uint64_t offset, std::uint64_t length) const
    {
        // Subtracting after the first test avoids a sum that could wrap. With size_ 100, offset 90
        // and length 20, 20 > 10 and the span is refused; length 10 just fits.
        return offset <= size_ && length <= size_ - offset;
    }

private:
    bool Have(std::size_t n)
    {
        // size_ - at_ cannot wrap because at_ never passes size_: Seek checks its target and the
        // reads advance only after this test.
        if (!ok_ || n > size_ - at_) {
            Fail("read past the end");
            return false;
        }
        return true;
    }

    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
    // Goes from true to false once and is never set back; a reader that has failed cannot be used
    // again.
    bool ok_ = true;
    ReadFailure *why_;
};

bool ReadDirectory(TrueTypeReader &r, TrueTypeFont &font)
{
    font.sfntVersion = r.ReadU32();
    std::uint16_t numTables = r.ReadU16();
    // The header is 12 bytes and 6 have been read. The three search fields that remain are
    // skipped, since FindTable scans the entries in order.
    if (!r.Seek(12))
        return false;
    font.tables.clear();
    font.tables.reserve(numTables);
    // Offsets and lengths are stored as found. They are checked when a table is used, so a bad
    // entry for a table nobody reads does not reject the font.
    for (int i = 0; i < numTables && r.ok(); ++i) {
        TableEntry e;
        r.ReadBytes(e.tag, 4);
        e.checkSum = r.ReadU32();
        e.offset = r.ReadU32();
        e.length = r.ReadU32();
        font.tables.push_back(e);
    }
    return r.ok() || r.Fail("table directory");
}

// Seeks to a table, which must exist and lie inside the file.
bool SeekTable(TrueTypeReader &r, const TrueTypeFont &font, const char *tag)
{
    const TableEntry *e = font.Table(tag);
    if (!e)
        return r.Fail(std::string("no ") + tag + " table");
    if (!r.Inside(e->offset, e->length))
        return r.Fail(std::string(tag) + " table outside the file");
    return r.Seek(e->offset);
}

bool ReadWindowsSubtable(TrueTypeReader &r, WindowsCmap &w, std::uint16_t encodingId)
{
    // Encodings 0 and 1 of platform 3 share this one record, so a font that carries both is
    // refused rather than having the second overwrite the first.
    if (w.present)
        return r.Fail("a second Windows cmap subtable");
    w.encodingId = encodingId;
    w.format = r.ReadU16();
    if (r.ok() && w.format != 4)
        return r.Fail("Windows cmap subtable not in format 4");
    w.length = r.ReadU16();
    w.language = r.ReadU16();
    w.segCountX2 = r.ReadU16();
    w.searchRange = r.ReadU16();
    w.entrySelector = r.ReadU16();
    w.rangeShift = r.ReadU16();
    if (!r.ok())
        return false;
    // The file stores twice the segment count. Zero is refused here because endCount.back() below
    // needs at least one entry.
    int segCount = w.segCountX2 / 2;
    if (segCount == 0)
        return r.Fail("cmap without segments");
    // The glyph array has no count of its own; it is what remains of the length. The fixed part is
    // 16 bytes (seven header fields and the pad) and each segment takes 8, two bytes in each of
    // four arrays. Length 48 with 2 segments gives (48 - 16 - 16) / 2 = 8 entries. A length too
    // short for its segments gives a negative count.
    int count = (int(w.length) - 8 * segCount - 16) / 2;
    if (count < 0 || count >= int(w.length))
        return r.Fail("cmap glyph array count");
    r.ReadU16Array(w.endCount, std::size_t(segCount));
    // The closing FFFF guarantees that GlyphOf finds a segment for any code up to FFFF. ok() is
    // tested first because a failed array read may leave endCount empty, and back() would then be
    // undefined.
    if (r.ok() && w.endCount.back() != 0xFFFF)
        return r.Fail("cmap last segment does not end at FFFF");
    r.ReadU16();  // reserved pad
    r.ReadU16Array(w.startCount, std::size_t(segCount));
    r.ReadU16Array(w.idDelta, std::size_t(segCount));
    r.ReadU16Array(w.idRangeOffset, std::size_t(segCount));
    r.ReadU16Array(w.glyphIdArray, std::size_t(count));
    if (!r.ok())
        return false;
    // Set last, so a subtable that failed halfway is never consulted by the lookups.
    w.present = true;
    return true;
}

bool ReadMacSubtable(TrueTypeReader &r, MacCmap &m)
{
    std::uint16_t format = r.ReadU16();
    // Returning ok() separates the two cases: a table that is merely skipped gives true and the
    // walk over the subtables goes on, while a failed read gives false.
    if (!r.ok() || m.present || (format != 0 && format != 6))
        return r.ok();  // other formats, or a second table: skipped
    m.format = format;
    m.length = r.ReadU16();
    m.language = r.ReadU16();
    if (format == 0) {
        m.firstCode = 0;
        m.entryCount = 256;
        r.ReadBytes(m.glyph.data(), 256);
    } else {
        m.firstCode = r.ReadU16();
        m.entryCount = r.ReadU16();
        // The sum is the index one past the last code written below. firstCode 32 with 224 entries
        // gives 256 and passes; 225 entries would write past code 255.
        if (r.ok() && int(m.firstCode) + int(m.entryCount) > 256)
            return r.Fail("format 6 cmap beyond code 255");
        for (int i = 0; i < m.entryCount && r.ok(); ++i)
            m.glyph[std::size_t(m.firstCode + i)] = std::uint8_t(r.ReadU16() & 0xFF);
    }
    if (!r.ok())
        return false;
    m.present = true;
    return true;
}

// The subtables of a cmap table that starts at `base`.
bool ReadCmapAt(TrueTypeReader &r, std::uint64_t base, WindowsCmap &windows, MacCmap &mac)
{
    if (!r.Seek(base))
        return false;
    r.ReadU16();  // version
    std::uint16_t numTables = r.ReadU16();
    for (int i = 0; i < numTables && r.ok(); ++i) {
        // Separate declarators are evaluated from left to right, so platform is read before
        // encoding, as they lie in the file.
        std::uint16_t platform = r.ReadU16(), encoding = r.ReadU16();
        std::uint32_t offset = r.ReadU32();
        if (!r.ok())
            break;
        // The subtables lie elsewhere in the table, so the place in the record list is kept here
        // and restored after the subtable has been read.
        std::size_t back = r.tell();
        bool isMac = platform == 1 && encoding == 0, isWindows = platform == 3 && encoding <= 1;
        if (isMac || isWindows) {
            // Subtable offsets count from the start of the cmap table, not of the file.
            // ReadCmapTable passes base 0 because its bytes begin with the table.
            if (!r.Seek(base + offset))
                break;
            if (isMac ? !ReadMacSubtable(r, mac) : !ReadWindowsSubtable(r, windows, encoding))
                break;
        }
        r.Seek(back);
    }
    // The breaks above are all taken after a recorded failure, so ok() alone gives the result. A
    // cmap with no matching subtable still succeeds here; ReadTrueTypeFont tests for that
    // afterwards.
    return r.ok();
}

bool ReadCmap(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "cmap"))
        return false;
    // Table() cannot return null here, because SeekTable has just found the same tag.
    return ReadCmapAt(r, font.Table("cmap")->offset, font.windows, font.mac);
}

bool ReadHead(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "head"))
        return false;
    HeadTable &h = font.head;
    h.version = r.ReadU32();
    h.fontRevision = r.ReadU32();
    h.checkSumAdjustment = r.ReadU32();
    h.magicNumber = r.ReadU32();
    h.flags = r.ReadU16();
    h.unitsPerEm = r.ReadU16();
    h.created = r.ReadU64();
    h.modified = r.ReadU64();
    h.xMin = r.ReadS16();
    h.yMin = r.ReadS16();
    h.xMax = r.ReadS16();
    h.yMax = r.ReadS16();
    h.macStyle = r.ReadU16();
    h.lowestRecPPEM = r.ReadU16();
    h.fontDirectionHint = r.ReadS16();
    h.indexToLocFormat = r.ReadS16();
    h.glyphDataFormat = r.ReadS16();
    // Every metric is divided by the em size.
    if (r.ok() && h.unitsPerEm == 0)
        return r.Fail("unitsPerEm 0");
    return r.ok();
}

bool ReadHhea(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "hhea"))
        return false;
    HheaTable &h = font.hhea;
    h.version = r.ReadU32();
    h.ascender = r.ReadS16();
    h.descender = r.ReadS16();
    h.lineGap = r.ReadS16();
    h.advanceWidthMax = r.ReadU16();
    h.minLeftSideBearing = r.ReadS16();
    h.minRightSideBearing = r.ReadS16();
    h.xMaxExtent = r.ReadS16();
    h.caretSlopeRise = r.ReadS16();
    h.caretSlopeRun = r.ReadS16();
    h.caretOffset = r.ReadS16();
    for (std::int16_t &v : h.reserved)
        v = r.ReadS16();
    h.metricDataFormat = r.ReadS16();
    h.numberOfHMetrics = r.ReadU16();
    return r.ok();
}

bool ReadMaxp(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "maxp"))
        return false;
    MaxpTable &m = font.maxp;
    m.version = r.ReadU32();
    m.numGlyphs = r.ReadU16();
    // Version 0.5 (0x00005000), used by fonts with CFF outlines, ends after numGlyphs, so the
    // remaining fields are read from version 1.0 on.
    if (m.version >= 0x00010000)
        for (std::uint16_t &v : m.rest)
            v = r.ReadU16();
    return r.ok();
}

bool ReadHmtx(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "hmtx"))
        return false;
    // Both counts come from other tables, so ReadHhea and ReadMaxp must have run before this.
    int metrics = font.hhea.numberOfHMetrics, glyphs = font.maxp.numGlyphs;
    // At least one metric is required, because glyphs past the last one borrow its advance. More
    // metrics than glyphs would run past leftSideBearing in the first loop.
    if (metrics == 0 || glyphs < metrics)
        return r.Fail("hmtx counts");
    HmtxTable &h = font.hmtx;
    h.advanceWidth.assign(std::size_t(metrics), 0);
    h.leftSideBearing.assign(std::size_t(glyphs), 0);
    for (int i = 0; i < metrics && r.ok(); ++i) {
        h.advanceWidth[std::size_t(i)] = r.ReadU16();
        h.leftSideBearing[std::size_t(i)] = r.ReadS16();
    }
    // Glyphs after the last full metric store a bearing alone. With 2 metrics and 5 glyphs the
    // table holds two 4-byte pairs and then three 2-byte bearings, 14 bytes in all.
    for (int i = metrics; i < glyphs && r.ok(); ++i)
        h.leftSideBearing[std::size_t(i)] = r.ReadS16();
    return r.ok();
}

bool ReadName(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "name"))
        return false;
    std::uint32_t base = font.Table("name")->offset;
    NameTable &n = font.name;
    n.format = r.ReadU16();
    n.count = r.ReadU16();
    n.stringOffset = r.ReadU16();
    if (r.ok() && n.format != 0)
        return r.Fail("name table format");
    for (int i = 0; i < n.count && r.ok(); ++i) {
        std::uint16_t platform = r.ReadU16();
        r.ReadU16();  // encoding
        std::uint16_t language = r.ReadU16(), id = r.ReadU16(), length = r.ReadU16(), offset = r.ReadU16();
        // Ids 0 to 6 are kept, and the first accepted record of an id wins over later ones. After
        // a failed read the continue ends the loop, since its condition tests ok().
        if (!r.ok() || id >= 7 || n.present[id])
            continue;
        // 0x409 is US English. Windows names in other languages are passed over, while platform 1
        // names are taken in whatever language they come.
        bool windows = platform == 3 && language == 0x409;
        if (platform != 1 && !windows)
            continue;
        // Windows names are made of two-byte units, and the reduction below takes them in pairs.
        if (windows && length % 2)
            return r.Fail("odd length of a Windows name");
        // String offsets count from the storage area, which itself starts stringOffset bytes into
        // the table. The sum is made in 64 bits so that it cannot wrap before Seek checks it.
        std::uint64_t at = std::uint64_t(base) + n.stringOffset + offset;
        std::size_t back = r.tell();
        std::string bytes(length, '\0');
        if (!r.Seek(at))
            return false;
        r.ReadBytes(bytes.data(), length);
        if (!r.ok())
            return false;
        if (windows) {
            // UTF-16BE reduced to one byte per unit: the low byte.
            std::string single(length / 2, '\0');
            // The bytes 00 41 00 72 become "Ar".
            for (std::size_t k = 0; k < single.size(); ++k)
                single[k] = bytes[2 * k + 1];
            bytes.swap(single);
        }
        // A name ends at its first NUL, as the terminated strings do.
        bytes.resize(std::strlen(bytes.c_str()));
        n.strings[id] = bytes;
        n.present[id] = true;
        r.Seek(back);
    }
    // Id 4 is the full font name, and a font without an accepted one is refused. An empty string
    // still counts as present.
    if (r.ok() && !n.present[4])
        return r.Fail("no full name");
    return r.ok();
}

bool ReadPost(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "post"))
        return false;
    PostTable &p = font.post;
    p.version = r.ReadU32();
    // The angle is a signed 16.16 fixed-point number. The cast to a signed type comes before the
    // division, so 0xFFF40000 gives -12 and not a large positive value.
    p.italicAngle = float(std::int32_t(r.ReadU32())) / 65536.0f;
    p.underlinePosition = r.ReadS16();
    p.underlineThickness = r.ReadS16();
    p.isFixedPitch = r.ReadU32();
    p.minMemType42 = r.ReadU32();
    p.maxMemType42 = r.ReadU32();
    p.minMemType1 = r.ReadU32();
    p.maxMemType1 = r.ReadU32();
    return r.ok();
}

bool ReadOs2(TrueTypeReader &r, TrueTypeFont &font)
{
    if (!SeekTable(r, font, "OS/2"))
        return false;
    Os2Table &o = font.os2;
    o.version = r.ReadU16();
    o.xAvgCharWidth = r.ReadS16();
    o.usWeightClass = r.ReadU16();
    o.usWidthClass = r.ReadU16();
    o.fsType = r.ReadU16();
    for (std::int16_t &v : o.subSuperStrike)
        v = r.ReadS16();
    o.sFamilyClass = r.ReadS16();
    r.ReadBytes(o.panose, 10);
    for (std::uint32_t &v : o.ulUnicodeRange)
        v = r.ReadU32();
    r.ReadBytes(o.achVendID, 4);
    o.fsSelection = r.ReadU16();
    o.usFirstCharIndex = r.ReadU16();
    o.usLastCharIndex = r.ReadU16();
    o.sTypoAscender = r.ReadS16();
    o.sTypoDescender = r.ReadS16();
    o.sTypoLineGap = r.ReadS16();
    o.usWinAscent = r.ReadU16();
    o.usWinDescent = r.ReadU16();
    // The table grew with its versions, and the later fields exist only from the version tested.
    // Reading them in an older table would take bytes that belong to something else.
    if (o.version >= 1) {
        o.ulCodePageRange1 = r.ReadU32();
        o.ulCodePageRange2 = r.ReadU32();
    }
    if (o.version >= 2) {
        o.sxHeight = r.ReadS16();
        o.sCapHeight = r.ReadS16();
        o.usDefaultChar = r.ReadU16();
        o.usBreakChar = r.ReadU16();
        o.usMaxContext = r.ReadU16();
    }
    return r.ok();
}

bool ReadCff(TrueTypeReader &r, TrueTypeFont &font)
{
    const TableEntry *e = font.Table("CFF ");
    // Absence is no failure here: hasCff stays false, and ReadTrueTypeFont then asks for glyf and
    // loca instead.
    if (!e)
        return true;
    if (!r.Inside(e->offset, e->length) || e->length == 0)
        return r.Fail("CFF table outside the file");
    font.hasCff = true;
    font.cffOffset = e->offset;
    font.cffLength = e->length;
    return true;
}

}  // namespace

int TrueTypeFont::FindTable(const char *tag) const
{
    // Four bytes are compared, so tag must have at least four characters, padding spaces included,
    // as in "CFF ". If a tag occurs twice, the first entry is used.
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (std::memcmp(tables[i].tag, tag, 4) == 0)
            return int(i);
    return -1;
}

const TableEntry *TrueTypeFont::Table(const char *tag) const
{
    int i = FindTable(tag);
    // The pointer leads into the tables vector and is valid only while that vector is unchanged
    // and the font exists.
    return i < 0 ? nullptr : &tables[std::size_t(i)];
}

std::uint16_t TrueTypeFont::CharToGlyphFormat0(int code) const
{
    if (!mac.present || code < 0 || code > 255)
        return 0;
    return mac.glyph[std::size_t(code)];
}

std::uint16_t TrueTypeFont::CharToGlyphFormat4(std::uint32_t code) const { return windows.GlyphOf(code); }

std::uint16_t WindowsCmap::GlyphOf(std::uint32_t code) const
{
    const WindowsCmap &w = *this;
    if (!w.present)
        return 0;
    std::size_t segCount = w.endCount.size();
    for (std::size_t i = 0; i < segCount; ++i) {
        // Segments are expected in rising order of endCount, so the first one that ends at or
        // after the code is the only candidate. If it starts after the code, the code lies in a
        // gap and maps to 0. Codes above FFFF pass every segment and leave the loop.
        if (code > w.endCount[i])
            continue;
        if (code < w.startCount[i])
            return 0;
        // The delta is added modulo 65536, which lets it act as a negative number. With idDelta
        // 0xFFE3 (-29), code 65 gives 65572, which is reduced to glyph 36.
        if (w.idRangeOffset[i] == 0)
            return std::uint16_t((w.idDelta[i] + code) & 0xFFFF);
        // The offset counts from the segment's own idRangeOffset entry,
        // which lies segCount - i entries before the glyph array.
        std::int64_t index =
            std::int64_t(w.idRangeOffset[i] / 2) + std::int64_t(code - w.startCount[i]) - std::int64_t(segCount - i);
        // For segment 1 of 3, with idRangeOffset 4 and a code 5 past the start, the index is 2 + 5
        // - 2 = 5. The offset comes unchecked from the file, so the index can fall on either side
        // of the array.
        if (index < 0 || index >= std::int64_t(w.glyphIdArray.size()))
            return 0;
        std::uint16_t glyph = w.glyphIdArray[std::size_t(index)];
        // A 0 in the array means no glyph and must stay 0; adding the delta would turn it into
        // some other glyph.
        return glyph == 0 ? 0 : std::uint16_t((w.idDelta[i] + glyph) & 0xFFFF);
    }
    return 0;
}

std::uint16_t TrueTypeFont::AdvanceWidth(std::uint32_t glyph) const
{
    if (hmtx.advanceWidth.empty())
        return 0;
    // In a fixed-pitch font a single metric can serve all glyphs, so larger indexes are held to
    // the last entry. The empty test above keeps size() - 1 from wrapping.
    return hmtx.advanceWidth[std::min<std::size_t>(glyph, hmtx.advanceWidth.size() - 1)];
}

std::int16_t TrueTypeFont::LeftSideBearing(std::uint32_t glyph) const
{
    return glyph < hmtx.leftSideBearing.size() ? hmtx.leftSideBearing[glyph] : 0;
}

int TrueTypeFont::GlyphWidth(std::uint32_t glyph) const
{
    // A font record that was never filled may hold 0 here, although ReadHead refuses it in a file.
    if (head.unitsPerEm == 0)
        return 0;
    // An advance of 1139 in an em of 2048 gives 1139000 / 2048 = 556.15, returned as 556.
    return int(std::int64_t(AdvanceWidth(glyph)) * 1000 / head.unitsPerEm);
}

bool ReadTrueTypeFont(const std::uint8_t *data, std::size_t size, TrueTypeFont &font, ReadFailure *why)
{
    // Clears what an earlier read left, since the present flags would otherwise make a reused
    // record look already filled. After a failure font may be partly filled, so the return value
    // decides whether it can be used.
    font = TrueTypeFont{};
    TrueTypeReader r(data, size, why);
    if (!data || !ReadDirectory(r, font))
        return r.Fail("no directory");
    // The readers run in this order and stop at the first failure. ReadHmtx must follow ReadHhea
    // and ReadMaxp, whose counts it uses.
    if (!ReadCmap(r, font) || !ReadHead(r, font) || !ReadHhea(r, font) || !ReadMaxp(r, font) || !ReadHmtx(r, font) ||
        !ReadName(r, font) || !ReadPost(r, font) || !ReadOs2(r, font) || !ReadCff(r, font))
        return false;
    if (!font.hasCff && (font.FindTable("glyf") < 0 || font.FindTable("loca") < 0))
        return r.Fail("no glyf or loca table");
    if (!font.windows.present && !font.mac.present)
        return r.Fail("no usable cmap subtable");
    return true;
}

bool ReadCmapTable(const std::uint8_t *data, std::size_t size, WindowsCmap &windows, MacCmap &mac)
{
    windows = WindowsCmap{};
    mac = MacCmap{};
    TrueTypeReader r(data, size, nullptr);
    // True means the table was well formed, not that a subtable was found; the caller looks at the
    // present flags for that.
    return data && ReadCmapAt(r, 0, windows, mac);
}

bool ReadGlyphLocations(const std::uint8_t *data, std::size_t size, const TrueTypeFont &font,
                        std::vector<std::uint32_t> &offsets)
{
    const TableEntry *loca = font.Table("loca"), *glyf = font.Table("glyf");
    if (!data || !loca || !glyf)
        return false;
    auto inside = [size](const TableEntry *e) { return e->offset <= size && e->length <= size - e->offset; };
    if (!inside(loca) || !inside(glyf))
        return false;
    // There is one entry more than there are glyphs: glyph i occupies the bytes from offsets[i] to
    // offsets[i + 1], and the extra entry ends the last glyph.
    std::size_t count = std::size_t(font.maxp.numGlyphs) + 1;
    bool longFormat = font.head.indexToLocFormat != 0;
    // Checked once for the whole array, because GetU16 and GetU32 below do no checks. 100 glyphs
    // need 101 entries: 404 bytes in the long format, 202 in the short.
    if (std::uint64_t(count) * (longFormat ? 4 : 2) > loca->length)
        return false;
    offsets.resize(count);
    const std::uint8_t *p = data + loca->offset;
    for (std::size_t i = 0; i < count; ++i) {
        // The short format stores half the offset, so an entry of 291 means byte 582.
        std::uint32_t v = longFormat ? GetU32(p + 4 * i) : std::uint32_t(GetU16(p + 2 * i)) * 2;
        // Equal neighbours are allowed and mean a glyph without an outline. Rising order lets
        // callers subtract neighbouring offsets without wrapping. On failure offsets is already
        // resized and partly written, so it must not be used.
        if (v > glyf->length || (i && v < offsets[i - 1]))
            return false;
        offsets[i] = v;
    }
    return true;
}

}  // namespace tolvane::truetype

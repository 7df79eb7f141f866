// AFM text reader; see AfmParser.h.
#include "fonts/AfmParser.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace tolvane::fonts {
namespace {

// Turns AFM text into an AfmMetrics record, one line at a time. ParseAfm cuts off each line, and
// its first word either switches the current section or sends the line to the handling for that
// section. The helpers share one habit: NextWord advances the view it is given, so the order of
// calls must match the order of words in the line. ParseAfm fails as a whole only for a wrong or
// missing first keyword or a missing font name; a bad line further down costs no more than its own
// data.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view &s)
{
    // Trimming first means that a blank or used-up view yields an empty word, which ToFloat and
    // ToInt reject.
    s = Trim(s);
    size_t n = 0;
    while (n < s.size() && !IsBlank(s[n]))
        ++n;
    std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

// Locale-independent number parsing; false on anything that is not one.
bool ToFloat(std::string_view w, float &out)
{
    if (w.empty())
        return false;
    // std::from_chars accepts a minus sign but no leading plus, so the plus is dropped here.
    if (w.front() == '+')
        w.remove_prefix(1);
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // The number must fill the whole word. "12x" returns false, although `out` already holds 12 by
    // then.
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool ToInt(std::string_view w, int &out, int base = 10)
{
    if (w.empty())
        return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out, base);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

bool FloatWord(std::string_view &s, float &out) { return ToFloat(NextWord(s), out); }

// "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;" — fields separated by ";".
void ParseCharMetric(std::string_view line, AfmMetrics &out)
{
    AfmCharMetric m;
    bool haveCode = false;
    while (!line.empty()) {
        size_t semi = line.find(';');
        std::string_view field = line.substr(0, semi);
        // Without a closing semicolon the rest of the line is the last field. Either way the line
        // gets shorter each round, so the loop ends.
        line.remove_prefix(semi == std::string_view::npos ? line.size() : semi + 1);
        std::string_view key = NextWord(field);
        if (key == "C") {
            haveCode = ToInt(NextWord(field), m.code);
        } else if (key == "CH") {
            std::string_view hex = NextWord(field);
            // The angle brackets are stripped and the digits read in base 16, so "<41>" gives code
            // 65.
            if (hex.size() > 2 && hex.front() == '<' && hex.back() == '>')
                haveCode = ToInt(hex.substr(1, hex.size() - 2), m.code, 16);
        } else if (key == "WX" || key == "W0X") {
            FloatWord(field, m.width);
        } else if (key == "W" || key == "W0") {
            FloatWord(field, m.width);
        } else if (key == "N") {
            m.name = std::string(NextWord(field));
        } else if (key == "B") {
            // A box with fewer than four numbers keeps 0 for the sides that were not reached.
            for (float &b : m.box)
                if (!FloatWord(field, b))
                    break;
        }
    }
    // An unreadable code, or one outside -1..255, turns into "not encoded", so a named glyph can
    // still be found by its name.
    if (!haveCode || m.code < -1 || m.code > 255)
        m.code = -1;
    // An entry with neither a name nor a code has nothing to be looked up by and is dropped.
    if (!m.name.empty() || m.code >= 0)
        out.chars.push_back(std::move(m));
}

// "CC Aacute 2 ; PCC A 0 0 ; PCC acute 194 230 ;"
void ParseComposite(std::string_view line, AfmMetrics &out)
{
    AfmComposite c;
    while (!line.empty()) {
        size_t semi = line.find(';');
        std::string_view field = line.substr(0, semi);
        line.remove_prefix(semi == std::string_view::npos ? line.size() : semi + 1);
        std::string_view key = NextWord(field);
        if (key == "CC") {
            // The part count after the name is left unread; the parts are however many PCC fields
            // follow.
            c.name = std::string(NextWord(field));
        } else if (key == "PCC") {
            AfmCompositePart p;
            p.name = std::string(NextWord(field));
            FloatWord(field, p.dx);
            FloatWord(field, p.dy);
            c.parts.push_back(std::move(p));
        }
    }
    if (!c.name.empty())
        out.composites.push_back(std::move(c));
}

void ParseHeaderLine(std::string_view key, std::string_view rest, AfmMetrics &out)
{
    std::string_view value = Trim(rest);
    float f = 0;
    // Parses into `f` first, so a malformed number leaves both the field and its flag as they
    // were. Keys without a flag in AfmMetrics pass `ignored`.
    auto number = [&](bool &has, float &field) {
        if (ToFloat(NextWord(rest), f)) {
            field = f;
            has = true;
        }
    };
    bool ignored = false;
    if (key == "FontName")
        out.fontName = std::string(value);
    else if (key == "FullName")
        out.fullName = std::string(value);
    else if (key == "FamilyName")
        out.familyName = std::string(value);
    else if (key == "Weight")
        out.weight = std::string(value);
    else if (key == "EncodingScheme")
        out.encodingScheme = std::string(value);
    else if (key == "CharacterSet")
        out.characterSet = std::string(value);
    else if (key == "Notice")
        out.notices.emplace_back(value);
    else if (key == "Comment") {
        // Other comments are dropped; the match is case-sensitive.
        if (value.find("Copyright") != std::string_view::npos)
            out.notices.emplace_back(value);
    } else if (key == "ItalicAngle")
        number(ignored, out.italicAngle);
    else if (key == "IsFixedPitch")
        out.fixedPitch = value == "true";
    else if (key == "FontBBox") {
        // Collected in a local array so that a line with only three good numbers does not leave
        // fontBox half overwritten. After the first failure `ok` stops further reads.
        float box[4];
        bool ok = true;
        for (float &b : box)
            ok = ok && FloatWord(rest, b);
        if (ok) {
            for (int i = 0; i < 4; ++i)
                out.fontBox[i] = box[i];
            out.hasBox = true;
        }
    } else if (key == "UnderlinePosition")
        number(out.hasUnderlinePosition, out.underlinePosition);
    else if (key == "UnderlineThickness")
        number(out.hasUnderlineThickness, out.underlineThickness);
    else if (key == "CapHeight")
        number(out.hasCapHeight, out.capHeight);
    else if (key == "XHeight")
        number(out.hasXHeight, out.xHeight);
    else if (key == "Ascender")
        number(out.hasAscender, out.ascender);
    else if (key == "Descender")
        number(out.hasDescender, out.descender);
    else if (key == "StdHW")
        number(ignored, out.stdHW);
    else if (key == "StdVW")
        number(ignored, out.stdVW);
}

}  // namespace

const AfmCharMetric *AfmMetrics::Find(std::string_view glyph) const
{
    // A linear search in file order, so the first of several entries with the same name wins. The
    // pointer refers into `chars` and lasts only until that vector is changed or destroyed.
    for (const AfmCharMetric &m : chars)
        if (m.name == glyph)
            return &m;
    return nullptr;
}

const AfmCharMetric *AfmMetrics::FindCode(int code) const
{
    // Unencoded characters are stored with code -1, so asking for -1 returns the first of them, if
    // there is one.
    for (const AfmCharMetric &m : chars)
        if (m.code == code)
            return &m;
    return nullptr;
}

bool ParseAfm(std::string_view text, AfmMetrics &out)
{
    // Clears results of an earlier parse, so a reused record does not mix two fonts; this happens
    // even when parsing then fails.
    out = AfmMetrics{};
    enum class Section { Header, Chars, Kern, Track, Composites } section = Section::Header;
    bool started = false;
    while (!text.empty()) {
        // Either character ends a line. A CR LF pair therefore produces an extra empty line, which
        // the empty-key test below skips.
        size_t eol = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        std::string_view rest = line;
        std::string_view key = NextWord(rest);
        if (key.empty())
            continue;
        if (!started) {
            if (key != "StartFontMetrics")
                return false;
            started = true;
            continue;
        }
        if (key == "EndFontMetrics")
            break;
        if (key == "StartCharMetrics") {
            section = Section::Chars;
        } else if (key == "StartKernPairs" || key == "StartKernPairs0") {
            section = Section::Kern;
        } else if (key == "StartTrackKern") {
            section = Section::Track;
        } else if (key == "StartComposites") {
            section = Section::Composites;
        } else if (key == "EndCharMetrics" || key == "EndKernPairs" || key == "EndTrackKern" ||
                   key == "EndComposites" || key == "EndKernData") {
            // Any of these end keys returns to the header state, without checking that it matches
            // the section that was open.
            section = Section::Header;
        } else if (section == Section::Chars) {
            // The whole line is passed, not `rest`, because the key just read is itself the start
            // of the first field.
            ParseCharMetric(line, out);
        } else if (section == Section::Kern) {
            // "KPX A V -80" gives left A, right V and dx -80. For KP only the first of the numbers
            // is taken, so a vertical part is ignored.
            if (key == "KPX" || key == "KP") {
                AfmKernPair k;
                k.left = std::string(NextWord(rest));
                k.right = std::string(NextWord(rest));
                if (!k.right.empty() && FloatWord(rest, k.dx))
                    out.kernPairs.push_back(std::move(k));
            }
        } else if (section == Section::Track) {
            if (key == "TrackKern") {
                AfmTrackKern t;
                float degree = 0;
                // The range test precedes the conversion to int, which is undefined for a float
                // that does not fit. A NaN fails the comparisons as well.
                if (FloatWord(rest, degree) && FloatWord(rest, t.minSize) && FloatWord(rest, t.minKern) &&
                    FloatWord(rest, t.maxSize) && FloatWord(rest, t.maxKern) && degree > -1000 && degree < 1000) {
                    t.degree = int(degree);
                    out.trackKerns.push_back(t);
                }
            }
        } else if (section == Section::Composites) {
            if (key == "CC")
                ParseComposite(line, out);
        } else {
            ParseHeaderLine(key, rest, out);
        }
    }
    return started && !out.fontName.empty();
}

bool ReadAfmFile(const std::string &path, AfmMetrics &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseAfm(text, out);
}

}  // namespace tolvane::fonts

// Font lookup by name and encoding; see FontCatalog.h.
#include "fonts/FontCatalog.h"

#include "fonts/AfmParser.h"
#include "fonts/CjkFonts.h"
#include "fonts/CoreFontMetrics.h"
#include "fonts/EncodingFile.h"
#include "fonts/PfmReader.h"
#include "fonts/TrueTypeLoader.h"
#include "fonts/Type1Program.h"

namespace tolvane::fonts {

// The order of the names fixes the slot numbers: 0 winansi, 1 macroman, 2 ebcdic. The core font
// records rely on slot 0 being winansi. Each name must be a built-in one, because the result is
// dereferenced unchecked.
FontCatalog::FontCatalog()
{
    // This reserves room but sets no limit. Growing past it moves the elements, so a pointer from
    // Record or Slot must not be kept across a lookup that may add a font or an encoding. Handles
    // and slot numbers are indexes and stay valid.
    records_.reserve(16);
    slots_.reserve(8);
    for (const char *name : {"winansi", "macroman", "ebcdic"})
        slots_.push_back(*BuiltinEncoding(name));
}

// The negative slot values give nullptr, which the AFM loader takes to mean the font's own codes.
const EncodingVector *FontCatalog::Slot(int slot) const
{
    return slot >= 0 && slot < int(slots_.size()) ? &slots_[size_t(slot)] : nullptr;
}

void FontCatalog::Warn(const FontLookupHost &host, int code, const std::string &text) const
{
    if (fontWarning && host.report)
        host.report(code, text);
}

// Looks through the loaded slots before asking the resources, so an encoding file is read once and
// its slot shared. The first one loaded gets slot 3. The vector is added only after it has parsed;
// a failed name leaves no slot and is tried afresh on the next call.
int FontCatalog::EncodingSlot(const std::string &encoding, const FontLookupHost &host)
{
    if (encoding == "builtin")
        return kSlotBuiltin;
    std::string name = encoding == "host" ? "winansi" : encoding;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].shortName == name)
            return int(i);
    std::string file = resources.Find("Encoding", name, ResourceLookup::Search);
    if (file.empty()) {
        Warn(host, kFontErrorNotFound, "encoding " + name + " not found");
        return -3;
    }
    // Tested before the file is opened, so a full table costs no parsing. Encodings already loaded
    // are still found above.
    if (slots_.size() >= size_t(kEncodingSlots)) {
        Warn(host, kFontErrorNotFound, "no encoding slot left for " + name);
        return -3;
    }
    EncodingVector v;
    if (!ReadEncodingFile(file, name, v)) {
        Warn(host, kFontErrorNotFound, "encoding file " + file + " cannot be read");
        return -3;
    }
    slots_.push_back(std::move(v));
    return int(slots_.size()) - 1;
}

bool FontCatalog::WorkingName(const std::string &name, int embed, const FontLookupHost &host,
                              std::string &working) const
{
    // The working name holds 63 bytes. A longer name could only be cut into
    // some other font's name, so it is not looked up at all.
    if (name.size() > kWorkingNameMax) {
        Warn(host, kFontErrorNotFound, "font name too long: " + name.substr(0, kWorkingNameMax));
        return false;
    }
    working = name;
    size_t mm = working.find("MM_");
    if (mm != std::string::npos) {
        // A multiple-master instance is measured with its base font; its
        // program cannot be embedded.
        if (embed == 1)
            return false;
        // Cuts just after "MM": "DemoMM_400_600_" has its match at 4, is resized to 6 and becomes
        // "DemoMM".
        working.resize(mm + 2);
    }
    return true;
}

fontsource::FaceRequest FontCatalog::Request(const std::string &face) const
{
    fontsource::FaceRequest request;
    request.face = face;
    request.bold = boldRequest;
    request.italic = italicRequest;
    return request;
}

// Tries the sources in a fixed order, and the first that loads wins. A core record must match the
// slot as well as the name, so a text font asked for in macroman goes on to the other sources. All
// exact resource names are tried before any searched one, and a source that is found but fails to
// load just gives way to the next. `slot` is a reference, so the caller must read it again
// afterwards.
bool FontCatalog::LoadFromSources(FontRecord &record, const std::string &workingName, int &slot, int embed)
{
    if (FindCoreFontMetrics(record, workingName, slot))
        return true;
    const EncodingVector *encoding = Slot(slot);
    SlotVector slots = [this](int s) { return Slot(s); };
    for (ResourceLookup mode : {ResourceLookup::Exact, ResourceLookup::Search}) {
        std::string afm = resources.Find("FontAFM", workingName, mode);
        if (!afm.empty() && LoadAfmMetrics(record, afm, encoding))
            return true;
        std::string pfm = resources.Find("FontPFM", workingName, mode);
        if (!pfm.empty() && LoadPfmFile(record, pfm, encoding))
            return true;
        // Installed fonts are asked only in the exact pass, after the metrics files and before an
        // outline resource. The second pass would only repeat the same request.
        if (mode == ResourceLookup::Exact && !noHostFonts && installedFonts) {
            std::vector<std::uint8_t> file;
            if (LoadSystemFontFile(*installedFonts, Request(workingName), file) &&
                LoadTrueTypeFont(record, std::move(file), slot, embed == 1, slots)) {
                record.installed = true;
                return true;
            }
        }
        std::string outline = resources.Find("FontOutline", workingName, mode);
        if (!outline.empty() && LoadTrueTypeFontFile(record, outline, slot, embed == 1, slots))
            return true;
    }
    return false;
}

// The last step of every successful lookup. The object id is reserved here and not earlier, so a
// lookup that fails uses up no id. The record is moved from, and the caller must not use it
// afterwards. The handle is the new last index.
int FontCatalog::Commit(FontRecord &record, int embed, const FontLookupHost &host)
{
    record.objectId = host.reserveObjectId ? host.reserveObjectId() : 0;
    record.embed = embed;
    records_.push_back(std::move(record));
    return count() - 1;
}

// Settles the encoding first, then looks for an existing record, and only then loads a new one.
// The order for the encoding is: "builtin" or "host", a loaded slot, a CJK CMap, an encoding
// resource. A loaded slot therefore hides a CMap of the same name.
int FontCatalog::FindFont(const char *fontName, const char *encoding, int embed, const FontLookupHost &host)
{
    if (!fontName || !*fontName || !encoding || !*encoding || (embed != 0 && embed != 1))
        return -1;
    std::string name = fontName;
    int slot = -3;
    if (std::string(encoding) == "builtin" || std::string(encoding) == "host") {
        slot = EncodingSlot(encoding, host);
    } else {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].shortName == encoding)
                slot = int(i);
        if (slot == -3) {
            int cjk = FindCjkFont(name, encoding, host);
            if (cjk >= 0)
                return host.versionCode == 12 ? -1 : cjk;
            slot = EncodingSlot(encoding, host);
            if (slot == -3)
                return -1;
        }
    }

    // Both slots are compared because loading may settle on another slot than the one asked for.
    // Without `askedSlot`, repeating the same request would miss the record and add the font
    // again.
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].name == name && (records_[i].encodingSlot == slot || records_[i].askedSlot == slot))
            return int(i);

    std::string working;
    if (!WorkingName(name, embed, host, working))
        return -1;
    const int askedSlot = slot;

    // The candidate is filled apart from the table, so a source that fails
    // halfway leaves nothing behind.
    FontRecord record;
    SetFontDefaults(record);
    if (!LoadFromSources(record, working, slot, embed)) {
        Warn(host, kFontErrorNotFound, "font " + name + " not found");
        return -1;
    }
    // Set after loading so that the record carries the full name asked for, not the shortened
    // working name or one left by a source. The search above compares this name.
    record.name = name;
    record.askedSlot = askedSlot;
    record.encodingSlot = slot;
    record.usedOnPage = 0;

    record.fontFile.clear();
    if (embed == 1) {
        if (record.kind < kFontType1 || record.kind > kFontMultipleMaster)
            return -1;
        // A font read into memory embeds those bytes; any other needs its
        // Type 1 program named by a "FontOutline" resource.
        if (record.fontData.empty()) {
            record.fontFile = resources.Find("FontOutline", working, ResourceLookup::Search);
            // The program is parsed only to prove that it can be read; the parts are dropped and
            // just the path is kept.
            Type1Parts program;
            if (!record.fontFile.empty() && !ReadType1Program(record.fontFile, program))
                record.fontFile.clear();
        }
        if (record.fontFile.empty() && record.fontData.empty()) {
            Warn(host, kFontErrorNotFound, "no font program for " + name);
            return -1;
        }
    }
    return Commit(record, embed, host);
}

// Reuses a record only when font and CMap both match, so one font used with two CMaps has two
// handles. A CMap that needs version 15 is refused at versionCode 14. Refusal is silent, which
// lets FindFont go on to try the name as an encoding resource.
int FontCatalog::FindCjkFont(const std::string &fontName, const std::string &cmapName, const FontLookupHost &host)
{
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].encodingSlot == kSlotCjk && records_[i].name == fontName &&
            records_[i].encodingScheme == cmapName)
            return int(i);
    const CjkCMap *cmap = FindCjkCMap(cmapName);
    if (!cmap || cmap->minVersion > host.versionCode)
        return -1;
    FontRecord record;
    SetFontDefaults(record);
    CjkFontMetrics(fontName, record);
    // A mismatch is reported but does not stop the lookup. The report bypasses Warn, so
    // `fontWarning` does not silence it.
    if (record.collection != cmap->collection && cmap->collection != 4 && host.report)
        host.report(kFontErrorBadValue, "CMap " + cmapName + " does not suit font " + fontName);
    record.encodingScheme = cmapName;
    record.name = fontName;
    record.encodingSlot = kSlotCjk;
    return Commit(record, 0, host);
}

// Goes straight to the installed fonts, without consulting the core records, the font resources or
// an encoding name.
int FontCatalog::FindFontByName(const char *fontName, int embed, const FontLookupHost &host)
{
    if (!fontName || !*fontName || (embed != 0 && embed != 1))
        return -1;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].name == fontName)
            return int(i);
    std::string name = fontName;
    std::string working;
    if (!WorkingName(name, embed, host, working))
        return -1;
    FontRecord record;
    SetFontDefaults(record);
    SlotVector slots = [this](int s) { return Slot(s); };
    if (!installedFonts || !LoadHostFont(record, *installedFonts, Request(working), embed == 1, slots)) {
        Warn(host, kFontErrorNotFound, "installed font " + name + " not found");
        return -1;
    }
    record.name = name;
    record.fontFile.clear();
    if (embed == 1) {
        // The subset is a TrueType file: its glyphs come from glyf.
        if (record.kind != kFontTrueType) {
            Warn(host, kFontErrorNotFound, "installed font " + name + " has no TrueType outlines to embed");
            return -1;
        }
        record.identity = true;
        // One entry for each 16-bit Unicode value, all 0 at the start, so a character code can
        // index it directly.
        record.cidOfUnicode.assign(65536, 0);
        record.unicodeMap.reserve(1024);
    }
    return Commit(record, embed, host);
}

// Both failure tests come before the first write to `record`, so the caller can try its next
// source with the record unchanged. A file without character metrics counts as a failure. The
// metrics are applied before `afm` is moved into the record, since the move empties it.
bool LoadAfmMetrics(FontRecord &record, const std::string &path, const EncodingVector *encoding)
{
    AfmMetrics afm;
    if (!ReadAfmFile(path, afm) || afm.chars.empty())
        return false;
    record.kind = kFontType1;
    record.collection = kCollectionNone;
    ApplyAfmMetrics(afm, encoding, record);
    record.afm = std::move(afm);
    return true;
}

}  // namespace tolvane::fonts

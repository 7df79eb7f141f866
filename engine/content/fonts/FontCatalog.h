// The font table of a document (its catalog of fonts): every font it uses, found once by name and
// encoding and then named by its index (the font handle) in text
// operators, page resources and the font objects written at the end.
//
// The table knows nothing of the writer: what a lookup needs of it (the
// PDF version, object ids, the error report) comes in a FontLookupHost.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "InstalledFontSource.h"
#include "fonts/EncodingVector.h"
#include "fonts/FontRecord.h"
#include "fonts/FontResources.h"

namespace tolvane::fonts {

constexpr int kEncodingSlots = 128;
constexpr size_t kWorkingNameMax = 63;

// Error codes handed to the report.
constexpr int kFontErrorNotFound = 3;
constexpr int kFontErrorBadValue = 9;

struct FontLookupHost {
    int versionCode = 14;                  // PDF version x 10
    std::function<int()> reserveObjectId;  // a new object id
    std::function<void(int code, const std::string &)> report;
};

class FontCatalog {
public:
    FontCatalog();

    // A font by name and encoding ("builtin", "host", a slot's short name,
    // a CJK CMap name or an "Encoding" resource); embed 0 or 1. The handle,
    // or -1 with the table unchanged.
    int FindFont(const char *fontName, const char *encoding, int embed, const FontLookupHost &host);
    // A CJK font with a predefined CMap; the handle or -1.
    int FindCjkFont(const std::string &fontName, const std::string &cmapName, const FontLookupHost &host);
    // An installed font by face name, in its own encoding; embedded, it is
    // shown with two-byte codes and subset. The handle or -1.
    int FindFontByName(const char *fontName, int embed, const FontLookupHost &host);

    int count() const { return int(records_.size()); }
    bool IsHandle(int handle) const { return handle >= 0 && handle < count(); }
    FontRecord *Record(int handle) { return IsHandle(handle) ? &records_[size_t(handle)] : nullptr; }
    const FontRecord *Record(int handle) const { return IsHandle(handle) ? &records_[size_t(handle)] : nullptr; }
    // The encoding of a slot, nullptr for -1, -2 or an empty slot.
    const EncodingVector *Slot(int slot) const;
    // The slot of an encoding name (steps of FindFont), loading an encoding
    // file when a resource names one; -1 "builtin", -3 none.
    int EncodingSlot(const std::string &encoding, const FontLookupHost &host);

    FontResources resources;
    bool fontWarning = true;   // report fonts and encodings not found
    bool noHostFonts = false;  // never ask the platform for installed fonts
    // Where installed fonts come from, and the style asked of them.
    const fontsource::InstalledFontSource *installedFonts = &fontsource::DesktopFontSource();
    bool boldRequest = false, italicRequest = false;

private:
    bool LoadFromSources(FontRecord &record, const std::string &workingName, int &slot, int embed);
    fontsource::FaceRequest Request(const std::string &face) const;
    // The name the sources are asked for; false when the name is too long
    // or names a multiple-master instance to embed.
    bool WorkingName(const std::string &name, int embed, const FontLookupHost &host, std::string &working) const;
    int Commit(FontRecord &record, int embed, const FontLookupHost &host);
    void Warn(const FontLookupHost &host, int code, const std::string &text) const;

    std::vector<FontRecord> records_;
    std::vector<EncodingVector> slots_;
};

// Fills `record` from an AFM file for an encoding slot (nullptr = the
// font's own codes). False when the file cannot be read.
bool LoadAfmMetrics(FontRecord &record, const std::string &path, const EncodingVector *encoding);

}  // namespace tolvane::fonts

// Merging new resources into the /Resources of a page rewritten in place.
//
// The content modules (colour spaces, patterns, fonts, images) never need
// to know about page edits: a page edit takes exactly the groups that a
// new page would get in its /Resources (whatever ContentWritePageResources
// writes, "/Font << /FQWERT0 12 0 R >> /ColorSpace << ... >> ") and merges
// them into the page's own dictionary. A module only has to write its
// used entries there, as it does for new pages, and clear its used flags.
//
// The dictionary is read as PDF tokens: keys are matched at the top level
// only, nested dictionaries, arrays and strings are skipped whole, and the
// end of a dictionary is found by depth, so a "/Font" inside a string or
// a nested dictionary is never taken for the page's /Font entry.
//
// A group whose value in the page is a reference (/Font 12 0 R) is merged
// into that object, through ResourceObjects: the update writer hands out
// the object's current text (already rewritten by this update, or the
// source's) and keeps the new text to write once at the end. A resources
// object shared by several pages therefore collects every page's entries.
#pragma once

#include <string>
#include <string_view>

#include "WriterContext.h"


class ResourceObjects {
public:
    virtual ~ResourceObjects() = default;
    // The dictionary text ("<< ... >>") of object num/gen as this update
    // has it. False when the object cannot be read as a dictionary.
    virtual bool ReadDictionary(int num, int gen, std::string &text) = 0;
    // Keeps the new dictionary text of object num/gen for the update.
    virtual void ReplaceDictionary(int num, int gen, const std::string &text) = 0;
};

// Merges `entries` ("/FQWERT0 12 0 R /FQWERT1 13 0 R ") under `key`
// ("/Font") into the dictionary text `resources` ("<< ... >>"). An entry
// whose name is there already takes our value (our stream uses it).
// `objects` may be NULL when no reference has to be followed. False (text
// unchanged) when `resources` is no dictionary or a referenced group
// cannot be read.
bool MergeResourceEntries(std::string &resources, std::string_view key, std::string_view entries,
                          ResourceObjects *objects);

// Merges every "/Key << entries >>" group of `groups`.
bool MergeResourceGroups(std::string &resources, std::string_view groups, ResourceObjects *objects);

// The groups the content modules would write into a new page's
// /Resources, taken as text instead of written into the document. Their
// used flags are cleared as for a new page.
std::string TakePageResourceGroups(WriterContext *ctx);

// The named destinations of a copied catalog: the /Names /Dests name tree
// and the older catalog /Dests dictionary, cut to the destinations whose
// page is in the output.
//
// A destination that names a page the output lacks points at nothing
// there, and a large document's tree (tens of thousands of names) would
// otherwise go whole into every one-page output. What each destination
// targets is worked out once per source; an output then looks up the
// destinations of its own pages, so its cost follows its pages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "WriterRecord.h"
#include "copier/ObjectWriter.h"

namespace tolvane {

class ReaderDocument;

// What a source's destinations target, worked out once. A large
// document has tens of thousands; they are kept packed (names and value
// texts in one buffer each), not as a string and a value apiece.
struct SourceDestinations {
    struct Dest {
        uint32_t nameAt = 0, nameLength = 0;    // the key, as stored, in `text`
        uint32_t valueAt = 0, valueLength = 0;  // its compiled value, in `text`
        uint32_t refAt = 0, refCount = 0;       // its references, in `refs`
        int32_t page = 0;                       // the source page object it targets
        int32_t strings = -1;                   // its value in `withStrings` when it holds
                                                // strings (encrypted differently per output)
    };
    struct Table {
        bool present = false;     // the source has one
        std::vector<Dest> dests;  // in source order
        std::string text;
        std::vector<CompiledValue::Ref> refs;  // `at` counted from the value's start
        std::vector<SourceValue> withStrings;
        std::vector<std::pair<int32_t, uint32_t>> byPage;  // (page, index into dests), sorted
        std::string_view Name(const Dest &d) const { return std::string_view(text).substr(d.nameAt, d.nameLength); }
    };
    Table tree;  // /Names /Dests
    Table dict;  // catalog /Dests
};

// Reads the source's destinations and what page each targets. `compiler`
// compiles their values (its mapper is not called).
std::unique_ptr<SourceDestinations> ReadDestinations(const ReaderDocument &source, ObjectWriter &compiler);

// What the catalog copy writes in place of the source's entries.
struct CatalogDestinations {
    bool names = false;  // replace /Names: by namesId, or drop it when namesId is 0
    int32_t namesId = 0;
    bool dests = false;  // replace /Dests: by destsId, or drop it when destsId is 0
    int32_t destsId = 0;
};

// Writes, through `w` (whose mapper gives the output's numbers), a /Names
// dictionary with a name tree of the destinations whose page `entry` holds
// among its copied pages, and a /Dests dictionary of the same kind. Nothing
// is replaced for a source without destinations.
CatalogDestinations WriteDestinations(WriterContext *ctx, const ReaderDocument &source, const SourceDestinations &dests,
                                      const SourceFileEntry &entry, ObjectWriter &w);

}  // namespace tolvane

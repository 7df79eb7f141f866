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
#include <unordered_map>
#include <vector>

#include "WriterRecord.h"
#include "copier/ObjectWriter.h"

namespace tolvane {

class ReaderDocument;

// What a source's destinations target, worked out once.
struct SourceDestinations {
    struct Dest {
        std::string name;                      // the key, as stored
        int page = 0;                          // the source page object it targets
        CompiledValue value;                   // its value, references cut out
        std::unique_ptr<SourceValue> strings;  // the value itself when it holds strings
                                               // (encrypted differently per output)
    };
    struct Table {
        bool present = false;                  // the source has one
        std::vector<Dest> dests;               // in source order
        std::unordered_map<int, std::vector<uint32_t>> byPage;   // indexes into dests
    };
    Table tree;   // /Names /Dests
    Table dict;   // catalog /Dests
};

// Reads the source's destinations and what page each targets. `compiler`
// compiles their values (its mapper is not called).
std::unique_ptr<SourceDestinations> ReadDestinations(const ReaderDocument &source, ObjectWriter &compiler);

// What the catalog copy writes in place of the source's entries.
struct CatalogDestinations {
    bool names = false;       // replace /Names: by namesId, or drop it when namesId is 0
    int32_t namesId = 0;
    bool dests = false;       // replace /Dests: by destsId, or drop it when destsId is 0
    int32_t destsId = 0;
};

// Writes, through `w` (whose mapper gives the output's numbers), a /Names
// dictionary with a name tree of the destinations whose page `entry` holds
// among its copied pages, and a /Dests dictionary of the same kind. Nothing
// is replaced for a source without destinations.
CatalogDestinations WriteDestinations(WriterContext *ctx, const ReaderDocument &source,
                                      const SourceDestinations &dests, const SourceFileEntry &entry,
                                      ObjectWriter &w);

}  // namespace tolvane

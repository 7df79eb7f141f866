// Objects stored in object streams, parsed from decoded stream bytes kept
// here.
//
// The reader library keeps only a handful of parsed object streams, and
// objects are spread over streams in no order related to their numbers:
// walking a page tree or a catalog's name trees makes it decode and parse
// a whole stream again for almost every object. Keeping the decoded bytes
// (a fraction of the parsed objects' size) and parsing just the object
// asked for makes every stream decode once while it stays in the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SourceValue.h"

class Object;
class XRef;

namespace tolvane {

class ObjectStreamCache {
public:
    // Reads a stream object as stored (its dictionary and still-encoded
    // bytes), or gives kNull.
    using StoredStream = std::function<SourceValue(int num)>;

    explicit ObjectStreamCache(size_t byteBound, StoredStream stored = nullptr)
        : bound_(byteBound), stored_(std::move(stored))
    {
    }

    // Object `num`, stored as entry `index` of object stream `streamNum`.
    // False when the stream can't be read this way (damaged, or an
    // unusual layout): the caller then asks the reader library, which
    // decides what such an object is.
    bool Fetch(XRef *xref, int streamNum, int index, int num, Object *out);
    // The text of that entry, valid until the next call.
    bool Entry(XRef *xref, int streamNum, int index, int num, std::string_view *text);

private:
    struct Decoded {
        bool ok = false;
        std::string data;            // the decoded stream
        std::vector<int> nums;       // object number of each entry
        std::vector<size_t> starts;  // where each entry begins in data
        uint64_t lastUse = 0;
    };
    Decoded *Load(XRef *xref, int streamNum);
    // The decoded bytes and /N and /First of a stream that is only
    // Flate-compressed, decoded here; false leaves it to the library.
    bool Inflate(int streamNum, std::string *data, int64_t *n, int64_t *first) const;
    void Trim();

    size_t bound_;
    StoredStream stored_;
    size_t bytes_ = 0;
    uint64_t clock_ = 0;
    std::unordered_map<int, Decoded> streams_;
};

}  // namespace tolvane

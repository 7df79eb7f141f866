// A PDF object read from a source, in the engine's own types.
//
// The reader library's objects never leave the reader adapter; the page
// copier, the document object and the update writer see this copy instead.
// References stay references (number and generation): nothing is resolved
// behind the caller's back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

struct SourceEntry;

struct SourceValue {
    enum Kind : uint8_t { kNull, kBool, kInt, kReal, kString, kName, kArray, kDict, kStream, kRef };

    Kind kind = kNull;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0;
    int num = 0, gen = 0;              // kRef
    std::string bytes;                 // kString: the bytes (decrypted); kName: without "/";
                                       // kStream: the data as stored (still encoded, decrypted)
    std::vector<SourceValue> items;    // kArray
    std::vector<SourceEntry> entries;  // kDict, and the dictionary of a kStream, in source order

    bool IsDict() const { return kind == kDict || kind == kStream; }
    bool IsName(std::string_view name) const { return kind == kName && bytes == name; }
    // The entry of a dictionary or stream, or NULL.
    const SourceValue *Find(std::string_view key) const;
    SourceValue *Find(std::string_view key);
    // A number as double (integers too); `fallback` for anything else.
    double Number(double fallback = 0) const;
};

struct SourceEntry {
    std::string key;  // without "/"
    SourceValue value;
};

inline const SourceValue *SourceValue::Find(std::string_view key) const
{
    for (const SourceEntry &e : entries)
        if (e.key == key)
            return &e.value;
    return nullptr;
}

inline SourceValue *SourceValue::Find(std::string_view key)
{
    for (SourceEntry &e : entries)
        if (e.key == key)
            return &e.value;
    return nullptr;
}

inline double SourceValue::Number(double fallback) const
{
    if (kind == kInt)
        return double(integer);
    if (kind == kReal)
        return real;
    return fallback;
}

}  // namespace tolvane

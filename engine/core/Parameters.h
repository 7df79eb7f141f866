// The named-parameter interface on the writer context: a fixed table of
// names with the scopes they may be read and set in.
#pragma once

#include <cstdint>

struct ParameterRow {
    const char *name;
    int32_t noModifier;  // 1: takes no modifier; 0: the modifier is a font or image handle
    int32_t getMask;     // scopes in which it may be read
    int32_t setMask;     // scopes in which it may be set
};

inline constexpr int kParameterCount = 74;
extern const ParameterRow kParameterTable[kParameterCount];

// Index of the row whose name equals `name` exactly, or -1. The last row's
// empty name never matches.
int FindParameter(const char *name);

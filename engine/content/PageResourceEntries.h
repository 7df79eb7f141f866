// The part of a page's /Resources that a handle table of the content
// modules (colour spaces, patterns) writes: one entry per handle the page
// used, named by the table's prefix, the document's resource tag and the
// handle. Taking the entries clears the used flags, so the next page
// starts with none.
#pragma once

#include <string>

#include "ContentStream.h"

// `entryFormat` names an entry from the resource tag and the handle, and
// points it at the object number: "/CS%s%d %ld 0 R ". The table has
// `entries` and `count`; each entry `used` and `objectId`.
template <class Table>
std::string TakeUsedResourceEntries(WriterContext *ctx, Table *table, const char *entryFormat)
{
    std::string out;
    if (!table)
        return out;
    for (int32_t i = 0; i < table->count; i++) {
        auto &e = table->entries[i];
        if (!e.used)
            continue;
        out += FormatString(ctx, entryFormat, ctx->resourceTag, i, OutputObjectNumber(ctx, e.objectId));
        e.used = 0;
    }
    return out;
}

// Writes the group "<key> <<entries>> " (key "/Pattern", "/ColorSpace")
// into the page being written; nothing when the page used none.
inline void WriteResourceGroup(WriterContext *ctx, const char *key, const std::string &entries)
{
    if (entries.empty())
        return;
    WriteText(ctx, key);
    WriteText(ctx, " <<");
    WriteText(ctx, entries.c_str());
    WriteText(ctx, ">> ");
}

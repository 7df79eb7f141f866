#include "Info.h"

#include <time.h>

#include <cstring>

#include "Formatter.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "StringWriters.h"
#include "WriterInternal.h"
#include "crypto/Md5.h"

namespace {

// Written first, in this order; other keys follow in the order set.
const char *const kStandardKeys[] = {"Title",    "Author",       "Subject", "Keywords", "Creator",
                                     "Producer", "CreationDate", "ModDate", "Trapped"};

void FreeEntry(WriterContext *ctx, InfoEntry *entry)
{
    WriterFree(ctx, entry->key);
    WriterFree(ctx, entry->value);
    WriterFree(ctx, entry);
}

InfoEntry **FindEntry(WriterContext *ctx, const char *key)
{
    if (!ctx->info)
        return nullptr;
    InfoEntry **link = &ctx->info->head;
    while (*link && std::strcmp((*link)->key, key) != 0)
        link = &(*link)->next;
    return link;
}

bool IsStandardKey(const char *key)
{
    for (const char *standard : kStandardKeys)
        if (std::strcmp(standard, key) == 0)
            return true;
    return false;
}

// Every Info value also feeds the document ID, so two documents that
// differ only in their information get different IDs.
void FeedDigest(WriterContext *ctx, const char *value)
{
    if (ctx->fileIdDigest && value)
        tolvane::crypto::Md5Update(ctx->fileIdDigest, value, TextLength(value) - 1);
}

void WriteEntry(WriterContext *ctx, int32_t id, const char *key, const char *value)
{
    WriteChar(ctx, '/');
    WriteNameBody(ctx, key, std::strlen(key));
    WriteChar(ctx, ' ');
    if (std::strcmp(key, "Trapped") == 0 &&
        (!std::strcmp(value, "True") || !std::strcmp(value, "False") || !std::strcmp(value, "Unknown"))) {
        // /Trapped is a name, not a text.
        WriteChar(ctx, '/');
        WriteText(ctx, value);
    } else {
        WriteTextValue(ctx, id, 0, value);
    }
    WriteChar(ctx, ' ');
    FeedDigest(ctx, value);
}

}  // namespace

void ResetInfoSlots(WriterContext *ctx)
{
    FreeInfoSlots(ctx);
    ctx->info = static_cast<InfoSlots *>(WriterAllocZeroed(ctx, sizeof(InfoSlots), "info slots"));
}

void FreeInfoSlots(WriterContext *ctx)
{
    if (!ctx->info)
        return;
    InfoEntry *entry = ctx->info->head;
    while (entry) {
        InfoEntry *next = entry->next;
        FreeEntry(ctx, entry);
        entry = next;
    }
    WriterFree(ctx, ctx->info);
    ctx->info = nullptr;
}

namespace {

// Stores `copy` (owned, ended by two NULs) under `key`; NULL removes it.
int StoreInfoValue(WriterContext *ctx, const char *key, char *copy, bool remove)
{
    InfoEntry **link = FindEntry(ctx, key);
    if (remove) {
        if (*link) {
            InfoEntry *gone = *link;
            *link = gone->next;
            FreeEntry(ctx, gone);
        }
        return 1;
    }
    if (!copy)
        return 0;
    if (*link) {
        WriterFree(ctx, (*link)->value);
        (*link)->value = copy;
        return 1;
    }
    auto *entry = static_cast<InfoEntry *>(WriterAllocZeroed(ctx, sizeof(InfoEntry), "info entry"));
    char *keyCopy = WriterDuplicate(ctx, key);
    if (!entry || !keyCopy) {
        WriterFree(ctx, entry);
        WriterFree(ctx, keyCopy);
        WriterFree(ctx, copy);
        return 0;
    }
    entry->key = keyCopy;
    entry->value = copy;
    *link = entry;  // appended: the list keeps the order of setting
    return 1;
}

bool InfoCallAllowed(WriterContext *ctx, const char *key)
{
    if (!IsLiveContext(ctx))
        return false;
    CheckScope(ctx, kScopeAnyDocument, "SetInfoValue");
    return key && *key && ctx->info;
}

}  // namespace

int SetInfoValue(WriterContext *ctx, const char *key, const char *value)
{
    if (!InfoCallAllowed(ctx, key))
        return 0;
    return StoreInfoValue(ctx, key, value ? DuplicateText(ctx, value) : nullptr, !value);
}

int SetInfoValueBytes(WriterContext *ctx, const char *key, const char *value, size_t length)
{
    if (!InfoCallAllowed(ctx, key))
        return 0;
    if (!value)
        return StoreInfoValue(ctx, key, nullptr, true);
    // UTF-16 text of an odd length ends in half a character, which readers
    // of PDF text drop too; without it the two NULs below fall on a
    // character boundary, where TextLength looks for them.
    if (length >= 2 && IsUtf16Text(value) && length % 2)
        --length;
    // Two NULs after the bytes: every reader of the slot finds its end
    // whether the value is 8-bit or UTF-16 text.
    auto *copy = static_cast<char *>(WriterAlloc(ctx, length + 2, "info value"));
    if (copy) {
        std::memcpy(copy, value, length);
        copy[length] = copy[length + 1] = '\0';
    }
    return StoreInfoValue(ctx, key, copy, false);
}

const char *GetInfoValue(WriterContext *ctx, const char *key)
{
    if (!IsLiveContext(ctx) || !key)
        return nullptr;
    InfoEntry **link = FindEntry(ctx, key);
    return link && *link ? (*link)->value : nullptr;
}

void FormatPdfDate(WriterContext *ctx, char out[32])
{
    time_t now = time_t(WallTime(ctx));
    struct tm local {};
    localtime_r(&now, &local);
    long offset = local.tm_gmtoff;  // seconds east of UTC
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0)
        offset = -offset;
    char text[96];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 3600, offset / 60 % 60);
    std::memcpy(out, text, 31);
    out[31] = '\0';
}

int32_t WriteInfoObject(WriterContext *ctx)
{
    int32_t id = BeginObject(ctx, 0);
    if (!id)
        return 0;
    WriteText(ctx, "<<");
    for (const char *key : kStandardKeys) {
        const char *value = GetInfoValue(ctx, key);
        if (value)
            WriteEntry(ctx, id, key, value);
    }
    char date[32];
    FormatPdfDate(ctx, date);
    if (!GetInfoValue(ctx, "CreationDate"))
        WriteEntry(ctx, id, "CreationDate", date);
    if (!GetInfoValue(ctx, "ModDate"))
        WriteEntry(ctx, id, "ModDate", date);
    for (InfoEntry *entry = ctx->info ? ctx->info->head : nullptr; entry; entry = entry->next)
        if (!IsStandardKey(entry->key))
            WriteEntry(ctx, id, entry->key, entry->value);
    WriteText(ctx, ">> endobj ");
    return id;
}

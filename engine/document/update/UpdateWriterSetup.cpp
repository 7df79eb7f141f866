// Making and ending the update writer of an opened source. The update
// itself (page edits, the appended section) is the page-editing module's.
#include "update/UpdateWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "WriterInternal.h"
#include "reader/ReaderDocument.h"

namespace tolvane {

namespace {

const char *const kInfoKeys[] = {"Title",    "Author",       "Subject", "Keywords", "Creator",
                                 "Producer", "CreationDate", "ModDate", "Trapped"};

}  // namespace

// Info values as the Info slots hold them: 8-bit text ends at its first
// NUL; UTF-16BE (after FE FF) keeps its NULs and ends with two.
std::string InfoSlotText(const std::string &bytes)
{
    if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFE && (unsigned char)bytes[1] == 0xFF) {
        std::string s = bytes;
        if (s.size() % 2)
            s.pop_back();
        // A pair of NULs inside would end the text early: stop there.
        for (size_t i = 2; i + 1 < s.size(); i += 2)
            if (s[i] == 0 && s[i + 1] == 0) {
                s.resize(i);
                break;
            }
        s.append(2, '\0');
        return s;
    }
    return std::string(bytes.c_str());
}

namespace {

void FillInfoSlot(WriterContext *ctx, const std::string &key, const SourceValue *v, bool onlyEmpty)
{
    // /Trapped is the one standard entry whose value is a name; the slot
    // holds its text, which the writer turns back into the name.
    const bool trapped = v && v->kind == SourceValue::kName && key == "Trapped" &&
                         (v->bytes == "True" || v->bytes == "False" || v->bytes == "Unknown");
    if (!v || (v->kind != SourceValue::kString && !trapped))
        return;
    if (onlyEmpty) {
        const char *old = GetInfoValue(ctx, key.c_str());
        if (old && *old)
            return;
    }
    const std::string text = trapped ? v->bytes : InfoSlotText(v->bytes);
    SetInfoValue(ctx, key.c_str(), text.c_str());
}

}  // namespace

// Fills the Info slots of `ctx` from the source's Info dictionary; with
// onlyEmpty, slots that hold a value keep it.
void FillInfoSlots(WriterContext *ctx, const ReaderDocument &source, bool onlyEmpty, bool everyKey)
{
    const SourceValue info = source.Info();
    if (info.kind != SourceValue::kDict)
        return;
    if (everyKey) {
        for (const SourceEntry &e : info.entries)
            FillInfoSlot(ctx, e.key, &e.value, onlyEmpty);
        return;
    }
    for (const char *key : kInfoKeys)
        FillInfoSlot(ctx, key, info.Find(key), onlyEmpty);
}

WriterContext *CreateUpdateWriter(const ReaderDocument &source, int *progress)
{
    if (progress)
        *progress = 17;
    WriterContext *ctx = NewDefaultWriterContext();
    if (!ctx)
        return nullptr;
    // A document in memory with nothing in it yet: the update's offsets
    // count from the end of the source file, and nothing reaches the file
    // unless pages are edited.
    InitWriterDocument(ctx);
    ctx->closeMode = 3;
    ctx->versionCode = source.VersionCode();
    if (ctx->failed || !ctx->output || !ctx->updateMap) {
        FreeWriterContext(ctx);
        return nullptr;
    }
    if (progress)
        *progress = 18;

    // The source's numbering: every object it lists keeps its number.
    const int size = source.XRefSize();
    if (size > ctx->updateMapCapacity) {
        void *map = ctx->updateMap, *gens = ctx->updateGenerations;
        if (!GrowArray(ctx, &map, sizeof(int32_t), size_t(ctx->updateMapCapacity), size_t(size), "update map") ||
            !GrowArray(ctx, &gens, sizeof(int32_t), size_t(ctx->updateMapCapacity), size_t(size),
                       "update generations")) {
            ctx->updateMap = static_cast<int32_t *>(map);
            ctx->updateGenerations = static_cast<int32_t *>(gens);
            FreeWriterContext(ctx);
            return nullptr;
        }
        ctx->updateMap = static_cast<int32_t *>(map);
        ctx->updateGenerations = static_cast<int32_t *>(gens);
        for (int32_t i = ctx->updateMapCapacity; i < size; ++i)
            ctx->updateMap[i] = ctx->updateGenerations[i] = -1;
        ctx->updateMapCapacity = size;
    }
    for (int i = 0; i < size; ++i) {
        const SourceXRefEntry e = source.XRefEntry(i);
        if (e.type == SourceXRefEntry::kFree)
            continue;
        ctx->updateMap[i] = i;
        ctx->updateGenerations[i] = e.type == SourceXRefEntry::kCompressed ? 0 : e.gen;
    }
    ctx->numberOffset = size > 0 ? size - 1 : 0;
    ctx->prevOffset = source.LastXRefOffset();
    if (progress)
        *progress = 19;

    FillInfoSlots(ctx, source, false);
    const SourceValue &trailer = source.Trailer();
    if (const SourceValue *info = trailer.Find("Info"); info && info->kind == SourceValue::kRef)
        ctx->storedInfoId = info->num;
    ctx->storedCatalogId = source.RootNum();
    const SourceValue catalog = source.Fetch(source.RootNum(), source.RootGen());
    if (const SourceValue *pages = catalog.Find("Pages"); pages && pages->kind == SourceValue::kRef)
        ctx->storedPagesId = pages->num;

    // New objects of an encrypted source's update are encrypted with the
    // source's own key. An AES-256 source has no writer mode: its updates
    // are the page-editing module's decision, so no mode is set here.
    const SourceEncryption &enc = source.Encryption();
    if (enc.encrypted) {
        ctx->sourceEncryptId = enc.encryptNum;
        const int kind = source.EncryptionKind();
        if (kind >= 1 && kind <= 3) {
            ctx->encryption.mode = kind == 3 ? 3 : 1;
            ctx->encryption.keyLength = source.FileKey(ctx->encryption.fileKey);
            ctx->encryption.p = enc.p;
            std::memcpy(ctx->encryption.o, enc.o.data(), std::min<size_t>(enc.o.size(), 32));
            std::memcpy(ctx->encryption.u, enc.u.data(), std::min<size_t>(enc.u.size(), 32));
            if (enc.hasId)
                std::memcpy(ctx->encryption.fileId, enc.id0.data(), std::min<size_t>(enc.id0.size(), 16));
        }
    }
    if (progress)
        *progress = 20;
    return ctx;
}

int FinishUpdateWriter(WriterContext *ctx, const ReaderDocument &source)
{
    if (!IsLiveContext(ctx))
        return 0;
    int ok = 1;
    if (ctx->pagesTouched)
        ok = AppendTouchedUpdate(ctx, source);
    FreeWriterContext(ctx);
    return ok;
}

}  // namespace tolvane

#include "copier/PageCopier.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>

#include "Objects.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"
#include "copier/NamedDestinations.h"
#include "copier/ObjectWriter.h"
#include "reader/ReaderDocument.h"

namespace tolvane {

namespace {

constexpr int32_t kInitialMapEntries = 10240;
// A /Parent chain longer than this is a loop or an attack; real page trees
// are a few levels deep.
constexpr int kMaxTreeDepth = 128;

SourceFileEntry *CurrentEntry(WriterContext *ctx)
{
    if (!ctx->sourceFiles || ctx->currentSourceFile < 1 || ctx->currentSourceFile > ctx->sourceFileCount)
        return nullptr;
    return &ctx->sourceFiles[ctx->currentSourceFile];
}

bool IsPageTreeNode(const SourceValue &v)
{
    if (v.kind != SourceValue::kDict)
        return false;
    const SourceValue *type = v.Find("Type");
    return type && (type->IsName("Page") || type->IsName("Pages"));
}

// Compiled objects are kept up to this many bytes per source.
constexpr size_t kMaxCompiledBytes = size_t(64) << 20;

// What the copier keeps of one source between outputs: the objects that
// went into more than one output (a catalog's name trees, shared fonts),
// compiled, so that each later output writes them without walking their
// values again.
struct CompiledObjects : ReaderDocument::CopierState {
    std::vector<uint8_t> written;                          // 1 once written into an output, by number
    std::vector<std::unique_ptr<CompiledValue>> compiled;  // by number
    size_t bytes = 0;
    std::unique_ptr<SourceDestinations> dests;  // read by the first catalog copy
};

// Notes page `num` of the current source as copied into the output.
bool NoteCopiedPage(WriterContext *ctx, SourceFileEntry *e, int num)
{
    if (e->copiedPageCount >= e->copiedPageCapacity) {
        void *table = e->copiedPages;
        const int32_t capacity = std::max<int32_t>(16, e->copiedPageCapacity * 2);
        if (!GrowArray(ctx, &table, sizeof(int32_t), size_t(e->copiedPageCapacity), size_t(capacity), "copied pages"))
            return false;
        e->copiedPages = static_cast<int32_t *>(table);
        e->copiedPageCapacity = capacity;
    }
    e->copiedPages[e->copiedPageCount++] = num;
    return true;
}

// One copy: the queue of source objects reserved but not written yet.
class CopyWalk {
public:
    CopyWalk(WriterContext *ctx, const ReaderDocument &source, int pageNum)
        : ctx_(ctx), source_(source), pageNum_(pageNum),
          writer_(ctx, [this](int num, int gen) { return Map(num, gen); })
    {
    }

    ObjectWriter &Writer() { return writer_; }

    // Our id for a reference met while writing. Other pages (and page-tree
    // nodes) are mapped but never entered; numbers the source doesn't have
    // are written as null rather than growing the map to them.
    int32_t Map(int num, int gen)
    {
        if (num <= 0 || num >= source_.XRefSize())
            return 0;
        // A number freed and used again by an update names a new object
        // under a new generation; a reference with the old generation
        // names the free entry (null) and must not take the new object's
        // copy, which the map, keyed by number, would give it.
        const SourceXRefEntry entry = source_.XRefEntry(num);
        if (entry.type == SourceXRefEntry::kUncompressed && entry.gen != gen)
            return 0;
        bool mapped = false;
        const int32_t id = MapSourceObject(ctx_, num, &mapped);
        if (id > 0 && !mapped && num != pageNum_ && !source_.IsPageObject(num))
            queue_.push_back({num, gen, id});
        return id;
    }

    // Writes every queued object; objects they reach are queued behind.
    void Drain()
    {
        CompiledObjects *store = ctx_->encryption.mode == 0 ? Store() : nullptr;
        while (!queue_.empty() && !ctx_->failed) {
            const Pending p = queue_.front();
            queue_.pop_front();
            const bool inStore = store && p.num > 0 && size_t(p.num) < store->written.size();
            if (inStore) {
                const CompiledValue *c = store->compiled[size_t(p.num)].get();
                if (c && c->gen == p.gen) {
                    writer_.WriteCompiled(p.id, *c);
                    continue;
                }
            }
            const SourceValue &v = source_.FetchCached(p.num, p.gen);
            // An object written into a second output is compiled, and
            // written from its text from then on.
            if (inStore && v.kind != SourceValue::kStream && !IsPageTreeNode(v) && store->bytes < kMaxCompiledBytes) {
                if (store->written[size_t(p.num)]) {
                    auto c = std::make_unique<CompiledValue>();
                    writer_.Compile(v, c.get());
                    c->gen = p.gen;
                    store->bytes +=
                        sizeof(CompiledValue) + c->text.size() + c->refs.size() * sizeof(CompiledValue::Ref);
                    writer_.WriteCompiled(p.id, *c);
                    store->compiled[size_t(p.num)] = std::move(c);
                    continue;
                }
                store->written[size_t(p.num)] = 1;
            }
            // A page or tree node reached sideways is written as null. Left
            // out, its number would be a free entry, and poppler answers a
            // reference to a free entry by rebuilding the cross-reference
            // from a scan of the whole file, which on the copy of a damaged
            // source can lose pages.
            // (Two calls, not a conditional expression: that would copy
            // every object written.)
            if (IsPageTreeNode(v))
                writer_.WriteObject(p.id, SourceValue());
            else
                writer_.WriteObject(p.id, v);
        }
        writer_.Flush();
    }

private:
    struct Pending {
        int num, gen;
        int32_t id;
    };

public:
    CompiledObjects *Store()
    {
        auto *store = dynamic_cast<CompiledObjects *>(source_.copierState.get());
        if (!store) {
            auto fresh = std::make_unique<CompiledObjects>();
            const size_t size = size_t(std::max(source_.XRefSize(), 1));
            fresh->written.assign(size, 0);
            fresh->compiled.resize(size);
            store = fresh.get();
            source_.copierState = std::move(fresh);
        }
        return store;
    }

private:
    WriterContext *ctx_;
    const ReaderDocument &source_;
    int pageNum_;
    ObjectWriter writer_;
    std::deque<Pending> queue_;
};

// The nearest value of `key` up the /Parent chain of a page, or NULL.
bool FindInherited(const ReaderDocument &source, const SourceValue &page, const char *key, SourceValue *out)
{
    std::unordered_set<int> seen;
    const SourceValue *first = page.Find("Parent");
    if (!first || first->kind != SourceValue::kRef)
        return false;
    int num = first->num, gen = first->gen;
    for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
        if (!seen.insert(num).second)
            return false;  // a loop
        const SourceValue &node = source.FetchCached(num, gen);
        if (node.kind != SourceValue::kDict)
            return false;
        if (const SourceValue *v = node.Find(key)) {
            *out = *v;
            return true;
        }
        const SourceValue *parent = node.Find("Parent");
        if (!parent || parent->kind != SourceValue::kRef)
            return false;
        num = parent->num;
        gen = parent->gen;
    }
    return false;
}

void WriteBox(ObjectWriter &w, const char *key, double x1, double y1, double x2, double y2)
{
    SourceValue box;
    box.kind = SourceValue::kArray;
    for (double v : {x1, y1, x2, y2}) {
        SourceValue n;
        n.kind = SourceValue::kReal;
        n.real = v;
        box.items.push_back(n);
    }
    w.Raw(" ");
    w.Key(key);
    w.Value(box);
}

bool IsWidget(const ReaderDocument &source, const SourceValue &annot)
{
    const SourceValue &v = annot.kind == SourceValue::kRef ? source.FetchCached(annot.num, annot.gen) : annot;
    const SourceValue *subtype = v.IsDict() ? v.Find("Subtype") : nullptr;
    return subtype && subtype->IsName("Widget");
}

}  // namespace

int RegisterSourceFile(WriterContext *ctx, const char *fileName, int fresh)
{
    if (!IsLiveContext(ctx) || !ctx->sourceFiles || !fileName)
        return 0;
    if (fresh != 1) {
        for (int32_t i = 1; i <= ctx->sourceFileCount; ++i)
            if (ctx->sourceFiles[i].fileName && std::strcmp(ctx->sourceFiles[i].fileName, fileName) == 0)
                return i;
    }
    if (ctx->sourceFileCount + 1 >= ctx->sourceFileCapacity) {
        void *table = ctx->sourceFiles;
        const int32_t capacity = ctx->sourceFileCapacity * 2;
        if (!GrowArray(ctx, &table, sizeof(SourceFileEntry), size_t(ctx->sourceFileCapacity), size_t(capacity),
                       "source files"))
            return 0;
        ctx->sourceFiles = static_cast<SourceFileEntry *>(table);
        ctx->sourceFileCapacity = capacity;
    }
    char *name = WriterDuplicate(ctx, fileName);
    auto *map = static_cast<int32_t *>(WriterAlloc(ctx, sizeof(int32_t) * kInitialMapEntries, "object map"));
    if (!name || !map) {
        WriterFree(ctx, name);
        WriterFree(ctx, map);
        return 0;
    }
    for (int32_t i = 0; i < kInitialMapEntries; ++i)
        map[i] = -1;
    SourceFileEntry &e = ctx->sourceFiles[++ctx->sourceFileCount];
    e.fileName = name;
    e.objectMap = map;
    e.mapCapacity = kInitialMapEntries;
    e.mapFilled = kInitialMapEntries;
    return ctx->sourceFileCount;
}

int32_t MapSourceObject(WriterContext *ctx, int sourceNumber, bool *wasMapped)
{
    if (wasMapped)
        *wasMapped = false;
    SourceFileEntry *e = CurrentEntry(ctx);
    if (!e || sourceNumber < 0)
        return 0;
    if (sourceNumber >= e->mapCapacity) {
        const int64_t capacity = int64_t(e->mapCapacity) * (sourceNumber / e->mapCapacity + 1);
        if (capacity > INT32_MAX / int64_t(sizeof(int32_t)))
            return 0;
        void *grown = WriterRealloc(ctx, e->objectMap, size_t(capacity) * sizeof(int32_t), "object map");
        if (!grown)
            return 0;
        e->objectMap = static_cast<int32_t *>(grown);
        for (int64_t i = e->mapCapacity; i < capacity; ++i)
            e->objectMap[i] = -1;
        e->mapCapacity = int32_t(capacity);
        e->mapFilled = int32_t(capacity);
    }
    int32_t &slot = e->objectMap[sourceNumber];
    if (slot != -1) {
        if (wasMapped)
            *wasMapped = true;
        return slot;
    }
    const int32_t id = AllocObjectId(ctx);
    if (id > 0)
        slot = id;
    return id;
}

int PageCopier::SelectSource(WriterContext *ctx, const ReaderDocument &source)
{
    if (ctx->copy.sourceChosenByOption && CurrentEntry(ctx))
        return ctx->currentSourceFile;
    // A source held in memory has no name: each gets a map of its own, so
    // two of them never share object numbers.
    const std::string name = source.InMemory() ? "\x01memory:" + std::to_string(source.Serial()) : source.FileName();
    const int index = RegisterSourceFile(ctx, name.c_str(), 0);
    if (index > 0)
        ctx->currentSourceFile = index;
    return index;
}

int PageCopier::ImportPage(WriterContext *ctx, const ReaderDocument &source, int n)
{
    if (!IsLiveContext(ctx) || ctx->failed)
        return 0;
    int num = 0, gen = 0;
    if (!source.PageRef(n, &num, &gen))
        return 0;
    const SourceValue page = source.FetchCached(num, gen);
    if (page.kind != SourceValue::kDict)
        return 0;
    if (SelectSource(ctx, source) <= 0)
        return 0;

    // The first copy of a page takes the number other objects already use
    // for it; a page copied again becomes a page object of its own.
    bool mapped = false;
    int32_t pageId = MapSourceObject(ctx, num, &mapped);
    if (pageId <= 0)
        return 0;
    if (mapped && pageId <= ctx->lastObjectId && ctx->objectOffsets && ctx->objectOffsets[pageId] > 0)
        pageId = AllocObjectId(ctx);
    const int32_t parentId = pageId > 0 ? AddPageObject(ctx, pageId) : 0;
    if (parentId <= 0 || !NoteCopiedPage(ctx, CurrentEntry(ctx), num))
        return 0;

    CopyWalk walk(ctx, source, num);
    ObjectWriter &w = walk.Writer();
    const CopyOptions &opt = ctx->copy;
    w.BeginObject(pageId);
    w.Raw("<<");
    for (const SourceEntry &e : page.entries) {
        if (e.key == "Parent" || (e.key == "B" && !opt.threads))
            continue;
        if (e.key == "Annots") {
            if (!opt.annots && !opt.acroForm)
                continue;
            const int filter = opt.annots && !opt.acroForm ? 1 : !opt.annots && opt.acroForm ? 2 : 0;
            w.Raw(" ");
            w.Key(e.key);
            if (filter == 0) {
                w.Value(e.value);
                continue;
            }
            // Only the annotations the options keep: 1 drops form fields,
            // 2 keeps nothing but form fields.
            const SourceValue list = source.Resolve(e.value);
            w.Raw("[");
            if (list.kind == SourceValue::kArray) {
                for (const SourceValue &a : list.items) {
                    if (IsWidget(source, a) != (filter == 2))
                        continue;
                    w.Value(a);
                    w.Raw(" ");
                }
            }
            w.Raw("]");
            continue;
        }
        w.Raw(" ");
        w.Key(e.key);
        w.Value(e.value);
    }

    // What the page inherits from its tree is carried onto the copy, which
    // hangs in a tree of ours.
    SourcePageGeometry g;
    const bool haveGeometry = source.PageGeometry(n, &g);
    for (const char *key : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
        if (page.Find(key))
            continue;
        SourceValue inherited;
        if (FindInherited(source, page, key, &inherited)) {
            w.Raw(" ");
            w.Key(key);
            w.Value(inherited);
            continue;
        }
        // Not reachable through /Parent (a broken chain): the reader's own
        // view of the page, so the copy shows what the source shows.
        if (!haveGeometry)
            continue;
        const std::string k = key;
        if (k == "MediaBox") {
            WriteBox(w, key, g.mediaX1, g.mediaY1, g.mediaX2, g.mediaY2);
        } else if (k == "CropBox") {
            if (g.cropX1 != g.mediaX1 || g.cropY1 != g.mediaY1 || g.cropX2 != g.mediaX2 || g.cropY2 != g.mediaY2)
                WriteBox(w, key, g.cropX1, g.cropY1, g.cropX2, g.cropY2);
        } else if (k == "Rotate" && g.rotate != 0) {
            w.Raw(" /Rotate " + std::to_string(g.rotate));
        }
    }
    w.Raw(" /Parent " + std::to_string(ObjectNumber(ctx, parentId)) + " 0 R >>");
    w.EndObject();
    walk.Drain();
    return ctx->failed ? 0 : 1;
}

int PageCopier::CopyCatalog(WriterContext *ctx, const ReaderDocument &source)
{
    if (!IsLiveContext(ctx) || ctx->failed)
        return 0;
    const SourceValue root = source.Fetch(source.RootNum(), source.RootGen());
    if (root.kind != SourceValue::kDict)
        return 0;
    if (SelectSource(ctx, source) <= 0)
        return 0;
    const CopyOptions &opt = ctx->copy;
    CopyWalk walk(ctx, source, -1);
    if (!ctx->catalog.copiedCatalogId)
        ctx->catalog.copiedCatalogId = AllocObjectId(ctx);
    // Named destinations: only those of the output's pages.
    CompiledObjects *store = walk.Store();
    if (!store->dests)
        store->dests = ReadDestinations(source, walk.Writer());
    const CatalogDestinations dests = WriteDestinations(ctx, source, *store->dests, *CurrentEntry(ctx), walk.Writer());
    const auto reference = [ctx](int32_t id) { return std::to_string(ObjectNumber(ctx, id)) + " 0 R"; };
    const std::string text = walk.Writer().DictionaryText(
        root,
        [&opt, &dests](std::string_view key) {
            return key == "Pages" || (key == "Outlines" && !opt.outlines) || (key == "Threads" && !opt.threads) ||
                   (key == "AcroForm" && !opt.acroForm) || (key == "Metadata" && !opt.metadata) ||
                   (key == "ViewerPreferences" && !opt.viewerPreferences) ||
                   (key == "StructTreeRoot" && !opt.structTreeRoot) ||
                   (key == "Names" && dests.names && !dests.namesId) ||
                   (key == "Dests" && dests.dests && !dests.destsId);
        },
        ctx->catalog.copiedCatalogId,
        [&](std::string_view key, std::string *value) {
            const int32_t id = key == "Names" && dests.names   ? dests.namesId
                               : key == "Dests" && dests.dests ? dests.destsId
                                                               : 0;
            if (id > 0)
                *value = reference(id);
            return id > 0;
        });
    walk.Drain();
    char *copy = static_cast<char *>(WriterAlloc(ctx, text.size() + 1, "copied catalog"));
    if (!copy)
        return 0;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    WriterFree(ctx, ctx->catalog.copiedCatalog);
    ctx->catalog.copiedCatalog = copy;
    ctx->catalog.copiedCatalogLength = int32_t(text.size());
    return ctx->failed ? 0 : 1;
}

}  // namespace tolvane

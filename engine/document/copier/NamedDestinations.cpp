/*
 * Gathers a source PDF's named destinations, from the name tree under the catalog's /Names and
 * from the catalog's /Dests dictionary, and writes those whose pages an output holds.
 * ReadDestinations fills one table for each of the two and sorts its page index, which the binary
 * search in Kept depends on. WriteDestinations then filters each table by the entry's copied pages
 * and writes the result as new objects. Values without strings are compiled once while reading and
 * replayed for each output; those with strings are kept as parsed values. The returned flags say
 * which of the two the source had, and the ids name what was written.
 */
#include "copier/NamedDestinations.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "Objects.h"
#include "WriterInternal.h"
#include "reader/ReaderDocument.h"

namespace tolvane {

namespace {

// Real name trees are a few levels deep; a deeper one is a loop or an
// attack, and what lies below is left out.
constexpr int kMaxTreeDepth = 64;
// Entries per node of the trees we write: a leaf's /Names pairs, or an
// inner node's /Kids.
constexpr size_t kNodeEntries = 64;

// Searches nested arrays and dictionaries but does not follow references, so a string inside a
// referenced object does not count.
bool HoldsString(const SourceValue &v)
{
    if (v.kind == SourceValue::kString)
        return true;
    for (const SourceValue &i : v.items)
        if (HoldsString(i))
            return true;
    for (const SourceEntry &e : v.entries)
        if (HoldsString(e.value))
            return true;
    return false;
}

// The source page object a destination value targets, 0 for none: an
// array whose first element is a page reference, or a dictionary whose /D
// is one (either may be indirect, one level each).
int TargetPage(const ReaderDocument &source, const SourceValue &value)
{
    SourceValue v = source.Resolve(value);
    if (v.kind == SourceValue::kDict) {
        const SourceValue *d = v.Find("D");
        if (!d)
            return 0;
        SourceValue inner = source.Resolve(*d);
        // d points into v, so it must not be used after this assignment.
        v = std::move(inner);
    }
    // The page must be given as a reference: [12 0 R /Fit] yields 12 if object 12 is a page, while
    // [3 /Fit], with a plain page number, yields 0.
    if (v.kind != SourceValue::kArray || v.items.empty() || v.items[0].kind != SourceValue::kRef)
        return 0;
    const int num = v.items[0].num;
    return source.IsPageObject(num) ? num : 0;
}

// Names and compiled values share one growing string, so a Dest stores offsets, which stay right
// when the string is reallocated. With 100 bytes in the text, the name "ch1" and a value of 20
// bytes give nameAt 100, nameLength 3, valueAt 103 and valueLength 20.
void Add(const ReaderDocument &source, ObjectWriter &compiler, SourceDestinations::Table &table, std::string_view name,
         const SourceValue &value, CompiledValue &scratch)
{
    const int page = TargetPage(source, value);
    // One that names no page has nothing in any output to point at; a
    // table past 4 GB of text is cut there.
    if (page <= 0 || table.text.size() > UINT32_MAX / 2)
        return;
    SourceDestinations::Dest d;
    d.page = page;
    d.nameAt = uint32_t(table.text.size());
    d.nameLength = uint32_t(name.size());
    table.text.append(name);
    // strings is the index of the parsed value in withStrings. WriteValue tells the two kinds
    // apart by its sign, so the compiled path must leave it negative.
    if (HoldsString(value)) {
        d.strings = int32_t(table.withStrings.size());
        table.withStrings.push_back(value);
    } else {
        compiler.Compile(value, &scratch);
        d.valueAt = uint32_t(table.text.size());
        d.valueLength = uint32_t(scratch.text.size());
        table.text.append(scratch.text);
        d.refAt = uint32_t(table.refs.size());
        d.refCount = uint32_t(scratch.refs.size());
        table.refs.insert(table.refs.end(), scratch.refs.begin(), scratch.refs.end());
    }
    // Pairs the page with the index the entry is about to get, so this has to come before the
    // push_back.
    table.byPage.emplace_back(page, uint32_t(table.dests.size()));
    table.dests.push_back(d);
}

// Adds a node's own names before those of its kids, so dests keeps the order of the tree, on which
// Kept relies to choose among equal names. seen covers the whole tree, not just the current
// branch: a node shared by two parents is read once. Nodes given directly have no number to record
// and are bounded by depth alone.
void ReadTree(const ReaderDocument &source, ObjectWriter &compiler, const SourceValue &node, int depth,
              std::unordered_set<int> &seen, SourceDestinations::Table &table, CompiledValue &scratch)
{
    if (depth > kMaxTreeDepth)
        return;
    SourceValue v;
    if (node.kind == SourceValue::kRef) {
        if (!seen.insert(node.num).second)
            return;  // a loop
        v = source.Fetch(node.num, node.gen);
    } else {
        v = node;
    }
    if (v.kind != SourceValue::kDict)
        return;
    if (const SourceValue *names = v.Find("Names")) {
        const SourceValue list = source.Resolve(*names);
        if (list.kind == SourceValue::kArray) {
            // Keys and values alternate. A last key without a value is dropped: five items give
            // the pairs 0-1 and 2-3.
            for (size_t i = 0; i + 1 < list.items.size(); i += 2) {
                const SourceValue &key = list.items[i];
                // A key of another kind is skipped together with its value, so the pairs that
                // follow stay aligned.
                if (key.kind == SourceValue::kString || key.kind == SourceValue::kName)
                    Add(source, compiler, table, key.bytes, list.items[i + 1], scratch);
            }
        }
    }
    if (const SourceValue *kids = v.Find("Kids")) {
        const SourceValue list = source.Resolve(*kids);
        if (list.kind == SourceValue::kArray)
            for (const SourceValue &kid : list.items)
                ReadTree(source, compiler, kid, depth + 1, seen, table, scratch);
    }
}

// The destinations of `table` whose page this output holds, by name, each
// name once (the first of the source's entries under it).
std::vector<const SourceDestinations::Dest *> Kept(const SourceDestinations::Table &table, const SourceFileEntry &entry)
{
    std::vector<uint32_t> picked;
    std::unordered_set<int> pages;
    for (int32_t i = 0; i < entry.copiedPageCount; ++i) {
        const int page = entry.copiedPages[i];
        // A page can be listed more than once in copiedPages; its entries are picked only the
        // first time.
        if (!pages.insert(page).second)
            continue;
        // Only the page is compared, so the 0 in the key plays no part. With byPage holding (3,0),
        // (3,5) and (7,2), page 3 gives the entries 0 and 5.
        auto range = std::equal_range(table.byPage.begin(), table.byPage.end(), std::make_pair(page, uint32_t(0)),
                                      [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it)
            picked.push_back(it->second);
    }
    // Names are ordered by their bytes, the order a name tree needs for lookups. Equal names fall
    // back to the index, which puts the earliest entry first for the loop below to keep.
    std::sort(picked.begin(), picked.end(), [&table](uint32_t a, uint32_t b) {
        const std::string_view x = table.Name(table.dests[a]), y = table.Name(table.dests[b]);
        return x != y ? x < y : a < b;
    });
    // Duplicates are dropped after the page filter, so an entry whose page is not in this output
    // does not hide a later one of the same name. The pointers refer into table.dests and hold as
    // long as that vector is unchanged.
    std::vector<const SourceDestinations::Dest *> out;
    out.reserve(picked.size());
    for (uint32_t i : picked)
        if (out.empty() || table.Name(*out.back()) != table.Name(table.dests[i]))
            out.push_back(&table.dests[i]);
    return out;
}

void WriteValue(ObjectWriter &w, const SourceDestinations::Table &table, const SourceDestinations::Dest &d)
{
    if (d.strings >= 0)
        w.Value(table.withStrings[size_t(d.strings)], 1);
    else
        w.Compiled(std::string_view(table.text).substr(d.valueAt, d.valueLength), table.refs.data() + d.refAt,
                   d.refCount);
}

SourceValue StringValue(std::string_view bytes)
{
    SourceValue s;
    s.kind = SourceValue::kString;
    s.bytes = bytes;
    return s;
}

// The limits are the smallest and largest name in or below a node, which let a reader skip a whole
// branch in a lookup.
void WriteLimits(ObjectWriter &w, const std::string &first, const std::string &last)
{
    w.Raw(" /Limits [");
    w.Value(StringValue(first));
    w.Raw(" ");
    w.Value(StringValue(last));
    w.Raw("]");
}

// A name tree of `kept` (sorted, names unique); returns its root's id. A
// tree that fits in one node is a root with /Names; a larger one has
// leaves of kNodeEntries pairs with their /Limits, and inner nodes of as
// many kids, up to one root with /Kids alone.
int32_t WriteNameTree(WriterContext *ctx, ObjectWriter &w, const SourceDestinations::Table &table,
                      const std::vector<const SourceDestinations::Dest *> &kept)
{
    struct Node {
        int32_t id;
        std::string first, last;
    };
    std::vector<Node> level;
    // A lone node is the root itself, and a root carries no /Limits.
    const bool single = kept.size() <= kNodeEntries;
    for (size_t at = 0; at < kept.size(); at += kNodeEntries) {
        const size_t end = std::min(kept.size(), at + kNodeEntries);
        Node n{AllocObjectId(ctx), std::string(table.Name(*kept[at])), std::string(table.Name(*kept[end - 1]))};
        // Without an id the tree is given up; 0 tells the caller that there is none to refer to.
        if (n.id <= 0)
            return 0;
        w.BeginObject(n.id);
        w.Raw("<<");
        if (!single)
            WriteLimits(w, n.first, n.last);
        w.Raw(" /Names [");
        for (size_t i = at; i < end; ++i) {
            if (i > at)
                w.Raw(" ");
            w.Value(StringValue(table.Name(*kept[i])));
            w.Raw(" ");
            WriteValue(w, table, *kept[i]);
        }
        w.Raw("] >>");
        w.EndObject();
        level.push_back(std::move(n));
    }
    // With nothing kept the loop above did not run, and the empty tree is reported as 0.
    if (single)
        return level.empty() ? 0 : level[0].id;
    // Each round groups the level below by 64 until one node is left. 5000 names make 79 leaves;
    // 79 is more than 64, so 2 inner nodes with /Limits follow, and the next round writes the root
    // over them.
    while (true) {
        const bool root = level.size() <= kNodeEntries;
        std::vector<Node> up;
        for (size_t at = 0; at < level.size(); at += kNodeEntries) {
            const size_t end = std::min(level.size(), at + kNodeEntries);
            // The level is in name order, so the first kid's first name and the last kid's last
            // name bound the whole group.
            Node n{AllocObjectId(ctx), level[at].first, level[end - 1].last};
            if (n.id <= 0)
                return 0;
            w.BeginObject(n.id);
            w.Raw("<<");
            if (!root)
                WriteLimits(w, n.first, n.last);
            w.Raw(" /Kids [");
            // The text carries the number that ObjectNumber gives for the id, not the id itself.
            for (size_t i = at; i < end; ++i)
                w.Raw((i > at ? " " : "") + std::to_string(ObjectNumber(ctx, level[i].id)) + " 0 R");
            w.Raw("] >>");
            w.EndObject();
            up.push_back(std::move(n));
        }
        if (root)
            return up[0].id;
        level = std::move(up);
    }
}

std::string Reference(WriterContext *ctx, int32_t id) { return std::to_string(ObjectNumber(ctx, id)) + " 0 R"; }

}  // namespace

std::unique_ptr<SourceDestinations> ReadDestinations(const ReaderDocument &source, ObjectWriter &compiler)
{
    auto out = std::make_unique<SourceDestinations>();
    CompiledValue scratch;
    const SourceValue root = source.Fetch(source.RootNum(), source.RootGen());
    // Without a readable catalog both tables stay empty and not present, and WriteDestinations
    // then writes nothing.
    if (root.kind != SourceValue::kDict)
        return out;
    if (const SourceValue *names = root.Find("Names")) {
        const SourceValue dict = source.Resolve(*names);
        if (const SourceValue *tree = dict.kind == SourceValue::kDict ? dict.Find("Dests") : nullptr) {
            // Set even if no entry turns out usable, so that WriteDestinations still handles the
            // source's /Names.
            out->tree.present = true;
            std::unordered_set<int> seen;
            ReadTree(source, compiler, *tree, 0, seen, out->tree, scratch);
        }
    }
    if (const SourceValue *dests = root.Find("Dests")) {
        out->dict.present = true;
        const SourceValue dict = source.Resolve(*dests);
        if (dict.kind == SourceValue::kDict)
            for (const SourceEntry &e : dict.entries)
                Add(source, compiler, out->dict, e.key, e.value, scratch);
    }
    for (SourceDestinations::Table *t : {&out->tree, &out->dict}) {
        // Sorts by page, then by index. Kept needs this order for its search, so entries must not
        // be added afterwards.
        std::sort(t->byPage.begin(), t->byPage.end());
        t->dests.shrink_to_fit();
        t->text.shrink_to_fit();
        t->refs.shrink_to_fit();
        t->byPage.shrink_to_fit();
    }
    return out;
}

CatalogDestinations WriteDestinations(WriterContext *ctx, const ReaderDocument &source, const SourceDestinations &dests,
                                      const SourceFileEntry &entry, ObjectWriter &w)
{
    CatalogDestinations out;
    if (dests.tree.present) {
        out.names = true;
        // The tree is written first, because the /Names dictionary below needs its id and is an
        // object of its own.
        const int32_t treeId = WriteNameTree(ctx, w, dests.tree, Kept(dests.tree, entry));
        // The rest of the source's /Names (embedded files, scripts, ...)
        // stays as it was.
        const SourceValue root = source.Fetch(source.RootNum(), source.RootGen());
        const SourceValue *ref = root.Find("Names");
        const SourceValue names = ref ? source.Resolve(*ref) : SourceValue();
        bool others = false;
        for (const SourceEntry &e : names.entries)
            others = others || e.key != "Dests";
        // A /Names object is written only if it would hold something. When no destination is kept,
        // a source with /Dests and /EmbeddedFiles still gets one with /EmbeddedFiles alone; a
        // source with just /Dests gets none, and namesId is left unassigned.
        if (treeId > 0 || others) {
            out.namesId = AllocObjectId(ctx);
            if (out.namesId > 0) {
                w.BeginObject(out.namesId);
                w.Raw("<<");
                for (const SourceEntry &e : names.entries) {
                    if (e.key == "Dests" && treeId <= 0)
                        continue;
                    w.Raw(" ");
                    w.Key(e.key);
                    if (e.key == "Dests")
                        w.Raw(Reference(ctx, treeId));
                    else
                        w.Value(e.value, 1);
                }
                w.Raw(" >>");
                w.EndObject();
            }
        }
    }
    if (dests.dict.present) {
        out.dests = true;
        // Source order, each name once.
        std::vector<const SourceDestinations::Dest *> kept = Kept(dests.dict, entry);
        // Kept returns name order. The pointers all lead into one vector, so sorting them by
        // address restores the order in which the entries were read.
        std::sort(kept.begin(), kept.end());
        if (!kept.empty()) {
            out.destsId = AllocObjectId(ctx);
            if (out.destsId > 0) {
                w.BeginObject(out.destsId);
                w.Raw("<<");
                for (const SourceDestinations::Dest *d : kept) {
                    w.Raw(" ");
                    w.Key(dests.dict.Name(*d));
                    WriteValue(w, dests.dict, *d);
                }
                w.Raw(" >>");
                w.EndObject();
            }
        }
    }
    return out;
}

}  // namespace tolvane

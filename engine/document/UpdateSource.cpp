/*
 * Finds where each object of a PDF lies by reading its classic cross-reference tables, walks the
 * page tree, and hands out the exact text of single objects. Open runs the steps in a fixed order:
 * the file size, the xref chain, which fills entries_ and trailer_, then the page tree, which
 * needs both. Later lookups go through ObjectText, which finds the offset in entries_ and keeps
 * texts in cache_ up to a byte budget. Inherited page keys are found by climbing parents_, the
 * links recorded during the walk, not the /Parent keys in the file. When Open returns false,
 * members may be partly filled.
 */
#include "UpdateSource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "PdfText.h"

namespace {

// Bounds the recursion of both WalkPages and NodeValue, and with it the stack that a deeply nested
// file can use.
constexpr int kMaxTreeDepth = 64;
constexpr int kMaxXrefSections = 256;
constexpr size_t kFirstRead = 4096;
constexpr size_t kMaxObjectText = size_t(64) << 20;  // a page or resources object is never this long
// Limit on the sum of the text sizes in cache_. An object that no longer fits is still returned,
// but is read from the file again each time.
constexpr size_t kMaxCachedBytes = size_t(32) << 20;

bool TokenIs(std::string_view text, const pdftext::Token &t, std::string_view what)
{
    return text.substr(t.begin, t.end - t.begin) == what;
}

// Accepts plain digits only: a sign or a decimal point fails. At most 18 digits are taken, so the
// largest value, 999999999999999999, fits int64_t without an overflow check. On failure value may
// already hold the leading digits.
bool ParseCount(std::string_view text, const pdftext::Token &t, int64_t &value)
{
    if (t.kind != pdftext::TokenKind::Number || t.end - t.begin > 18)
        return false;
    value = 0;
    for (size_t i = t.begin; i < t.end; i++) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "oooooooooo ggggg n" (or f) at pos, followed by a line end or blank.
bool StandardEntry(std::string_view t, size_t pos)
{
    // 18 bytes of entry plus the one after it. An entry cut by the end of the buffer fails here
    // and is left to the token path in ReadXrefSection.
    if (pos + 19 > t.size())
        return false;
    for (size_t i = 0; i < 10; i++)
        if (!IsDigit(t[pos + i]))
            return false;
    if (t[pos + 10] != ' ' || t[pos + 16] != ' ')
        return false;
    for (size_t i = 11; i < 16; i++)
        if (!IsDigit(t[pos + i]))
            return false;
    char k = t[pos + 17], after = t[pos + 18];
    return (k == 'n' || k == 'f') && (after == ' ' || after == '\r' || after == '\n');
}

}  // namespace

UpdateSource::~UpdateSource()
{
    if (file_)
        std::fclose(file_);
}

bool UpdateSource::Open(const std::string &path)
{
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0)
        return false;
    // Must be set before the first ReadAt, which refuses any offset at or past size_.
    size_ = std::ftell(file_);
    // ftell gives -1 on failure, so this covers that case as well as an empty file.
    if (size_ <= 0)
        return false;
    std::string last;
    if (!ReadAt(size_ - 1, 1, last) || last.size() != 1)
        return false;
    endsWithNewline_ = last[0] == '\n' || last[0] == '\r';
    return ReadXrefChain() && ReadPageTree();
}

// A count that runs past the end of the file is shortened, not refused: with a size of 5000,
// offset 4500 and count 4096 give 500 bytes and true. Callers that need more must therefore
// compare offset plus out.size() with size_ to learn that the file has ended.
bool UpdateSource::ReadAt(int64_t offset, size_t count, std::string &out)
{
    out.clear();
    if (!file_ || offset < 0 || offset >= size_)
        return false;
    if (int64_t(count) > size_ - offset)
        count = size_t(size_ - offset);
    out.resize(count);
    if (std::fseek(file_, long(offset), SEEK_SET) != 0)
        return false;
    out.resize(std::fread(out.data(), 1, count, file_));
    return out.size() == count;
}

bool UpdateSource::ReadXrefChain()
{
    // "startxref" near the end of the file.
    std::string tail;
    int64_t from = size_ > 1024 ? size_ - 1024 : 0;
    if (!ReadAt(from, size_t(size_ - from), tail))
        return false;
    // A file that was updated by appending holds several of these; the last one belongs to the
    // newest section.
    size_t at = tail.rfind("startxref");
    if (at == std::string::npos)
        return false;
    pdftext::Token t = pdftext::NextToken(tail, at + 9);
    if (!ParseCount(tail, t, startXref_))
        return false;

    std::set<int64_t> seen;
    int64_t offset = startXref_;
    for (int i = 0; i < kMaxXrefSections; i++) {
        if (!seen.insert(offset).second)
            break;  // a /Prev loop: everything is read already
        std::string trailer;
        if (!ReadXrefSection(offset, trailer))
            return false;
        std::string_view tv(trailer);
        pdftext::Span dict = pdftext::FindDictionary(tv);
        // A table that also points at a cross-reference stream keeps
        // objects in object streams: not ours to update in place.
        if (pdftext::FindKey(tv, dict, "/XRefStm").key.found())
            return false;
        // Sections are read newest first, so the first trailer is the newest and the later ones
        // only serve to find /Prev.
        if (trailer_.empty())
            trailer_ = std::string(dict.in(tv));
        pdftext::KeyValue prev = pdftext::FindKey(tv, dict, "/Prev");
        if (!prev.key.found())
            break;
        pdftext::Token p = pdftext::NextToken(tv, prev.value.begin);
        if (!ParseCount(tv, p, offset))
            return false;
    }
    std::string size = TrailerValue("/Size");
    declaredSize_ = std::atoi(size.c_str());
    // /Size is one more than the highest number. With /Size 120 and 97 as the highest number in
    // use, highest_ becomes 119; a missing /Size reads as 0 and leaves the tables' own maximum.
    if (declaredSize_ - 1 > highest_)
        highest_ = declaredSize_ - 1;
    return !trailer_.empty();
}

// Parses the section from a buffer that starts at offset. When the buffer ends too early, the
// whole parse starts over with a larger one. Entries gather in a local map and reach entries_ only
// once the trailer dictionary was found, so a cut attempt leaves nothing behind there.
bool UpdateSource::ReadXrefSection(int64_t offset, std::string &trailer)
{
    // Read enough for the whole table: 20 bytes an entry, grown on demand.
    for (size_t want = 65536;;) {
        std::string text;
        if (!ReadAt(offset, want, text))
            return false;
        std::string_view tv(text);
        pdftext::Token t = pdftext::NextToken(tv, 0);
        if (t.kind != pdftext::TokenKind::Keyword || !TokenIs(tv, t, "xref"))
            return false;  // a cross-reference stream, or garbage
        size_t pos = t.end;
        size_t needed = 0;
        std::map<int, Entry> section;
        bool complete = false;
        for (;;) {
            pdftext::Token a = pdftext::NextToken(tv, pos);
            if (a.kind == pdftext::TokenKind::Keyword && TokenIs(tv, a, "trailer")) {
                pdftext::Span dict = pdftext::FindDictionary(tv, a.end);
                if (!dict.found())
                    break;  // cut short: read more
                trailer = std::string(dict.in(tv));
                complete = true;
                break;
            }
            pdftext::Token b = pdftext::NextToken(tv, a.end);
            int64_t first = 0, count = 0;
            // The caps keep first + i under 200 million, which fits the int key, and keep the size
            // estimate below from overflowing. Leaving the loop here counts as incomplete, so a
            // larger buffer is tried next if the file has more.
            if (!ParseCount(tv, a, first) || !ParseCount(tv, b, count) || first > 100000000 || count > 100000000)
                break;
            pos = b.end;
            // 20 bytes an entry: what a whole subsection needs.
            needed = std::max(needed, pos + size_t(count) * 20 + 256);
            bool cut = false;
            for (int64_t i = 0; i < count; i++) {
                // The usual entry, "oooooooooo ggggg n", read directly.
                while (pos < tv.size() && (tv[pos] == ' ' || tv[pos] == '\r' || tv[pos] == '\n'))
                    pos++;
                if (StandardEntry(tv, pos)) {
                    Entry e;
                    e.offset = std::strtoll(text.c_str() + pos, nullptr, 10);
                    e.generation = int(std::strtol(text.c_str() + pos + 11, nullptr, 10));
                    e.inUse = tv[pos + 17] == 'n';
                    section[int(first + i)] = e;
                    // Stops on the blank or line end after the letter; the skip loop above takes
                    // it on the next round.
                    pos += 18;
                    continue;
                }
                // Entries with other spacing are read token by token. One that is cut by the end
                // of the buffer also lands here and sets cut.
                pdftext::Token o = pdftext::NextToken(tv, pos);
                pdftext::Token g = pdftext::NextToken(tv, o.end);
                pdftext::Token k = pdftext::NextToken(tv, g.end);
                int64_t off = 0, gen = 0;
                if (!ParseCount(tv, o, off) || !ParseCount(tv, g, gen) || k.kind != pdftext::TokenKind::Keyword) {
                    cut = true;
                    break;
                }
                Entry e;
                e.offset = off;
                e.generation = int(gen);
                e.inUse = TokenIs(tv, k, "n");
                section[int(first + i)] = e;
                pos = k.end;
            }
            if (cut)
                break;
        }
        if (complete) {
            // Newer sections were read first and win.
            for (const auto &[num, e] : section) {
                // emplace keeps a number that is already there, even one a newer section marks as
                // free. An object deleted by an update thus does not come back through an older
                // table.
                entries_.emplace(num, e);
                if (e.inUse && num > highest_)
                    highest_ = num;
            }
            return true;
        }
        // The buffer already reached the end of the file, or has grown past 1 GB: a further round
        // would not help or would cost too much.
        if (offset + int64_t(text.size()) >= size_ || want > (size_t(1) << 30))
            return false;
        // needed lets one jump cover a large table. For "xref", a line end and "0 20000", pos is
        // 12 and needed is 12 + 400000 + 256 = 400268, more than 4 * 65536 = 262144, so 400268
        // bytes are read next.
        want = std::max(want * 4, needed);
    }
}

std::string UpdateSource::TrailerValue(const char *key) const
{
    std::string_view tv(trailer_);
    pdftext::KeyValue kv = pdftext::FindKey(tv, pdftext::FindDictionary(tv), key);
    return kv.key.found() ? std::string(kv.value.in(tv)) : std::string();
}

bool UpdateSource::ObjectText(int num, int gen, std::string &text)
{
    text.clear();
    auto it = entries_.find(num);
    // The generation is checked before the cache is asked, because cache_ is keyed by the number
    // alone.
    if (it == entries_.end() || !it->second.inUse || it->second.generation != gen)
        return false;
    // Page-tree nodes and pages are asked for again and again (every
    // inherited key walks up the tree): keep what was read.
    if (auto cached = cache_.find(num); cached != cache_.end()) {
        text = cached->second;
        return true;
    }
    // The window starts small, as most objects are short, and grows eightfold while the value's
    // end is not inside it: 4 KB, 32 KB, 256 KB, 2 MB, 16 MB.
    for (size_t want = kFirstRead; want <= kMaxObjectText; want *= 8) {
        std::string raw;
        if (!ReadAt(it->second.offset, want, raw))
            return false;
        int n = 0, g = 0;
        size_t body = 0;
        // The table's offset is not taken on faith: the header found there must carry the same
        // number and generation.
        if (!pdftext::ParseObjectHeader(raw, n, g, body) || n != num || g != gen)
            return false;
        pdftext::Token v = pdftext::NextToken(raw, body);
        size_t end = pdftext::ValueEnd(raw, v.begin);
        if (end != std::string::npos && v.kind != pdftext::TokenKind::End) {
            text = raw.substr(v.begin, end - v.begin);
            if (cachedBytes_ + text.size() <= kMaxCachedBytes) {
                cachedBytes_ += text.size();
                cache_.emplace(num, text);
            }
            return true;
        }
        // The window already reached the end of the file, so the value has no end to find.
        if (it->second.offset + int64_t(raw.size()) >= size_)
            return false;
    }
    return false;
}

bool UpdateSource::Resolve(const std::string &value, std::string &text, Ref *ref)
{
    Ref r;
    if (pdftext::ParseReference(value, r.num, r.gen)) {
        if (ref)
            *ref = r;
        return ObjectText(r.num, r.gen, text);
    }
    if (ref)
        *ref = Ref{};
    text = value;
    return true;
}

bool UpdateSource::ReadPageTree()
{
    std::string root;
    Ref rootRef;
    // Resolve sets the reference to number 0 for a direct value, so a /Root that is not a
    // reference is refused here.
    if (!Resolve(TrailerValue("/Root"), root, &rootRef) || rootRef.num == 0)
        return false;
    std::string_view rv(root);
    pdftext::KeyValue pages = pdftext::FindKey(rv, pdftext::FindDictionary(rv), "/Pages");
    Ref top;
    if (!pages.key.found() || !pdftext::ParseReference(pages.value.in(rv), top.num, top.gen))
        return false;
    std::vector<int> path;
    return WalkPages(top, 0, path);
}

// Goes depth first and appends each page as it is met, so pages_ ends up in reading order and page
// n is pages_[n - 1]. path holds the numbers of the nodes above this one. A false from any level
// ends the whole walk, which is why path is not unwound then.
bool UpdateSource::WalkPages(const Ref &node, int depth, std::vector<int> &path)
{
    // Each page needs an entry of its own, so more pages than entries cannot come from a proper
    // tree.
    if (depth > kMaxTreeDepth || pages_.size() > entries_.size())
        return false;
    // The top node is not in parents_ at the start, so a kid that leads back to it passes the
    // duplicate test below and is stopped here.
    for (int n : path)
        if (n == node.num)
            return false;  // a cycle in the page tree
    std::string text;
    if (!ObjectText(node.num, node.gen, text))
        return false;
    std::string_view tv(text);
    pdftext::Span dict = pdftext::FindDictionary(tv);
    pdftext::KeyValue kids = pdftext::FindKey(tv, dict, "/Kids");
    pdftext::KeyValue type = pdftext::FindKey(tv, dict, "/Type");
    // A node without /Kids counts as a page whatever its /Type, and /Type /Page decides even when
    // /Kids is there.
    bool isPage = !kids.key.found() || (type.key.found() && type.value.in(tv) == "/Page");
    if (isPage) {
        pages_.push_back(node);
        return true;
    }
    std::string kidsText;
    if (!Resolve(std::string(kids.value.in(tv)), kidsText))
        return false;
    std::string_view kv(kidsText);
    pdftext::Token open = pdftext::NextToken(kv, 0);
    if (open.kind != pdftext::TokenKind::ArrayOpen)
        return false;
    pdftext::Span array{open.begin, pdftext::ValueEnd(kv, open.begin)};
    if (array.end == std::string::npos)
        return false;
    path.push_back(node.num);
    for (const pdftext::Span &kid : pdftext::ArrayElements(kv, array)) {
        Ref k;
        // Elements that are not references, such as null, are passed over without failing the
        // walk.
        if (!pdftext::ParseReference(kid.in(kv), k.num, k.gen))
            continue;
        // A node reached a second time (shared between parents, or twice
        // in one /Kids) makes the tree a graph: walking it again would
        // multiply the work by every shared level, and its pages would
        // be counted twice. Such a tree is not updated in place.
        if (!parents_.emplace(k.num, node).second)
            return false;
        if (!WalkPages(k, depth + 1, path))
            return false;
    }
    path.pop_back();
    return true;
}

bool UpdateSource::PageRef(int n, Ref &ref) const
{
    if (n < 1 || n > int(pages_.size()))
        return false;
    ref = pages_[size_t(n - 1)];
    return true;
}

std::string UpdateSource::InheritedValue(int n, const char *key)
{
    Ref node;
    if (!PageRef(n, node))
        return std::string();
    return NodeValue(node, key, 0);
}

// Looks in the node, then climbs by recursion, and stores the answer for every node on the way
// back. If page 9 lies under node 5 under node 2 and only 2 has /Rotate, the value is stored for
// 9, 5 and 2, and a sibling of 9 stops at 5. An empty answer is stored too, so a key that nobody
// has is not searched for again.
std::string UpdateSource::NodeValue(const Ref &node, const std::string &key, int depth)
{
    // Every page asks the same few nodes above it for the same keys.
    auto memo = inherited_.find({node.num, key});
    if (memo != inherited_.end())
        return memo->second;
    std::string value, text;
    if (depth <= kMaxTreeDepth && ObjectText(node.num, node.gen, text)) {
        std::string_view tv(text);
        pdftext::KeyValue kv = pdftext::FindKey(tv, pdftext::FindDictionary(tv), key);
        Ref parent;
        if (kv.key.found())
            value = std::string(kv.value.in(tv));
        else if (ParentOf(node.num, parent))
            value = NodeValue(parent, key, depth + 1);
    }
    inherited_[{node.num, key}] = value;
    return value;
}

bool UpdateSource::ParentOf(int num, Ref &parent) const
{
    auto it = parents_.find(num);
    if (it == parents_.end())
        return false;
    parent = it->second;
    return true;
}

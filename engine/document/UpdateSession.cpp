#include "UpdateSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ContentHooks.h"
#include "ContentStream.h"
#include "Formatter.h"
#include "GraphicsState.h"
#include "Info.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "PdfText.h"
#include "StringWriters.h"
#include "WriterInternal.h"
#include "annots/Annotations.h"

namespace {

using pdftext::KeyValue;
using pdftext::Span;

// The page id of an edit: content streams need an open page, but an edit
// has no page object of ours (EndPage is never called for it).
constexpr int32_t kEditPageId = -1;

bool ParseNumberText(const std::string &text, double &value)
{
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value);
}

// "[llx lly urx ury]" -> the normalised box.
bool ParseBox(UpdateSession &s, const std::string &value, PageBox &box)
{
    std::string text;
    if (!s.source.Resolve(value, text))
        return false;
    std::string_view tv(text);
    pdftext::Token open = pdftext::NextToken(tv, 0);
    if (open.kind != pdftext::TokenKind::ArrayOpen)
        return false;
    size_t end = pdftext::ValueEnd(tv, open.begin);
    if (end == std::string::npos)
        return false;
    std::vector<Span> items = pdftext::ArrayElements(tv, Span{open.begin, end});
    if (items.size() != 4)
        return false;
    double v[4];
    for (int i = 0; i < 4; i++) {
        std::string item;
        if (!s.source.Resolve(std::string(items[size_t(i)].in(tv)), item) || !ParseNumberText(item, v[i]))
            return false;
    }
    box.llx = float(std::min(v[0], v[2]));
    box.lly = float(std::min(v[1], v[3]));
    box.urx = float(std::max(v[0], v[2]));
    box.ury = float(std::max(v[1], v[3]));
    box.set = 1;
    return box.urx > box.llx && box.ury > box.lly;
}

// The elements of the page's own /Contents: a stream reference stays one
// element; an array (inline, or behind a reference) gives its elements,
// so the new array never nests one.
std::vector<std::string> OwnContents(UpdateSession &s, const std::string &value)
{
    std::vector<std::string> out;
    std::string text = value;
    int num = 0, gen = 0;
    if (pdftext::ParseReference(value, num, gen)) {
        std::string target;
        if (!s.CurrentText(num, gen, target) || target.empty() || target[0] != '[')
            return {value};  // a stream (or unreadable): the reference itself
        text = target;
    }
    std::string_view tv(text);
    pdftext::Token open = pdftext::NextToken(tv, 0);
    if (open.kind != pdftext::TokenKind::ArrayOpen)
        return out;  // null or damaged: no content of its own
    size_t end = pdftext::ValueEnd(tv, open.begin);
    if (end == std::string::npos)
        return out;
    for (const Span &item : pdftext::ArrayElements(tv, Span{open.begin, end})) {
        int n = 0, g = 0;
        if (pdftext::ParseReference(item.in(tv), n, g))
            out.emplace_back(item.in(tv));
    }
    return out;
}

std::string Reference(WriterContext *ctx, int32_t id)
{
    return FormatString(ctx, "%ld %d R", ObjectNumber(ctx, id), ObjectGeneration(ctx, id));
}

// One of the two tiny streams that wrap a page's own content in q/Q.
int32_t WriteWrapStream(WriterContext *ctx, const char *body)
{
    int32_t id = BeginDataStreamObject(ctx, nullptr, 1);
    if (!id)
        return 0;
    WriteText(ctx, body);
    EndStreamObject(ctx);
    return id;
}

// The page's resources, merged with what the content modules used.
bool MergePageResources(UpdateSession &s, int page, std::string &pageText)
{
    std::string groups = TakePageResourceGroups(s.ctx);
    if (groups.find_first_not_of(" \r\n\t") == std::string::npos)
        return true;
    std::string_view pv(pageText);
    Span dict = pdftext::FindDictionary(pv);
    KeyValue kv = pdftext::FindKey(pv, dict, "/Resources");
    // Without an entry of its own the page inherits one from its page tree
    // (or has none).
    std::string value = kv.key.found() ? std::string(kv.value.in(pv)) : s.source.InheritedValue(page, "/Resources");
    int num = 0, gen = 0;
    if (pdftext::ParseReference(value, num, gen)) {
        // A resources object (the page's, or one its tree hands down) is
        // edited in its own object: its text, strings encrypted for it
        // included, stays where it belongs, and the pages sharing it only
        // gain names they never use.
        std::string text;
        if (!s.CurrentText(num, gen, text) || !MergeResourceGroups(text, groups, &s))
            return false;
        s.ReplaceDictionary(num, gen, text);
        return true;
    }
    // An inline dictionary, the page's or an inherited one: the page gets
    // its own, since an entry of its own hides the inherited one.
    std::string text = value;
    if (!pdftext::FindDictionary(text).found())
        text = "<< >>";
    if (!MergeResourceGroups(text, groups, &s))
        return false;
    pageText = pdftext::SetKey(pageText, pdftext::FindDictionary(pageText), "/Resources", text);
    return true;
}

// Indirect /Annots arrays as this update has them.
struct AnnotsArrays : AnnotsArrayReader {
    UpdateSession &session;
    explicit AnnotsArrays(UpdateSession &s) : session(s) {}
    bool ReadArray(int num, int gen, std::string &text) override
    {
        return session.CurrentText(num, gen, text) && !text.empty() && text[0] == '[';
    }
};

// An Info slot's bytes as the reader's values are compared with them: 8-bit
// text without its NUL, UTF-16BE with its two.
std::string SlotBytes(const char *value)
{
    const auto *b = reinterpret_cast<const unsigned char *>(value);
    return std::string(value, b[0] == 0xFE && b[1] == 0xFF ? TextLength(value) : std::strlen(value));
}

void WriteRewrittenObject(WriterContext *ctx, int num, const UpdateSession::Rewritten &r,
                          std::vector<std::pair<int, std::pair<int64_t, int>>> &xref)
{
    xref.push_back({num, {OutputBuffer::GetOffset(ctx), r.generation}});
    WriteFormat(ctx, "%d %d obj ", num, r.generation);
    WriteBytes(ctx, r.text.data(), r.text.size());
    WriteText(ctx, " endobj ");
}

// The Info dictionary of the update: the source's, with the values that
// differ from it put in; a source without one gets a new object.
void WriteInfo(UpdateSession &s, std::vector<std::pair<int, std::pair<int64_t, int>>> &xref, int32_t &newInfoId,
               std::string &infoRef)
{
    WriterContext *ctx = s.ctx;
    std::string value = s.source.TrailerValue("/Info");
    int num = 0, gen = 0;
    std::string text;
    bool fromSource = pdftext::ParseReference(value, num, gen) && s.CurrentText(num, gen, text) &&
                      pdftext::FindDictionary(text).found();
    int64_t offset = OutputBuffer::GetOffset(ctx);
    if (fromSource) {
        xref.push_back({num, {offset, gen}});
        WriteFormat(ctx, "%d %d obj ", num, gen);
        infoRef = FormatString(ctx, "%d %d R", num, gen);
    } else {
        newInfoId = BeginObject(ctx, 0);
        infoRef = Reference(ctx, newInfoId);
        text = "<< >>";
    }
    // Keys whose values changed are dropped from the source's text and
    // written anew, encrypted for this object when the source is.
    std::string changed;
    std::vector<std::pair<std::string, const char *>> values;
    for (InfoEntry *e = ctx->info ? ctx->info->head : nullptr; e; e = e->next) {
        if (!e->key || !e->value)
            continue;
        std::string key = std::string("/") + e->key;
        auto known = s.sourceInfo.find(e->key);
        if (fromSource && known != s.sourceInfo.end() && known->second == SlotBytes(e->value))
            continue;
        std::string_view tv(text);
        text = pdftext::RemoveKey(tv, pdftext::FindDictionary(tv), key);
        values.emplace_back(key, e->value);
    }
    std::string_view tv(text);
    Span dict = pdftext::FindDictionary(tv);
    WriteBytes(ctx, text.data(), dict.end - 2);
    int32_t id = fromSource ? int32_t(num - ctx->numberOffset) : newInfoId;
    int32_t objectGen = fromSource ? gen : 0;
    for (const auto &[key, v] : values) {
        WriteText(ctx, " ");
        WriteText(ctx, key.c_str());
        WriteText(ctx, " ");
        WriteTextValue(ctx, id, objectGen, v);
    }
    WriteText(ctx, " >> endobj ");
}

}  // namespace

bool UpdateSession::CurrentText(int num, int gen, std::string &text)
{
    auto it = rewritten.find(num);
    if (it != rewritten.end() && it->second.generation == gen) {
        text = it->second.text;
        return true;
    }
    return source.ObjectText(num, gen, text);
}

bool UpdateSession::ReadDictionary(int num, int gen, std::string &text)
{
    return CurrentText(num, gen, text) && pdftext::FindDictionary(text).found();
}

void UpdateSession::ReplaceDictionary(int num, int gen, const std::string &text)
{
    rewritten[num] = Rewritten{gen, text};
    MarkObjectModified(ctx, num);
}

bool BeginUpdateSession(WriterContext *ctx, const char *path, const std::vector<UpdateSource::Ref> *pages)
{
    if (!IsLiveContext(ctx) || !path || !*path || ctx->update || !ctx->output)
        return false;
    auto *s = new UpdateSession;
    s->ctx = ctx;
    // Nothing of the update may be in the buffer yet: its offsets are
    // counted from the end of the source file.
    bool same = s->source.Open(path) && ctx->output->current == ctx->output->start;
    if (same && pages) {
        same = int(pages->size()) == s->source.PageCount();
        for (int n = 1; same && n <= s->source.PageCount(); n++) {
            UpdateSource::Ref ours;
            same = s->source.PageRef(n, ours) && ours.num == (*pages)[size_t(n - 1)].num &&
                   ours.gen == (*pages)[size_t(n - 1)].gen;
        }
    }
    if (!same) {
        delete s;
        return false;
    }
    // New objects are numbered above every number of the source (ids
    // handed out already keep the numbering they were given).
    if (ctx->lastObjectId == 0 && ctx->numberOffset < s->source.HighestNumber())
        ctx->numberOffset = s->source.HighestNumber();
    ctx->prevOffset = s->source.StartXref();
    ctx->output->flushed = s->source.FileSize();
    // "%%EOF" without a line end would run into our first object.
    if (!s->source.EndsWithNewline())
        WriteText(ctx, "\r\n");
    ctx->update = s;
    return true;
}

UpdateSession *GetUpdateSession(WriterContext *ctx)
{
    return IsLiveContext(ctx) ? static_cast<UpdateSession *>(ctx->update) : nullptr;
}

bool UpdateSession::SourcePageObject(int page, int &number, int &generation) const
{
    UpdateSource::Ref ref;
    if (!source.PageRef(page, ref))
        return false;
    number = ref.num;
    generation = ref.gen;
    return true;
}

void MarkObjectModified(WriterContext *ctx, int number)
{
    if (!IsLiveContext(ctx) || !ctx->modifiedObjects)
        return;
    int32_t i = 0;
    for (; i < ctx->modifiedCapacity && ctx->modifiedObjects[i] != -1; i++)
        if (ctx->modifiedObjects[i] == number)
            return;
    // Keep one -1 at the end.
    if (i + 1 >= ctx->modifiedCapacity) {
        void *list = ctx->modifiedObjects;
        size_t grown = size_t(ctx->modifiedCapacity) * 2;
        if (!GrowArray(ctx, &list, sizeof(int32_t), size_t(ctx->modifiedCapacity), grown, "modified objects"))
            return;
        ctx->modifiedObjects = static_cast<int32_t *>(list);
        for (size_t k = size_t(ctx->modifiedCapacity); k < grown; k++)
            ctx->modifiedObjects[k] = -1;
        ctx->modifiedCapacity = int32_t(grown);
    }
    ctx->modifiedObjects[i] = number;
    ctx->modifiedObjects[i + 1] = -1;
}

int BeginPageEdit(WriterContext *ctx, int page)
{
    UpdateSession *s = GetUpdateSession(ctx);
    UpdateSource::Ref ref;
    if (!s || s->editedPage || ctx->page.pageId || CurrentScope(ctx) != kScopeDocument || !s->source.PageRef(page, ref))
        return 0;
    // The visible box: the crop box when the page has one, else the media box.
    PageBox box{};
    if (!ParseBox(*s, s->source.InheritedValue(page, "/CropBox"), box) &&
        !ParseBox(*s, s->source.InheritedValue(page, "/MediaBox"), box)) {
        box = PageBox{0, 0, 612, 792, 1};
    }
    double rotate = 0;
    std::string rotateText;
    if (s->source.Resolve(s->source.InheritedValue(page, "/Rotate"), rotateText))
        ParseNumberText(rotateText, rotate);
    // Any number may stand there; only its remainder of a full turn counts.
    const int turns = std::isfinite(rotate) ? int(std::fmod(rotate, 360.0)) : 0;
    int rotation = (turns % 360 + 360) % 360;

    PageState &p = ctx->page;
    ResetPageState(p);
    p.pageId = kEditPageId;
    p.width = box.urx - box.llx;
    p.height = box.ury - box.lly;
    p.cropBox = box;
    p.rotation = rotation - rotation % 90;
    ctx->pageDefaults.originX = box.llx;
    SetCurrentScope(ctx, kScopePage);
    s->placement.clear();
    if (!BeginStreamObject(ctx)) {
        p.pageId = 0;
        SetCurrentScope(ctx, kScopeDocument);
        return 0;
    }
    s->editedPage = page;
    ContentPageBegin(ctx);
    return 1;
}

void SetContentPlacement(WriterContext *ctx, int index, int before)
{
    UpdateSession *s = GetUpdateSession(ctx);
    if (!s || !s->editedPage || index < 0 || index >= ctx->page.contentCount)
        return;
    if (s->placement.size() < size_t(ctx->page.contentCount))
        s->placement.resize(size_t(ctx->page.contentCount), 0);
    s->placement[size_t(index)] = before ? 1 : 0;
}

int EndPageEdit(WriterContext *ctx, int page)
{
    UpdateSession *s = GetUpdateSession(ctx);
    if (!s || !s->editedPage || s->editedPage != page)
        return 0;
    ContentPageEnd(ctx);
    if (ctx->stream.objectId)
        EndStreamObject(ctx);
    ctx->scopeLevel = 0;
    SetCurrentScope(ctx, kScopeDocument);
    s->editedPage = 0;

    std::vector<int32_t> before, after;
    for (int32_t i = 0; i < ctx->page.contentCount; i++) {
        bool first = size_t(i) < s->placement.size() && s->placement[size_t(i)];
        (first ? before : after).push_back(ctx->page.contentIds[i]);
    }
    PageState &p = ctx->page;
    ResetPageState(p);

    UpdateSource::Ref ref;
    std::string text;
    if (!s->source.PageRef(page, ref) || !s->CurrentText(ref.num, ref.gen, text) ||
        !pdftext::FindDictionary(text).found()) {
        ReportError(ctx, kErrorBadValue, "EndPageEdit: the page object cannot be read");
        return 0;
    }

    // Each group runs between q and Q when something follows it: the
    // page's own content before our foreground, so that what it leaves
    // behind (a cm, a colour, a text mode) does not reach our drawing,
    // whose state record assumes the defaults; our background before the
    // page's content, so that the page starts from the defaults it expects.
    std::string_view tv(text);
    KeyValue contents = pdftext::FindKey(tv, pdftext::FindDictionary(tv), "/Contents");
    std::vector<std::string> own;
    if (contents.key.found())
        own = OwnContents(*s, std::string(contents.value.in(tv)));
    bool wrapBefore = !before.empty() && (!own.empty() || !after.empty());
    bool wrapOwn = !own.empty() && !after.empty();
    if ((wrapBefore || wrapOwn) && !s->wrapOpenId) {
        s->wrapOpenId = WriteWrapStream(ctx, "q ");
        s->wrapCloseId = WriteWrapStream(ctx, " Q");
        if (!s->wrapOpenId || !s->wrapCloseId)
            return 0;
    }
    std::string array = "[ ";
    auto add = [&](const std::string &ref) { array += ref + " "; };
    if (wrapBefore)
        add(Reference(ctx, s->wrapOpenId));
    for (int32_t id : before)
        add(Reference(ctx, id));
    if (wrapBefore)
        add(Reference(ctx, s->wrapCloseId));
    if (wrapOwn)
        add(Reference(ctx, s->wrapOpenId));
    for (const std::string &r : own)
        add(r);
    if (wrapOwn)
        add(Reference(ctx, s->wrapCloseId));
    for (int32_t id : after)
        add(Reference(ctx, id));
    array += "]";
    text = pdftext::SetKey(text, pdftext::FindDictionary(text), "/Contents", array);

    AnnotsArrays arrays(*s);
    if (!MergePageResources(*s, page, text) || !MergeAnnotsIntoPage(ctx, text, &arrays)) {
        // The page stays as it was; the new streams are left unused.
        ReportError(ctx, kErrorBadValue, "EndPageEdit: the page's resources cannot be read");
        return 0;
    }
    s->rewritten[ref.num] = UpdateSession::Rewritten{ref.gen, text};
    MarkObjectModified(ctx, ref.num);
    return 1;
}

namespace {

using XrefList = std::vector<std::pair<int, std::pair<int64_t, int>>>;

// Adds `added` pages under page-tree node `node`: its /Count and the
// /Count of every node above it grow; with `kid` set, the new kid goes
// into the node's (direct) /Kids before that kid, else at the end.
bool InsertIntoPageTree(UpdateSession &s, UpdateSource::Ref node, const UpdateSource::Ref *before,
                        const std::string &kidRef, int added)
{
    std::string text;
    if (!s.CurrentText(node.num, node.gen, text))
        return false;
    std::string_view tv(text);
    KeyValue kids = pdftext::FindKey(tv, pdftext::FindDictionary(tv), "/Kids");
    if (!kids.key.found() || kids.value.in(tv).empty() || tv[kids.value.begin] != '[')
        return false;
    std::string array(kids.value.in(tv));
    std::string_view av(array);
    size_t at = array.rfind(']');
    if (before) {
        bool found = false;
        for (const Span &item : pdftext::ArrayElements(av, Span{0, array.size()})) {
            int num = 0, gen = 0;
            if (pdftext::ParseReference(item.in(av), num, gen) && num == before->num && gen == before->gen) {
                at = item.begin;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    array = array.substr(0, at) + " " + kidRef + " " + array.substr(at);
    text = pdftext::SetKey(text, pdftext::FindDictionary(text), "/Kids", array);
    // The counts of this node and of every node above it.
    for (UpdateSource::Ref n = node;;) {
        if (n.num != node.num && !s.CurrentText(n.num, n.gen, text))
            return false;
        std::string_view nv(text);
        KeyValue count = pdftext::FindKey(nv, pdftext::FindDictionary(nv), "/Count");
        double total = 0;
        std::string countText;
        if (count.key.found() && s.source.Resolve(std::string(count.value.in(nv)), countText))
            ParseNumberText(countText, total);
        text = pdftext::SetKey(text, pdftext::FindDictionary(text), "/Count",
                               FormatString(s.ctx, "%d", int(total) + added));
        s.rewritten[n.num] = UpdateSession::Rewritten{n.gen, text};
        MarkObjectModified(s.ctx, n.num);
        if (!s.source.ParentOf(n.num, n))
            return true;
    }
}

// Pages appended to the source. Each of our /Pages leaves (ten pages in
// the order they were made) goes before the source page its pages were
// asked for, when they all asked for the same one; otherwise, and for
// position 0 or one past the source's pages, after the source's pages.
bool WriteAppendedPages(UpdateSession &s)
{
    WriterContext *ctx = s.ctx;
    if (ctx->pageCount == 0)
        return true;
    std::string catalog;
    UpdateSource::Ref root;
    if (!s.source.Resolve(s.source.TrailerValue("/Root"), catalog))
        return false;
    std::string_view cv(catalog);
    KeyValue pages = pdftext::FindKey(cv, pdftext::FindDictionary(cv), "/Pages");
    if (!pages.key.found() || !pdftext::ParseReference(pages.value.in(cv), root.num, root.gen))
        return false;
    bool ok = true;
    for (int32_t leaf = 0; leaf < ctx->pagesNodeCount; leaf++) {
        int32_t id = ctx->pagesNodes[leaf];
        int32_t first = leaf * 10 + 1, last = std::min(ctx->pageCount, first + 9);
        int position = size_t(first) < s.appendPositions.size() ? s.appendPositions[size_t(first)] : 0;
        for (int32_t n = first; n <= last; n++)
            if (size_t(n) >= s.appendPositions.size() || s.appendPositions[size_t(n)] != position)
                position = 0;
        UpdateSource::Ref node = root, page;
        bool before = position >= 1 && s.source.PageRef(position, page) && s.source.ParentOf(page.num, node);
        if (!before)
            node = root;
        BeginObject(ctx, id);
        WriteFormat(ctx, "<</Type /Pages /Parent %d %d R /Kids[", node.num, node.gen);
        for (int32_t n = first; n <= last; n++)
            WriteReference(ctx, ctx->pageIds[n]);
        WriteFormat(ctx, "] /Count %d >> endobj ", last - first + 1);
        ok = InsertIntoPageTree(s, node, before ? &page : nullptr, Reference(ctx, id), last - first + 1) && ok;
    }
    return ok;
}

void WriteXrefSection(WriterContext *ctx, XrefList &xref)
{
    std::sort(xref.begin(), xref.end());
    WriteText(ctx, "xref\r0 1\r0000000000 65535 f\r\r");
    for (size_t i = 0; i < xref.size();) {
        size_t j = i + 1;
        while (j < xref.size() && xref[j].first == xref[j - 1].first + 1)
            j++;
        WriteFormat(ctx, "%d %d\r", xref[i].first, int(j - i));
        for (size_t k = i; k < j; k++)
            WriteFormat(ctx, "%010ld %05d n\r\r", xref[k].second.first, xref[k].second.second);
        i = j;
    }
}

}  // namespace

int EndUpdate(WriterContext *ctx, std::string &bytes)
{
    bytes.clear();
    UpdateSession *s = GetUpdateSession(ctx);
    if (!s)
        return 0;
    if (s->editedPage)
        EndPageEdit(ctx, s->editedPage);
    if (ctx->page.pageId > 0)
        EndPage(ctx);
    if (ctx->stream.objectId)
        EndStreamObject(ctx);

    ContentDocumentEnd(ctx);
    XrefList xref;
    if (!WriteAppendedPages(*s))
        ReportFailure(ctx, kErrorBadValue, "the source's page tree cannot be extended");

    int32_t newInfoId = 0;
    std::string infoRef;
    WriteInfo(*s, xref, newInfoId, infoRef);
    for (const auto &[num, r] : s->rewritten)
        WriteRewrittenObject(ctx, num, r, xref);

    // Only what was written, each once: ids that were reserved but never
    // written (offset 0) are left out.
    int highest = s->source.HighestNumber();
    for (int32_t id = 1; id <= ctx->lastObjectId; id++) {
        if (ctx->objectOffsets[id] <= 0)
            continue;
        int num = int(ObjectNumber(ctx, id));
        xref.push_back({num, {ctx->objectOffsets[id], ctx->objectGenerations[id]}});
    }
    for (const auto &e : xref)
        highest = std::max(highest, e.first);

    int64_t xrefOffset = OutputBuffer::GetOffset(ctx);
    WriteXrefSection(ctx, xref);
    int size = std::max(highest + 1, s->source.DeclaredSize());
    WriteFormat(ctx, "trailer <</Size %d /Info %s /Root %s /Prev %ld ", size, infoRef.c_str(),
                s->source.TrailerValue("/Root").c_str(), s->source.StartXref());
    // A direct /Encrypt dictionary stays direct, a reference stays a
    // reference; the /ID is the source's, byte for byte.
    std::string encrypt = s->source.TrailerValue("/Encrypt");
    if (!encrypt.empty()) {
        WriteText(ctx, "/Encrypt ");
        WriteBytes(ctx, encrypt.data(), encrypt.size());
        WriteText(ctx, " ");
    }
    std::string id = s->source.TrailerValue("/ID");
    if (!id.empty()) {
        WriteText(ctx, "/ID ");
        WriteBytes(ctx, id.data(), id.size());
        WriteText(ctx, " ");
    }
    WriteFormat(ctx, ">> \rstartxref\r%ld\r%%%%EOF\r\n", xrefOffset);

    OutputBuffer *ob = ctx->output;
    if (ctx->failed || !ob || !ob->start)
        return 0;
    bytes.assign(reinterpret_cast<const char *>(ob->start), size_t(ob->current - ob->start));
    // Nothing more goes out through the writer: the bytes are the caller's.
    ob->current = ob->start;
    ctx->closeMode = 3;
    return 1;
}

bool AppendToFile(const char *path, int64_t expectedSize, const std::string &bytes)
{
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The update's offsets count from the end of the file as it was read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != expectedSize ||
        lseek(fd, 0, SEEK_END) != expectedSize) {
        ::close(fd);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    bool ok = done == bytes.size() && fsync(fd) == 0;
    if (!ok && ftruncate(fd, expectedSize) == 0)
        fsync(fd);
    return ::close(fd) == 0 && ok;
}

// The reader adapter: the engine's one user of the reader library.
//
// Facts about the library (poppler 22.12) this file relies on:
// - typed getters of Object abort on a type mismatch, so every value is
//   tested with is*() / getType() first;
// - a stream fetched from an encrypted file is a chain of filters over a
//   decrypting stream over the stored bytes; the decrypting stream is not
//   exported, so it is found by walking the chain, and read directly for
//   the still-filtered, decrypted bytes;
// - strings of the /Encrypt dictionary come back decrypted unless the
//   cross-reference marks that object as unencrypted first; the trailer is
//   parsed before decryption starts, so its /ID strings are exact;
// - error code 4 ("encrypted") is also given for an unknown security
//   handler, which no password can open.
#include "ReaderDocument.h"

#include <Catalog.h>
#include <Error.h>
#include <GlobalParams.h>
#include <Object.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <XRef.h>
#include <goo/GooString.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "FileBlocks.h"
#include "ObjectStreamCache.h"
#include "PageTree.h"
#include "ReaderGlobals.h"
#include "ValueParser.h"
#include "crypto/SecureWipe.h"

namespace tolvane {

namespace {

// Deeper nesting than this is cut to null: a hostile file can't exhaust
// the stack of the copier or of this conversion.
constexpr int kMaxNesting = 256;

uint64_t serialCounter = 0;

std::optional<GooString> Password(const std::string *p)
{
    if (!p)
        return std::nullopt;
    return GooString(*p);
}

void Convert(const Object &o, SourceValue &out, int depth);

// The stored bytes of a stream: decrypted when the source is encrypted,
// still carrying every filter of its /Filter entry.
void ReadStoredBytes(Stream *top, std::string &out)
{
    out.clear();
    if (!top)
        return;
    Stream *source = nullptr;
    int guard = 0;
    for (Stream *s = top; s && guard < 64; s = s->getNextStream(), ++guard) {
        if (s->getKind() == strCrypt) {
            source = s;
            break;
        }
    }
    if (!source)
        source = top->getBaseStream();
    if (!source)
        return;
    source->fillString(out);  // resets the stream first
    source->close();
}

void ConvertDictEntries(Dict *dict, SourceValue &out, int depth)
{
    if (!dict)
        return;
    const int n = dict->getLength();
    out.entries.reserve(n);
    for (int i = 0; i < n; ++i) {
        SourceEntry e;
        e.key = dict->getKey(i);
        Convert(dict->getValNF(i), e.value, depth + 1);
        out.entries.push_back(std::move(e));
    }
}

void Convert(const Object &o, SourceValue &out, int depth)
{
    out = SourceValue();
    if (depth > kMaxNesting)
        return;
    switch (o.getType()) {
    case objBool:
        out.kind = SourceValue::kBool;
        out.boolean = o.getBool();
        break;
    case objInt:
        out.kind = SourceValue::kInt;
        out.integer = o.getInt();
        break;
    case objInt64:
        out.kind = SourceValue::kInt;
        out.integer = o.getInt64();
        break;
    case objReal:
        out.kind = SourceValue::kReal;
        out.real = o.getReal();
        break;
    case objString:
    case objHexString:
        out.kind = SourceValue::kString;
        if (const GooString *s = o.getString())
            out.bytes = s->toStr();
        break;
    case objName:
        out.kind = SourceValue::kName;
        out.bytes = o.getName();
        break;
    case objArray: {
        out.kind = SourceValue::kArray;
        const int n = o.arrayGetLength();
        out.items.resize(n);
        for (int i = 0; i < n; ++i)
            Convert(o.arrayGetNF(i), out.items[i], depth + 1);
        break;
    }
    case objDict:
        out.kind = SourceValue::kDict;
        ConvertDictEntries(o.getDict(), out, depth);
        break;
    case objStream:
        // Streams exist only as indirect objects; a stream inside another
        // value is a damaged file and reads as null.
        if (depth == 0) {
            out.kind = SourceValue::kStream;
            ConvertDictEntries(o.getStream()->getDict(), out, depth);
            ReadStoredBytes(o.getStream(), out.bytes);
        }
        break;
    case objRef:
        out.kind = SourceValue::kRef;
        out.num = o.getRefNum();
        out.gen = o.getRefGen();
        break;
    default: break;  // null, and the lexer's own kinds
    }
}

std::string LowerOrUpperName(const char *path, bool upper)
{
    std::string s(path);
    const size_t slash = s.find_last_of('/');
    for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < s.size(); ++i)
        s[i] = char(upper ? std::toupper((unsigned char)s[i]) : std::tolower((unsigned char)s[i]));
    return s;
}


// Poppler's page cache walks a node again below every parent that lists
// it, so a tree whose inner nodes are shared (never a sound page tree) can
// keep it busy for hours. Such a tree is found here first, each inner node
// fetched once: true when one is reached twice or the walk grows absurd.
bool PageTreeNodesAreShared(const ReaderDocument &doc)
{
    const SourceValue root = doc.Fetch(doc.RootNum(), doc.RootGen());
    const SourceValue *pages = root.kind == SourceValue::kDict ? root.Find("Pages") : nullptr;
    if (!pages || pages->kind != SourceValue::kRef)
        return false;
    std::vector<std::pair<int, int>> pending{{pages->num, pages->gen}};
    std::set<std::pair<int, int>> inner;
    size_t visits = 0;
    constexpr size_t kMaxVisits = 20000000;
    while (!pending.empty()) {
        const std::pair<int, int> ref = pending.back();
        pending.pop_back();
        if (++visits > kMaxVisits)
            return true;
        const SourceValue node = doc.Fetch(ref.first, ref.second);
        if (node.kind != SourceValue::kDict)
            continue;
        const SourceValue *kidsEntry = node.Find("Kids");
        const SourceValue kids = kidsEntry ? doc.Resolve(*kidsEntry) : SourceValue();
        if (kids.kind != SourceValue::kArray)
            continue;  // a page (or a node poppler will reject by itself)
        if (!inner.insert(ref).second)
            return true;
        for (const SourceValue &kid : kids.items)
            if (kid.kind == SourceValue::kRef)
                pending.emplace_back(kid.num, kid.gen);
    }
    return false;
}
}  // namespace

ReaderDocument::~ReaderDocument()
{
    doc_.reset();
    crypto::SecureWipe(encryption_.fileKey, sizeof encryption_.fileKey);
    ReleaseReaderGlobals();
}

std::unique_ptr<ReaderDocument> ReaderDocument::OpenFile(const char *path, const std::string *ownerPassword,
                                                         const std::string *userPassword, int *progress, int openMode,
                                                         int *error)
{
    int ignored;
    if (!error)
        error = &ignored;
    *error = kReaderOpenFile;
    if (!path || !*path)
        return nullptr;
    AcquireReaderGlobals();
    std::unique_ptr<ReaderDocument> doc(new ReaderDocument());
    doc->serial_ = ++serialCounter;
    doc->openMode_ = openMode;
    doc->progress_ = progress;
    if (progress)
        *progress = 3;
    // The name as given, then (as on a file system that ignores case) its
    // last part in lower and in upper case.
    const std::string names[3] = {path, LowerOrUpperName(path, false), LowerOrUpperName(path, true)};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && names[i] == names[0])
            continue;
        ReaderDocument *self = doc.get();
        doc->doc_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(names[i]), Password(ownerPassword),
                                             Password(userPassword), nullptr, [self] { self->reconstructed_ = true; });
        if (doc->doc_->isOk() || doc->doc_->getErrorCode() != errOpenFile)
            break;
    }
    doc->fileName_ = doc->doc_->getFileName() ? doc->doc_->getFileName()->toStr() : std::string(path);
    return Finish(std::move(doc), error);
}

std::unique_ptr<ReaderDocument> ReaderDocument::OpenMemory(const unsigned char *bytes, size_t size,
                                                           const std::string *ownerPassword,
                                                           const std::string *userPassword, int *error)
{
    int ignored;
    if (!error)
        error = &ignored;
    *error = kReaderOpenFile;
    if (!bytes && size)
        return nullptr;
    AcquireReaderGlobals();
    std::unique_ptr<ReaderDocument> doc(new ReaderDocument());
    doc->serial_ = ++serialCounter;
    doc->inMemory_ = true;
    doc->memory_.assign(reinterpret_cast<const char *>(bytes), reinterpret_cast<const char *>(bytes) + size);
    if (doc->memory_.empty())
        doc->memory_.push_back('\0');  // the reader needs a buffer; an empty file still fails
    ReaderDocument *self = doc.get();
    auto *stream = new MemStream(doc->memory_.data(), 0, Goffset(size), Object(objNull));
    doc->doc_ = std::make_unique<PDFDoc>(stream, Password(ownerPassword), Password(userPassword), nullptr,
                                         [self] { self->reconstructed_ = true; });
    return Finish(std::move(doc), error);
}

std::unique_ptr<ReaderDocument> ReaderDocument::Finish(std::unique_ptr<ReaderDocument> doc, int *error)
{
    PDFDoc *pdf = doc->doc_.get();
    if (!pdf->isOk()) {
        int code = pdf->getErrorCode();
        if (code == errEncrypted) {
            // Only a Standard handler can be opened with a password.
            XRef *xref = pdf->getXRef();
            if (xref && xref->getTrailerDict() && xref->getTrailerDict()->isDict()) {
                Object enc = xref->getTrailerDict()->dictLookup("Encrypt");
                if (enc.isDict()) {
                    Object filter = enc.dictLookup("Filter");
                    if (!filter.isName("Standard"))
                        code = kReaderUnsupportedSecurity;
                }
            }
        } else if (code < kReaderOpenFile || code > kReaderEncrypted) {
            code = kReaderOther;
        }
        *error = code;
        return nullptr;
    }
    if (!pdf->getXRef() || !pdf->getCatalog() || !pdf->getCatalog()->isOk()) {
        *error = kReaderBadCatalog;
        return nullptr;
    }
    // The reader reads the cross-reference and the catalog in one go; the
    // two steps are reported once both are done.
    if (doc->progress_) {
        *doc->progress_ = 5;
        *doc->progress_ = 7;
    }
    Convert(*pdf->getXRef()->getTrailerDict(), doc->trailer_, 1);
    doc->ReadXRefFacts();
    doc->ReadEncryption();
    if (!doc->BuildPageTable()) {
        *error = kReaderBadCatalog;
        return nullptr;
    }
    *error = kReaderOk;
    return doc;
}

int ReaderDocument::ClaimedPageCount(const SourceValue &root) const
{
    // The library's count is the /Count of the tree's top node. Asked for
    // it, the library parses the whole object stream that holds the node
    // once more; a plain count within the table is read here instead.
    const SourceValue *entry = root.kind == SourceValue::kDict ? root.Find("Pages") : nullptr;
    const SourceValue top = entry ? Resolve(*entry) : SourceValue();
    const SourceValue *count = top.kind == SourceValue::kDict ? top.Find("Count") : nullptr;
    if (count && count->kind == SourceValue::kInt && count->integer > 0 && count->integer <= XRefSize())
        return int(count->integer);
    return doc_->getCatalog()->getNumPages();
}

bool ReaderDocument::BuildPageTable()
{
    Catalog *catalog = doc_->getCatalog();
    const SourceValue root = Fetch(RootNum(), RootGen());
    const int claimed = ClaimedPageCount(root);
    const int size = XRefSize();
    if (openMode_ != 1)
        pageMarks_.assign(size_t(std::max(size, 0)) + 1, 0);
    const double step = claimed * 0.125;
    double next = step;
    PageTreeShape shape = PageTreeShape::kUnknown;
    ownPageTree_ =
        WalkPageTree([this](int num, int gen) { return Fetch(num, gen); }, root, claimed, size, &ownPages_, &shape);
    // The library must never walk a tree with shared inner nodes; a walk
    // of ours that saw the whole tree has answered that already.
    if (shape == PageTreeShape::kShared || (shape == PageTreeShape::kUnknown && PageTreeNodesAreShared(*this)))
        return false;
    if (!ownPageTree_)
        ownPages_.clear();
    for (int i = 1; i <= claimed; ++i) {
        int num = 0, gen = 0;
        if (ownPageTree_) {
            if (size_t(i) > ownPages_.size())
                break;
            num = ownPages_[size_t(i - 1)].num;
            gen = ownPages_[size_t(i - 1)].gen;
        } else {
            const Ref *ref = catalog->getPageRef(i);
            if (!ref)
                break;  // the tree holds fewer pages than it claims
            num = ref->num;
            gen = ref->gen;
        }
        pageRefs_.emplace_back(num, gen);
        if (openMode_ != 1 && num >= 0 && num <= size)
            pageMarks_[size_t(num)] = 1;
        if (progress_ && openMode_ != 1 && (step <= 1 || i >= int(next))) {
            ++*progress_;
            next += step;
        }
    }
    return true;
}

void ReaderDocument::ReadXRefFacts()
{
    XRef *xref = doc_->getXRef();
    newestIsStream_ = xref->isXRefStream();
    bool compressed = false;
    for (int i = 0; i < xref->getNumObjects() && !compressed; ++i) {
        const ::XRefEntry *e = xref->getEntry(i, false);
        compressed = e && e->type == xrefEntryCompressed;
    }
    needsRewrite_ = newestIsStream_ || compressed || reconstructed_;

    // The offset after the last "startxref" of the file (an update's
    // /Prev); the reader keeps its own copy private.
    std::string tail;
    if (inMemory_) {
        const size_t n = std::min<size_t>(memory_.size(), 1024);
        tail.assign(memory_.data() + memory_.size() - n, n);
    } else if (FILE *f = std::fopen(fileName_.c_str(), "rb")) {
        if (std::fseek(f, 0, SEEK_END) == 0) {
            const long size = std::ftell(f);
            const long n = std::min<long>(size, 1024);
            if (size > 0 && std::fseek(f, size - n, SEEK_SET) == 0) {
                tail.resize(size_t(n));
                tail.resize(std::fread(tail.data(), 1, size_t(n), f));
            }
        }
        std::fclose(f);
    }
    const size_t at = tail.rfind("startxref");
    if (at != std::string::npos) {
        size_t i = at + 9;
        while (i < tail.size() && std::isspace((unsigned char)tail[i]))
            ++i;
        int64_t v = 0;
        bool digits = false;
        while (i < tail.size() && std::isdigit((unsigned char)tail[i]) && v < (int64_t(1) << 50)) {
            v = v * 10 + (tail[i++] - '0');
            digits = true;
        }
        if (digits)
            startXRef_ = v;
    }
}

void ReaderDocument::ReadEncryption()
{
    XRef *xref = doc_->getXRef();
    SourceEncryption &e = encryption_;
    if (const SourceValue *id = trailer_.Find("ID"); id && id->kind == SourceValue::kArray) {
        if (!id->items.empty() && id->items[0].kind == SourceValue::kString) {
            e.hasId = true;
            e.id0 = id->items[0].bytes;
            if (id->items.size() > 1 && id->items[1].kind == SourceValue::kString)
                e.id1 = id->items[1].bytes;
        }
    }
    if (!xref->isEncrypted())
        return;
    e.encrypted = true;
    unsigned char *key = nullptr;
    CryptAlgorithm algorithm = cryptRC4;
    int keyLength = 0;
    xref->getEncryptionParameters(&key, &algorithm, &keyLength);
    e.keyLength = std::clamp(keyLength, 0, 32);
    if (key)
        std::memcpy(e.fileKey, key, size_t(e.keyLength));
    e.algorithm = algorithm == cryptAES ? 1 : algorithm == cryptAES256 ? 2 : 0;
    e.p = xref->getPermFlags();
    e.ownerPasswordOk = xref->okToChange(false) != xref->okToChange(true) ||
                        xref->okToPrint(false) != xref->okToPrint(true) ||
                        xref->okToCopy(false) != xref->okToCopy(true);

    // The /Encrypt dictionary with its strings as stored.
    SourceValue dict;
    const SourceValue *ref = trailer_.Find("Encrypt");
    if (ref && ref->kind == SourceValue::kRef) {
        e.encryptNum = ref->num;
        e.encryptGen = ref->gen;
        xref->markUnencrypted();
        Object o = xref->fetch(ref->num, ref->gen);
        Convert(o, dict, 1);
    } else if (ref && ref->kind == SourceValue::kDict) {
        dict = *ref;
    }
    if (const SourceValue *v = dict.Find("Filter"); v && v->kind == SourceValue::kName)
        e.filter = v->bytes;
    // A number no int can hold (a real like 2.5e14 in a damaged file)
    // reads as 0, a value no handler knows, rather than as an undefined
    // conversion.
    auto whole = [&dict](const char *key, int fallback) {
        const SourceValue *v = dict.Find(key);
        const double d = v ? v->Number(fallback) : fallback;
        return d >= INT_MIN && d <= INT_MAX ? int(d) : 0;
    };
    e.v = whole("V", 0);
    e.r = whole("R", 0);
    e.lengthBits = whole("Length", 40);
    if (const SourceValue *v = dict.Find("P"); v && v->kind == SourceValue::kInt)
        e.p = int32_t(uint32_t(uint64_t(v->integer)));
    if (const SourceValue *v = dict.Find("EncryptMetadata"); v && v->kind == SourceValue::kBool)
        e.encryptMetadata = v->boolean;
    auto bytesOf = [&](const char *k, std::string &to) {
        if (const SourceValue *v = dict.Find(k); v && v->kind == SourceValue::kString)
            to = v->bytes;
    };
    bytesOf("O", e.o);
    bytesOf("U", e.u);
    bytesOf("OE", e.oe);
    bytesOf("UE", e.ue);
    bytesOf("Perms", e.perms);
    if (const SourceValue *cf = dict.Find("CF"); cf && cf->kind == SourceValue::kDict) {
        const SourceValue *stmf = dict.Find("StmF");
        const std::string name = stmf && stmf->kind == SourceValue::kName ? stmf->bytes : "StdCF";
        if (const SourceValue *f = cf->Find(name); f && f->kind == SourceValue::kDict)
            if (const SourceValue *m = f->Find("CFM"); m && m->kind == SourceValue::kName)
                e.streamMethod = m->bytes;
    }
}

bool ReaderDocument::PageRef(int n, int *num, int *gen) const
{
    if (n < 1 || n > PageCount())
        return false;
    if (num)
        *num = pageRefs_[size_t(n - 1)].first;
    if (gen)
        *gen = pageRefs_[size_t(n - 1)].second;
    return true;
}

bool ReaderDocument::PageGeometry(int n, SourcePageGeometry *out) const
{
    if (n < 1 || n > PageCount() || !out)
        return false;
    if (ownPageTree_) {
        const PageTreePage &p = ownPages_[size_t(n - 1)];
        out->cropX1 = p.cropX1;
        out->cropY1 = p.cropY1;
        out->cropX2 = p.cropX2;
        out->cropY2 = p.cropY2;
        out->mediaX1 = p.mediaX1;
        out->mediaY1 = p.mediaY1;
        out->mediaX2 = p.mediaX2;
        out->mediaY2 = p.mediaY2;
        out->rotate = p.rotate;
        return true;
    }
    return LibraryPage(n, nullptr, nullptr, out);
}

bool ReaderDocument::LibraryPage(int n, int *num, int *gen, SourcePageGeometry *out) const
{
    if (n < 1 || n > doc_->getCatalog()->getNumPages())
        return false;
    const Ref *ref = doc_->getCatalog()->getPageRef(n);
    if (!ref)
        return false;
    if (num)
        *num = ref->num;
    if (gen)
        *gen = ref->gen;
    if (!out)
        return true;
    Page *page = doc_->getCatalog()->getPage(n);
    if (!page)
        return false;
    const PDFRectangle *c = page->getCropBox();
    const PDFRectangle *m = page->getMediaBox();
    out->cropX1 = c->x1;
    out->cropY1 = c->y1;
    out->cropX2 = c->x2;
    out->cropY2 = c->y2;
    out->mediaX1 = m->x1;
    out->mediaY1 = m->y1;
    out->mediaX2 = m->x2;
    out->mediaY2 = m->y2;
    out->rotate = page->getRotate();
    return true;
}

int ReaderDocument::IsPageObject(int num) const
{
    return num >= 0 && size_t(num) < pageMarks_.size() && pageMarks_[size_t(num)] ? 1 : 0;
}

int ReaderDocument::VersionCode() const { return doc_->getPDFMajorVersion() * 10 + doc_->getPDFMinorVersion(); }

SourceValue ReaderDocument::Fetch(int num, int gen) const
{
    SourceValue out;
    XRef *xref = doc_->getXRef();
    if (num <= 0 || num >= xref->getNumObjects())
        return out;
    // Objects in object streams are parsed from the stream's bytes kept by
    // the cache; generations don't count for them, as for the library.
    const ::XRefEntry *e = xref->getEntry(num, false);
    if (e && e->type == xrefEntryCompressed && e->offset > 0 && e->offset < Goffset(xref->getNumObjects())) {
        const int streamNum = int(e->offset), index = e->gen;
        const ::XRefEntry *holder = xref->getEntry(streamNum, false);
        if (holder && holder->type == xrefEntryUncompressed) {
            if (!objectStreams_)
                objectStreams_ = std::make_unique<ObjectStreamCache>(kObjectStreamBytes,
                                                                     [this](int stream) { return Fetch(stream, 0); });
            std::string_view text;
            if (objectStreams_->Entry(xref, streamNum, index, num, &text)) {
                if (ParseValue(text, &out))
                    return out;
                Object o;
                if (objectStreams_->Fetch(xref, streamNum, index, num, &o)) {
                    Convert(o, out, 0);
                    return out;
                }
            }
        }
    }
    // An object of the file itself, when it is not a stream and its
    // strings need no decryption.
    if (e && e->type == xrefEntryUncompressed && e->gen == gen && e->offset >= 0 && !encryption_.encrypted &&
        ReadPlainObject(int64_t(e->offset), num, gen, &out))
        return out;
    Object o = xref->fetch(num, gen);
    if (o.isStream() && !encryption_.encrypted && ReadStreamFromFile(o.getStream(), &out))
        return out;
    Convert(o, out, 0);
    return out;
}

bool ReaderDocument::ReadStreamFromFile(Stream *stream, SourceValue *out) const
{
    // The library has found where the stored bytes lie and how many there
    // are (mending a wrong /Length as it does); they are read here in one
    // piece, where the library reads them 256 bytes a call.
    BaseStream *base = stream->getBaseStream();
    if (inMemory_ || !base || base->getKind() != strFile || base->getStart() < 0 || base->getLength() < 0)
        return false;
    const std::string_view bytes = FileBytes(int64_t(base->getStart()), size_t(base->getLength()));
    if (bytes.empty() && base->getLength() > 0)
        return false;
    *out = SourceValue();
    out->kind = SourceValue::kStream;
    ConvertDictEntries(stream->getDict(), *out, 0);
    out->bytes.assign(bytes);
    return true;
}

SourceValue ReaderDocument::FetchThroughLibrary(int num, int gen) const
{
    SourceValue out;
    XRef *xref = doc_->getXRef();
    if (num <= 0 || num >= xref->getNumObjects())
        return out;
    Object o = xref->fetch(num, gen);
    Convert(o, out, 0);
    return out;
}

std::string_view ReaderDocument::FileBytes(int64_t offset, size_t want) const
{
    if (inMemory_) {
        if (offset < 0 || uint64_t(offset) >= memory_.size())
            return {};
        return std::string_view(memory_.data() + offset, std::min(want, memory_.size() - size_t(offset)));
    }
    if (!file_)
        file_ = std::make_unique<FileBlocks>(fileName_);
    return file_->Read(offset, want);
}

bool ReaderDocument::ReadPlainObject(int64_t offset, int num, int gen, SourceValue *out) const
{
    // Most objects are a few hundred bytes; a larger one is read again
    // whole, up to a bound past which the reader library takes it.
    for (size_t want : {size_t(4096), size_t(1) << 20}) {
        const std::string_view text = FileBytes(offset, want);
        if (text.empty())
            return false;
        bool truncated = false;
        if (ParseIndirectObject(text, num, gen, out, &truncated))
            return true;
        // A stream: ours when its data ends where its /Length says. In a
        // rebuilt cross-reference the library measures streams itself.
        size_t dataStart = 0;
        bool streamTruncated = false;
        if (!reconstructed_ && ParseStreamObjectStart(text, num, gen, out, &dataStart, &streamTruncated))
            return ReadStreamData(offset + int64_t(dataStart), out);
        if (!(truncated || streamTruncated) || text.size() < want)
            return false;
    }
    return false;
}

bool ReaderDocument::ReadStreamData(int64_t offset, SourceValue *stream) const
{
    // A direct length only: an indirect one is read by the library, which
    // guards against the length that refers to its own stream.
    const SourceValue *length = stream->Find("Length");
    if (!length || length->kind != SourceValue::kInt || length->integer < 0 || length->integer > (int64_t(1) << 40))
        return false;
    const size_t n = size_t(length->integer);
    // The data and what follows it, where "endstream" must be, as the
    // library checks; anything else (a wrong length, a damaged file) is
    // the library's to mend.
    constexpr size_t kTail = 64;
    const std::string_view bytes = FileBytes(offset, n + kTail);
    if (bytes.size() < n || !BeginsWithEndstream(bytes.substr(n)))
        return false;
    stream->bytes.assign(bytes.substr(0, n));
    return true;
}

namespace {

// Rough bytes held by a value, for the cache bound.
size_t Footprint(const SourceValue &v)
{
    size_t n = sizeof(SourceValue) + v.bytes.size();
    for (const SourceValue &i : v.items)
        n += Footprint(i);
    for (const SourceEntry &e : v.entries)
        n += e.key.size() + Footprint(e.value);
    return n;
}

constexpr size_t kCacheBound = size_t(256) << 20;

}  // namespace

const SourceValue &ReaderDocument::FetchCached(int num, int gen) const
{
    // Kept objects are found by number directly: a copy of a catalog with
    // large name trees looks up tens of thousands per output.
    if (seen_.empty()) {
        seen_.assign(size_t(std::max(XRefSize(), 1)), 0);
        cache_.resize(seen_.size());
    }
    const bool inTable = num >= 0 && size_t(num) < seen_.size();
    const Cached *kept = inTable ? cache_[size_t(num)].get() : nullptr;
    if (kept && kept->gen == gen)
        return kept->value;
    SourceValue v = Fetch(num, gen);
    // An object is kept from its second read on: what pages share (fonts,
    // images, resource dictionaries, page-tree nodes, a catalog's name
    // trees copied into every output) is, what one page owns (its
    // dictionary, content streams, link annotations: read once by a
    // split) is not, so memory doesn't grow with every page copied.
    const bool firstRead = !inTable || !seen_[size_t(num)];
    if (inTable)
        seen_[size_t(num)] = 1;
    const size_t size = firstRead ? 0 : Footprint(v);
    if (firstRead || kept || cacheBytes_ + size > kCacheBound) {
        scratch_ = std::move(v);
        return scratch_;
    }
    cacheBytes_ += size;
    cache_[size_t(num)] = std::make_unique<Cached>(Cached{gen, std::move(v)});
    return cache_[size_t(num)]->value;
}

SourceValue ReaderDocument::Resolve(const SourceValue &value) const
{
    if (value.kind == SourceValue::kRef)
        return Fetch(value.num, value.gen);
    return value;
}

int ReaderDocument::RootNum() const { return doc_->getXRef()->getRootNum(); }

int ReaderDocument::RootGen() const { return doc_->getXRef()->getRootGen(); }

SourceValue ReaderDocument::Info() const
{
    const SourceValue *info = trailer_.Find("Info");
    if (!info)
        return SourceValue();
    SourceValue v = Resolve(*info);
    return v.kind == SourceValue::kDict ? v : SourceValue();
}

int ReaderDocument::XRefSize() const { return doc_->getXRef()->getNumObjects(); }

SourceXRefEntry ReaderDocument::XRefEntry(int num) const
{
    SourceXRefEntry out;
    XRef *xref = doc_->getXRef();
    if (num < 0 || num >= xref->getNumObjects())
        return out;
    const ::XRefEntry *e = xref->getEntry(num, false);
    if (!e)
        return out;
    out.type = e->type == xrefEntryUncompressed ? SourceXRefEntry::kUncompressed
               : e->type == xrefEntryCompressed ? SourceXRefEntry::kCompressed
                                                : SourceXRefEntry::kFree;
    out.offset = e->offset;
    out.gen = e->gen;
    return out;
}


bool ReaderDocument::NewestXRefIsStream() const { return newestIsStream_; }

int ReaderDocument::EncryptionKind() const
{
    const SourceEncryption &e = encryption_;
    if (!e.encrypted)
        return 0;
    if (e.algorithm == 2)
        return 4;
    if (e.algorithm == 1)
        return 3;
    return e.v == 1 ? 1 : 2;
}

int ReaderDocument::FileKey(unsigned char *key) const
{
    if (!encryption_.encrypted || encryption_.keyLength <= 0)
        return 0;
    if (key)
        std::memcpy(key, encryption_.fileKey, size_t(encryption_.keyLength));
    return encryption_.keyLength;
}

}  // namespace tolvane

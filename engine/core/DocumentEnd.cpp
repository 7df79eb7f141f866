/*
 * Ends a document and writes what closes the file: info object, module objects, page tree,
 * catalog, encryption dictionary, cross-reference table and trailer. CloseWriterDocument first
 * closes an open page or stream, then runs these steps through EndNewDocument and frees the
 * document's tables. The order matters, because objects record their offsets and ids in the
 * context and the cross-reference table is built from those, so no object may follow it. The
 * header is written at the start with the version known then and once more at the end, after the
 * output buffer is flushed.
 */
#include "DocumentEnd.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ContentHooks.h"
#include "Formatter.h"
#include "Info.h"
#include "Objects.h"
#include "OutputBuffer.h"
#include "OutputFile.h"
#include "SecurityHandler.h"
#include "StringWriters.h"
#include "WriterInternal.h"
#include "crypto/Md5.h"

namespace {

// The leaves in ctx->pagesNodes must follow this number too, one for every started group of 10
// pages, or the counts in WritePagesTree go wrong.
constexpr int32_t kKidsPerNode = 10;

void WriteCatalog(WriterContext *ctx, int32_t rootId)
{
    const CatalogSettings &c = ctx->catalog;
    int32_t id = BeginObject(ctx, c.copiedCatalog ? c.copiedCatalogId : 0);
    // A copied catalog brings its own entries, so the settings further down are not written for
    // it.
    if (c.copiedCatalog) {
        // A source's catalog, with our page tree spliced in after its "<<".
        const char *text = c.copiedCatalog;
        size_t n = size_t(c.copiedCatalogLength);
        // The search is bounded by the length, so the text needs no ending NUL. With "<<" at
        // offset 1, head is 3 and /Pages goes in right after it. Without one, head is 0 and the
        // whole text is wrapped in a new dictionary.
        const char *open = static_cast<const char *>(memmem(text, n, "<<", 2));
        size_t head = open ? size_t(open - text) + 2 : 0;
        if (!open)
            WriteText(ctx, "<<");
        WriteBytes(ctx, text, head);
        WriteText(ctx, " /Pages ");
        WriteReference(ctx, rootId);
        WriteBytes(ctx, text + head, n - head);
        if (!open)
            WriteText(ctx, ">>");
        WriteText(ctx, " endobj ");
        // The trailer's /Root is written from this id.
        ctx->storedCatalogId = id;
        return;
    }
    WriteText(ctx, " <</Type /Catalog ");
    if (c.metadataId)
        WriteFormat(ctx, "/Metadata %ld 0 R ", ObjectNumber(ctx, c.metadataId));
    if (c.threadsId)
        WriteFormat(ctx, "/Threads %ld 0 R ", ObjectNumber(ctx, c.threadsId));
    // The settings count from 1, with 0 and out-of-range values writing nothing. Each string
    // closes the array that "/OpenAction[" opens. Page ids also start at index 1, so pageIds[1] is
    // the first page, which is why a page must exist.
    static const char *const kOpenActions[] = {"/Fit]", "/FitH]", "/FitV 0]", "/FitB]"};
    if (c.openAction >= 1 && c.openAction <= 4 && ctx->pageCount > 0)
        WriteFormat(ctx, "/OpenAction[%ld 0 R %s ", ObjectNumber(ctx, ctx->pageIds[1]), kOpenActions[c.openAction - 1]);
    static const char *const kPageModes[] = {"UseNone",    "UseOutlines", "UseThumbs",
                                             "FullScreen", "UseOC",       "UseAttachments"};
    if (c.pageMode >= 1 && c.pageMode <= 6)
        WriteFormat(ctx, "/PageMode /%s ", kPageModes[c.pageMode - 1]);
    // Six flags, one bit each in the order of the names: 5 (bits 0 and 2) writes HideToolbar and
    // HideWindowUI. With none of them set the dictionary is left out.
    if (c.viewerPreferences & 63) {
        static const char *const kPreferences[] = {"HideToolbar", "HideMenubar",  "HideWindowUI",
                                                   "FitWindow",   "CenterWindow", "DisplayDocTitle"};
        WriteText(ctx, "/ViewerPreferences <<");
        for (int bit = 0; bit < 6; ++bit)
            if (c.viewerPreferences & (1 << bit))
                WriteFormat(ctx, "/%s true ", kPreferences[bit]);
        WriteText(ctx, ">> ");
    }
    if (c.baseUri) {
        WriteText(ctx, "/URI<</Base ");
        WriteTextValue(ctx, id, 0, c.baseUri);
        WriteText(ctx, ">> ");
    }
    WriteText(ctx, "/Pages ");
    WriteReference(ctx, rootId);
    WriteText(ctx, ">> endobj ");
    ctx->storedCatalogId = id;
}

// A parent of 0 marks the root, which has no /Parent. `count` is the number of pages below the
// node, not of its kids: a root over three leaves with 25 pages has a count of 25 and three kids.
void WritePagesNode(WriterContext *ctx, int32_t id, int32_t parent, int32_t count, const int32_t *kids,
                    int32_t kidCount)
{
    BeginObject(ctx, id);
    WriteFormat(ctx, " <</Type /Pages /Count %d ", count);
    if (parent)
        WriteFormat(ctx, "/Parent %ld %d R ", ObjectNumber(ctx, parent), ObjectGeneration(ctx, parent));
    WriteText(ctx, "/Kids[");
    for (int32_t i = 0; i < kidCount; ++i)
        WriteReference(ctx, kids[i]);
    WriteText(ctx, "]>> endobj ");
}

// The two /ID strings of an unencrypted file: the running digest (fed
// with the Info values) continued with the cross-reference offset, the
// state of this writer and the file name.
void ComputeDocumentId(WriterContext *ctx, int64_t xrefOffset, uint8_t id[16])
{
    // Works on a copy, so finishing the digest here leaves the context's running one as it was.
    tolvane::crypto::Md5Context md5;
    if (ctx->fileIdDigest)
        md5 = *ctx->fileIdDigest;
    else
        tolvane::crypto::Md5Init(&md5);
    uint32_t offset = uint32_t(xrefOffset);
    // The low 32 bits, lowest byte first on any machine: 0x1234 is hashed as 34 12 00 00.
    unsigned char offsetBytes[4] = {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16),
                                    uint8_t(offset >> 24)};
    tolvane::crypto::Md5Update(&md5, offsetBytes, 4);
    // Hashed as raw memory, so it starts zeroed: the bytes of `tag` past the resource tag would
    // otherwise be random. The tick and the time make two runs with equal content differ.
    struct {
        uint64_t tick;
        int64_t time;
        int32_t lastObjectId, pageCount;
        char tag[8];
    } state{};
    state.tick = TickCount(ctx);
    state.time = WallTime(ctx);
    state.lastObjectId = ctx->lastObjectId;
    state.pageCount = ctx->pageCount;
    std::memcpy(state.tag, ctx->resourceTag, sizeof ctx->resourceTag);
    tolvane::crypto::Md5Update(&md5, &state, sizeof state);
    // A file name of "-" stands for standard output and adds nothing to the digest.
    if (ctx->outputName && std::strcmp(ctx->outputName, "-") != 0)
        tolvane::crypto::Md5Update(&md5, ctx->outputName, std::strlen(ctx->outputName));
    tolvane::crypto::Md5Final(id, &md5);
}

bool IsZero(const unsigned char *bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (bytes[i])
            return false;
    return true;
}

// Writes the header again over the first one: copied pages may have
// raised the version. Both have the same length.
void RewriteHeader(WriterContext *ctx)
{
    // This goes straight to the callbacks, past the output buffer. The buffer has to be flushed
    // first, or its bytes would be written after the seek and land in the wrong place.
    if (!ctx->seekFn || !ctx->writeFn)
        return;
    unsigned char header[kHeaderLength];
    BuildHeader(ctx, header);
    bool changed = ctx->versionCode != ctx->headerVersionCode;
    if (!ctx->seekFn(ctx, 0, 0)) {
        // Standard output may be a pipe: that only matters when the
        // header on it is now wrong.
        if (changed)
            ReportFailure(ctx, kErrorShortWrite, "cannot seek back to rewrite the header");
        return;
    }
    if (ctx->writeFn(ctx, header, kHeaderLength) != kHeaderLength)
        ReportFailure(ctx, kErrorShortWrite, "short write of the header");
    // Back to the end of the file, so anything written later is appended and does not overwrite
    // the first object.
    ctx->seekFn(ctx, 0, 2);
}

}  // namespace

void BuildHeader(const WriterContext *ctx, unsigned char out[kHeaderLength])
{
    // Codes 10 to 18 stand for versions 1.0 to 1.8, so 17 gives the digit 7; any other code gives
    // 4. Only this one byte differs between headers, which keeps the length fixed for
    // RewriteHeader.
    int digit = ctx->versionCode >= 10 && ctx->versionCode <= 18 ? ctx->versionCode - 10 : 4;
    static const unsigned char kTemplate[kHeaderLength] = {'%', 'P',  'D',  'F',  '-',  '1',  '.',  '4',
                                                           ' ', '\r', 0x25, 0xE2, 0xE3, 0xCF, 0xD3, '\r'};
    std::memcpy(out, kTemplate, kHeaderLength);
    out[7] = static_cast<unsigned char>('0' + digit);
}

void WriteHeader(WriterContext *ctx)
{
    unsigned char header[kHeaderLength];
    BuildHeader(ctx, header);
    // Remembers the version that went out, so RewriteHeader can tell whether a failed seek leaves
    // a wrong header behind.
    ctx->headerVersionCode = ctx->versionCode;
    WriteBytes(ctx, header, kHeaderLength);
}

// Returns the root's id for the catalog. With 234 pages there are 24 leaves, the last with 4
// pages, then 3 nodes counting 100, 100 and 34, then a root counting 234.
int32_t WritePagesTree(WriterContext *ctx)
{
    if (ctx->pagesNodeCount == 0 || !ctx->pagesNodes) {
        // No pages: one empty node is still the root of a valid tree.
        int32_t root = AllocObjectId(ctx);
        if (root)
            WritePagesNode(ctx, root, 0, 0, nullptr, 0);
        return root;
    }
    // Leaves hold 10 pages each in creation order; every level above holds
    // 10 nodes of the level below, until one root remains. A node is
    // written once its parent's id is known.
    std::vector<int32_t> ids(ctx->pagesNodes, ctx->pagesNodes + ctx->pagesNodeCount);
    std::vector<int32_t> counts(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        // The pages not covered by earlier leaves: leaf 23 of 234 pages has 234 - 230 = 4.
        int32_t left = ctx->pageCount - int32_t(i) * kKidsPerNode;
        counts[i] = left < kKidsPerNode ? left : kKidsPerNode;
    }
    std::vector<int32_t> below;  // the previous level's ids; empty at the leaves
    for (;;) {
        size_t n = ids.size();
        // Rounds up, so 24 nodes need 3 parents and 3 need 1. A single node is the root and gets
        // none, which ends the loop.
        size_t parentCount = n > 1 ? (n + kKidsPerNode - 1) / kKidsPerNode : 0;
        std::vector<int32_t> parents(parentCount);
        for (int32_t &parent : parents)
            parent = AllocObjectId(ctx);
        for (size_t i = 0; i < n; ++i) {
            int32_t parent = parentCount ? parents[i / kKidsPerNode] : 0;
            if (below.empty()) {
                // Index 0 of pageIds is not a page, hence the + 1: leaf 23 starts at pageIds[231].
                WritePagesNode(ctx, ids[i], parent, counts[i], ctx->pageIds + 1 + i * kKidsPerNode, counts[i]);
            } else {
                size_t first = i * kKidsPerNode;
                // The last node of a level may be short: over 24 leaves, node 2 takes leaves 20 to
                // 23.
                size_t last = std::min(first + kKidsPerNode, below.size());
                WritePagesNode(ctx, ids[i], parent, counts[i], below.data() + first, int32_t(last - first));
            }
        }
        if (!parentCount)
            return ids[0];
        std::vector<int32_t> parentCounts(parentCount, 0);
        for (size_t i = 0; i < n; ++i)
            parentCounts[i / kKidsPerNode] += counts[i];
        // The finished level has to be moved to `below` before `ids` takes the parents, or the
        // next level would lose its kids.
        below = std::move(ids);
        ids = std::move(parents);
        counts = std::move(parentCounts);
    }
}

void EndNewDocument(WriterContext *ctx)
{
    // Comes before ComputeDocumentId, which continues the digest fed with the Info values.
    ctx->infoId = WriteInfoObject(ctx);
    ContentDocumentEnd(ctx);
    int32_t rootId = WritePagesTree(ctx);
    WriteCatalog(ctx, rootId);
    if (ctx->encryption.mode != 0)
        WriteEncryptDictionary(ctx);

    // The offset points at the "x" of "xref", after the CR before it.
    WriteChar(ctx, '\r');
    int64_t xrefOffset = OutputBuffer::GetOffset(ctx);
    // Read after the last object is written, since the page tree still allocates ids. Object 0
    // counts as well: with 12 objects the size is 13.
    int64_t size = int64_t(ctx->lastObjectId) + 1;
    WriteFormat(ctx, "xref\r0 %ld\r", size);
    WriteText(ctx, "0000000000 65535 f\r\r");
    // The entries are gathered in a block and written in large pieces: a
    // copy of a source with large name trees has tens of thousands.
    char block[20 * 1024];
    size_t used = 0;
    for (int32_t id = 1; id <= ctx->lastObjectId; ++id) {
        // An id that was given out but never written has no offset and becomes a free entry ("f").
        // The table needs an entry for it anyway, because readers find an object by its position.
        int64_t offset = ctx->objectOffsets ? ctx->objectOffsets[id] : 0;
        int64_t generation = offset > 0 ? int64_t(ctx->objectGenerations[id]) : 0;
        if (offset > 9999999999 || generation < 0 || generation > 99999) {
            // A number too wide for its field is formatted separately. The gathered entries go out
            // first, so the table stays in id order.
            WriteBytes(ctx, block, used);
            used = 0;
            WriteFormat(ctx, "%010ld %05ld n\r\r", offset, generation);
            continue;
        }
        char *entry = block + used;
        std::memcpy(entry, offset > 0 ? "0000000000 00000 n\r\r" : "0000000000 00000 f\r\r", 20);
        // Digits are filled in from the right over the zeros of the template: offset 1234 sets
        // places 6 to 9 and gives 0000001234. The generation does the same in places 11 to 15.
        for (int i = 9; i >= 0 && offset > 0; --i, offset /= 10)
            entry[i] = char('0' + offset % 10);
        for (int i = 15; i >= 11 && generation > 0; --i, generation /= 10)
            entry[i] = char('0' + generation % 10);
        used += 20;
        if (used == sizeof block) {
            WriteBytes(ctx, block, used);
            used = 0;
        }
    }
    WriteBytes(ctx, block, used);
    WriteFormat(ctx, "trailer\r <</Size %ld /Root %ld 0 R /Info %ld 0 R ", size,
                ObjectNumber(ctx, ctx->storedCatalogId), ObjectNumber(ctx, ctx->infoId));
    if (ctx->encryption.mode != 0)
        WriteFormat(ctx, "/Encrypt %ld 0 R ", ObjectNumber(ctx, ctx->encryption.encryptObjectId));

    // An all-zero file id counts as not computed yet.
    if (IsZero(ctx->encryption.fileId, sizeof ctx->encryption.fileId) && ctx->encryption.mode != 0)
        ComputeFileId(ctx);
    uint8_t id[16];
    // The first /ID string is an input to the key in the older standard encryption schemes, so an
    // encrypted file must show the id held in the encryption state and not a new one.
    if (ctx->encryption.mode != 0)
        std::memcpy(id, ctx->encryption.fileId, 16);
    else
        ComputeDocumentId(ctx, xrefOffset, id);
    // An encrypted copy of a source keeps the source's second /ID string too.
    uint8_t id2[16];
    std::memcpy(id2, ctx->encryption.mode != 0 ? ctx->encryption.secondFileId : id, 16);
    char hex[33], hex2[33];
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0xA7 becomes "A7". 16 bytes make 32 digits, plus the NUL.
        hex[2 * i] = kHex[id[i] >> 4];
        hex[2 * i + 1] = kHex[id[i] & 15];
        hex2[2 * i] = kHex[id2[i] >> 4];
        hex2[2 * i + 1] = kHex[id2[i] & 15];
    }
    hex[32] = hex2[32] = '\0';
    WriteFormat(ctx, "/ID[<%s><%s>] >> ", hex, hex2);
    WriteFormat(ctx, "\rstartxref\r%ld\r", xrefOffset);
    WriteText(ctx, "%%EOF\r\n");

    // Empties the buffer before RewriteHeader moves the file position.
    OutputBuffer::Flush(ctx);
    RewriteHeader(ctx);
}

// Returns 1 on success, -1 when the context is marked as failed, and 0 when the context is not
// live or no document is open.
int CloseWriterDocument(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return 0;
    CheckScope(ctx, kScopeDocument, "CloseWriterDocument");
    if (CurrentScope(ctx) == kScopeNone)
        return 0;  // nothing is open: there is nothing to end
    if (ctx->page.pageId)
        EndPage(ctx);  // a page left open still belongs to the document
    if (ctx->stream.objectId)
        EndStreamObject(ctx);
    if (ctx->pageCount == 0)
        ReportError(ctx, kErrorNoPages, "document closed without pages");
    // Close mode 3 writes nothing more; every other mode ends a new
    // document (the append-pages ending of mode 1 is not needed here).
    if (ctx->closeMode != 3)
        EndNewDocument(ctx);
    // Needed for close mode 3 as well, where EndNewDocument and its flush are skipped.
    OutputBuffer::Flush(ctx);
    ctx->documentEnded = 1;
    CloseOutputFile(ctx);
    // Read after the file is closed, so a failure marked during the last writes or the close still
    // shows in the result.
    int result = ctx->failed ? -1 : 1;
    FreeDocumentTables(ctx);
    ctx->scopeLevel = 0;
    // With no scope left, a second call finds nothing open and returns 0.
    SetCurrentScope(ctx, kScopeNone);
    return result;
}

// Ends a document that is still open before the context goes. The result is that of the document,
// so 0 can also mean a context that was released with nothing open. The pointer must not be used
// afterwards.
int CloseWriterContext(WriterContext *ctx)
{
    if (!IsLiveContext(ctx))
        return 0;
    int result = CloseWriterDocument(ctx);
    DeleteWriterContext(ctx);
    return result;
}

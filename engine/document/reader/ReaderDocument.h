// A source PDF opened through the reader library, and what the engine
// needs to know of it beyond that library's own interface.
//
// This is the only door to the reader library: its objects are handed out
// as SourceValue copies, so no other file of the engine includes a reader
// header (their interface changes from release to release). The facts the
// engine adds are kept here: which object numbers are pages, whether the
// source must be rewritten before it can be updated, and the source's
// encryption material as stored (for copying it into an output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PageTree.h"
#include "SourceValue.h"

class PDFDoc;
class Stream;

namespace tolvane {

class FileBlocks;
class ObjectStreamCache;

// Error codes of a failed open, as the reader reports them, plus one of
// ours: the reader reports an unknown security handler as "encrypted",
// which no password can cure.
enum ReaderError {
    kReaderOk = 0,
    kReaderOpenFile = 1,  // the file cannot be opened
    kReaderBadCatalog = 2,
    kReaderDamaged = 3,
    kReaderEncrypted = 4,              // encrypted, and neither password opens it
    kReaderUnsupportedSecurity = 100,  // a security handler we cannot read
    kReaderOther = 101,
};

// The /Encrypt material of a source, exactly as stored, and the key the
// reader derived from the password.
struct SourceEncryption {
    bool encrypted = false;
    std::string filter;               // "Standard"
    int v = 0, r = 0;                 // /V, /R
    int lengthBits = 0;               // /Length, 40 when absent
    int32_t p = 0;                    // /P
    bool encryptMetadata = true;      // /EncryptMetadata
    std::string streamMethod;         // /CF /StdCF /CFM for /V 4 and 5: "V2", "AESV2", "AESV3"
    std::string o, u, oe, ue, perms;  // raw bytes, never decrypted
    bool hasId = false;
    std::string id0, id1;                // the trailer's /ID strings, exact bytes
    int encryptNum = 0, encryptGen = 0;  // /Encrypt reference, 0 when direct
    // What the reader derived.
    int algorithm = 0;  // 0 RC4, 1 AES-128, 2 AES-256
    unsigned char fileKey[32] = {};
    int keyLength = 0;  // bytes of fileKey in use
    bool ownerPasswordOk = false;
};

// One cross-reference entry of the source.
struct SourceXRefEntry {
    enum Type { kFree = 0, kUncompressed = 1, kCompressed = 2 };
    Type type = kFree;
    int64_t offset = 0;  // file offset, or the object stream number when compressed
    int gen = 0;         // generation, or the index inside the object stream
};

// The page geometry the reader computes (boxes inherited, the crop box
// clipped to the media box, /Rotate normalised to 0, 90, 180, 270).
struct SourcePageGeometry {
    double cropX1 = 0, cropY1 = 0, cropX2 = 0, cropY2 = 0;
    double mediaX1 = 0, mediaY1 = 0, mediaX2 = 0, mediaY2 = 0;
    int rotate = 0;
};

class ReaderDocument {
public:
    ~ReaderDocument();
    ReaderDocument(const ReaderDocument &) = delete;
    ReaderDocument &operator=(const ReaderDocument &) = delete;

    // Opens a file. Passwords may be NULL. `progress`, when given, is set to
    // 3 before the file is read, 5 and 7 once it is, and grows by about 8
    // while the page marks are built. openMode 1 builds no page marks.
    // NULL on failure, with *error set (ReaderError).
    static std::unique_ptr<ReaderDocument> OpenFile(const char *path, const std::string *ownerPassword,
                                                    const std::string *userPassword, int *progress, int openMode,
                                                    int *error);
    // The same for bytes in memory (copied); the document has the name "".
    static std::unique_ptr<ReaderDocument> OpenMemory(const unsigned char *bytes, size_t size,
                                                      const std::string *ownerPassword, const std::string *userPassword,
                                                      int *error);

    const std::string &FileName() const { return fileName_; }
    bool InMemory() const { return inMemory_; }
    int OpenMode() const { return openMode_; }
    int *Progress() const { return progress_; }
    // A number no other document of this process has (names in-memory
    // sources in an output's source-file table).
    uint64_t Serial() const { return serial_; }

    // Pages the reader can reach through the page tree, 1-based. A page
    // tree that claims more pages than it holds is cut to those it holds.
    int PageCount() const { return int(pageRefs_.size()); }
    // The page object of page n; false for n outside 1..PageCount().
    bool PageRef(int n, int *num, int *gen) const;
    bool PageGeometry(int n, SourcePageGeometry *out) const;
    // Page n and its geometry as the reader library finds them itself (the
    // page list above is our walk of the tree, by its rules, when the tree
    // has a usual shape); tests compare the two. `out` may be NULL.
    bool LibraryPage(int n, int *num, int *gen, SourcePageGeometry *out) const;
    bool WalkedPageTree() const { return ownPageTree_; }
    // 1 when object `num` is a page (0 in open mode 1 and outside the table).
    int IsPageObject(int num) const;

    // PDF version as major * 10 + minor (header and catalog /Version).
    int VersionCode() const;

    // Fetches object (num, gen) with references left as references. A
    // stream's data is its stored bytes (still filtered; decrypted for an
    // encrypted source, with its true length). A free, missing or damaged
    // object gives kNull. Strings come decrypted.
    SourceValue Fetch(int num, int gen) const;
    // The same read by the reader library alone (the parser Fetch uses for
    // plain objects is ours); tests compare the two.
    SourceValue FetchThroughLibrary(int num, int gen) const;
    // The same, kept by the document from an object's second read on:
    // copying many outputs out of one source parses each shared object
    // twice at most, and objects read once cost no memory. The reference is valid until
    // the next call (kept objects stay valid until the document closes,
    // but a caller can't tell which are kept).
    const SourceValue &FetchCached(int num, int gen) const;
    // `value` itself, or the object it refers to (one level).
    SourceValue Resolve(const SourceValue &value) const;
    // The trailer dictionary (references unresolved, strings as stored).
    const SourceValue &Trailer() const { return trailer_; }
    int RootNum() const;
    int RootGen() const;
    // The Info dictionary (resolved), or kNull.
    SourceValue Info() const;

    // Cross-reference facts for the update writer.
    int XRefSize() const;  // object numbers are 0..XRefSize()-1
    SourceXRefEntry XRefEntry(int num) const;
    // The offset after the file's last "startxref" (an update's /Prev), 0
    // when the file has none.
    int64_t LastXRefOffset() const { return startXRef_; }
    // True when the newest cross-reference section is a stream.
    bool NewestXRefIsStream() const;
    // True when an update with a classic cross-reference table cannot be
    // appended soundly: the source has a cross-reference stream, objects
    // in object streams, or its cross-reference was rebuilt by scanning.
    bool NeedsRewrite() const { return needsRewrite_; }
    bool WasReconstructed() const { return reconstructed_; }

    // Encryption of the source.
    const SourceEncryption &Encryption() const { return encryption_; }
    // 0 none, 1 RC4 /V 1, 2 RC4 other /V, 3 AES-128, 4 AES-256.
    int EncryptionKind() const;
    // The file key: copies it into `key` (32 bytes) and returns its length,
    // 0 for a source that is not encrypted.
    int FileKey(unsigned char *key) const;

    // A temporary file that replaces the source when it is closed (set by
    // the document object when it rewrites the source).
    std::string replacementFileName;

    // What the page copier keeps of this source from one output to the
    // next; the reader never looks inside.
    struct CopierState {
        virtual ~CopierState() = default;
    };
    mutable std::unique_ptr<CopierState> copierState;

private:
    ReaderDocument() = default;
    static std::unique_ptr<ReaderDocument> Finish(std::unique_ptr<ReaderDocument> doc, int *error);
    // The page list; false for a tree with shared inner nodes.
    bool BuildPageTable();
    int ClaimedPageCount(const SourceValue &root) const;
    void ReadEncryption();
    void ReadXRefFacts();

    std::unique_ptr<PDFDoc> doc_;
    std::string fileName_;
    bool inMemory_ = false;
    std::vector<char> memory_;  // bytes of an in-memory source (the reader reads them in place)
    int openMode_ = 0;
    uint64_t serial_ = 0;
    int *progress_ = nullptr;
    std::vector<std::pair<int, int>> pageRefs_;  // (num, gen) of page i at i - 1
    std::vector<uint8_t> pageMarks_;             // 1 for page objects, by object number
    bool ownPageTree_ = false;                   // pages found by our walk of the tree
    std::vector<PageTreePage> ownPages_;         // what it found
    SourceValue trailer_;
    SourceEncryption encryption_;
    bool needsRewrite_ = false;
    bool reconstructed_ = false;
    bool newestIsStream_ = false;
    int64_t startXRef_ = 0;
    struct Cached {
        int gen;
        SourceValue value;
    };
    mutable std::vector<std::unique_ptr<Cached>> cache_;  // by object number
    mutable size_t cacheBytes_ = 0;
    mutable SourceValue scratch_;        // past the bound, and objects read once
    mutable std::vector<uint8_t> seen_;  // 1 for objects read before, by number
    // Decoded object streams, at most this many bytes of them.
    static constexpr size_t kObjectStreamBytes = size_t(16) << 20;
    mutable std::unique_ptr<ObjectStreamCache> objectStreams_;
    // Objects of the file parsed by our own parser: the file, opened on
    // first use, and the bytes read of it.
    bool ReadPlainObject(int64_t offset, int num, int gen, SourceValue *out) const;
    // A stream of the file, not encrypted, with its stored bytes read by
    // us; false when it is not such a stream.
    bool ReadStreamFromFile(Stream *stream, SourceValue *out) const;
    // The stored bytes of a stream parsed by our parser, its data at
    // `offset` in the file.
    bool ReadStreamData(int64_t offset, SourceValue *stream) const;
    // Up to `want` bytes of the source from `offset` (fewer at its end).
    std::string_view FileBytes(int64_t offset, size_t want) const;
    mutable std::unique_ptr<FileBlocks> file_;  // opened on first use
};

}  // namespace tolvane

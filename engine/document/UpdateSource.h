// The opened source as the update writer reads it: the bytes of its
// objects, by number, exactly as they stand in the file.
//
// A page rewritten in place keeps everything we do not touch byte for
// byte: strings encrypted with the object's key, numbers in the producer's
// own form, keys we know nothing about. That needs the object's own text,
// which only the file has, so this reads the cross-reference tables
// itself. It reads classic tables only: a source whose objects sit in
// object streams (a cross-reference stream anywhere in the chain, or a
// table with /XRefStm) is not updated in place but rewritten.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class UpdateSource {
public:
    struct Entry {
        int64_t offset = 0;
        int generation = 0;
        bool inUse = false;
    };
    struct Ref {
        int num = 0, gen = 0;
    };

    UpdateSource() = default;
    ~UpdateSource();
    UpdateSource(const UpdateSource &) = delete;
    UpdateSource &operator=(const UpdateSource &) = delete;

    // Opens the file for reading and reads its cross-reference chain and
    // page tree. False when the file cannot be read or is not one that can
    // be updated in place (see above).
    bool Open(const std::string &path);

    int64_t FileSize() const { return size_; }
    // 1 when the file's last byte ends a line: an update may follow at once.
    bool EndsWithNewline() const { return endsWithNewline_; }
    // Offset of the newest cross-reference section (the update's /Prev).
    int64_t StartXref() const { return startXref_; }
    // The newest trailer dictionary's text ("<< ... >>").
    const std::string &Trailer() const { return trailer_; }
    // The value text of a top-level key of the newest trailer ("" when absent).
    std::string TrailerValue(const char *key) const;
    // Highest object number of the file (the largest of /Size - 1 and the
    // numbers listed in its tables).
    int HighestNumber() const { return highest_; }
    int DeclaredSize() const { return declaredSize_; }

    // The value text ("<< ... >>", "[ ... ]", ...) of object num/gen.
    // False when it is not in use under that generation or cannot be read.
    bool ObjectText(int num, int gen, std::string &text);
    // Follows a reference value ("12 0 R") to its object's text; any other
    // value is returned as it is. False for a reference that cannot be read.
    bool Resolve(const std::string &value, std::string &text, Ref *ref = nullptr);

    int PageCount() const { return int(pages_.size()); }
    // Object of page n (1-based).
    bool PageRef(int n, Ref &ref) const;
    // A key of the page or, when the page lacks it, of its nearest
    // /Parent that has it (the inheritable /Resources, /MediaBox,
    // /CropBox, /Rotate). The value text; "" when nobody has it.
    std::string InheritedValue(int n, const char *key);
    // The page-tree node above object `num` (a page or a node), as the
    // tree was walked. False for the root.
    bool ParentOf(int num, Ref &parent) const;

private:
    bool ReadAt(int64_t offset, size_t count, std::string &out);
    bool ReadXrefChain();
    bool ReadXrefSection(int64_t offset, std::string &trailer);
    bool ReadPageTree();
    bool WalkPages(const Ref &node, int depth, std::vector<int> &path);
    std::string NodeValue(const Ref &node, const std::string &key, int depth);

    FILE *file_ = nullptr;
    int64_t size_ = 0;
    bool endsWithNewline_ = false;
    int64_t startXref_ = 0;
    std::string trailer_;
    int highest_ = 0;
    int declaredSize_ = 0;
    std::map<int, Entry> entries_;
    std::vector<Ref> pages_;
    std::map<int, Ref> parents_;                                    // page-tree node -> its /Parent, as walked
    std::map<int, std::string> cache_;                              // object texts read so far
    std::map<std::pair<int, std::string>, std::string> inherited_;  // (node, key) -> value
    size_t cachedBytes_ = 0;
};

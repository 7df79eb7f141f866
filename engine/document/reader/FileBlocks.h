// Byte ranges of a source file, read through a small cache of aligned
// blocks.
//
// Copying pages reads tens of thousands of small objects (page
// dictionaries, resources, destinations) and the stored bytes of streams
// from the source. One read call per object, and the reader library's
// reads of 256 bytes at a time for stream data, made system calls a tenth
// of a split's time. The objects one copy reads mostly lie near objects
// read shortly before, so a few hundred kilobytes of recently read blocks
// answer most reads without a call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class FileBlocks {
public:
    explicit FileBlocks(std::string fileName) : fileName_(std::move(fileName)) {}
    ~FileBlocks();
    FileBlocks(const FileBlocks &) = delete;
    FileBlocks &operator=(const FileBlocks &) = delete;

    // Up to `want` bytes of the file from `offset`: fewer at the file's
    // end, none when it can't be read. Valid until the next call.
    std::string_view Read(int64_t offset, size_t want);

    static constexpr size_t kBlockBytes = 4096;
    static constexpr size_t kBlocks = 64;

private:
    struct Slot {
        int64_t block = -1;  // block number held, -1 for none
        size_t valid = 0;    // bytes of it read (fewer at the file's end)
        uint64_t used = 0;   // when it last answered a read
    };

    bool Open();
    // The slot holding `block`, read in when it isn't held; null when the
    // file can't be read there.
    const Slot *Block(int64_t block);

    std::string fileName_;
    int handle_ = -1;
    std::vector<Slot> slots_;
    std::string data_;  // kBlocks blocks, slot i at i * kBlockBytes
    std::string out_;   // a read that spans blocks, or a large one
    uint64_t clock_ = 0;
};

}  // namespace tolvane

// Reads of a source file through the block cache: every read gives the
// file's own bytes, wherever it starts and ends, however many blocks it
// spans, after blocks were pushed out, and after the file grew.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "TestKit.h"
#include "reader/FileBlocks.h"

using tolvane::FileBlocks;

namespace {

constexpr size_t kBlock = FileBlocks::kBlockBytes;

// Bytes that differ at every offset of a block, so a read from the
// wrong place or block shows.
std::string Pattern(size_t size, unsigned salt = 0)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = char((i * 131 + i / 251 + salt) & 0xff);
    return s;
}

void Write(const std::string &path, const std::string &bytes, bool append = false)
{
    std::ofstream f(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    f << bytes;
}

TEST(FileBlocks, ReadsGiveTheFilesBytesWhereverTheyFall)
{
    testkit::TempDir dir;
    const std::string path = dir.file("source.pdf");
    const std::string file = Pattern(40 * kBlock + 123);
    Write(path, file);
    struct Case {
        int64_t offset;
        size_t want;
    } cases[] = {
        {0, 10},                                // the start
        {int64_t(kBlock) - 5, 10},              // across two blocks
        {int64_t(kBlock) * 3 + 7, kBlock * 2},  // across three blocks
        {int64_t(kBlock) * 5, kBlock * 2 + 1},  // a large read, past the cache
        {int64_t(file.size()) - 100, 4096},     // cut short by the end
        {int64_t(file.size()) - 1, 1},          // the last byte
        {int64_t(file.size()) + 10, 4096},      // past the end: nothing
        {0, 0},                                 // nothing asked
        {-1, 10},                               // before the start: nothing
    };
    FileBlocks blocks(path);
    for (int round = 0; round < 2; ++round) {  // the second from the cache
        for (const Case &c : cases) {
            const std::string expected =
                c.offset < 0 || size_t(c.offset) >= file.size() ? std::string() : file.substr(size_t(c.offset), c.want);
            EXPECT_EQ(std::string(blocks.Read(c.offset, c.want)), expected)
                << "offset " << c.offset << " want " << c.want << " round " << round;
        }
    }
}

TEST(FileBlocks, BlocksPushedOutAreReadAgain)
{
    testkit::TempDir dir;
    const std::string path = dir.file("source.pdf");
    const size_t blocksInFile = FileBlocks::kBlocks * 3;
    const std::string file = Pattern(blocksInFile * kBlock);
    Write(path, file);
    FileBlocks blocks(path);
    // Forward, backward and striding over three times what the cache
    // holds, each read checked.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < blocksInFile; ++i) {
            const size_t b = pass == 0 ? i : pass == 1 ? blocksInFile - 1 - i : (i * 37) % blocksInFile;
            const int64_t at = int64_t(b * kBlock + (b % 200));
            ASSERT_EQ(std::string(blocks.Read(at, 300)), file.substr(size_t(at), 300)) << "pass " << pass;
        }
    }
}

TEST(FileBlocks, AFileThatGrewIsReadToItsNewEnd)
{
    testkit::TempDir dir;
    const std::string path = dir.file("source.pdf");
    const std::string first = Pattern(kBlock + 100);
    Write(path, first);
    FileBlocks blocks(path);
    EXPECT_EQ(std::string(blocks.Read(int64_t(kBlock), 4096)), first.substr(kBlock));
    // An update appended to the file: the block that ended the file
    // before holds more now.
    const std::string more = Pattern(2 * kBlock, 7);
    Write(path, more, true);
    const std::string whole = first + more;
    EXPECT_EQ(std::string(blocks.Read(int64_t(kBlock) + 50, 4096)), whole.substr(kBlock + 50, 4096));
    EXPECT_EQ(std::string(blocks.Read(int64_t(whole.size()) - 10, 100)), whole.substr(whole.size() - 10));
}

TEST(FileBlocks, AMissingFileReadsAsNothing)
{
    testkit::TempDir dir;
    FileBlocks blocks(dir.file("missing.pdf"));
    EXPECT_TRUE(blocks.Read(0, 100).empty());
}

}  // namespace

// The context's life cycle: creation with its hooks, resource tags,
// documents without pages, reserved objects, the header rewrite and
// standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestKit.h"
#include "WriterRecord.h"

namespace {

std::vector<int> gCodes;
int32_t gUserValue;

// The hook keeps the code and the context's userValue. A null context would store -1, which lets a
// test tell it from a real record.
void Record(WriterContext *ctx, int code, const char *)
{
    gCodes.push_back(code);
    gUserValue = ctx ? ctx->userValue : -1;
}

void *NoMemory(WriterContext *, size_t, const char *) { return nullptr; }

uint64_t gTick;
uint64_t Tick(WriterContext *) { return gTick; }

TEST(WriterContextLife, FailedCreationIsReportedOnATemporaryRecord)
{
    gCodes.clear();
    // The allocator always fails, so no context can be returned, yet the hook must see 77. The
    // report therefore needs a record that carries the caller's value without coming from that
    // allocator.
    EXPECT_EQ(nullptr, NewWriterContext(Record, NoMemory, nullptr, nullptr, 77));
    EXPECT_EQ(std::vector<int>{kErrorNoMemory}, gCodes);
    EXPECT_EQ(77, gUserValue);
}

TEST(WriterContextLife, ResourceTagsFollowTheTickCount)
{
    WriterContext *ctx = NewDefaultWriterContext();
    ctx->tickFn = Tick;
    std::vector<std::string> tags;
    for (uint64_t tick : {1000u, 1001u, 1000u}) {
        // The tag is made when the output opens, so the tick has to be set before that. One
        // context is opened three times, and the third tick repeats the first to show that equal
        // ticks give equal tags.
        gTick = tick;
        OpenOutput(ctx, nullptr);
        tags.push_back(ctx->resourceTag);
        CloseWriterDocument(ctx);
        // The data is not used, but a finished memory document has to be fetched before the
        // context is deleted, or the delete reports it.
        GetOutputData(ctx, nullptr);
    }
    DeleteWriterContext(ctx);
    for (const std::string &tag : tags) {
        ASSERT_EQ(5u, tag.size());
        for (char c : tag)
            EXPECT_NE(nullptr, std::strchr("XVUTEQYONMLGIHJZFSDCBARKWP", c)) << tag;
    }
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_EQ(tags[0], tags[2]);
}

TEST(WriterContextLife, DocumentWithoutPagesIsReportedAndStillWritten)
{
    testkit::TempDir dir;
    std::string path = dir.file("empty.pdf");
    gCodes.clear();
    WriterContext *ctx = NewWriterContext(Record, nullptr, nullptr, nullptr, 0);
    ASSERT_EQ(1, OpenOutput(ctx, path.c_str()));
    // The close reports the missing pages through the hook and still returns 1: the report does
    // not make the close fail.
    EXPECT_EQ(1, CloseWriterContext(ctx));
    EXPECT_EQ(std::vector<int>{kErrorNoPages}, gCodes);
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
}

TEST(WriterContextLife, UnfetchedMemoryOutputIsReported)
{
    gCodes.clear();
    WriterContext *ctx = NewWriterContext(Record, nullptr, nullptr, nullptr, 0);
    // An empty path, like a null one, sends the output to memory.
    OpenOutput(ctx, "");
    BeginPage(ctx, 100, 100, 0);
    EndPage(ctx);
    CloseWriterDocument(ctx);
    EXPECT_TRUE(gCodes.empty());
    DeleteWriterContext(ctx);
    // The document has a page. The same code, kErrorNoPages, also stands for memory output that
    // was finished and never fetched, and it comes from the delete, not from the close.
    EXPECT_EQ(std::vector<int>{kErrorNoPages}, gCodes);
}

TEST(WriterContextLife, ReservedObjectsAndARaisedVersion)
{
    testkit::TempDir dir;
    std::string path = dir.file("reserved.pdf");
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    // The number is taken but no object is ever written for it, so the cross-reference table must
    // list it as free.
    int32_t reserved = AllocObjectId(ctx);
    BeginPage(ctx, 100, 100, 0);
    EndPage(ctx);
    ctx->versionCode = 17;  // as a copied page would raise it
    ASSERT_EQ(1, CloseWriterContext(ctx));
    std::string bytes = testkit::ReadFile(path);
    // The writer was created with 14, so the header has to follow the version as it stands at the
    // close.
    EXPECT_EQ("%PDF-1.7 \r", bytes.substr(0, 10));
    size_t entries = bytes.find("0000000000 65535 f\r\r");
    ASSERT_NE(std::string::npos, entries);
    // Entries are 20 bytes each and start with number 0, so entry n begins 20 * n bytes on; a
    // reserved number of 1 is found at offset 20.
    EXPECT_EQ("0000000000 00000 f\r\r", bytes.substr(entries + 20 * size_t(reserved), 20));
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ("1.7", testkit::PdfInfo(path)["PDF version"]);
}

TEST(WriterContextLife, StandardOutputIsWrittenAndStaysOpen)
{
    testkit::TempDir dir;
    std::string path = dir.file("stdout.pdf");
    // The child gives up its own descriptor 1 for the file, so the test runner's standard output
    // is left alone.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        WriterContext *ctx = CreateWriter("-", 14);
        BeginPage(ctx, 100, 100, 0);
        EndPage(ctx);
        int result = CloseWriterContext(ctx);
        // Standard output is still open after the close.
        bool open = std::fputs("", stdout) >= 0 && std::fflush(stdout) == 0 && fcntl(1, F_GETFD) != -1;
        // _exit skips destructors and exit handlers, so the child neither runs TempDir's clean-up
        // nor flushes output buffered by the parent. Code 0 needs both a good close and an open
        // descriptor.
        _exit(result == 1 && open ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    auto check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
}

}  // namespace

// The output side of the writer: files that fail never replace good
// ones, every lost byte is reported by the close, and compressed streams
// come back as written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TestKit.h"
#include "WriterRecord.h"

namespace {

// Claims half of the bytes asked for and stores none, as a device running out of room might.
size_t ShortWrite(WriterContext *, const void *, size_t count) { return count / 2; }

void OnePage(WriterContext *ctx)
{
    BeginPage(ctx, 100, 100, 0);
    EndPage(ctx);
}

TEST(WriterOutput, AFailedWriteIsReportedByTheCloseAndKeepsTheOldFile)
{
    testkit::TempDir dir;
    std::string path = dir.file("out.pdf");
    ASSERT_TRUE(testkit::WriteFile(path, "the good old file"));

    // A short write.
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    // The hook goes in after the open, so creation succeeds and the writes that follow are the
    // ones cut short.
    ctx->writeFn = ShortWrite;
    OnePage(ctx);
    // The page calls go on after the failed write; the close is where the caller learns of it.
    EXPECT_EQ(-1, CloseWriterContext(ctx));
    EXPECT_EQ("the good old file", testkit::ReadFile(path));

    // A document abandoned without a close.
    ctx = CreateWriter(path.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    OnePage(ctx);
    DeleteWriterContext(ctx);
    // The old text is intact after a document that was begun and dropped, so new bytes must not
    // reach the final path before a close succeeds.
    EXPECT_EQ("the good old file", testkit::ReadFile(path));
    // The directory listing shows that neither the failed nor the dropped document left a
    // temporary file behind.
    EXPECT_EQ(std::vector<std::string>{"out.pdf"}, testkit::FilesIn(dir.path()));

    // A successful write replaces it, with nothing left beside it.
    ctx = CreateWriter(path.c_str(), 14);
    OnePage(ctx);
    EXPECT_EQ(1, CloseWriterContext(ctx));
    EXPECT_TRUE(testkit::CheckWithQpdf(path).ok);
    EXPECT_EQ(std::vector<std::string>{"out.pdf"}, testkit::FilesIn(dir.path()));
}

TEST(WriterOutput, ALinkStaysALinkAndItsFileIsReplaced)
{
    testkit::TempDir dir;
    std::string real = dir.file("real.pdf"), link = dir.file("link.pdf");
    ASSERT_TRUE(testkit::WriteFile(real, "old"));
    ASSERT_EQ(0, symlink(real.c_str(), link.c_str()));
    WriterContext *ctx = CreateWriter(link.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    OnePage(ctx);
    EXPECT_EQ(1, CloseWriterContext(ctx));
    struct stat st;
    // lstat looks at the link itself, where stat would follow it and could never report a link.
    ASSERT_EQ(0, lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Counting through the real name shows that the new document went to the link's target.
    EXPECT_EQ(1, testkit::PageCount(real));
    EXPECT_EQ((std::vector<std::string>{"link.pdf", "real.pdf"}), testkit::FilesIn(dir.path()));
}

ino_t InodeOf(const std::string &path)
{
    struct stat st;
    // A path that cannot be read gives 0. A file renamed over another brings its own inode, so an
    // unchanged number means the file was written into.
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(WriterOutput, InPlaceWritesTheCallersOwnFileAndNothingBesideIt)
{
    testkit::TempDir dir;
    std::string own = dir.file("own.tmp");
    ASSERT_TRUE(testkit::WriteFile(own, "reserved by the caller, longer than nothing"));
    const ino_t inode = InodeOf(own);

    WriterContext *ctx = CreateWriterInPlace(own.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    OnePage(ctx);
    EXPECT_EQ(1, CloseWriterContext(ctx));
    EXPECT_EQ(inode, InodeOf(own)) << "written into, not replaced by a rename";
    EXPECT_TRUE(testkit::CheckWithQpdf(own).ok);
    EXPECT_EQ(std::vector<std::string>{"own.tmp"}, testkit::FilesIn(dir.path()));

    // A failed write is the caller's to judge: the file stays, the close says so.
    ctx = CreateWriterInPlace(own.c_str(), 14);
    ASSERT_NE(nullptr, ctx);
    ctx->writeFn = ShortWrite;
    OnePage(ctx);
    EXPECT_EQ(-1, CloseWriterContext(ctx));
    // Only the inode and the listing are checked after the failure. The contents are not compared
    // with the earlier document, since writing in place may already have overwritten them.
    EXPECT_EQ(inode, InodeOf(own));
    EXPECT_EQ(std::vector<std::string>{"own.tmp"}, testkit::FilesIn(dir.path()));

    // Only an existing regular file of the caller's, never through a link.
    std::string link = dir.file("link.tmp");
    ASSERT_EQ(0, symlink(own.c_str(), link.c_str()));
    // The four cases are a missing file, a link to a good file, a directory and an empty path. The
    // listing afterwards shows that the refused calls created nothing, not even missing.tmp.
    for (const std::string &bad : {dir.file("missing.tmp"), link, dir.path(), std::string()})
        EXPECT_EQ(nullptr, CreateWriterInPlace(bad.c_str(), 14)) << bad;
    EXPECT_EQ((std::vector<std::string>{"link.tmp", "own.tmp"}), testkit::FilesIn(dir.path()));
}

TEST(WriterOutput, AFullDeviceFailsTheClose)
{
    // This Linux device opens normally and fails each write with "no space left". Creation must
    // therefore succeed and the close must carry the error.
    WriterContext *ctx = CreateWriter("/dev/full", 14);
    ASSERT_NE(nullptr, ctx);
    OnePage(ctx);
    EXPECT_EQ(-1, CloseWriterContext(ctx));
}

TEST(WriterOutput, UnwritablePathsGiveNoContext)
{
    testkit::TempDir dir;
    // The parent directory does not exist, so there is nowhere to create the file.
    EXPECT_EQ(nullptr, CreateWriter(dir.file("missing/out.pdf").c_str(), 14));
    // A failed open leaves the context usable for another one.
    WriterContext *ctx = NewDefaultWriterContext();
    // A failed open gives -1 and does not use up the context: the same one then writes a complete
    // document.
    EXPECT_EQ(-1, OpenOutput(ctx, dir.file("missing/out.pdf").c_str()));
    EXPECT_EQ(1, OpenOutput(ctx, dir.file("out.pdf").c_str()));
    OnePage(ctx);
    EXPECT_EQ(1, CloseWriterContext(ctx));
    EXPECT_EQ(1, testkit::PageCount(dir.file("out.pdf")));
}

TEST(WriterOutput, DeadContextsAreIgnored)
{
    WriterContext *ctx = NewDefaultWriterContext();
    // A wrong magic makes each call return its own failure value, which is -1 for OpenOutput and 0
    // for the others below, without acting on the context.
    ctx->magic = 0;
    EXPECT_EQ(-1, OpenOutput(ctx, nullptr));
    EXPECT_EQ(0, BeginPage(ctx, 100, 100, 0));
    EXPECT_EQ(0, AllocObjectId(ctx));
    EXPECT_EQ(0, CloseWriterDocument(ctx));
    FreeWriterContext(ctx);  // ignored: the block is still ours
    // The magic is put back so that the final delete accepts the context and releases it.
    ctx->magic = kWriterMagic;
    DeleteWriterContext(ctx);
    EXPECT_EQ(0, CloseWriterDocument(nullptr));
    FreeWriterContext(nullptr);
}

TEST(WriterOutput, StreamsInflateBackAtEveryLevel)
{
    testkit::TempDir dir;
    std::string content;
    // For i = 1, 7919 % 1000 is 919, giving "919 0 m S "; each third piece, from i = 0 on, ends in
    // a line feed instead. A piece has at least 7 bytes, so the body exceeds 140,000. The largest
    // product, about 158 million, fits an int.
    for (int i = 0; i < 20000; ++i)
        content += std::to_string(i * 7919 % 1000) + " 0 m " + (i % 3 ? "S " : "\n");
    content.insert(0, "\n");  // a body starting with LF keeps it
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE(level);
        std::string path = dir.file("level" + std::to_string(level) + ".pdf");
        WriterContext *ctx = CreateWriter(path.c_str(), 14);
        ctx->compressionLevel = level;
        BeginPage(ctx, 100, 100, 0);  // page 1, leaf 2, content 3, its length 4
        EXPECT_EQ(1, WriteContentText(ctx, content.c_str()));
        EndPage(ctx);
        ASSERT_EQ(1, CloseWriterContext(ctx));
        auto check = testkit::CheckWithQpdf(path);
        EXPECT_TRUE(check.ok) << check.output;
        // The number 3 rests on the order in which the writer hands out objects. If that order
        // changes, both qpdf calls look at the wrong object.
        auto data = testkit::Run({"qpdf", "--show-object=3", "--filtered-stream-data", path});
        // The comparison is made inside EXPECT_TRUE so that a mismatch prints two sizes and not
        // the whole body twice.
        EXPECT_TRUE(data.out == content) << data.out.size() << " bytes instead of " << content.size();
        auto dict = testkit::Run({"qpdf", "--show-object=3", path});
        // Level 0 must leave the filter out altogether, not wrap uncompressed data in a Flate
        // stream.
        EXPECT_EQ(level != 0, dict.out.find("/FlateDecode") != std::string::npos) << dict.out;
    }
}

TEST(WriterOutput, BadCompressionLevelFailsInsteadOfLooping)
{
    WriterContext *ctx = NewDefaultWriterContext();
    OpenOutput(ctx, nullptr);
    // The value is outside the 0 to 9 tried above and is stored directly in the field, past the
    // checks that setting a parameter makes.
    ctx->compressionLevel = 12;
    BeginPage(ctx, 100, 100, 0);
    WriteContentText(ctx, "0 0 m ");
    EndPage(ctx);
    // The calls on the page must return despite the bad level, and the close then gives the
    // failure.
    EXPECT_EQ(-1, CloseWriterDocument(ctx));
    GetOutputData(ctx, nullptr);
    DeleteWriterContext(ctx);
}

}  // namespace

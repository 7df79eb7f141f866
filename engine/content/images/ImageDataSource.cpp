/*
 * Moves image bytes into the open stream through callbacks held in the source. CopyStreamData
 * calls begin, then next until it returns 0, then end, and writes each chunk before asking for
 * another, because file reads reuse one buffer. A file source keeps its position in rangeIndex and
 * delivered; `failed` stops its reading and makes end report an error. A memory source has only a
 * next callback.
 */
#include "ImageDataSource.h"

#include "Formatter.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"

using tolvane::images::ByteRange;

void MakeFileSource(ImageDataSource &source, const std::string &fileName, const std::vector<ByteRange> &ranges,
                    const std::vector<uint8_t> *prefix)
{
    source = ImageDataSource{};
    source.fileName = fileName;
    source.ranges = ranges;
    // An empty prefix is treated as none, so no zero-length chunk is delivered.
    source.prefix = prefix && !prefix->empty() ? prefix : nullptr;
    source.begin = FileSourceBegin;
    source.next = FileSourceNext;
    source.end = FileSourceEnd;
}

void MakeMemorySource(ImageDataSource &source, const uint8_t *bytes, size_t size)
{
    source = ImageDataSource{};
    source.memory = bytes;
    source.memorySize = size;
    source.next = MemorySourceNext;
}

void FileSourceBegin(WriterContext *ctx, ImageDataSource &source)
{
    source.buffer.resize(kFileSourceChunk);
    source.rangeIndex = 0;
    source.prefixDone = false;
    source.delivered = 0;
    source.total = 0;
    source.failed = 0;
    source.chunk = nullptr;
    source.chunkSize = 0;
    source.file = std::fopen(source.fileName.c_str(), "rb");
    if (!source.file) {
        // CopyStreamData does not stop here: next then returns 0 because there is no open file,
        // and end still runs.
        source.failed = 1;
        ReportErrorFormat(ctx, kErrorBadValue, "cannot open image file %s", source.fileName.c_str());
        return;
    }
    if (source.ranges.empty()) {
        // The whole file: one range to its end.
        if (std::fseek(source.file, 0, SEEK_END) == 0) {
            long size = std::ftell(source.file);
            source.ranges.push_back({0, size > 0 ? int64_t(size) : 0});
        }
    }
    if (!source.ranges.empty() && std::fseek(source.file, long(source.ranges[0].offset), SEEK_SET) != 0)
        source.failed = 1;
}

int FileSourceNext(WriterContext *ctx, ImageDataSource &source)
{
    // The prefix is handed out once, ahead of the file's bytes. It adds to total but not to
    // delivered, which counts only the current range.
    if (source.prefix && !source.prefixDone && source.file && !source.failed) {
        source.prefixDone = true;
        source.chunk = source.prefix->data();
        source.chunkSize = int(source.prefix->size());
        source.total += source.chunkSize;
        return 1;
    }
    while (source.file && !source.failed && source.rangeIndex < source.ranges.size()) {
        const ByteRange &r = source.ranges[source.rangeIndex];
        // A range of 1500 bytes takes two reads, 1024 and 476; then nothing is left and the file
        // is moved to the next range's offset.
        int64_t left = r.length - source.delivered;
        if (left <= 0) {
            if (++source.rangeIndex < source.ranges.size()) {
                source.delivered = 0;
                if (std::fseek(source.file, long(source.ranges[source.rangeIndex].offset), SEEK_SET) != 0)
                    source.failed = 1;
            }
            continue;
        }
        size_t n = size_t(left < kFileSourceChunk ? left : kFileSourceChunk);
        size_t got = std::fread(source.buffer.data(), 1, n, source.file);
        // A short read is still delivered. Only a read of no bytes, with some still due, marks the
        // source as failed.
        if (got == 0) {
            source.failed = 1;
            break;
        }
        source.delivered += int64_t(got);
        source.total += int64_t(got);
        source.chunk = source.buffer.data();
        source.chunkSize = int(got);
        return 1;
    }
    return 0;
}

void FileSourceEnd(WriterContext *ctx, ImageDataSource &source)
{
    if (source.file)
        std::fclose(source.file);
    source.file = nullptr;
    source.buffer = std::vector<uint8_t>();
    if (source.failed)
        ReportErrorFormat(ctx, kErrorBadValue, "image file %s delivered fewer bytes than expected",
                          source.fileName.c_str());
}

int MemorySourceNext(WriterContext *, ImageDataSource &source)
{
    // A chunk already set means the block has been handed over, so this relies on CopyStreamData
    // clearing it first.
    if (source.chunk)
        return 0;
    source.chunk = source.memory;
    source.chunkSize = int(source.memorySize);
    return 1;
}

int64_t CopyStreamData(WriterContext *ctx, ImageDataSource &source)
{
    // A memory source has no begin to clear the chunk, so it is done here for both kinds.
    source.chunk = nullptr;
    if (source.begin)
        source.begin(ctx, source);
    int64_t written = 0;
    while (source.next && source.next(ctx, source)) {
        WriteBytes(ctx, source.chunk, size_t(source.chunkSize));
        written += source.chunkSize;
    }
    if (source.end)
        source.end(ctx, source);
    source.chunk = nullptr;
    return written;
}

bool FileSourceAvailable(const ImageDataSource &source)
{
    int64_t size = tolvane::images::FileSize(source.fileName.c_str());
    if (size < 0)
        return false;
    // Knowing the size does not prove the file can be opened for reading, so that is tried too.
    FILE *probe = std::fopen(source.fileName.c_str(), "rb");
    if (!probe)
        return false;
    std::fclose(probe);
    // A range may end exactly at the file's end: in 100 bytes, offset 60 with length 40 passes and
    // length 41 fails. An empty list passes.
    for (const ByteRange &r : source.ranges)
        if (r.offset < 0 || r.length < 0 || r.offset + r.length > size)
            return false;
    return true;
}

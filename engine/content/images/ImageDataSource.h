// How an image's bytes reach its stream: a data source delivers them in
// chunks, from byte ranges of the image file (1024 bytes a read) or from
// one block of memory, and the stream writers copy them into the open
// stream body (encrypted there when the document is).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "WriterContext.h"
#include "images/ImageFile.h"

struct ImageDataSource;
using ImageSourceFn = void (*)(WriterContext *ctx, ImageDataSource &source);
using ImageSourceNextFn = int (*)(WriterContext *ctx, ImageDataSource &source);

inline constexpr int kFileSourceChunk = 1024;

struct ImageDataSource {
    const uint8_t *chunk = nullptr;  // the current chunk and its size
    int chunkSize = 0;
    ImageSourceFn begin = nullptr;
    ImageSourceNextFn next = nullptr;  // 1 with a chunk, 0 at the end
    ImageSourceFn end = nullptr;
    std::vector<uint8_t> buffer;  // file chunks; or the memory block
    // File sources: the name, the open file between begin and end, and the
    // ranges to deliver (an empty list: the whole file).
    std::string fileName;
    FILE *file = nullptr;
    std::vector<tolvane::images::ByteRange> ranges;
    const std::vector<uint8_t> *prefix = nullptr;  // delivered first
    bool prefixDone = false;
    size_t rangeIndex = 0;
    int64_t delivered = 0;  // of the current range
    int64_t total = 0;      // of all ranges
    int failed = 0;         // could not open or read all it should
    // A memory source: `memory` / `memorySize` are delivered as one chunk.
    const uint8_t *memory = nullptr;
    size_t memorySize = 0;
};

// A source over the given ranges of a file, after the bytes of `prefix`
// (not copied; it must outlive the writes).
void MakeFileSource(ImageDataSource &source, const std::string &fileName,
                    const std::vector<tolvane::images::ByteRange> &ranges,
                    const std::vector<uint8_t> *prefix = nullptr);
// A source of one block of memory (not copied; it must outlive the writes).
void MakeMemorySource(ImageDataSource &source, const uint8_t *bytes, size_t size);

void FileSourceBegin(WriterContext *ctx, ImageDataSource &source);
int FileSourceNext(WriterContext *ctx, ImageDataSource &source);
void FileSourceEnd(WriterContext *ctx, ImageDataSource &source);
int MemorySourceNext(WriterContext *ctx, ImageDataSource &source);

// Begin, every chunk into the open stream, end. The bytes written.
int64_t CopyStreamData(WriterContext *ctx, ImageDataSource &source);

// True when every range lies within the file as it is now: checked before
// anything of the image is written, so that a short file fails the open
// instead of leaving an XObject with a short body.
bool FileSourceAvailable(const ImageDataSource &source);

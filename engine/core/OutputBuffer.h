// The one growable buffer every byte of a document passes through, its
// flushing through the write callback, and Flate-compressed stream bodies.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "WriterContext.h"


struct Rc4State;  // RC4 state of the current object key, owned by the security handler

struct OutputBuffer {
    int32_t objectNumber;  // object whose strings/stream are being encrypted (offset included)
    int32_t generation;
    unsigned char *start, *current, *end;
    int64_t flushed;      // bytes already handed to the write callback
    int32_t compressing;  // 1 while a Flate body is open
    int32_t fetched;      // memory output handed to the caller
    z_stream zs;
    Rc4State *rc4;
    // An encrypted stream body is open: its bytes are encrypted as they
    // come (RC4) or at its end from bodyOffset on (AES; the buffer is not
    // flushed until then).
    int32_t encryptingBody;
    int64_t bodyOffset;  // output offset of the body's first byte

    // Frees an old buffer and allocates an empty 64 KB one. False when out of memory.
    static bool Open(WriterContext *ctx);
    // Makes room for n more bytes. False (and the document failed) when it cannot.
    static bool Reserve(WriterContext *ctx, size_t n);
    // Hands the buffered bytes to the write callback (not while compressing).
    static void Flush(WriterContext *ctx);
    // Current output offset: flushed + buffered.
    static int64_t GetOffset(WriterContext *ctx);
    static void Free(WriterContext *ctx);
};

inline constexpr size_t kOutputBufferInitial = 65536;

// 1 for in-memory output whose bytes were not fetched yet.
int HasUnfetchedOutput(WriterContext *ctx);

void WriteBytes(WriterContext *ctx, const void *bytes, size_t n);
void WriteText(WriterContext *ctx, const char *text);
void WriteChar(WriterContext *ctx, char c);

// Opens and closes a stream body: compressed at the context's level (none
// at level 0, or when `compress` is false) and encrypted for the given
// object whenever encryption is on, compressed or not.
void BeginStreamBody(WriterContext *ctx, int32_t objectId, int32_t generation, bool compress = true);
void EndStreamBody(WriterContext *ctx);

#include "OutputBuffer.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "SecurityHandler.h"
#include "WriterInternal.h"


namespace {

voidpf ZAlloc(voidpf opaque, uInt items, uInt size)
{
    auto *ctx = static_cast<WriterContext *>(opaque);
    return WriterAlloc(ctx, size_t(items) * size, "zlib");
}

void ZFree(voidpf opaque, voidpf block) { WriterFree(static_cast<WriterContext *>(opaque), block); }

inline bool EncryptingRc4(const WriterContext *ctx) { return ctx->encryption.mode != 0 && ctx->encryption.mode != 3; }

// The buffer holds on to its bytes while zlib points into it and while an
// AES body waits to be encrypted whole.
inline bool Holding(const WriterContext *ctx)
{
    const OutputBuffer *ob = ctx->output;
    return ob->compressing || (ob->encryptingBody && ctx->encryption.mode == 3);
}

// Encrypts the bytes zlib just produced, in place, and moves past them.
void TakeDeflateOutput(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    unsigned char *produced = ob->zs.next_out;
    if (EncryptingRc4(ctx) && produced > ob->current)
        Rc4CryptObjectData(ctx, ob->current, int(produced - ob->current), ob->current);
    ob->current = produced;
}

// A compression failure leaves the stream's bytes unusable: report it,
// drop zlib and let the rest of the body go nowhere, so that the document
// fails instead of writing a corrupt stream or looping.
void AbandonCompression(WriterContext *ctx, const char *what)
{
    OutputBuffer *ob = ctx->output;
    ReportFailure(ctx, kErrorCompression, what);
    deflateEnd(&ob->zs);
    ob->compressing = 0;
}

}  // namespace

bool OutputBuffer::Open(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    if (!ob) {
        ob = static_cast<OutputBuffer *>(WriterAllocZeroed(ctx, sizeof(OutputBuffer), "output buffer"));
        if (!ob)
            return false;
        ctx->output = ob;
    } else {
        if (ob->compressing)
            deflateEnd(&ob->zs);
        WriterFree(ctx, ob->start);
    }
    Rc4State *rc4 = ob->rc4;
    std::memset(ob, 0, sizeof *ob);
    ob->rc4 = rc4;
    ob->start = static_cast<unsigned char *>(WriterAlloc(ctx, kOutputBufferInitial, "output buffer"));
    ob->current = ob->start;
    ob->end = ob->start ? ob->start + kOutputBufferInitial : nullptr;
    ob->zs.zalloc = ZAlloc;
    ob->zs.zfree = ZFree;
    ob->zs.opaque = ctx;
    return ob->start != nullptr;
}

bool OutputBuffer::Reserve(WriterContext *ctx, size_t n)
{
    OutputBuffer *ob = ctx->output;
    if (!ob || !ob->start)
        return false;
    while (size_t(ob->end - ob->current) < n) {
        size_t size = size_t(ob->end - ob->start);
        if (ctx->outputFlags & 0x10 && !Holding(ctx) && ctx->writeFn && ob->current > ob->start) {
            Flush(ctx);
            continue;
        }
        if (ctx->outputFlags & 0x20 && size > 0x500000 && !Holding(ctx) && ctx->writeFn && ob->current > ob->start) {
            Flush(ctx);
            continue;
        }
        size_t fill = size_t(ob->current - ob->start);
        size_t grown = size * 2;
        while (grown - fill < n)
            grown *= 2;
        auto *bigger = static_cast<unsigned char *>(WriterRealloc(ctx, ob->start, grown, "output buffer"));
        if (!bigger)
            return false;
        // zlib keeps pointers into the buffer while a body is open.
        if (ob->compressing && ob->zs.next_out)
            ob->zs.next_out = bigger + (ob->zs.next_out - ob->start);
        ob->start = bigger;
        ob->current = bigger + fill;
        ob->end = bigger + grown;
    }
    return true;
}

void OutputBuffer::Flush(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    if (!ob || !ctx->writeFn || Holding(ctx))
        return;
    size_t count = size_t(ob->current - ob->start);
    if (count == 0)
        return;
    size_t written = ctx->writeFn(ctx, ob->start, count);
    if (written != count)
        ReportFailure(ctx, kErrorShortWrite, "short write");
    ob->flushed += int64_t(count);
    ob->current = ob->start;
}

int64_t OutputBuffer::GetOffset(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    return ob ? ob->flushed + (ob->current - ob->start) : 0;
}

void OutputBuffer::Free(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    if (!ob)
        return;
    if (ob->compressing)
        deflateEnd(&ob->zs);
    WriterFree(ctx, ob->start);
    WriterFree(ctx, ob->rc4);
    WriterFree(ctx, ob);
    ctx->output = nullptr;
}

int HasUnfetchedOutput(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    return !ctx->writeFn && ob && ob->current > ob->start && !ob->fetched ? 1 : 0;
}

void WriteBytes(WriterContext *ctx, const void *bytes, size_t n)
{
    OutputBuffer *ob = ctx->output;
    if (!ob || n == 0)
        return;
    if (!ob->compressing) {
        if (!OutputBuffer::Reserve(ctx, n))
            return;
        std::memcpy(ob->current, bytes, n);
        if (ob->encryptingBody && EncryptingRc4(ctx)) {
            for (size_t done = 0; done < n;) {
                int piece = int(std::min<size_t>(n - done, size_t(1) << 30));
                Rc4CryptObjectData(ctx, ob->current + done, piece, ob->current + done);
                done += size_t(piece);
            }
        }
        ob->current += n;
        return;
    }
    // zlib counts in 32 bits: feed larger blocks in pieces.
    constexpr size_t kPiece = size_t(1) << 30;
    if (n > kPiece) {
        const auto *p = static_cast<const unsigned char *>(bytes);
        for (size_t done = 0; done < n && ob->compressing; done += kPiece)
            WriteBytes(ctx, p + done, std::min(kPiece, n - done));
        return;
    }
    z_stream &zs = ob->zs;
    zs.next_in = static_cast<Bytef *>(const_cast<void *>(bytes));
    zs.avail_in = uInt(n);
    while (zs.avail_in > 0) {
        if (ob->current == ob->end && !OutputBuffer::Reserve(ctx, zs.avail_in / 4 + 16)) {
            AbandonCompression(ctx, "no memory for compressed data");
            return;
        }
        zs.next_out = ob->current;
        zs.avail_out = uInt(std::min<size_t>(size_t(ob->end - ob->current), kPiece));
        int rc = deflate(&zs, Z_NO_FLUSH);
        TakeDeflateOutput(ctx);
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            AbandonCompression(ctx, "deflate failed");
            return;
        }
        if (zs.avail_in > 0 && ob->current == ob->end)
            continue;
        if (rc == Z_BUF_ERROR && zs.avail_in > 0) {
            // No progress although there was room: never spin on it.
            AbandonCompression(ctx, "deflate made no progress");
            return;
        }
    }
}

void WriteText(WriterContext *ctx, const char *text)
{
    if (text)
        WriteBytes(ctx, text, std::strlen(text));
}

void WriteChar(WriterContext *ctx, char c) { WriteBytes(ctx, &c, 1); }

void BeginStreamBody(WriterContext *ctx, int32_t objectId, int32_t generation, bool compress)
{
    OutputBuffer *ob = ctx->output;
    if (!ob)
        return;
    if (ob->compressing)
        AbandonCompression(ctx, "stream body opened twice");
    ob->encryptingBody = 0;
    if (ctx->encryption.mode != 0) {
        // Encrypted whether compressed or not: a plain body under /Encrypt
        // would be read back as garbage.
        ob->objectNumber = objectId + ctx->numberOffset;
        ob->generation = generation;
        ob->encryptingBody = 1;
        ob->bodyOffset = OutputBuffer::GetOffset(ctx);
        if (EncryptingRc4(ctx))
            SetRc4ObjectKey(ctx);
    }
    if (!compress || ctx->compressionLevel == 0)
        return;
    if (ctx->compressionLevel < 0 || ctx->compressionLevel > 9) {
        ReportFailure(ctx, kErrorCompression, "compression level outside 0..9");
        return;
    }
    ob->zs.next_in = nullptr;
    ob->zs.avail_in = 0;
    ob->zs.next_out = nullptr;
    ob->zs.avail_out = 0;
    if (deflateInit(&ob->zs, ctx->compressionLevel) != Z_OK) {
        ReportFailure(ctx, kErrorCompression, "deflateInit failed");
        return;
    }
    ob->compressing = 1;
}

namespace {

// AES works on the whole body at once: from the offset recorded when the
// body began (never found by searching for the keyword, which compressed
// data may contain) to the current end, with the IV put in front and the
// padding after it.
void EncryptAesBody(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    int64_t startIndex = ob->bodyOffset - ob->flushed;
    int64_t fill = ob->current - ob->start;
    if (startIndex < 0 || startIndex > fill || fill - startIndex > INT32_MAX - 64) {
        ReportFailure(ctx, kErrorBadValue, "encrypted stream body out of reach");
        return;
    }
    int n = int(fill - startIndex);
    if (!OutputBuffer::Reserve(ctx, 32))
        return;
    unsigned char *body = ob->start + startIndex;
    int total = n;
    AesEncryptObjectData(ctx, n, nullptr, body, ob->objectNumber, ob->generation, &total);
    ob->current = body + total;
}

}  // namespace

void EndStreamBody(WriterContext *ctx)
{
    OutputBuffer *ob = ctx->output;
    if (!ob)
        return;
    if (ob->compressing) {
        z_stream &zs = ob->zs;
        zs.next_in = nullptr;
        zs.avail_in = 0;
        for (;;) {
            if (!OutputBuffer::Reserve(ctx, 128)) {
                AbandonCompression(ctx, "no memory for compressed data");
                break;
            }
            zs.next_out = ob->current;
            zs.avail_out = uInt(std::min<size_t>(size_t(ob->end - ob->current), size_t(1) << 30));
            int rc = deflate(&zs, Z_FINISH);
            TakeDeflateOutput(ctx);
            if (rc == Z_STREAM_END)
                break;
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                AbandonCompression(ctx, "deflate failed at the end of a stream");
                break;
            }
        }
        if (ob->compressing) {
            if (deflateEnd(&zs) != Z_OK)
                ReportFailure(ctx, kErrorCompression, "deflateEnd failed");
            ob->compressing = 0;
        }
    }
    if (ob->encryptingBody) {
        if (ctx->encryption.mode == 3)
            EncryptAesBody(ctx);
        ob->encryptingBody = 0;
    }
}

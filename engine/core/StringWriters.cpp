/*
 * Turns text and byte strings into PDF syntax: literal strings, name bodies and, with encryption
 * on, hex strings of ciphertext. WriteTextValue measures a text and passes it to WriteStringValue,
 * which picks the literal or the encrypted form from the context's encryption mode. WriteHexBytes
 * also sets the output buffer's object number and generation, because the object key depends on
 * them.
 */
#include "StringWriters.h"

#include <cstring>

#include "OutputBuffer.h"
#include "SecurityHandler.h"
#include "WriterInternal.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

}  // namespace

// The casts matter where char is signed, as 0xFE would then compare as -2. text[1] is read after
// text[0] matched, so an empty text reads just its NUL.
bool IsUtf16Text(const char *text)
{
    return text && static_cast<unsigned char>(text[0]) == 0xFE && static_cast<unsigned char>(text[1]) == 0xFF;
}

void WriteLiteralString(WriterContext *ctx, const void *bytes, size_t n)
{
    const auto *p = static_cast<const unsigned char *>(bytes);
    WriteChar(ctx, '(');
    // Escaped runs are written in pieces; plain runs in one call.
    size_t runStart = 0;
    for (size_t i = 0; i < n; ++i) {
        const char *escape = nullptr;
        switch (p[i]) {
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '(': escape = "\\("; break;
        case ')': escape = "\\)"; break;
        case '\\': escape = "\\\\"; break;
        default: break;
        }
        if (escape) {
            // For a(b the run a goes out here, then the escape, and runStart becomes 2, so the
            // final call writes b.
            WriteBytes(ctx, p + runStart, i - runStart);
            WriteBytes(ctx, escape, 2);
            runStart = i + 1;
        }
    }
    WriteBytes(ctx, p + runStart, n - runStart);
    WriteChar(ctx, ')');
}

void WriteNameBody(WriterContext *ctx, const void *bytes, size_t n)
{
    const auto *p = static_cast<const unsigned char *>(bytes);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = p[i];
        // The c < 33 test must come first: strchr would match a NUL byte with the terminator of
        // its list. A space becomes #20.
        if (c < 33 || c > 126 || std::strchr("()<>[]{}/%#", c)) {
            char escaped[3] = {'#', kHex[c >> 4], kHex[c & 15]};
            WriteBytes(ctx, escaped, 3);
        } else {
            WriteBytes(ctx, &c, 1);
        }
    }
}

void WriteHexString(WriterContext *ctx, int32_t objectId, int32_t generation, const char *text)
{
    if (text)
        WriteHexBytes(ctx, objectId, generation, text, std::strlen(text));
}

void WriteHexBytes(WriterContext *ctx, int32_t objectId, int32_t generation, const void *text, size_t n)
{
    if (!ctx->output || !text)
        return;
    ctx->output->objectNumber = objectId + ctx->numberOffset;
    ctx->output->generation = generation;
    // Two areas of n + 32 bytes, the room AES needs for IV and padding: 5 bytes grow to 32, and
    // data holds 37.
    size_t area = 2 * n + 64;
    auto *work = static_cast<unsigned char *>(WriterAlloc(ctx, area, "hex string"));
    if (!work)
        return;
    unsigned char *data = work + n + 32;  // second half of the area: n + 32 bytes
    std::memcpy(data, text, n);
    int total = int(n);
    if (ctx->encryption.mode == 3) {
        AesEncryptObjectData(ctx, int(n), work, data, ctx->output->objectNumber, generation, &total);
    } else {
        SetRc4ObjectKey(ctx);
        Rc4CryptObjectData(ctx, data, int(n), data);
    }
    for (int i = 0; i < total; ++i) {
        char digits[2] = {kHex[data[i] >> 4], kHex[data[i] & 15]};
        WriteBytes(ctx, digits, 2);
    }
    WriterFree(ctx, work);
}

size_t TextLength(const char *text)
{
    if (!text)
        return 0;
    if (IsUtf16Text(text)) {
        size_t i = 2;
        // Steps by whole units: in FE FF 01 00 00 41 00 00 the NULs at offsets 3 and 4 are passed
        // and 8 is returned.
        while (!(text[i] == 0 && text[i + 1] == 0))
            i += 2;
        return i + 2;
    }
    return std::strlen(text) + 1;
}

void WriteTextString(WriterContext *ctx, const char *text)
{
    if (!text)
        return;
    size_t n = TextLength(text) - (IsUtf16Text(text) ? 2 : 1);
    WriteLiteralString(ctx, text, n);
}

void WriteLiteralText(WriterContext *ctx, const char *text, size_t n)
{
    if (!text)
        return;
    // With encryption on the caller's n stands and the text is not measured.
    if (ctx->encryption.mode == 0)
        n = TextLength(text) - (IsUtf16Text(text) ? 2 : 1);
    WriteLiteralString(ctx, text, n);
}

void WriteTextValue(WriterContext *ctx, int32_t objectId, int32_t generation, const char *text)
{
    if (!text)
        return;
    // The length of the text, not strlen: a UTF-16 text holds NUL bytes.
    WriteStringValue(ctx, objectId, generation, text, TextLength(text) - (IsUtf16Text(text) ? 2 : 1));
}

void WriteStringValue(WriterContext *ctx, int32_t objectId, int32_t generation, const void *bytes, size_t n)
{
    // Null writes nothing, not even an empty string, so a key already written would be left
    // without its value.
    if (!bytes)
        return;
    if (ctx->encryption.mode == 0) {
        WriteLiteralString(ctx, bytes, n);
        return;
    }
    WriteChar(ctx, '<');
    WriteHexBytes(ctx, objectId, generation, bytes, n);
    WriteChar(ctx, '>');
}

char *DuplicateText(WriterContext *ctx, const char *text)
{
    if (!text)
        return nullptr;
    size_t n = TextLength(text);
    auto *copy = static_cast<char *>(WriterAlloc(ctx, n + 1, "text"));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, n);
    // One NUL beyond the text's own terminator, so ab takes 4 bytes.
    copy[n] = '\0';
    return copy;
}

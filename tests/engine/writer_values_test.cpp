// Golden cases of the formatter and the string and name writers: every
// number and string of every content stream goes through them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Formatter.h"
#include "OutputBuffer.h"
#include "StringWriters.h"
#include "WriterInternal.h"
#include "WriterRecord.h"

namespace {

// A context writing into memory; Written() is what the value writers added
// after the header.
struct MemoryWriter {
    WriterContext *ctx = NewDefaultWriterContext();
    int64_t start = 0;
    MemoryWriter()
    {
        OpenOutput(ctx, nullptr);
        start = OutputBuffer::GetOffset(ctx);
    }
    ~MemoryWriter()
    {
        GetOutputData(ctx, nullptr);
        DeleteWriterContext(ctx);
    }
    std::string Written()
    {
        OutputBuffer *ob = ctx->output;
        std::string all(reinterpret_cast<char *>(ob->start), size_t(ob->current - ob->start));
        std::string tail = all.substr(size_t(start));
        start = OutputBuffer::GetOffset(ctx);
        return tail;
    }
};

std::string Real(WriterContext *ctx, double x)
{
    char out[kRealTextMax];
    return std::string(out, FormatReal(ctx, out, x));
}

TEST(WriterValues, FormatRealRoundsAsSpecified)
{
    MemoryWriter w;
    const struct {
        int digits;
        double x;
        const char *text;
    } cases[] = {
        {4, 0.5, "0.5"},           {4, 12.0, "12"},
        {4, 1.23456, "1.2346"},    {4, -0.00002, "0"},
        {4, 0.99999, "1"},         {4, 40000.4, "40000"},
        {4, -1.5, "-1.5"},         {4, -0.00004, "0"},
        {3, 0.0004, "0"},          {6, 0.0004, "0.0004"},
        {4, 32767.99999, "32768"}, {4, 0.000015, "0"},
        {4, 0.00005, "0.0001"},    {6, 1.0000005, "1.000001"},
        {4, -40000.6, "-40001"},   {4, 2147483647.0, "2147483647"},
    };
    for (const auto &c : cases) {
        w.ctx->floatDigits = c.digits;
        EXPECT_EQ(c.text, Real(w.ctx, c.x)) << c.x << " with " << c.digits << " digits";
    }
}

TEST(WriterValues, RealsAboveTheIntegerRangeAreReported)
{
    static int lastCode;
    lastCode = 0;
    WriterContext *ctx = NewWriterContext([](WriterContext *, int code, const char *) { lastCode = code; }, nullptr,
                                          nullptr, nullptr, 0);
    EXPECT_EQ("3000000000", Real(ctx, 3e9));
    EXPECT_EQ(kErrorBadValue, lastCode);
    DeleteWriterContext(ctx);
}

TEST(WriterValues, WriteIntegerAndFormatConversions)
{
    char out[kIntegerTextMax];
    auto integer = [&](int64_t v, int width, char fill, int base) {
        return std::string(out, WriteInteger(out, v, width, fill, base));
    };
    EXPECT_EQ("0000000000", integer(0, 10, ' ', 10));
    EXPECT_EQ("0", integer(0, 0, ' ', 10));
    EXPECT_EQ("65535", integer(65535, 5, '0', 10));
    EXPECT_EQ("FF", integer(255, 0, ' ', 16));
    EXPECT_EQ("-  42", integer(-42, 4, ' ', 10));
    EXPECT_EQ("-9223372036854775808", integer(INT64_MIN, 0, ' ', 10));

    MemoryWriter w;
    WriteFormat(w.ctx, "%010ld|%05ld|%X|%lX|%c|%s|%f|%%|%d", int64_t(0), int64_t(65535), 255, int64_t(-1), 'q', "text",
                0.25, -7);
    EXPECT_EQ("0000000000|65535|FF|FFFFFFFFFFFFFFFF|q|text|0.25|%|-7", w.Written());
    // A negative int in hex is its 32 bits, not 64.
    WriteFormat(w.ctx, "%X", -1);
    EXPECT_EQ("FFFFFFFF", w.Written());
    // 64-bit offsets survive "%ld".
    WriteFormat(w.ctx, "%010ld", int64_t(5000000000));
    EXPECT_EQ("5000000000", w.Written());
}

TEST(WriterValues, FormattingIsBoundedAndFailsTheDocument)
{
    MemoryWriter w;
    std::string longName(3000, 'a');
    WriteFormat(w.ctx, "/%s ", longName.c_str());
    EXPECT_EQ(kFormatArea - 1, w.Written().size());
    EXPECT_EQ(1, w.ctx->failed);
}

TEST(WriterValues, StringAndNameEscapes)
{
    MemoryWriter w;
    const char raw[] = "a(b)c\\d\re\nf\0g\xE9";
    WriteLiteralString(w.ctx, raw, sizeof raw - 1);
    EXPECT_EQ(std::string("(a\\(b\\)c\\\\d\\re\\nf\0g\xE9)", 21), w.Written());

    const char name[] = "A B#C/D\x7F\xE9(x)";
    WriteNameBody(w.ctx, name, sizeof name - 1);
    EXPECT_EQ("A#20B#23C#2FD#7F#E9#28x#29", w.Written());

    // UTF-16 text keeps its NUL bytes and drops its two-byte terminator.
    const char utf16[] = "\xFE\xFF\0H\0i\0\0";
    EXPECT_EQ(8u, TextLength(utf16));
    EXPECT_EQ(4u, TextLength("abc"));
    WriteTextString(w.ctx, utf16);
    EXPECT_EQ(std::string("(\xFE\xFF\0H\0i)", 8), w.Written());
}

// UTF-16 text ends at a zero two-byte unit, never at the NUL low byte of
// one character followed by the NUL high byte of the next.
TEST(WriterValues, Utf16TextEndsOnACharacterBoundary)
{
    struct Case {
        const char *name;
        std::string text;  // with its terminator
        size_t length;
    } cases[] = {
        {"CJK then blank", std::string("\xFE\xFF\x7B\x2C\x4E\x00\x00\x20\x00\x41\0\0", 12), 12},
        {"U+0100 U+0041", std::string("\xFE\xFF\x01\x00\x00\x41\0\0", 8), 8},
        {"empty", std::string("\xFE\xFF\0\0", 4), 4},
        {"stops at a zero unit", std::string("\xFE\xFF\0A\0\0\0B\0\0", 10), 6},
        {"8-bit", std::string("ab\0c\0", 5), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the bytes, so the sanitizer sees any read past them.
        std::vector<char> bytes(c.text.begin(), c.text.end());
        EXPECT_EQ(c.length, TextLength(bytes.data()));
        MemoryWriter w;
        char *copy = DuplicateText(w.ctx, bytes.data());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(0, std::memcmp(copy, bytes.data(), c.length));
        WriterFree(w.ctx, copy);
    }
}

}  // namespace

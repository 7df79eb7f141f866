#include "Formatter.h"

#include <cmath>
#include <cstring>

#include "OutputBuffer.h"
#include "WriterInternal.h"


char *WriteInteger(char *out, int64_t value, int width, char fill, int base)
{
    if (width < 0)
        width = 0;
    if (width > kIntegerWidthMax)
        width = kIntegerWidthMax;
    if (value == 0) {
        int zeros = width > 0 ? width : 1;
        std::memset(out, '0', size_t(zeros));
        return out + zeros;
    }
    uint64_t magnitude;
    if (base == 16) {
        magnitude = uint64_t(value);
    } else {
        base = 10;
        if (value < 0) {
            *out++ = '-';
            magnitude = uint64_t(0) - uint64_t(value);
        } else {
            magnitude = uint64_t(value);
        }
    }
    static const char kDigits[] = "0123456789ABCDEF";
    char digits[24];
    int n = 0;
    while (magnitude) {
        digits[n++] = kDigits[magnitude % unsigned(base)];
        magnitude /= unsigned(base);
    }
    for (int i = n; i < width; ++i)
        *out++ = fill;
    while (n)
        *out++ = digits[--n];
    return out;
}

char *FormatReal(WriterContext *ctx, char *out, double x)
{
    int digits = ctx && ctx->floatDigits >= 3 && ctx->floatDigits <= 6 ? ctx->floatDigits : 4;
    if (std::isnan(x)) {
        if (ctx)
            ReportError(ctx, kErrorBadValue, "real number is not a number");
        *out++ = '0';
        return out;
    }
    if (std::fabs(x) < 0.000015) {
        *out++ = '0';
        return out;
    }
    char *sign = nullptr;
    if (x < 0) {
        sign = out;
        *out++ = '-';
        x = -x;
    }
    if (x >= 32768) {
        if (x > 2147483647.0 && ctx)
            ReportError(ctx, kErrorBadValue, "real number above 2147483647");
        // Beyond 1e18 the value no longer fits the integer writer; such a
        // number is meaningless in a PDF anyway.
        double rounded = std::floor(x + 0.5);
        int64_t whole = rounded < 1e18 ? int64_t(rounded) : int64_t(1000000000000000000);
        return WriteInteger(out, whole, 0, ' ', 10);
    }
    static const int64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    int64_t scale = kScale[digits];
    int64_t whole = int64_t(x);
    double fraction = x - double(whole);
    int64_t k = int64_t(std::floor(fraction * double(scale) + 0.5));
    if (k >= scale) {
        ++whole;
        k = 0;
    }
    if (whole == 0 && k == 0 && sign)
        out = sign;  // no "-0"
    out = WriteInteger(out, whole, 0, ' ', 10);
    if (k != 0) {
        *out++ = '.';
        char *frac = WriteInteger(out, k, digits, '0', 10);
        while (frac > out && frac[-1] == '0')
            --frac;
        out = frac;
    }
    return out;
}

namespace {

// Appends to a bounded area; remembers whether anything was cut.
struct Sink {
    char *out;
    size_t capacity;  // without the NUL
    size_t length = 0;
    bool cut = false;
    void Put(const char *p, size_t n)
    {
        size_t room = capacity - length;
        if (n > room) {
            n = room;
            cut = true;
        }
        std::memcpy(out + length, p, n);
        length += n;
    }
};

}  // namespace

size_t FormatText(WriterContext *ctx, char *out, size_t capacity, const char *format, const FormatArg *args,
                  size_t count, bool *cut)
{
    if (!out || capacity == 0)
        return 0;
    Sink sink{out, capacity - 1};
    size_t next = 0;
    auto take = [&](FormatArg::Kind kind, const char *conversion) -> const FormatArg * {
        if (next >= count || args[next].kind != kind) {
            if (ctx)
                ReportErrorFormat(ctx, kErrorBadValue, "format argument does not match %s", conversion);
            if (next < count)
                ++next;
            return nullptr;
        }
        return &args[next++];
    };
    for (const char *p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            const char *run = p;
            while (p[1] && p[1] != '%')
                ++p;
            sink.Put(run, size_t(p - run) + 1);
            continue;
        }
        ++p;
        char fill = ' ';
        if (*p == '0') {
            fill = '0';
            ++p;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9') {
            if (width < 1000)
                width = width * 10 + (*p - '0');
            ++p;
        }
        bool isLong = false;
        if (*p == 'l') {
            isLong = true;
            ++p;
        }
        char text[kIntegerTextMax > kRealTextMax ? kIntegerTextMax : kRealTextMax];
        switch (*p) {
        case '%': sink.Put("%", 1); break;
        case 'd':
            if (const FormatArg *a = take(FormatArg::Integer, "%d")) {
                sink.Put(text, size_t(WriteInteger(text, a->integer, width, fill, 10) - text));
            }
            break;
        case 'X':
            if (const FormatArg *a = take(FormatArg::Integer, "%X")) {
                int64_t v = a->integer;
                if (v < 0 && !(isLong && a->wide))
                    v = int64_t(uint32_t(v));  // an int's hex is its 32 bits
                sink.Put(text, size_t(WriteInteger(text, v, width, fill, 16) - text));
            }
            break;
        case 'c':
            if (const FormatArg *a = take(FormatArg::Integer, "%c")) {
                char c = char(a->integer);
                sink.Put(&c, 1);
            }
            break;
        case 's':
            if (const FormatArg *a = take(FormatArg::Text, "%s")) {
                if (a->text)
                    sink.Put(a->text, std::strlen(a->text));
            }
            break;
        case 'f':
            if (const FormatArg *a = take(FormatArg::Real, "%f"))
                sink.Put(text, size_t(FormatReal(ctx, text, a->real) - text));
            break;
        default:
            if (ctx)
                ReportError(ctx, kErrorBadValue, "unknown format conversion");
            if (!*p)
                --p;  // a lone "%" at the end
            break;
        }
    }
    out[sink.length] = '\0';
    if (cut)
        *cut = sink.cut;
    return sink.length;
}

void WriteFormatArgs(WriterContext *ctx, const char *format, const FormatArg *args, size_t count)
{
    char area[kFormatArea];
    bool cut = false;
    size_t n = FormatText(ctx, area, sizeof area, format, args, count, &cut);
    // A cut object or operator would corrupt the file: fail the document.
    if (cut)
        ReportFailure(ctx, kErrorBadValue, "formatted text longer than its area");
    WriteBytes(ctx, area, n);
}

void ReportErrorArgs(WriterContext *ctx, int code, const char *format, const FormatArg *args, size_t count)
{
    char area[kFormatArea];
    // Formatting the report must not report again.
    FormatText(nullptr, area, sizeof area, format, args, count);
    ReportError(ctx, code, area);
}

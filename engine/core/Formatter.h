// The engine's own number and text formatter. It never depends on the C
// locale (a decimal comma would corrupt every content stream), it is
// bounded by the size of its output area, and its arguments carry their
// type, so a conversion can never read an argument of another width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "WriterContext.h"


// One formatting argument with its kind.
struct FormatArg {
    enum Kind { Integer, Real, Text } kind;
    int64_t integer;
    bool wide;  // came from a 64-bit integer (matters for hex of negatives)
    double real;
    const char *text;
};

template <typename T>
FormatArg MakeFormatArg(T value)
{
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return {FormatArg::Integer, static_cast<int64_t>(value), sizeof(T) > 4, 0.0, nullptr};
    } else if constexpr (std::is_floating_point_v<T>) {
        return {FormatArg::Real, 0, false, static_cast<double>(value), nullptr};
    } else {
        static_assert(std::is_convertible_v<T, const char *>, "unsupported format argument");
        return {FormatArg::Text, 0, false, 0.0, static_cast<const char *>(value)};
    }
}

// Size of WriteFormat's area: a format and its arguments produce at most
// kFormatArea - 1 bytes; longer output is cut and reported.
inline constexpr size_t kFormatArea = 1024;

// Formats into out[0..capacity) and ends it with a NUL. Conversions: "%%",
// "%d" "%ld" decimal, "%X" "%lX" upper-case hex, "%c", "%s" (width
// ignored), "%f" through FormatReal (width ignored); an optional "0" then
// digits give the width and fill. Unknown conversions and arguments of the
// wrong kind are reported and write nothing. Returns the length written;
// *cut (when given) tells whether the text did not fit.
size_t FormatText(WriterContext *ctx, char *out, size_t capacity, const char *format, const FormatArg *args,
                  size_t count, bool *cut = nullptr);

// Writes the digits of value into out and returns the end of the text (no
// NUL). Zero writes `width` zeros (one when width is 0) whatever the fill;
// negatives in base 10 get "-" before the fill; base 16 takes the value as
// unsigned 64-bit. out must hold kIntegerTextMax bytes; wider widths are cut.
inline constexpr int kIntegerWidthMax = 64;
inline constexpr size_t kIntegerTextMax = kIntegerWidthMax + 24;
char *WriteInteger(char *out, int64_t value, int width, char fill, int base);

// Writes a real number with the context's decimals (3..6) and returns the
// end of the text (no NUL). out must hold kRealTextMax bytes.
inline constexpr size_t kRealTextMax = 48;
char *FormatReal(WriterContext *ctx, char *out, double x);

void WriteFormatArgs(WriterContext *ctx, const char *format, const FormatArg *args, size_t count);
void ReportErrorArgs(WriterContext *ctx, int code, const char *format, const FormatArg *args, size_t count);

// Formats into the output buffer.
template <typename... A>
void WriteFormat(WriterContext *ctx, const char *format, A... args)
{
    const FormatArg list[sizeof...(A) + 1] = {MakeFormatArg(args)..., {FormatArg::Integer, 0, false, 0.0, nullptr}};
    WriteFormatArgs(ctx, format, list, sizeof...(A));
}

// Formats an error text and hands it to the error hook.
template <typename... A>
void ReportErrorFormat(WriterContext *ctx, int code, const char *format, A... args)
{
    const FormatArg list[sizeof...(A) + 1] = {MakeFormatArg(args)..., {FormatArg::Integer, 0, false, 0.0, nullptr}};
    ReportErrorArgs(ctx, code, format, list, sizeof...(A));
}

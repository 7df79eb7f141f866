// Backslash macros in stamp texts: a watermark such as "Page \p of \c" or
// "\D \t" is expanded per page while the pages are stamped.
//
// The expansion itself is a pure function of its inputs: the page numbers,
// the Info values, the output name and the clock reading all come in on a
// StampMacroInputs record, so a test can pin the date without touching the
// process clock.
#pragma once

#include <cstddef>
#include <ctime>

// A local clock reading, already broken down.
struct StampTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The machine's local time at `when` (the current time for the default).
StampTime LocalStampTime(std::time_t when = std::time(nullptr));

struct StampMacroInputs {
    int pageNumber = 0;           // 1-based page being written or edited
    int pageCount = 0;            // pages of the document
    const char *title = nullptr;  // Info slots; NULL or "" leaves \T, \A, \S as written
    const char *author = nullptr;
    const char *subject = nullptr;
    const char *outputName = nullptr;  // path of the file written, folders split at '/'
    StampTime now;                     // what \D, \d and \t print
};

// The buffer size the stamp renderer allocates for a text: expansion may
// grow the text by this much before the rest is dropped.
constexpr std::size_t kStampMacroSlack = 10240;

// Expands `text` into `out`, which holds `capacity` bytes; the result is
// always NUL-terminated and whatever does not fit is dropped. A NULL text
// expands to "". Returns the length written.
std::size_t ExpandStampMacros(const StampMacroInputs &in, const char *text, char *out, std::size_t capacity);

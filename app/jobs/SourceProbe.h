// Probing a file the user picked as a source, on the UI thread, the way a
// job will open it: first with no password, then with the remembered one
// as both the owner and the user password, then once with a password the
// user is asked for. The probing document is gone when the probe returns.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tolvane {

struct SourceProbe {
    // What PdfDocument::Open gave last: 1 opened, -2 a password is needed
    // (none given opened it), anything else: no PDF the reader takes.
    int result = -1;
    int pageCount = 0;     // when opened
    std::string password;  // the one that opened it ("" when none was needed)
    bool asked = false;    // the user was asked for a password
    bool Opened() const { return result == 1; }
    bool NeedsPassword() const { return result == -2; }
};

// Opens `path` once with `password` as both passwords (nullptr: none).
SourceProbe ProbeOnce(const std::string &path, const char *password);

// The whole probe. `ask` is called only when neither no password nor the
// remembered one opens a protected file; it gives the typed password, or
// nullopt when the user cancelled.
SourceProbe ProbeSource(const std::string &path, const std::string &remembered,
                        const std::function<std::optional<std::string>()> &ask);

}  // namespace tolvane

/*
 * Opens a picked PDF up to three times, stopping at the first result that doesn't call for a
 * password, and reports how the last try ended.
 */
#include "SourceProbe.h"

#include "PdfDocument.h"

namespace tolvane {

SourceProbe ProbeOnce(const std::string &path, const char *password)
{
    SourceProbe probe;
    PdfDocument doc;
    probe.result = doc.Open(path.c_str(), password, password, nullptr, 0);
    if (probe.result == 1) {
        probe.pageCount = doc.GetPageCount();
        probe.password = password ? password : "";
    }
    return probe;
}

SourceProbe ProbeSource(const std::string &path, const std::string &remembered,
                        const std::function<std::optional<std::string>()> &ask)
{
    SourceProbe probe = ProbeOnce(path, nullptr);
    if (!probe.NeedsPassword())
        return probe;
    probe = ProbeOnce(path, remembered.c_str());
    // Without an `ask` the probe ends with the password still needed and `asked` false; a
    // cancelled question gives the same result with `asked` true.
    if (!probe.NeedsPassword() || !ask)
        return probe;
    const std::optional<std::string> typed = ask();
    if (!typed) {
        probe.asked = true;
        return probe;
    }
    probe = ProbeOnce(path, typed->c_str());
    probe.asked = true;
    return probe;
}

}  // namespace tolvane

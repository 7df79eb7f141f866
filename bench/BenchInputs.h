// What the benchmarks look for before they run: the peer tools on PATH,
// the peers' scripts and the large real source.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// True when an executable of that name is on PATH.
inline bool HaveTool(const std::string &name)
{
    const char *path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

// The folder of the peers' scripts (mu_split.js, mu_stamp.js, ...):
// $TOLVANE_BENCH_PEERS, else the one beside the repository (make bench
// runs from its top).
inline std::string PeersFolder()
{
    const char *env = std::getenv("TOLVANE_BENCH_PEERS");
    return env ? env : "../shared/bench/peers";
}

// The large source: the first argument, else $TOLVANE_BENCH_PDF, else R's
// reference manual where r-doc-pdf installs it or where
// bench/fetch-real-pdf unpacks it; "" when there is none.
inline std::string FindSource(int argc, char **argv)
{
    if (argc > 1 && *argv[1])
        return argv[1];
    if (const char *env = std::getenv("TOLVANE_BENCH_PDF"))
        return env;
    std::vector<std::string> places = {"/usr/share/R/doc/manual/fullrefman.pdf"};
    const char *cache = std::getenv("XDG_CACHE_HOME");
    const char *home = std::getenv("HOME");
    const std::string base = cache ? cache : home ? std::string(home) + "/.cache" : "";
    if (!base.empty())
        places.push_back(base + "/tolvane-bench/r-doc/usr/share/R/doc/manual/fullrefman.pdf");
    for (const std::string &p : places)
        if (std::filesystem::exists(p))
            return p;
    return "";
}

// FindSource's answer when that file is there; else "", after telling
// on stderr how to name one.
inline std::string RequireSource(int argc, char **argv)
{
    const std::string source = FindSource(argc, argv);
    if (!source.empty() && std::filesystem::exists(source))
        return source;
    std::fprintf(stderr, "no source PDF: give one, set TOLVANE_BENCH_PDF, or run bench/fetch-real-pdf\n");
    return "";
}

}  // namespace bench

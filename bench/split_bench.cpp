// Splits a large real-world PDF into single-page files through the
// document object alone (Open, SelectPage, Create, Add, Close), and in the
// same run with each peer: qpdf --split-pages, pdftk burst, pdfseparate
// and MuPDF (mu_split.js). Prints each one's wall time and peak memory and
// our ratio to each.
//
//   split_bench [source.pdf] [time limit per contender in seconds, 300]
// A contender still running at its limit is stopped and shown as such
// (pdfseparate takes quadratic time on long documents).
// Without a source: $TOLVANE_BENCH_PDF, then R's reference manual where
// r-doc-pdf installs it or where bench/fetch-real-pdf unpacks it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "BenchProcess.h"
#include "PdfDocument.h"

namespace fs = std::filesystem;

namespace {

using bench::Exec;
using bench::HaveTool;
using bench::Measure;

unsigned gTimeLimit = 300;

Measure RunChild(const std::function<int()> &work) { return bench::RunChild(work, gTimeLimit); }

// The split through the engine: one output per page, as a program outside
// the engine would write it.
int EngineSplit(const std::string &source, const std::string &out)
{
    PdfDocument src;
    if (src.Open(source.c_str(), nullptr, nullptr, nullptr, 0) != 1)
        return 1;
    const int pages = src.GetPageCount();
    for (int n = 1; n <= pages; ++n) {
        PdfDocument doc;
        const std::string name = out + "p-" + std::to_string(n) + ".pdf";
        if (doc.Create(name.c_str(), 14) != 1 || doc.Add(src.SelectPage(n), -1, -1) != 1 || doc.Close() != 1)
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::atoi(argv[2]) > 0)
        gTimeLimit = unsigned(std::atoi(argv[2]));
    const std::string source = bench::RequireSource(argc, argv);
    if (source.empty())
        return 2;
    const std::string peers = bench::PeersFolder();
    const fs::path work = fs::temp_directory_path() / ("tolvane-split-bench-" + std::to_string(getpid()));

    struct Contender {
        std::string name;
        std::function<int(const std::string &)> run;
    };
    std::vector<Contender> all = {
        {"tolvane (engine API)", [&](const std::string &out) { return EngineSplit(source, out); }}};
    if (HaveTool("qpdf"))
        all.push_back({"qpdf --split-pages", [&](const std::string &out) {
                           return Exec({"qpdf", "--split-pages", source, out + "p-%d.pdf"});
                       }});
    if (HaveTool("pdftk"))
        all.push_back({"pdftk burst", [&](const std::string &out) {
                           return Exec({"pdftk", source, "burst", "output", out + "p-%04d.pdf"});
                       }});
    if (HaveTool("pdfseparate"))
        all.push_back({"pdfseparate", [&](const std::string &out) {
                           return Exec({"pdfseparate", source, out + "p-%d.pdf"});
                       }});
    if (HaveTool("mutool") && fs::exists(peers + "/mu_split.js"))
        all.push_back({"mutool mu_split.js", [&](const std::string &out) {
                           return Exec({"mutool", "run", peers + "/mu_split.js", source, out + "p"});
                       }});

    std::printf("source: %s\n", source.c_str());
    std::vector<Measure> results;
    for (const Contender &c : all) {
        const fs::path dir = work / std::to_string(results.size());
        fs::create_directories(dir);
        const std::string out = dir.string() + "/";
        results.push_back(RunChild([&] { return c.run(out); }));
        size_t files = 0;
        for (const auto &e : fs::directory_iterator(dir))
            files += e.is_regular_file();
        const Measure &m = results.back();
        std::printf("%-22s %8.2f s %9ld KB  %zu files%s\n", c.name.c_str(), m.seconds, m.peakKb, files,
                    m.timedOut ? "  (stopped at the time limit)"
                    : m.ok     ? ""
                               : "  (FAILED)");
        fs::remove_all(dir);
    }
    fs::remove_all(work);
    bench::PrintRatios(results, all);
    return results.front().ok ? 0 : 1;
}

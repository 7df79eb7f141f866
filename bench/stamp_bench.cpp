// Stamping a text on every page of a large real-world PDF, beside the
// tools a user would pick instead, on the same file in the same run:
//   tolvane   the watermark pass of the jobs (incremental update in place)
//   qpdf      qpdf IN --overlay STAMP --repeat=1 -- OUT
//   pdftk     pdftk IN multistamp STAMP output OUT
//   mupdf     cp IN OUT && mutool run mu_stamp.js OUT (incremental, in place)
// Each runs in a child process of its own; the median wall time of the runs
// and the largest peak resident size are printed, with ratios to ours. The
// same is done again on the file's pages as a job of ours writes them,
// which is what the watermark pass stamps in the application.
//
//   stamp_bench [source.pdf] [runs, 5]
//
// Input: the first argument, else $TOLVANE_BENCH_PDF, else the R reference
// manual where r-doc-pdf installs it or where bench/fetch-real-pdf
// unpacks it. The peers' scripts are taken
// from $TOLVANE_BENCH_PEERS, else ../shared/bench/peers (make bench runs
// from the top of the repository). A peer that is not installed is
// skipped (bench/install-peers installs them).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "Settings.h"
#include "WatermarkPass.h"

namespace fs = std::filesystem;

namespace {

using bench::Exec;
using bench::HaveTool;
using bench::Measure;
using bench::RunChild;

bool CopyFile(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

struct Contender {
    std::string name;
    std::string tool;  // must be on PATH; "" for ours
    std::function<int()> run;
};

}  // namespace

// Writes every page of `in` into a new file of ours: what the watermark
// pass of a job stamps (a file with a cross-reference table, no object
// streams).
bool WriteOwnCopy(const std::string &in, const std::string &out)
{
    PdfDocument source, copy;
    if (source.Open(in.c_str(), nullptr, nullptr, nullptr, 0) != 1)
        return false;
    if (copy.Create(out.c_str(), 14) != 1)
        return false;
    for (int i = 1; i <= source.GetPageCount(); ++i)
        if (copy.Add(source.SelectPage(i), -1, -1) != 1)
            return false;
    return copy.CopyCatalog(&source) == 1 && copy.Close() == 1;
}

// One table: every contender stamps `in` `runs` times.
void RunRound(const std::string &label, const std::string &in, const std::string &out, const fs::path &stamp,
              const fs::path &peers, const tolvane::WatermarkSettings &w, int runs)
{
    std::vector<Contender> contenders = {
        {"tolvane", "",
         [&] {
             if (!CopyFile(in, out))
                 return 1;
             return tolvane::StampWatermark(out, w, "") == 1 ? 0 : 1;
         }},
        {"qpdf", "qpdf",
         [&] {
             return Exec({"qpdf", in, "--overlay", stamp.string(), "--repeat=1", "--", out});
         }},
        {"pdftk", "pdftk",
         [&] {
             return Exec({"pdftk", in, "multistamp", stamp.string(), "output", out});
         }},
        {"mupdf", "mutool",
         [&] {
             if (!CopyFile(in, out))
                 return 1;
             return Exec({"mutool", "run", (peers / "mu_stamp.js").string(), out});
         }},
    };

    std::printf("\n%s: %s (%.1f MB), %d runs each\n", label.c_str(), in.c_str(), fs::file_size(in) / 1e6, runs);
    std::printf("%-8s %10s %10s %10s %10s\n", "tool", "median s", "peak MB", "time/ours", "mem/ours");
    Measure ours, fastest;
    std::string fastestName;
    for (const Contender &c : contenders) {
        if (!c.tool.empty() && !HaveTool(c.tool)) {
            std::printf("%-8s   skipped (not installed: bench/install-peers)\n", c.name.c_str());
            continue;
        }
        if (!c.tool.empty() && (peers.empty() || !fs::exists(stamp))) {
            std::printf("%-8s   skipped (no peer scripts: set TOLVANE_BENCH_PEERS)\n", c.name.c_str());
            continue;
        }
        std::vector<double> times;
        Measure m;
        m.ok = true;
        for (int r = 0; r < runs; ++r) {
            Measure one = RunChild(c.run);
            if (!one.ok) {
                m.ok = false;
                break;
            }
            times.push_back(one.seconds);
            m.peakKb = std::max(m.peakKb, one.peakKb);
        }
        if (!m.ok) {
            std::printf("%-8s   failed\n", c.name.c_str());
            continue;
        }
        std::sort(times.begin(), times.end());
        m.seconds = times[times.size() / 2];
        if (c.tool.empty()) {
            ours = m;
        } else if (!fastest.ok || m.seconds < fastest.seconds) {
            fastest = m;
            fastestName = c.name;
        }
        double tr = ours.ok && ours.seconds > 0 ? m.seconds / ours.seconds : 0;
        double mr = ours.ok && ours.peakKb > 0 ? double(m.peakKb) / ours.peakKb : 0;
        std::printf("%-8s %10.3f %10.1f %10.2f %10.2f\n", c.name.c_str(), m.seconds, m.peakKb / 1024.0, tr, mr);
    }
    if (ours.ok && fastest.ok)
        std::printf("ours against the fastest peer (%s): %.2fx its time, %.2fx its peak memory\n", fastestName.c_str(),
                    ours.seconds / fastest.seconds, double(ours.peakKb) / fastest.peakKb);
}

int main(int argc, char **argv)
{
    char pattern[] = "/tmp/tolvane-stamp-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path work = pattern;
    const std::string source = bench::FindSource(argc, argv);
    if (source.empty() || !fs::exists(source)) {
        // Not an error: the other benchmarks of a run still go on.
        std::printf("stamp bench: no source PDF%s (run bench/fetch-real-pdf, or pass a path)\n",
                    source.empty() ? "" : (" at " + source).c_str());
        fs::remove_all(work);
        return 0;
    }
    const fs::path input = source;
    const fs::path peersFolder = bench::PeersFolder();
    const fs::path peers = fs::exists(peersFolder / "mu_stamp.js") ? peersFolder : fs::path();
    const fs::path stamp = work / "stamp.pdf";
    if (!peers.empty())
        RunChild([&] { return Exec({"python3", (peers / "make_stamp_pdf.py").string(), stamp.string()}); });
    const std::string out = (work / "out.pdf").string();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    tolvane::WatermarkSettings w;
    w.enabled = true;
    w.text = "DRAFT";
    w.fontSize = 72;
    w.color = 0x999999;
    w.position = 8;
    w.rotation = 45;

    RunRound("the real-world file as it is", input.string(), out, stamp, peers, w, runs);
    const std::string own = (work / "own.pdf").string();
    if (RunChild([&] { return WriteOwnCopy(input.string(), own) ? 0 : 1; }).ok)
        RunRound("its pages as a job of ours writes them", own, out, stamp, peers, w, runs);
    else
        std::printf("\nthe copy of the pages could not be written\n");
    fs::remove_all(work);
    return 0;
}

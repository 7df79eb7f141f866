// The split and delete jobs on a large real-world PDF beside the tools a
// user would pick instead (qpdf, pdftk, MuPDF), on the same file in the
// same run: wall time (median of the runs) and peak memory of each, and
// our ratios to the best peer.
//
//   jobs_bench [source.pdf] [runs] [time limit per run in seconds, 600]
// Without a source: $TOLVANE_BENCH_PDF, then R's 2,415-page reference
// manual where r-doc-pdf installs it or where bench/fetch-real-pdf
// unpacks it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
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
#include "DeleteJob.h"
#include "JobSink.h"
#include "SplitJob.h"

namespace fs = std::filesystem;
using namespace tolvane;

namespace {

using bench::Exec;
using bench::FindSource;
using bench::HaveTool;
using bench::Measure;

// Seconds one contender may take before it is stopped; a split of a large
// document into thousands of files can take very long with a slow copier.
unsigned gTimeLimit = 600;

// Reads gTimeLimit at each call, so the limit that main takes from the command line holds for all
// tables.
Measure RunChild(const std::function<int()> &work) { return bench::RunChild(work, gTimeLimit); }

// The contenders written in main return 0 for success and 1 for failure, or hand on what Exec
// returns.
struct Contender {
    std::string name;
    std::function<int(const std::string &out)> run;  // in the child; out is an empty folder
};

// Expects our own contender first, since the ratios set entry 0 against the entries after it, and
// runs of at least 1, since the median needs one time to pick.
void Compare(const std::string &operation, const std::vector<Contender> &contenders, int runs,
             const std::string &scratch)
{
    std::printf("\n%s\n", operation.c_str());
    std::vector<Measure> results;
    for (const Contender &c : contenders) {
        std::vector<double> times;
        Measure best;
        best.ok = true;
        // The folder is emptied before the child is started, so the clearing is in no measured
        // time and no run finds files of the one before.
        for (int r = 0; r < runs; ++r) {
            fs::remove_all(scratch);
            fs::create_directories(scratch);
            Measure m = RunChild([&] { return c.run(scratch + "/"); });
            times.push_back(m.seconds);
            // Memory counts at its worst over the runs, while time counts at its median. One
            // failed run marks the whole row as failed.
            best.peakKb = std::max(best.peakKb, m.peakKb);
            best.ok = best.ok && m.ok;
            best.timedOut = best.timedOut || m.timedOut;
            // After a run that hit the limit the remaining ones are dropped, so a slow contender
            // costs the limit once per table and not once per run.
            if (m.timedOut)
                break;
        }
        std::sort(times.begin(), times.end());
        // Of three times this takes index 1, the middle one; of an even number it takes the upper
        // of the two middle ones. If the second run was stopped, two times are left and the slower
        // one is shown.
        best.seconds = times[times.size() / 2];
        results.push_back(best);
        std::printf("  %-22s %8.3f s %9ld KB%s\n", c.name.c_str(), best.seconds, best.peakKb,
                    best.timedOut ? "  (stopped at the time limit)"
                    : best.ok     ? ""
                                  : "  (failed)");
    }
    double peerTime = 0;
    long peerMem = 0;
    // Starts at 1 to leave ourselves out. Time and memory are searched separately, so the two
    // minima can come from different peers; 0 means that no peer has counted yet.
    for (size_t i = 1; i < results.size(); ++i) {
        if (!results[i].ok)
            continue;
        if (peerTime == 0 || results[i].seconds < peerTime)
            peerTime = results[i].seconds;
        if (peerMem == 0 || results[i].peakKb < peerMem)
            peerMem = results[i].peakKb;
    }
    // With no successful peer peerTime stays 0, nothing is printed and nothing is divided by it.
    // When ours was stopped its full time is unknown, so the ratio is printed as a lower bound.
    if (peerTime > 0 && results[0].timedOut)
        std::printf("  tolvane / fastest peer: time above %.2f (stopped), peak memory not comparable\n",
                    results[0].seconds / peerTime);
    else if (peerTime > 0)
        std::printf("  tolvane / fastest peer: time %.2f, peak memory / smallest peer: %.2f\n",
                    results[0].seconds / peerTime, double(results[0].peakKb) / double(peerMem));
}

// Gets the count from pdfinfo's "Pages:" line, of which sed leaves just the number.
int CountPages(const std::string &path)
{
    int pages = 0;
    std::string cmd = "pdfinfo '" + path + "' 2>/dev/null | sed -n 's/^Pages: *//p'";
    if (FILE *p = popen(cmd.c_str(), "r")) {
        // Without pdfinfo, or without that line, there is no number to read and the count is 0.
        if (std::fscanf(p, "%d", &pages) != 1)
            pages = 0;
        pclose(p);
    }
    return pages;
}

}  // namespace

int main(int argc, char **argv)
{
    // Line buffering sends each finished line out at once, even into a pipe or a file, so the
    // table can be followed and no finished line waits in the buffer when a child starts.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string source = FindSource(argc, argv);
    // atoi gives 0 for text that is no number, and the lower bound turns that into one run.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The same bound applies here: 0 means one second, not "no limit".
    if (argc > 3)
        gTimeLimit = static_cast<unsigned>(std::max(1, std::atoi(argv[3])));
    if (source.empty() || !fs::exists(source)) {
        std::printf("jobs bench: no source PDF%s (run bench/fetch-real-pdf, or pass a path)\n",
                    source.empty() ? "" : (" at " + source).c_str());
        return 0;
    }
    const int pages = CountPages(source);
    std::printf("jobs bench: %s, %d pages, median of %d runs\n", source.c_str(), pages, runs);
    // Compare deletes this folder with all its contents before each run, so nothing that must last
    // may be put in it.
    const std::string scratch = fs::temp_directory_path().string() + "/tolvane-jobs-bench";
    const std::string peers = bench::PeersFolder();
    const bool qpdf = HaveTool("qpdf"), pdftk = HaveTool("pdftk"), mutool = HaveTool("mutool");
    const int n = 10;
    // For 2,415 pages this is "1-100,500,1207-1306", 201 pages in three pieces. The source needs
    // at least 500 pages for all of them to exist.
    const std::string list = "1-100,500," + std::to_string(pages / 2) + "-" + std::to_string(pages / 2 + 99);
    // The complement of pages 10-19, for the tools that are told what to keep and not what to
    // delete.
    const std::string keep = "1-9,20-" + std::to_string(pages);

    // Builds one contender function per mode. The mode is captured by value because the parameter
    // is gone once split returns; the rest refers to locals of main, which outlive the Compare
    // calls.
    auto split = [&](int mode) {
        return [&, mode](const std::string &out) {
            SplitJobInputs in;
            in.source = source;
            in.outputFolder = out;
            in.mode = mode;
            in.everyText = std::to_string(n);
            in.pageListText = list;
            NullJobSink sink;
            SplitJob job(in, sink);
            job.RunSplit();
            // One written file is enough for success here; the number of files is not checked.
            return job.Written().empty() ? 1 : 0;
        };
    };

    std::vector<Contender> singles = {{"tolvane", split(SplitJob::kSinglePages)}};
    if (qpdf)
        singles.push_back({"qpdf --split-pages", [&](const std::string &out) {
                               // The out path ends in a slash, and %d is filled in by qpdf, not by
                               // this program.
                               return Exec({"qpdf", "--split-pages", source, out + "p-%d.pdf"});
                           }});
    if (pdftk)
        singles.push_back({"pdftk burst", [&](const std::string &out) {
                               return Exec({"pdftk", source, "burst", "output", out + "p-%04d.pdf"});
                           }});
    if (mutool)
        singles.push_back({"mutool mu_split.js", [&](const std::string &out) {
                               return Exec({"mutool", "run", peers + "/mu_split.js", source, out + "p"});
                           }});
    Compare("split into single pages", singles, runs, scratch);

    // At 10 pages a file, 2,415 pages make 242 files, the last one with 5 pages.
    std::vector<Contender> groups = {{"tolvane", split(SplitJob::kEveryN)}};
    if (qpdf)
        groups.push_back({"qpdf --split-pages=10", [&](const std::string &out) {
                              return Exec({"qpdf", "--split-pages=" + std::to_string(n), source, out + "p-%d.pdf"});
                          }});
    Compare("split every " + std::to_string(n) + " pages", groups, runs, scratch);

    std::vector<Contender> extract = {{"tolvane", split(SplitJob::kPageList)}};
    if (qpdf)
        extract.push_back({"qpdf --pages", [&](const std::string &out) {
                               // The "." stands for the input file already named, and the whole
                               // list goes in as one argument.
                               return Exec({"qpdf", source, "--pages", ".", list, "--", out + "out.pdf"});
                           }});
    if (pdftk) {
        std::vector<std::string> argv = {"pdftk", source, "cat"};
        // pdftk wants each range as an argument of its own, so the list is cut at its commas. The
        // last piece has no comma after it: it takes the rest, and start moves to the end to
        // finish the loop.
        for (size_t start = 0; start < list.size();) {
            size_t comma = list.find(',', start);
            argv.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            start = comma == std::string::npos ? list.size() : comma + 1;
        }
        // argv is captured by copy, since this vector ends with the block, before Compare calls
        // the function.
        extract.push_back({"pdftk cat", [&, argv](const std::string &out) {
                               // The captured vector is const inside the lambda, so each run adds
                               // its output path to a fresh copy.
                               auto a = argv;
                               a.insert(a.end(), {"output", out + "out.pdf"});
                               return Exec(a);
                           }});
    }
    if (mutool)
        extract.push_back({"mutool merge", [&](const std::string &out) {
                               return Exec({"mutool", "merge", "-o", out + "out.pdf", source, list});
                           }});
    Compare("extract pages " + list, extract, runs, scratch);

    // Both ends of the span count, so ten pages go and 2,415 become 2,405.
    std::vector<Contender> del = {{"tolvane", [&](const std::string &out) {
                                       DeleteJobInputs in;
                                       in.source = source;
                                       in.outputPath = out + "out.pdf";
                                       in.mode = DeleteJob::kSpan;
                                       in.fromText = "10";
                                       in.toText = "19";
                                       NullJobSink sink;
                                       return DeleteJob(in, sink).RunDelete().kind == JobOutcome::Kind::kWritten ? 0
                                                                                                                 : 1;
                                   }}};
    if (qpdf)
        del.push_back({"qpdf --pages", [&](const std::string &out) {
                           return Exec({"qpdf", source, "--pages", ".", keep, "--", out + "out.pdf"});
                       }});
    if (pdftk)
        del.push_back({"pdftk cat", [&](const std::string &out) {
                           // "end" is pdftk's own word for the last page, so this call does not
                           // depend on the page count.
                           return Exec({"pdftk", source, "cat", "1-9", "20-end", "output", out + "out.pdf"});
                       }});
    if (mutool)
        del.push_back({"mutool merge", [&](const std::string &out) {
                           return Exec({"mutool", "merge", "-o", out + "out.pdf", source, keep});
                       }});
    Compare("delete pages 10-19", del, runs, scratch);

    fs::remove_all(scratch);
    // A failed or stopped contender shows only in its table row; the exit status stays 0.
    return 0;
}

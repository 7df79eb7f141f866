// Merges ten PDF files into one through the merge job, and in the same run
// with each peer: qpdf --empty --pages, pdfunite and mutool merge. Two
// inputs: ten copies of a large real document (each copy a file of its
// own, so no tool can take two for one) and ten small real files. Prints
// each contender's wall time and peak memory, and our ratio to each.
//
//   merge_bench [large.pdf] [time limit per contender in seconds, 300]
// Without a source: $TOLVANE_BENCH_PDF, then R's reference manual where
// r-doc-pdf installs it or where bench/fetch-real-pdf unpacks it; the
// small files are the other manuals beside it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "BenchProcess.h"
#include "MergeJob.h"

namespace fs = std::filesystem;

namespace {

using bench::HaveTool;

unsigned gTimeLimit = 300;

class QuietSink : public tolvane::MergeJobSink {
public:
    void Progress(int) override {}
    bool StopRequested() override { return false; }
    void OutputChosen(const std::string &) override {}
    void EntryStarted(int) override {}
    void EntryFinished(int, bool ok) override { failed_ += !ok; }
    int failed_ = 0;
};

// The merge as the Merge page runs it: every page of every entry.
int OurMerge(const std::vector<std::string> &inputs, const std::string &out)
{
    tolvane::MergeJobInputs in;
    for (const std::string &p : inputs) {
        tolvane::MergeEntry e;
        e.path = p;
        in.entries.push_back(e);
    }
    in.outputPath = out;
    in.overwrite = true;
    QuietSink sink;
    const tolvane::JobOutcome outcome = tolvane::MergeJob(in, sink).RunMerge();
    return outcome.kind == tolvane::JobOutcome::Kind::kWritten && sink.failed_ == 0 ? 0 : 1;
}

// Each contender `rounds` times, in turns; its median time and its
// largest peak are what count (a tenth of a second is easily disturbed on
// a shared machine).
void RunCase(const std::string &title, const std::vector<std::string> &inputs, const fs::path &work, int rounds)
{
    struct Contender {
        std::string name;
        std::function<int(const std::string &)> run;
    };
    std::vector<Contender> all = {
        {"tolvane (merge job)", [&](const std::string &out) { return OurMerge(inputs, out); }}};
    if (HaveTool("qpdf"))
        all.push_back({"qpdf --empty --pages", [&](const std::string &out) {
                           std::vector<std::string> argv = {"qpdf", "--empty", "--pages"};
                           argv.insert(argv.end(), inputs.begin(), inputs.end());
                           argv.insert(argv.end(), {"--", out});
                           return bench::Exec(argv);
                       }});
    if (HaveTool("pdfunite"))
        all.push_back({"pdfunite", [&](const std::string &out) {
                           std::vector<std::string> argv = {"pdfunite"};
                           argv.insert(argv.end(), inputs.begin(), inputs.end());
                           argv.push_back(out);
                           return bench::Exec(argv);
                       }});
    if (HaveTool("mutool"))
        all.push_back({"mutool merge", [&](const std::string &out) {
                           std::vector<std::string> argv = {"mutool", "merge", "-o", out};
                           argv.insert(argv.end(), inputs.begin(), inputs.end());
                           return bench::Exec(argv);
                       }});

    std::printf("%s%s\n", title.c_str(),
                rounds > 1 ? (" (median of " + std::to_string(rounds) + " runs each)").c_str() : "");
    std::vector<std::vector<bench::Measure>> runs(all.size());
    std::vector<unsigned long long> bytes(all.size(), 0);
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string out = (work / ("out-" + std::to_string(i) + ".pdf")).string();
            runs[i].push_back(bench::RunChild([&] { return all[i].run(out); }, gTimeLimit));
            std::error_code ec;
            bytes[i] = fs::file_size(out, ec);
            if (ec)
                bytes[i] = 0;
            fs::remove(out, ec);
        }
    }
    std::vector<bench::Measure> results;
    for (size_t i = 0; i < all.size(); ++i) {
        std::vector<bench::Measure> &mine = runs[i];
        std::sort(mine.begin(), mine.end(),
                  [](const bench::Measure &a, const bench::Measure &b) { return a.seconds < b.seconds; });
        bench::Measure m = mine[mine.size() / 2];
        for (const bench::Measure &each : mine) {
            m.peakKb = std::max(m.peakKb, each.peakKb);
            m.ok = m.ok && each.ok;
            m.timedOut = m.timedOut || each.timedOut;
        }
        results.push_back(m);
        std::printf("  %-22s %8.2f s %9ld KB %10llu bytes%s\n", all[i].name.c_str(), m.seconds, m.peakKb, bytes[i],
                    m.timedOut ? "  (stopped at the time limit)"
                    : m.ok     ? ""
                               : "  (FAILED)");
    }
    bench::PrintRatios(results, all, "  ");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::atoi(argv[2]) > 0)
        gTimeLimit = unsigned(std::atoi(argv[2]));
    const std::string source = bench::RequireSource(argc, argv);
    if (source.empty())
        return 2;
    const fs::path work = fs::temp_directory_path() / ("tolvane-merge-bench-" + std::to_string(getpid()));
    fs::create_directories(work);

    std::vector<std::string> large;
    for (int i = 0; i < 10; ++i) {
        const fs::path copy = work / ("large-" + std::to_string(i) + ".pdf");
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        large.push_back(copy.string());
    }
    // The small files: the PDFs under 2 MB beside the large one, taken in
    // name order, as many times over as it takes to have ten.
    std::vector<std::string> beside;
    for (const auto &e : fs::directory_iterator(fs::path(source).parent_path()))
        if (e.path().extension() == ".pdf" && e.is_regular_file() && e.file_size() < (2u << 20))
            beside.push_back(e.path().string());
    std::sort(beside.begin(), beside.end());
    std::vector<std::string> small;
    for (size_t i = 0; !beside.empty() && i < 10; ++i) {
        const fs::path copy = work / ("small-" + std::to_string(i) + ".pdf");
        fs::copy_file(beside[i % beside.size()], copy, fs::copy_options::overwrite_existing);
        small.push_back(copy.string());
    }

    std::printf("source: %s\n", source.c_str());
    RunCase("ten copies of " + fs::path(source).filename().string(), large, work, 1);
    if (!small.empty())
        RunCase("ten small files from " + fs::path(source).parent_path().string(), small, work, 5);
    fs::remove_all(work);
    return 0;
}

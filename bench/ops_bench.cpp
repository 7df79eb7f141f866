// The three jobs a user runs on a big source, timed through the jobs
// library as the window runs them: split into single pages, delete pages
// 10-19, stamp a text on every page (the watermark pass, an incremental
// update of the file in place).
//
//   ops_bench split IN OUTDIR      one output per page in OUTDIR
//   ops_bench delete IN OUT        IN without pages 10-19, as OUT
//   ops_bench stamp FILE           FILE stamped in place
//   ops_bench generate OUT PAGES   a source of PAGES pages, from our writer
//   ops_bench                      all three on a generated 2,000-page
//                                  source, each in a process of its own,
//                                  with wall time and peak memory
//
// bench/compare runs the single operations beside the peers' tools.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "DeleteJob.h"
#include "JobSink.h"
#include "SplitJob.h"
#include "WatermarkPass.h"
#include "WriterContext.h"

namespace fs = std::filesystem;
using namespace tolvane;

namespace {

int Split(const std::string &in, const std::string &folder)
{
    SplitJobInputs inputs;
    inputs.source = in;
    inputs.outputFolder = folder;
    inputs.mode = SplitJob::kSinglePages;
    NullJobSink sink;
    SplitJob job(inputs, sink);
    job.RunSplit();
    return job.Written().empty() ? 1 : 0;
}

int Delete(const std::string &in, const std::string &out)
{
    DeleteJobInputs inputs;
    inputs.source = in;
    inputs.outputPath = out;
    inputs.mode = DeleteJob::kSpan;
    inputs.fromText = "10";
    inputs.toText = "19";
    NullJobSink sink;
    DeleteJob job(inputs, sink);
    return job.RunDelete().kind == JobOutcome::Kind::kWritten ? 0 : 1;
}

int Stamp(const std::string &file)
{
    WatermarkSettings w;
    w.enabled = true;
    w.text = "DRAFT";
    w.fontSize = 72;
    w.rotation = 45;
    w.position = 4;
    return StampWatermark(file, w, "") == 1 ? 0 : 1;
}

// A source of `pages` letter pages, each with its own content stream of
// paths and rectangles.
int Generate(const std::string &out, int pages)
{
    WriterContext *ctx = CreateWriter(out.c_str(), 14);
    if (!ctx)
        return 1;
    std::string content;
    for (int i = 0; i < pages; ++i) {
        BeginPage(ctx, 612, 792, 0);
        content.clear();
        for (int k = 0; k < 40; ++k)
            content += "0." + std::to_string(k % 10) + " g " + std::to_string(30 + k * 13) + " " +
                       std::to_string(40 + (i * 7 + k * 17) % 700) + " 120 8 re f\n";
        content += "1 0 0 RG 4 w 20 20 m 592 772 l S\n";
        WriteContentText(ctx, content.c_str());
        EndPage(ctx);
    }
    return CloseWriterContext(ctx) == 1 ? 0 : 1;
}

// Runs one operation in a child process; prints its wall time and peak
// memory.
bool Measure(const char *label, const std::function<int()> &op)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(op());
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return false;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("ops: %-8s %7.3f s  %7.1f MB%s\n", label, seconds, usage.ru_maxrss / 1024.0, ok ? "" : "  FAILED");
    return ok;
}

int RunAll()
{
    const fs::path dir = fs::temp_directory_path() / ("tolvane-ops-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "split");
    const std::string in = (dir / "in.pdf").string();
    const std::string stamped = (dir / "stamp.pdf").string();
    const int pages = 2000;
    bool ok = Generate(in, pages) == 0;
    std::printf("ops: source of %d pages, %.1f MB\n", pages, ok ? fs::file_size(in) / 1e6 : 0.0);
    ok = ok && Measure("split", [&] { return Split(in, (dir / "split").string()); });
    ok = Measure("delete", [&] { return Delete(in, (dir / "delete.pdf").string()); }) && ok;
    fs::copy_file(in, stamped);
    ok = Measure("stamp", [&] { return Stamp(stamped); }) && ok;
    fs::remove_all(dir);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 1)
        return RunAll();
    const std::string op = argv[1];
    if (op == "split" && argc == 4) {
        fs::create_directories(argv[3]);
        return Split(argv[2], argv[3]);
    }
    if (op == "delete" && argc == 4)
        return Delete(argv[2], argv[3]);
    if (op == "stamp" && argc == 3)
        return Stamp(argv[2]);
    if (op == "generate" && argc == 4)
        return Generate(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: ops_bench [split IN OUTDIR | delete IN OUT | stamp FILE | generate OUT PAGES]\n");
    return 2;
}

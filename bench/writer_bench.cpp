// Writes a 10,000-page document (one short content stream per page) and
// prints pages per second and the peak memory of the process.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "WriterContext.h"

int main(int argc, char **argv)
{
    const int pages = 10000;
    std::string path = argc > 1 ? argv[1] : "/tmp/tolvane_writer_bench.pdf";
    auto start = std::chrono::steady_clock::now();
    WriterContext *ctx = CreateWriter(path.c_str(), 14);
    if (!ctx) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return 1;
    }
    for (int i = 0; i < pages; ++i) {
        BeginPage(ctx, 595, 842, 0);
        WriteContentText(ctx, "0 0 m 595 842 l S 10 10 100 100 re f ");
        EndPage(ctx);
    }
    int result = CloseWriterContext(ctx);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("writer: %d pages in %.3f s, %.0f pages/s, peak memory %ld KB, close %d\n", pages, seconds,
                pages / seconds, long(usage.ru_maxrss), result);
    std::remove(path.c_str());
    return result == 1 ? 0 : 1;
}

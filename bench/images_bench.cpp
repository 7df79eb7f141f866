// Pictures onto pages, one per page, beside img2pdf in the same run: 200
// JPEGs (passed through) and 200 PNGs (IDAT passed through), each on a
// page of its own size, into one PDF.
//   tolvane   OpenImageFile, a page of the image's size, PlaceImage, CloseImage
//   img2pdf   img2pdf FILES... -o OUT
//   baseline  the same 400 pages without their images: the engine's own
//             peak, against which one image's decoded size is the memory
//             allowance (a file output takes the writer's buffer whenever
//             it is full, so the images need not add up)
// Each runs in a child process of its own; the median wall time and the
// largest peak resident size are printed.
//
//   images_bench [runs, 5] [width, 1024] [height, 768]
//
// The images are made here (netpbm's pnmtojpeg and pnmtopng); a missing
// tool or peer is reported and skipped.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "ImageApi.h"
#include "WriterContext.h"

namespace fs = std::filesystem;

namespace {

using bench::Exec;
using bench::Measure;
using bench::RunChild;

// A picture of its own for each index: gradients, a few shapes and some
// noise, so that the encoders have work like a photograph's.
void WritePicture(const fs::path &path, int index, int w, int h)
{
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    ppm.reserve(ppm.size() + size_t(w) * h * 3);
    unsigned seed = 2166136261u ^ unsigned(index);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            int noise = int(seed >> 28);
            bool disc = (x - w / 2) * (x - w / 2) + (y - h / 3) * (y - h / 3) < (h / 4 + index % 50) * (h / 4);
            ppm += char(((x * 255) / w + index * 7 + noise) & 255);
            ppm += char(((y * 255) / h + noise) & 255);
            ppm += char((disc ? 200 : (x + y + index) / 4) & 255);
        }
    std::ofstream(path, std::ios::binary) << ppm;
}

bool MakeImages(const fs::path &dir, int w, int h, std::vector<std::string> &files)
{
    const fs::path ppm = dir / "p.ppm";
    for (int i = 0; i < 200; ++i) {
        WritePicture(ppm, i, w, h);
        std::string jpg = (dir / ("j" + std::to_string(i) + ".jpg")).string();
        std::string png = (dir / ("p" + std::to_string(i) + ".png")).string();
        std::string cmd = "pnmtojpeg -quality 85 '" + ppm.string() + "' > '" + jpg + "' && pnmtopng '" + ppm.string() +
                          "' > '" + png + "'";
        if (std::system(cmd.c_str()) != 0)
            return false;
        files.push_back(jpg);
        files.push_back(png);
    }
    return true;
}

int WriteOurs(const std::vector<std::string> &files, const std::string &out, bool images)
{
    WriterContext *ctx = CreateWriter(out.c_str(), 14);
    if (!ctx)
        return 1;
    for (const std::string &f : files) {
        const bool jpeg = f.size() > 4 && f.compare(f.size() - 4, 4, ".jpg") == 0;
        int handle = images ? OpenImageFile(ctx, jpeg ? kImageJpeg : kImagePng, f.c_str(), nullptr) : -1;
        if (images && handle < 0)
            return 1;
        float w = images ? GetImageParameter(ctx, 1, handle) : 1024,
              h = images ? GetImageParameter(ctx, 2, handle) : 768;
        BeginPage(ctx, w, h, 0);
        if (images)
            PlaceImage(ctx, handle, 0, 0, 1);
        EndPage(ctx);
        if (images)
            CloseImage(ctx, handle);
    }
    return CloseWriterContext(ctx) == 1 ? 0 : 1;
}

Measure Median(const std::function<int()> &work, int runs)
{
    std::vector<double> times;
    Measure m;
    m.ok = true;
    for (int r = 0; r < runs && m.ok; ++r) {
        Measure one = RunChild(work, 600);
        m.ok = one.ok;
        times.push_back(one.seconds);
        m.peakKb = std::max(m.peakKb, one.peakKb);
    }
    std::sort(times.begin(), times.end());
    m.seconds = times[times.size() / 2];
    return m;
}

}  // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int w = argc > 2 ? std::atoi(argv[2]) : 1024, h = argc > 3 ? std::atoi(argv[3]) : 768;
    char pattern[] = "/tmp/tolvane-images-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path work = pattern;
    std::vector<std::string> files;
    if (!MakeImages(work, w, h, files)) {
        std::printf("images bench: the test images could not be made (netpbm missing?)\n");
        fs::remove_all(work);
        return 0;
    }
    const std::string out = (work / "out.pdf").string();
    std::printf("\n200 JPEGs and 200 PNGs of %d x %d, one per page, %d runs each\n", w, h, runs);
    std::printf("%-9s %10s %10s %10s\n", "tool", "median s", "peak MB", "time/ours");
    Measure ours = Median([&] { return WriteOurs(files, out, true); }, runs);
    Measure base = Median([&] { return WriteOurs(files, out, false); }, runs);
    auto row = [&](const char *name, const Measure &m) {
        if (!m.ok) {
            std::printf("%-9s   failed\n", name);
            return;
        }
        std::printf("%-9s %10.3f %10.1f %10.2f\n", name, m.seconds, m.peakKb / 1024.0,
                    ours.ok && ours.seconds > 0 ? m.seconds / ours.seconds : 0.0);
    };
    row("tolvane", ours);
    row("baseline", base);
    std::vector<std::string> argvPeer = {"img2pdf"};
    argvPeer.insert(argvPeer.end(), files.begin(), files.end());
    argvPeer.insert(argvPeer.end(), {"-o", out});
    if (std::system("command -v img2pdf >/dev/null 2>&1") == 0) {
        Measure peer = Median([&] { return Exec(argvPeer); }, runs);
        row("img2pdf", peer);
        if (ours.ok && peer.ok)
            std::printf("ours: %.2fx img2pdf's time; peak %.1f MB above the baseline (one decoded image: %.1f MB)\n",
                        ours.seconds / peer.seconds, (ours.peakKb - base.peakKb) / 1024.0, w * h * 3 / 1048576.0);
    } else {
        std::printf("img2pdf   skipped (not installed: bench/install-peers)\n");
    }
    fs::remove_all(work);
    return 0;
}

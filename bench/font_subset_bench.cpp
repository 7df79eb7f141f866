// Subsetting DejaVu Sans for its first 100, 1,000 and 3,000 characters,
// ours beside HarfBuzz's hb-subset (hinting kept by both), each run in a
// process of its own that reads the font and writes the subset file.
// Prints the median time of five runs and the size of each subset.
//
//   font_subset_bench [FONT]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "truetype/TrueTypeReader.h"
#include "truetype/TrueTypeSubset.h"

namespace fs = std::filesystem;
using namespace tolvane;

namespace {

std::vector<std::uint8_t> ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The font's characters in code order (its Windows subtable).
std::vector<std::uint32_t> Characters(const truetype::TrueTypeFont &font)
{
    std::vector<std::uint32_t> out;
    const truetype::WindowsCmap &w = font.windows;
    for (std::size_t i = 0; i < w.endCount.size(); ++i)
        for (std::uint32_t c = w.startCount[i]; c <= w.endCount[i] && c < 0xFFFF; ++c)
            if (font.CharToGlyphFormat4(c))
                out.push_back(c);
    return out;
}

int Ours(const std::string &fontPath, const std::vector<std::uint32_t> &chars, const std::string &out)
{
    std::vector<std::uint8_t> bytes = ReadAll(fontPath);
    truetype::TrueTypeFont font;
    if (!truetype::ReadTrueTypeFont(bytes.data(), bytes.size(), font))
        return 1;
    std::vector<std::uint16_t> glyphs = {0};
    for (std::uint32_t c : chars)
        glyphs.push_back(font.CharToGlyphFormat4(c));
    truetype::TrueTypeSubset subset;
    if (!truetype::BuildTrueTypeSubset(bytes.data(), bytes.size(), font, glyphs, subset))
        return 1;
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char *>(subset.bytes.data()), std::streamsize(subset.bytes.size()));
    return file ? 0 : 1;
}

int HbSubset(const std::string &fontPath, const std::vector<std::uint32_t> &chars, const std::string &out)
{
    std::string list = "--unicodes=";
    char hex[16];
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::snprintf(hex, sizeof hex, i ? ",%X" : "%X", chars[i]);
        list += hex;
    }
    std::string output = "--output-file=" + out;
    execlp("hb-subset", "hb-subset", fontPath.c_str(), list.c_str(), output.c_str(), static_cast<char *>(nullptr));
    return 127;
}

// Wall time of `work` in a child process, waited for without polling
// (these runs take milliseconds); negative when it failed.
double TimeChild(const std::function<int()> &work)
{
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(work());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    std::string fontPath = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<std::uint8_t> bytes = ReadAll(fontPath);
    truetype::TrueTypeFont font;
    if (!truetype::ReadTrueTypeFont(bytes.data(), bytes.size(), font)) {
        std::fprintf(stderr, "%s: not a font this reader takes\n", fontPath.c_str());
        return 1;
    }
    std::vector<std::uint32_t> all = Characters(font);
    fs::path dir = fs::temp_directory_path() / ("font_subset_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("| characters | ours | hb-subset | ours, bytes | hb-subset, bytes |\n|---|---|---|---|---|\n");
    for (std::size_t n : {std::size_t(100), std::size_t(1000), std::size_t(3000)}) {
        std::vector<std::uint32_t> chars(all.begin(), all.begin() + std::ptrdiff_t(std::min(n, all.size())));
        std::string oursOut = (dir / "ours.ttf").string(), hbOut = (dir / "hb.ttf").string();
        std::vector<double> ours, hb;
        bool ok = true;
        for (int run = 0; run < 5; ++run) {
            double a = TimeChild([&] { return Ours(fontPath, chars, oursOut); });
            double b = TimeChild([&] { return HbSubset(fontPath, chars, hbOut); });
            ok = ok && a >= 0 && b >= 0;
            ours.push_back(a);
            hb.push_back(b);
        }
        std::error_code e1, e2;
        auto oursSize = fs::file_size(oursOut, e1), hbSize = fs::file_size(hbOut, e2);
        std::printf("| %zu | %.1f ms | %.1f ms | %ju | %ju |%s\n", chars.size(), Median(ours) * 1000, Median(hb) * 1000,
                    std::uintmax_t(e1 ? 0 : oursSize), std::uintmax_t(e2 ? 0 : hbSize), ok ? "" : " (a run failed)");
    }
    fs::remove_all(dir);
    return 0;
}

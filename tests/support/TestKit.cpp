/*
 * Gives tests their file helpers and runs outside PDF tools, turning what those print or write
 * into values that are easy to compare. The checks, page information, text and rendering all go
 * through Run, which starts a process and collects its exit code and both output streams.
 * CompareRenders builds on RenderPage, which has pdftoppm write into a TempDir and reads the image
 * back, and on DecodePnm, which is needed only when the two images differ. Failures come back as
 * values such as an empty string, -1 or false.
 */
#include "TestKit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace testkit {

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tolvane-test-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer. path_ is set only when the folder was created.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()))
        path_ = buf.data();
}

TempDir::~TempDir()
{
    // An empty path means no folder was made, so there is nothing to remove. The error_code
    // overload reports a failed removal without throwing out of the destructor.
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

std::string TempDir::file(const std::string &name) const { return path_ + "/" + name; }

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushing before the test brings out errors from data still in the stream's buffer. A file
    // that could not be opened also ends up false here, since the stream is already in a failed
    // state.
    return bool(out.flush());
}

bool FileExists(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string FixturePath(const std::string &name) { return std::string(TOLVANE_FIXTURES_DIR) + "/" + name; }

std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir returns names in no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

size_t Count(const std::string &haystack, const std::string &needle)
{
    size_t n = 0;
    // Moving on by one character rather than by the needle's length is what counts overlaps: "aa"
    // is found twice in "aaa".
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// Spawns the program with its stdout and stderr on two pipes, reads both until they close, then
// reaps the child. exitCode stays -1 when the child could not be started.
CommandResult Run(const std::vector<std::string> &argv)
{
    CommandResult r;
    if (argv.empty())
        return r;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0)
        return r;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // The child has no use for the read ends. If it held them open, it would not get a broken pipe
    // once the parent stopped reading.
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char *> args;
    for (auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    // The argument array must end with a null pointer. Its other entries point into argv's
    // strings, which outlive the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copies of the write ends; while one is open, the reads below would
    // never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        // posix_spawnp returns the error number itself, so the message is made from rc and not
        // from errno.
        r.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return r;
    }
    // Both pipes are watched together. Draining one to its end first could hang: the child would
    // block on the other once that pipe was full, and neither side could go on.
    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts as readable because a closed pipe may still hold data, and its end is
            // only seen when read returns 0.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? r.out : r.err).append(buf, size_t(n));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished stream drops out while the other
                // is still being read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child has been reaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal maps to 128 plus its number, as shells do: signal 9 gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

QpdfCheck CheckWithQpdf(const std::string &path, const std::string &password)
{
    std::vector<std::string> argv = {"qpdf"};
    if (!password.empty())
        argv.push_back("--password=" + password);
    argv.push_back("--check");
    argv.push_back(path);
    CommandResult r = Run(argv);
    QpdfCheck c;
    c.output = r.out + r.err;
    // Exit code 3 means "warnings"; any WARNING line also fails the check.
    c.ok = r.exitCode == 0 && c.output.find("WARNING") == std::string::npos &&
           c.output.find("No syntax or stream encoding errors found") != std::string::npos;
    return c;
}

static std::string Trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::map<std::string, std::string> PdfInfo(const std::string &path, const std::string &password, bool boxes)
{
    std::vector<std::string> argv = {"pdfinfo"};
    if (!password.empty()) {
        argv.push_back("-upw");
        argv.push_back(password);
    }
    if (boxes) {
        argv.push_back("-box");
        argv.push_back("-f");
        argv.push_back("1");
        argv.push_back("-l");
        argv.push_back("100000");
    }
    argv.push_back(path);
    CommandResult r = Run(argv);
    std::map<std::string, std::string> info;
    if (r.exitCode != 0)
        return info;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first colon splits the line, so a value such as a time of "10:20:30" stays
        // whole. Lines without a colon are skipped, and a repeated name keeps its last value.
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        info[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    return info;
}

// Returns -1 when pdfinfo fails or prints no Pages field.
int PageCount(const std::string &path, const std::string &password)
{
    auto info = PdfInfo(path, password);
    auto it = info.find("Pages");
    return it == info.end() ? -1 : std::atoi(it->second.c_str());
}

std::string RenderPage(const std::string &path, int page, int dpi, const std::string &password, bool gray)
{
    // The folder is deleted on return, after ReadFile has already copied the image into the
    // result.
    TempDir dir;
    std::string prefix = dir.file("page");
    std::vector<std::string> argv = {"pdftoppm",           "-f", std::to_string(page), "-l",
                                     std::to_string(page), "-r", std::to_string(dpi),  "-singlefile"};
    if (gray)
        argv.push_back("-gray");
    if (!password.empty()) {
        argv.push_back("-upw");
        argv.push_back(password);
    }
    argv.push_back(path);
    argv.push_back(prefix);
    CommandResult r = Run(argv);
    if (r.exitCode != 0)
        return "";
    // With -singlefile pdftoppm adds no page number to the prefix, just the extension, which
    // depends on gray.
    return ReadFile(prefix + (gray ? ".pgm" : ".ppm"));
}

Image DecodePnm(const std::string &bytes)
{
    Image img;
    size_t pos = 0;
    // Returns the next header word, skipping blanks and # comments before it, and leaves pos on
    // the character that ended it.
    auto token = [&]() {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            } else if (isspace(static_cast<unsigned char>(bytes[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
        size_t b = pos;
        while (pos < bytes.size() && !isspace(static_cast<unsigned char>(bytes[pos])))
            ++pos;
        return bytes.substr(b, pos - b);
    };
    std::string magic = token();
    if (magic != "P6" && magic != "P5")
        return img;
    int w = std::atoi(token().c_str());
    int h = std::atoi(token().c_str());
    int maxval = std::atoi(token().c_str());
    // Exactly one byte is skipped, since the first pixel byte may itself have the value of a
    // blank.
    ++pos;  // the single blank after maxval
    int ch = magic == "P6" ? 3 : 1;
    // Checks that all samples are present before copying: a 2x3 P6 image needs 18 bytes after the
    // header. On any mismatch the image stays empty, with zero sizes.
    if (w <= 0 || h <= 0 || maxval != 255 || bytes.size() < pos + size_t(w) * h * ch)
        return img;
    img.width = w;
    img.height = h;
    img.channels = ch;
    img.pixels.assign(bytes.begin() + long(pos), bytes.begin() + long(pos + size_t(w) * h * ch));
    return img;
}

std::string CompareRenders(const std::string &a, int pageA, const std::string &b, int pageB, int dpi,
                           const std::string &passwordA, const std::string &passwordB)
{
    std::string ra = RenderPage(a, pageA, dpi, passwordA);
    std::string rb = RenderPage(b, pageB, dpi, passwordB);
    if (ra.empty())
        return "cannot render page " + std::to_string(pageA) + " of " + a;
    if (rb.empty())
        return "cannot render page " + std::to_string(pageB) + " of " + b;
    // Equal bytes settle the matter without decoding; the steps below only serve to describe a
    // difference.
    if (ra == rb)
        return "";
    Image ia = DecodePnm(ra), ib = DecodePnm(rb);
    if (ia.width != ib.width || ia.height != ib.height)
        return "render sizes differ: " + std::to_string(ia.width) + "x" + std::to_string(ia.height) + " vs " +
               std::to_string(ib.width) + "x" + std::to_string(ib.height);
    // Counts samples, not pixels, so one colour pixel can add up to three.
    size_t differing = 0;
    for (size_t i = 0; i < ia.pixels.size() && i < ib.pixels.size(); ++i)
        if (ia.pixels[i] != ib.pixels[i])
            ++differing;
    return std::to_string(differing) + " sample(s) differ";
}

std::string PdfText(const std::string &path, int page, const std::string &password)
{
    std::vector<std::string> argv = {"pdftotext", "-q"};
    if (page > 0) {
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    }
    if (!password.empty()) {
        argv.push_back("-upw");
        argv.push_back(password);
    }
    argv.push_back(path);
    // A dash as the output name makes pdftotext write to stdout, where Run collects it.
    argv.push_back("-");
    return Run(argv).out;
}

}  // namespace testkit

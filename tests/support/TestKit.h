// Test toolkit shared by every test program: temporary folders, whole-file
// reads and writes, and the real PDF readers that judge our output.
//
// Our PDFs are never checked with our own parser: qpdf and poppler's tools
// are independent readers, so a fault in the writer can't hide behind the
// same fault in a reader of ours.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testkit {

// A folder under $TMPDIR (or /tmp), removed with everything in it when
// the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string &name) const;

private:
    std::string path_;
};

std::string ReadFile(const std::string &path);  // whole file, "" when missing
bool WriteFile(const std::string &path, const std::string &bytes);
bool FileExists(const std::string &path);
std::string FixturePath(const std::string &name);  // tests/fixtures/<name>
// The names of the files in a folder, sorted, hidden ones ("." first) left
// out; empty when the folder can't be read.
std::vector<std::string> FilesIn(const std::string &folder);
// How often `needle` stands in `haystack`, overlaps counted (for objects
// and keys in a written file).
size_t Count(const std::string &haystack, const std::string &needle);

struct CommandResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs argv[0] with the arguments, no shell involved, capturing both
// output streams.
CommandResult Run(const std::vector<std::string> &argv);

// `qpdf --check` on the file. Passes only with exit code 0 and no warning;
// the returned text is qpdf's whole output for failure messages.
struct QpdfCheck {
    bool ok = false;
    std::string output;
};
QpdfCheck CheckWithQpdf(const std::string &path, const std::string &password = "");

// `pdfinfo` fields ("Pages", "PDF version", "Title", ...), trimmed.
// With `boxes`, also "Page    1 MediaBox" style lines of -box -f 1 -l N.
std::map<std::string, std::string> PdfInfo(const std::string &path, const std::string &password = "",
                                           bool boxes = false);
int PageCount(const std::string &path, const std::string &password = "");

// Renders one page with pdftoppm (gray or colour PPM at the given
// resolution) and returns the image file's bytes; "" when it fails.
std::string RenderPage(const std::string &path, int page, int dpi = 50, const std::string &password = "",
                       bool gray = false);

// A decoded PPM/PGM image.
struct Image {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels;
    bool valid() const { return width > 0 && height > 0; }
    const unsigned char *at(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }
};
Image DecodePnm(const std::string &bytes);

// Renders `pageA` of `a` and `pageB` of `b` with the same options and
// compares the pixels. Returns "" when identical, else a description.
std::string CompareRenders(const std::string &a, int pageA, const std::string &b, int pageB, int dpi = 50,
                           const std::string &passwordA = "", const std::string &passwordB = "");

// `pdftotext` of the whole file (or one page when page > 0).
std::string PdfText(const std::string &path, int page = 0, const std::string &password = "");

}  // namespace testkit

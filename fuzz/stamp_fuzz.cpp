// Text stamps with arbitrary fields and text: the first bytes set size,
// rotation, position, box, wrap, alignment, offsets, outline, link and the
// page's size and rotation (and the box of the real page it is also drawn
// on); the rest is the text with its macros. Each input
// is laid out through a checking target (balanced saves, finite numbers,
// one stream finished) and drawn on a page of an in-memory source.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "PdfDocument.h"
#include "SourceFuzzKit.h"
#include "StampCanvas.h"
#include "TextStampRenderer.h"

namespace {

class CheckingTarget : public StampDrawTarget {
public:
    int FindFont(const char *, bool) override { return 0; }
    void SetFont(int, double size) override { Check(size); }
    double StringWidth(const std::string &text, int, double size) override
    {
        double w = 0;
        for (unsigned char c : text)
            w += (c % 17 + 1) * size / 20;
        return w;
    }
    void SaveGraphicsState() override { ++level; }
    void RestoreGraphicsState() override
    {
        if (--level < 0)
            std::abort();
    }
    void Translate(double x, double y) override { Check(x), Check(y); }
    void Rotate(double d) override
    {
        if (!(d > 0 && d < 360))
            std::abort();
    }
    void SetRgbColor(double r, double g, double b) override
    {
        for (double c : {r, g, b})
            if (!(c >= 0 && c <= 1))
                std::abort();
    }
    void SetTextRendering(int) override {}
    void SetTextPos(double x, double y) override { Check(x), Check(y); }
    void Show(const std::string &) override
    {
        if (++lines > 1024)
            std::abort();
    }
    void NextLine() override {}
    void AddWebLink(const StampRect &r, const char *) override { Check(r); }
    void AddLocalLink(const StampRect &r, int page) override
    {
        Check(r);
        if (page < 1)
            std::abort();
    }
    void AddLaunchLink(const StampRect &r, const char *) override { Check(r); }
    void AddPdfLink(const StampRect &r, const char *, int page) override
    {
        Check(r);
        if (page < 1)
            std::abort();
    }
    int ContentStreamCount() override { return 1; }
    void FinishStampStream(int, int) override
    {
        if (++finished != 1 || level != 0)
            std::abort();
    }

    int level = 0, lines = 0, finished = 0;

private:
    static void Check(double v)
    {
        if (!std::isfinite(v))
            std::abort();
    }
    static void Check(const StampRect &r) { Check(r.x1), Check(r.y1), Check(r.x2), Check(r.y2); }
};

// Page dictionaries of the in-memory source: an ordinary page, and boxes
// of absurd size or origin (qpdf takes them), turned and not.
const char *const kPageBoxes[] = {
    "/MediaBox [0 0 600 800]",
    "/MediaBox [0 0 59000000000000000000.0 800]",
    "/MediaBox [0 0 600 800] /CropBox [-59000000000000000000.0 0 600 59000000000000000000.0]",
    "/MediaBox [0 0 59000000000000000000.0 59000000000000000000.0] /Rotate 90",
    "/MediaBox [0 0 600 800] /Rotate 59000000000000000000.0",
};

// A one-page source whose page has `box`, with a correct cross-reference.
std::string MakeSource(const char *box)
{
    std::string pdf = "%PDF-1.4\n";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        std::string("<< /Type /Page /Parent 2 0 R ") + box + " /Resources << >> >>",
    };
    size_t offsets[3];
    for (int i = 0; i < 3; ++i) {
        offsets[i] = pdf.size();
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

int Int(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return int(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    constexpr size_t kHead = 44;
    if (size < kHead)
        return 0;
    TextStamp s;
    const char *fonts[] = {"Times-Roman", "Courier-Bold", "Symbol", "ZapfDingbats", "NoSuchFont", nullptr};
    s.fontName = fonts[data[0] % 6];
    s.fontSize = Int(data + 1) % 4 == 0 ? Int(data + 1) : int8_t(data[1]);
    s.rotation = Int(data + 5);
    s.x = int8_t(data[9]) < -9 ? Int(data + 9) : int8_t(data[9]) % 10;
    s.y = int8_t(data[9]) < -9 ? Int(data + 13) : s.x;
    s.boxWidth = Int(data + 17) % 3 == 0 ? 0 : Int(data + 17) % 2000;
    s.boxHeight = Int(data + 21) % 3 == 0 ? 0 : Int(data + 21) % 2000;
    s.wordWrap = data[25] & 1;
    s.outline = data[25] & 2;
    s.background = data[25] & 4;
    s.alignment = 16 + data[26] % 3;
    s.xOffset = Int(data + 27);
    s.yOffset = Int(data + 31);
    s.color = Int(data + 35);
    s.linkKind = data[39] % 6;
    s.linkPage = int8_t(data[40]) * 1000;
    s.linkTarget = data[41] & 1 ? "target\\with\\slashes" : nullptr;
    std::string text(reinterpret_cast<const char *>(data + kHead), size - kHead);
    s.text = data[42] & 1 ? nullptr : text.c_str();

    StampPage page;
    page.geometry = {3 + data[43] % 200 * 10, 3 + data[43] / 2 * 10, 90 * (data[43] % 4)};
    page.pageCount = data[40] % 5;
    StampMacroInputs macros;
    macros.pageNumber = 1 + data[40] % 3;
    macros.pageCount = page.pageCount;
    macros.outputName = "/folder/out.pdf";
    CheckingTarget target;
    if (RenderTextStamp(s, page, macros, target) == 1 && target.finished != 1)
        std::abort();

    // The same stamp over the page of a real source file, updated in place
    // as the watermark pass does; the font byte's higher values pick the
    // page's box.
    const std::string path = fuzzkit::ScratchPath("stamp");
    {
        const std::string source = MakeSource(kPageBoxes[data[0] / 6 % (sizeof kPageBoxes / sizeof *kPageBoxes)]);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(source.data(), std::streamsize(source.size()));
        if (!f)
            return 0;
    }
    PdfDocument doc;
    if (doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0) == 1) {
        StampCanvas canvas;
        canvas.AddText(&s);
        doc.Add(&canvas, 1, 1);
        canvas.FreeDrawList();
        doc.Close();
    }
    std::remove(path.c_str());
    return 0;
}

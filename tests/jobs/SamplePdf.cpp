/*
 * Assembles a complete PDF in memory: the objects are first collected by number, then written out
 * in that order while their byte offsets are noted, and the cross-reference table and trailer are
 * built from those offsets. Nothing may be added to the text ahead of an object once its offset is
 * taken. The result depends only on the arguments, so equal calls give equal bytes.
 */
#include "SamplePdf.h"

#include "TestKit.h"

#include <map>
#include <vector>

namespace samplepdf {
namespace {

std::string PdfString(const std::string &s)
{
    std::string out = "(";
    for (char c : s) {
        // Parentheses and backslashes would end or alter a PDF literal string, so a(b becomes
        // (a\(b).
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

}  // namespace

std::string Make(int pages, const Info &info)
{
    // Objects: 1 catalog, 2 page tree, 3 font, 4 Info, then per page a
    // page object and its content stream.
    std::map<int, std::string> objects;
    std::string kids;
    for (int k = 1; k <= pages; ++k) {
        // Pages follow the four fixed objects in pairs: page 1 is object 5 with content 6, page 2
        // is 7 with content 8.
        int page = 3 + 2 * k, content = page + 1;
        kids += std::to_string(page) + " 0 R ";
        std::string n = std::to_string(k);
        // Cutting to four characters keeps two decimals: page 1 gets "0.37 0.61 0.5" and its box
        // starts at 33, 51.
        std::string rgb = std::to_string((k * 37 % 100) / 100.0).substr(0, 4) + " " +
                          std::to_string((k * 61 % 100) / 100.0).substr(0, 4) + " 0.5";
        std::string body = rgb + " rg " + std::to_string(10 + (k * 23) % 120) + " " +
                           std::to_string(10 + (k * 41) % 150) + " 60 30 re f\n0 g BT /F1 36 Tf 20 150 Td (" + n +
                           ") Tj ET\n";
        objects[content] = "<< /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
        // Heights cycle through 221, 222 and 220, so neighbouring pages differ in size too.
        objects[page] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 " + std::to_string(220 + k % 3) +
                        "] /Resources << /Font << /F1 3 0 R >> >> /Contents " + std::to_string(content) + " 0 R" +
                        (k % 3 == 0 ? " /Rotate 90" : "") + " >>";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[4] = "<< /Title " + PdfString(info.title) + " /Author " + PdfString(info.author) + " /Subject " +
                 PdfString(info.subject) + " /Keywords " + PdfString(info.keywords) + " /Creator " +
                 PdfString(info.creator) + " /Producer " + PdfString(info.producer) + " >>";

    std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // Indexed by object number, with slot 0 for the free entry. This works because the numbers run
    // from 1 without gaps: 3 pages make 10 objects and /Size 11.
    std::vector<size_t> offsets(objects.size() + 1, 0);
    for (auto &[num, body] : objects) {
        offsets[static_cast<size_t>(num)] = out.size();
        out += std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
    }
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets.size(); ++i) {
        std::string off = std::to_string(offsets[i]);
        // A cross-reference entry has to be exactly 20 bytes, hence the zero padding and the blank
        // before the newline. Object 1 starts at byte 15, written as 0000000015.
        out += std::string(10 - off.size(), '0') + off + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

bool Write(const std::string &path, int pages, const Info &info) { return testkit::WriteFile(path, Make(pages, info)); }

}  // namespace samplepdf

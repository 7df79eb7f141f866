// Hand-written source files for tests.
#include "SimplePdf.h"

#include <cstdio>
#include <vector>

namespace testkit {

std::string MakeSimplePdf(const SimplePdfOptions &o)
{
    // The content is built first because its exact size goes into the stream's /Length. The
    // optional white rectangle comes before the blue square, so it can't cover it.
    const std::string content =
        std::string(o.opaque ? "1 1 1 rg 0 0 " + std::to_string(o.width) + " " + std::to_string(o.height) + " re f "
                             : "") +
        "0 0 1 rg 140 190 20 20 re f";
    // Objects: 1 catalog, 2 page tree, 3 the shared content, then the pages.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                            "\nendstream"};
    std::string kids;
    for (int p = 0; p < o.pages; ++p) {
        // An object's number is its index in the vector plus one. Three objects are already there,
        // so two pages become 4 and 5 and kids reads "4 0 R 5 0 R ".
        const int id = 4 + p;
        kids += std::to_string(id) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(o.width) + " " +
                          std::to_string(o.height) + "]" + (o.cropBox.empty() ? "" : " /CropBox [" + o.cropBox + "]") +
                          " /Rotate " + std::to_string(o.rotation) + " /Resources << >> /Contents 3 0 R >>");
    }
    // Fills the slot left empty above, now that the list of page references is complete.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(o.pages) + " >>";
    std::string info;
    if (!o.title.empty()) {
        objects.push_back("<< /Title " + o.title + " >>");
        // The size after the push is the new object's own number: with two pages, Info is object
        // 6.
        info = " /Info " + std::to_string(objects.size()) + " 0 R";
    }

    return AssemblePdf(objects, info);
}

std::string AssemblePdf(const std::vector<std::string> &objects, const std::string &trailerExtra)
{
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the byte position where "N 0 obj" starts,
        // as the xref table needs.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The count is one more than the objects because entry 0 is the head of the free list.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[32];
        // Each xref entry must be exactly 20 bytes, which is why a blank stands before the
        // newline: offset 15 becomes "0000000015 00000 n " plus the line end.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + trailerExtra +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace testkit

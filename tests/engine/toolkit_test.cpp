// The toolkit itself: the readers it drives must be installed and must
// tell a good file from a broken one, or every later check is hollow.
#include <gtest/gtest.h>

#include "TestKit.h"

namespace {

// A minimal, hand-written one-page PDF whose xref offsets are exact.
std::string TinyPdf()
{
    std::string body = "%PDF-1.4\n";
    std::vector<size_t> off;
    auto obj = [&](const std::string &s) {
        off.push_back(body.size());
        body += s;
    };
    obj("1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n");
    obj("2 0 obj <</Type /Pages /Kids [3 0 R] /Count 1>> endobj\n");
    obj("3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 200 100]>> endobj\n");
    size_t xref = body.size();
    body += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t o : off) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        body += line;
    }
    body += "trailer <</Size 4 /Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return body;
}

TEST(TestKit, ReadersJudgeGoodAndBrokenFiles)
{
    testkit::TempDir dir;
    std::string good = dir.file("good.pdf");
    ASSERT_TRUE(testkit::WriteFile(good, TinyPdf()));
    auto check = testkit::CheckWithQpdf(good);
    EXPECT_TRUE(check.ok) << check.output;
    EXPECT_EQ(1, testkit::PageCount(good));
    EXPECT_EQ("1.4", testkit::PdfInfo(good)["PDF version"]);
    auto img = testkit::DecodePnm(testkit::RenderPage(good, 1, 72));
    EXPECT_EQ(200, img.width);
    EXPECT_EQ(100, img.height);
    EXPECT_EQ("", testkit::CompareRenders(good, 1, good, 1));

    std::string broken = dir.file("broken.pdf");
    std::string bytes = TinyPdf();
    bytes.replace(bytes.find("startxref\n") + 10, 1, "9");  // wrong xref offset
    ASSERT_TRUE(testkit::WriteFile(broken, bytes));
    EXPECT_FALSE(testkit::CheckWithQpdf(broken).ok);
}

}  // namespace

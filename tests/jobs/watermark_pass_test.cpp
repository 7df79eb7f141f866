// The watermark pass over a written file, judged by real readers.
#include "Settings.h"
#include "SimplePdf.h"
#include "TestKit.h"
#include "WatermarkPass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tolvane;

WatermarkSettings On(const std::string &text) {
    WatermarkSettings w;
    w.enabled = true;
    w.text = text;
    w.position = 8;
    return w;
}

size_t Count(const std::string &hay, const std::string &needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

TEST(WatermarkPass, AppendsAnUpdateThatShowsOnEveryPage) {
    testkit::TempDir dir;
    testkit::SimplePdfOptions o;
    o.pages = 3;
    const std::string source = testkit::MakeSimplePdf(o);
    const std::string path = dir.file("out.pdf");
    ASSERT_TRUE(testkit::WriteFile(path, source));

    ASSERT_EQ(StampWatermark(path, On("Sheet \\p of \\c"), ""), 1);

    const std::string bytes = testkit::ReadFile(path);
    EXPECT_EQ(bytes.compare(0, source.size(), source), 0) << "the written file must stay as it was";
    EXPECT_EQ(Count(bytes, "%%EOF"), 2u);
    EXPECT_EQ(bytes.find("%%EOF", source.size()) != std::string::npos, true);
    testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
    EXPECT_TRUE(check.ok) << check.output;
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(testkit::PdfText(path, page).find("Sheet " + std::to_string(page) + " of 3"), std::string::npos)
            << page;
    testkit::CommandResult fonts = testkit::Run({"pdffonts", path});
    EXPECT_NE(fonts.out.find("Times-Roman"), std::string::npos) << fonts.out;
}

TEST(WatermarkPass, DoesNothingWhenOffAndFailsOnFilesItCannotOpen) {
    testkit::TempDir dir;
    const std::string path = dir.file("out.pdf");
    const std::string source = testkit::MakeSimplePdf();
    ASSERT_TRUE(testkit::WriteFile(path, source));

    WatermarkSettings off = On("x");
    off.enabled = false;
    EXPECT_EQ(StampWatermark(path, off, ""), 0);
    EXPECT_EQ(StampWatermark("", On("x"), ""), 0);
    EXPECT_EQ(testkit::ReadFile(path), source);

    EXPECT_EQ(StampWatermark(dir.file("missing.pdf"), On("x"), ""), -1);
    EXPECT_FALSE(testkit::FileExists(dir.file("missing.pdf")));
    const std::string junk = dir.file("junk.pdf");
    ASSERT_TRUE(testkit::WriteFile(junk, "not a PDF at all"));
    EXPECT_EQ(StampWatermark(junk, On("x"), ""), -1);
    EXPECT_EQ(testkit::ReadFile(junk), "not a PDF at all");
}

}  // namespace

/*
 * Gives the job tests real files to work on and judges what a job leaves behind. A source is
 * generated on disk, can be encrypted by running qpdf, and is later compared with the output by
 * rendering both. The checks report through gtest expectations instead of return values, so a
 * caller goes on after a mismatch.
 */
#include "JobTestKit.h"

#include <algorithm>
#include <filesystem>

namespace jobtest {

SourceFolder::SourceFolder(int pages, const samplepdf::Info &info)
{
    EXPECT_TRUE(samplepdf::Write(source, pages, info));
}

std::string SourceFolder::Locked() const
{
    const std::string locked = dir.file("locked.pdf");
    const testkit::CommandResult r =
        testkit::Run({"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y", "--", source, locked});
    return r.exitCode == 0 ? locked : std::string();
}

std::vector<std::string> ListFolder(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code a folder that can't be opened gives an empty list, not an exception.
    // Directory order is unspecified, so callers rely on the sort to compare with a literal list.
    for (const auto &e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectPages(const std::string &output, const std::string &source, const std::vector<int> &pages,
                 const std::string &sourcePassword)
{
    std::vector<SourcePage> from;
    for (int p : pages)
        from.push_back({source, p, sourcePassword});
    ExpectPagesFrom(output, from);
}

void ExpectPagesFrom(const std::string &output, const std::vector<SourcePage> &pages)
{
    SCOPED_TRACE(output);
    testkit::QpdfCheck check = testkit::CheckWithQpdf(output);
    EXPECT_TRUE(check.ok) << check.output;
    // A wrong count leaves the function here, so the loop never asks for an output page that
    // doesn't exist.
    ASSERT_EQ(testkit::PageCount(output), static_cast<int>(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(testkit::CompareRenders(output, static_cast<int>(i) + 1, pages[i].path, pages[i].page, 50, "",
                                          pages[i].password),
                  "")
            << "output page " << i + 1 << " vs page " << pages[i].page << " of " << pages[i].path;
}

}  // namespace jobtest

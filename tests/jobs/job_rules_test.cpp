// The parts of the split and delete jobs that decide what gets written:
// output names, the every-N list and the deletion choice with its warnings.
#include "DeleteJob.h"
#include "OutputNames.h"
#include "SplitJob.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace tolvane;
using Pages = std::vector<int>;

TEST(OutputNames, BuiltFromFolderAndSourceBaseName)
{
    EXPECT_EQ(SourceBaseName("/a/b/report.v2.pdf"), "report.v2");
    EXPECT_EQ(SourceBaseName("/a/b.d/noext"), "noext");
    EXPECT_EQ(SourceBaseName("plain.PDF"), "plain");

    EXPECT_EQ(NumberedOutputName("/out/", "r", 1).value_or("-"), "/out/r_0001.pdf");
    EXPECT_EQ(NumberedOutputName("/out", "r", 42).value_or("-"), "/out/r_0042.pdf");
    EXPECT_EQ(NumberedOutputName("/out/", "r", 12345).value_or("-"), "/out/r_12345.pdf");
    EXPECT_EQ(ExtractOutputName("/out/", "r").value_or("-"), "/out/r_extract.pdf");
}

TEST(OutputNames, ANameTheFileSystemCantHoldIsRefusedNotCut)
{
    // The longest base that still fits one name component, and one more.
    std::string fits(NAME_MAX - std::string("_extract.pdf").size(), 'b');
    EXPECT_EQ(ExtractOutputName("/o/", fits).value_or("-"), "/o/" + fits + "_extract.pdf");
    EXPECT_FALSE(ExtractOutputName("/o/", fits + "b"));
    EXPECT_FALSE(NumberedOutputName("/o/", std::string(NAME_MAX, 'b'), 1));
    // A long folder of short components is fine until the path limit.
    std::string deep;
    while (deep.size() < PATH_MAX)
        deep += "/abcdefgh";
    EXPECT_FALSE(NumberedOutputName(deep, "r", 1));
    EXPECT_TRUE(NumberedOutputName(deep.substr(0, 400), "r", 1));
}

TEST(SplitJobLists, EveryNGroupsThePagesAndClampsN)
{
    const struct {
        int pages;
        const char *n;
        Pages list;
    } cases[] = {
        {5, "2", {-1, 1, 2, -1, 3, 4, -1, 5, 0}},
        {4, "2", {-1, 1, 2, -1, 3, 4, 0}},  // no empty group after the last page
        {3, "0", {-1, 1, -1, 2, -1, 3, 0}},
        {3, "", {-1, 1, -1, 2, -1, 3, 0}},
        {3, "-4", {-1, 1, -1, 2, -1, 3, 0}},
        {3, "40", {-1, 1, 2, 3, 0}},
        {3, "2x", {-1, 1, 2, -1, 3, 0}},
        {1, "10", {-1, 1, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitJob::BuildEveryNList(c.pages, c.n), c.list) << c.pages << " pages, N " << c.n;

    // 25 pages in groups of 10: three outputs of 10, 10 and 5 pages.
    Pages list = SplitJob::BuildEveryNList(25, "10");
    Pages sizes;
    for (int e : list) {
        if (e == SplitJob::kNextOutput)
            sizes.push_back(0);
        else if (e > 0)
            ++sizes.back();
    }
    EXPECT_EQ(sizes, (Pages{10, 10, 5}));
}

TEST(DeleteJobRules, PagesToDeleteAndWarnings)
{
    const struct {
        int mode;
        const char *page, *from, *to, *list;
        int pageCount;
        Pages pages;
        std::string warning;
    } cases[] = {
        {0, "1", "", "", "", 5, {1}, ""},
        {0, "5", "", "", "", 5, {5}, ""},
        {0, "0", "", "", "", 5, {}, "Please enter an integer must be greater than 1."},
        {0, "", "", "", "", 5, {}, "Please enter an integer must be greater than 1."},
        {0, "-2", "", "", "", 5, {}, "Please enter an integer must be greater than 1."},
        {0, "6", "", "", "", 5, {}, "Please enter an integer must be less than 5"},
        {0, "3rd", "", "", "", 5, {3}, ""},
        {1, "", "2", "4", "", 5, {2, 3, 4}, ""},
        {1, "", "3", "2", "", 5, {}, ""},  // reversed span: nothing to do
        {1, "", "4", "99", "", 5, {4, 5}, ""},
        {1, "", "0", "1", "", 5, {1}, ""},
        {2, "", "", "", "2,4", 5, {2, 4}, ""},
        {2, "", "", "", "4,2,4", 5, {4, 2}, ""},
        {1, "", "-3", "2", "", 5, {}, ""},  // a span is never a typing slip
        {2, "", "", "", "2,x", 5, {}, BadPageListReason()},
        {2, "", "", "", "5--", 5, {}, BadPageListReason()},
        {2, "", "", "", "4-2", 5, {}, ""},  // a list of no page, but a list
        {2, "", "", "", "", 5, {}, ""},
    };
    for (const auto &c : cases) {
        DeleteJobInputs in;
        in.mode = c.mode;
        in.pageText = c.page;
        in.fromText = c.from;
        in.toText = c.to;
        in.listText = c.list;
        DeleteJob::Deletion d = DeleteJob::ChooseDeletion(in, c.pageCount);
        EXPECT_EQ(d.pages, c.pages) << "mode " << c.mode << " " << c.page << c.from << "-" << c.to << c.list;
        EXPECT_EQ(d.warning, c.warning) << "mode " << c.mode << " " << c.page;
    }
}

}  // namespace

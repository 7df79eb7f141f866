// What the pages check before a job: the probe of a picked source (no
// password, the remembered one, then one prompt) and the rule for an
// output file the user types or chooses.
#include "EncryptionKit.h"
#include "OutputFileRule.h"
#include "SamplePdf.h"
#include "SourceProbe.h"
#include "TestKit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

namespace {

using namespace tolvane;

TEST(SourceProbe, TriesNoPasswordThenTheRememberedOneThenAsksOnce)
{
    testkit::TempDir dir;
    const std::string plain = dir.file("plain.pdf"), locked = dir.file("locked.pdf");
    ASSERT_TRUE(samplepdf::Write(plain, 3));
    ASSERT_TRUE(testkit::EncryptWithQpdf(plain, locked, "user", "owner", 256));
    ASSERT_TRUE(testkit::WriteFile(dir.file("junk.pdf"), "%PDF-1.4\nno\n"));
    const struct {
        const char *name;
        std::string path, remembered;
        std::optional<std::string> typed;  // nullopt: the prompt is cancelled
        int result, pages, asks;
        std::string password;
    } cases[] = {
        {"plain file", plain, "user", "never", 1, 3, 0, ""},
        {"remembered password", locked, "owner", "never", 1, 3, 0, "owner"},
        {"typed password", locked, "stale", "user", 1, 3, 1, "user"},
        {"wrong typed password", locked, "stale", "wrong", -2, 0, 1, ""},
        {"prompt cancelled", locked, "", std::nullopt, -2, 0, 1, ""},
        {"no PDF", dir.file("junk.pdf"), "", "never", -1, 0, 0, ""},
        {"missing file", dir.file("missing.pdf"), "", "never", -1, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int asks = 0;
        const SourceProbe probe = ProbeSource(c.path, c.remembered, [&] {
            ++asks;
            return c.typed;
        });
        EXPECT_EQ(probe.result == 1 ? 1 : probe.result == -2 ? -2 : -1, c.result);
        EXPECT_EQ(probe.pageCount, c.pages);
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(probe.asked, c.asks == 1);
        EXPECT_EQ(probe.password, c.password);
    }
}

TEST(OutputFileRule, AbsolutePdfPathsWithANameAndTheirFoldersMade)
{
    testkit::TempDir dir;
    ASSERT_EQ(mkdir(dir.file("folder.pdf").c_str(), 0700), 0);
    const struct {
        std::string path;
        bool ok;
    } cases[] = {
        {dir.file("new/deeper/out.PDF"), true},
        {dir.file("x.pdf"), true},
        {dir.file("out.pd"), false},
        {dir.file("out.pdf.txt"), false},
        {dir.file("new2/.pdf"), false},
        {"relative/out.pdf", false},
        {"out.pdf", false},
        {"", false},
        {dir.file("folder.pdf"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckOutputFile(c.path), c.ok) << c.path;
    // The folders of an accepted path exist now; a refused one made none.
    struct stat st;
    EXPECT_EQ(stat(dir.file("new/deeper").c_str(), &st), 0);
    EXPECT_NE(stat(dir.file("new2").c_str(), &st), 0);
}

}  // namespace

// Reading a source's objects from its own bytes for an update in place:
// classic cross-reference chains only, and damaged files refused without
// harm.
#include <gtest/gtest.h>

#include <string>

#include "TestKit.h"
#include "UpdateSource.h"

namespace {

// The page is object 3, and its own text, checked below, holds only /Type, /Parent and /Contents.
// The /MediaBox and /Resources values must therefore come from a node above it, which
// InheritedValue reaches through /Parent.
TEST(UpdateSource, ReadsObjectsPagesAndInheritedValues)
{
    UpdateSource source;
    ASSERT_TRUE(source.Open(testkit::FixturePath("edit-inherited.pdf")));
    EXPECT_EQ(1, source.PageCount());
    UpdateSource::Ref page;
    ASSERT_TRUE(source.PageRef(1, page));
    EXPECT_EQ(3, page.num);
    EXPECT_EQ("[0 0 200 200]", source.InheritedValue(1, "/MediaBox"));
    EXPECT_EQ("<< /XObject << /Fm1 5 0 R >> >>", source.InheritedValue(1, "/Resources"));
    // A key that neither the page nor its ancestors have gives an empty string.
    EXPECT_EQ("", source.InheritedValue(1, "/CropBox"));
    std::string text;
    EXPECT_FALSE(source.ObjectText(3, 1, text));  // wrong generation
    EXPECT_TRUE(source.ObjectText(3, 0, text));
    EXPECT_EQ("<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>", text);

    UpdateSource gen2;
    ASSERT_TRUE(gen2.Open(testkit::FixturePath("edit-gen2.pdf")));
    ASSERT_TRUE(gen2.PageRef(1, page));
    // The generation is part of the reference: ObjectText refuses the right number with the wrong
    // generation, so a caller must pass on both.
    EXPECT_EQ(2, page.gen);
    EXPECT_EQ(5, gen2.HighestNumber());

    UpdateSource streams;
    EXPECT_FALSE(streams.Open(testkit::FixturePath("edit-objstm.pdf")));
}

TEST(UpdateSource, DamagedFilesAreRefusedWithoutHarm)
{
    std::string bytes = testkit::ReadFile(testkit::FixturePath("edit-shared.pdf"));
    testkit::TempDir dir;
    std::string path = dir.file("damaged.pdf");
    // Nothing is asserted in the probe. A refusal by Open is as good as an answer from the
    // readers; the test only needs each variant to end without a crash or a hang.
    auto probe = [&](const std::string &variant) {
        testkit::WriteFile(path, variant);
        UpdateSource source;
        if (!source.Open(path))
            return;
        std::string text;
        for (int n = 1; n <= source.PageCount(); n++) {
            source.InheritedValue(n, "/Resources");
            UpdateSource::Ref ref;
            if (source.PageRef(n, ref))
                source.ObjectText(ref.num, ref.gen, text);
        }
    };
    // The first cut is the empty file.
    for (size_t cut = 0; cut < bytes.size(); cut += 5)
        probe(bytes.substr(0, cut));
    for (size_t at = 0; at < bytes.size(); at += 3) {
        std::string flipped = bytes;
        // A byte that is already '0' becomes '9', so each variant really differs. Digits stay
        // digits, which turns offsets and object numbers into believable wrong ones.
        flipped[at] = flipped[at] == '0' ? '9' : '0';
        probe(flipped);
    }
    // A page tree whose kid is its own parent.
    std::string loop = bytes;
    size_t kids = loop.find("/Kids [3 0 R 4 0 R]");
    ASSERT_NE(std::string::npos, kids);
    // Both strings are 19 bytes long, so the offsets in the cross-reference table still hold and
    // the loop alone must cause the refusal.
    loop.replace(kids, 19, "/Kids [2 0 R 4 0 R]");
    testkit::WriteFile(path, loop);
    UpdateSource source;
    EXPECT_FALSE(source.Open(path));
}

}  // namespace

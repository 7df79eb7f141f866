// Merging new resource entries into the /Resources text of a page that is
// rewritten in place: keys found as PDF tokens, never by searching text.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ResourceMerge.h"

namespace {

// Objects a resources dictionary refers to, as an update would keep them.
struct FakeObjects : ResourceObjects {
    // Keyed by object number alone, since both overrides ignore the generation. A test seeds an
    // object here and afterwards reads the merged text back from the same map.
    std::map<int, std::string> objects;
    bool ReadDictionary(int num, int, std::string &text) override
    {
        auto it = objects.find(num);
        // An unknown number returns false and leaves the caller's text as it was. This is how a
        // test stands in for a reference that leads nowhere.
        if (it == objects.end())
            return false;
        text = it->second;
        return true;
    }
    void ReplaceDictionary(int num, int, const std::string &text) override { objects[num] = text; }
};

// A missing group goes in front of the keys already there, an existing group gets the new entry at
// its end, and an entry of the same name is overwritten where it stands. The comparison is on
// exact text, so blanks and the order of old entries count too.
TEST(ResourceMerge, EntriesLandInTheTopLevelGroup)
{
    const struct {
        const char *name, *resources, *expected;
    } cases[] = {
        {"no group yet", "<< /ProcSet [/PDF] >>", "<< /Font << /FA0 9 0 R >> /ProcSet [/PDF] >>"},
        {"empty dictionary", "<<>>", "<< /Font << /FA0 9 0 R >> >>"},
        {"existing group keeps its entries", "<< /Font << /F1 3 0 R >> >>", "<< /Font << /F1 3 0 R /FA0 9 0 R >> >>"},
        {"a name we use takes our value", "<< /Font << /FA0 3 0 R /F1 4 0 R >> >>",
         "<< /Font << /FA0 9 0 R /F1 4 0 R >> >>"},
        {"a nested /Font is not the page's", "<< /XObject << /X1 << /Font << /F9 1 0 R >> >> >> >>",
         "<< /Font << /FA0 9 0 R >> /XObject << /X1 << /Font << /F9 1 0 R >> >> >> >>"},
        {"strings and comments hide nothing",
         "<< /Note (a >> /Font b) /Other <f0> % /Font << >>\n /Font << /F1 2 0 R >> >>",
         "<< /Note (a >> /Font b) /Other <f0> % /Font << >>\n /Font << /F1 2 0 R /FA0 9 0 R >> >>"},
        {"a damaged group is replaced", "<< /Font null >>", "<< /Font << /FA0 9 0 R >> >>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.resources;
        // No case writes its group as a reference, so the merge needs no object store and null
        // will do.
        ASSERT_TRUE(MergeResourceEntries(text, "/Font", "/FA0 9 0 R ", nullptr));
        EXPECT_EQ(c.expected, text);
    }
}

TEST(ResourceMerge, ReferencedGroupIsEditedInItsObjectAndKeepsEveryPagesEntries)
{
    FakeObjects objects;
    objects.objects[12] = "<< /CS0 5 0 R >>";
    std::string first = "<< /ColorSpace 12 0 R >>";
    std::string second = first;
    ASSERT_TRUE(MergeResourceEntries(first, "/ColorSpace", "/CSA0 20 0 R ", &objects));
    // This merge has to start from object 12 as the first one left it. Starting from the seeded
    // text would drop /CSA0, which the first page uses.
    ASSERT_TRUE(MergeResourceEntries(second, "/ColorSpace", "/CSA1 21 0 R ", &objects));
    // The page keeps its bare reference: only the shared object changes, so both pages see both
    // new entries.
    EXPECT_EQ("<< /ColorSpace 12 0 R >>", first);
    EXPECT_EQ("<< /CS0 5 0 R /CSA0 20 0 R /CSA1 21 0 R >>", objects.objects[12]);
    // A group that cannot be read is refused, not replaced.
    std::string broken = "<< /Font 99 0 R >>";
    // Object 99 is not in the map, so ReadDictionary fails and the merge returns false with the
    // page text untouched.
    EXPECT_FALSE(MergeResourceEntries(broken, "/Font", "/FA0 9 0 R ", &objects));
    EXPECT_EQ("<< /Font 99 0 R >>", broken);
}

TEST(ResourceMerge, GroupsAsWrittenForNewPages)
{
    std::string text = "<< /Font << /F1 2 0 R >> >>";
    // Several groups come in as one run of text. /Font exists and gets /FA0 appended, while
    // /ColorSpace is missing and is put in front, with a blank after its opening brackets that the
    // input lacks.
    ASSERT_TRUE(MergeResourceGroups(text, "/Font << /FA0 9 0 R >> /ColorSpace <</CSA0 10 0 R >> ", nullptr));
    EXPECT_EQ("<< /ColorSpace << /CSA0 10 0 R >> /Font << /F1 2 0 R /FA0 9 0 R >> >>", text);
    std::string notDict = "[/PDF]";
    // An array is no resources dictionary, so there is nothing to merge into and the call returns
    // false.
    EXPECT_FALSE(MergeResourceEntries(notDict, "/Font", "/FA0 9 0 R ", nullptr));
}

}  // namespace

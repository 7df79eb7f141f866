// Links on pages: their objects byte for byte, what qpdf and pdfinfo read
// back from a whole document, and the merge into a rewritten page's
// /Annots.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "TestKit.h"
#include "TextPage.h"
#include "annots/Annotations.h"

using textpage::Errors;
using textpage::Page;

namespace {

// The text of object `id` in a document's bytes.
std::string ObjectText(const std::string &pdf, int id)
{
    // The trailing space belongs to the search key, so the text returned starts right at the
    // object's first character. An id that is not in the file gives "".
    std::string head = std::to_string(id) + " 0 obj ";
    size_t at = pdf.find(head);
    if (at == std::string::npos)
        return "";
    size_t end = pdf.find("endobj", at);
    // The length counts the six letters of "endobj" and leaves out the header. With the header "7
    // 0 obj " (8 characters) found at 100 and "endobj" at 150, the result is 48 characters from
    // 108 up to and including "endobj", which is why each expected text ends with that word.
    return pdf.substr(at + head.size(), end + 6 - at - head.size());
}

std::string DocumentBytes(Page &page)
{
    // Close also ends the page if it is still open, so callers may come here straight after adding
    // links. The bytes are copied into a string, which stays usable once the page's context is
    // freed.
    page.Close();
    int64_t n = 0;
    const unsigned char *data = GetOutputData(page.ctx, &n);
    return std::string(reinterpret_cast<const char *>(data), size_t(n));
}

TEST(Annotations, ObjectsByKind)
{
    // The lambdas below capture nothing, so they convert to the plain function pointer `add`;
    // anything a case needs has to come through the context.
    struct Case {
        const char *name;
        void (*add)(WriterContext *);
        const char *expected;  // the annotation's object text
    } cases[] = {
        {"web link with an invisible solid border",
         [](WriterContext *c) {
             // Width 0 still counts as a border that was set: /BS, /Border and /C are all
             // expected, whereas the default border case below has none of the three.
             SetBorderStyle(c, "solid", 0);
             AddWebLink(c, 1, 2, 30, 40.5f, "http://a.b/(x)");
         },
         "<</Rect[1 2 30 40.5] /BS <</Type/Border /W 0 >> /Border[0 0 0] /C[0 0 0] "
         "/A<</S/URI/URI(http://a.b/\\(x\\))>> /Subtype /Link /Type /Annot >> endobj"},
        {"default border writes nothing", [](WriterContext *c) { AddLaunchLink(c, 0, 0, 10, 10, "run me.sh"); },
         "<</Rect[0 0 10 10] /A <</Type /Action /S /Launch /F <</Type /FileSpec /F(run me.sh) >> >> "
         "/Subtype /Link /Type /Annot >> endobj"},
        {"dashed border",
         [](WriterContext *c) {
             SetBorderStyle(c, "dashed", 2);
             // Page numbers are one-based in the call and zero-based in the file, so page 3 is
             // expected as /D[2 ...]. A null destination name comes out as /Fit.
             AddPdfLink(c, 0, 0, 5, 5, "other.pdf", 3, nullptr);
         },
         "<</Rect[0 0 5 5] /BS <</Type/Border /W 2 /S/D /D[3 3] >> /Border[0 0 2[3 3]] /C[0 0 0] "
         "/A <</Type/Action/S/GoToR /D[2 /Fit] /F <</Type/FileSpec /F(other.pdf) >> >> /Subtype/Link "
         "/Type /Annot >> endobj"},
        // Addresses and file names are byte strings: bytes FE FF are no
        // UTF-16 mark there, and the whole name is written as given.
        {"file name that begins with FE FF",
         [](WriterContext *c) {
             // The literal is split because a hex escape takes in every hex digit that follows it;
             // joined, the a, b and c of the name would become part of \xFF.
             AddLaunchLink(c, 0, 0, 10, 10,
                           "\xFE\xFF"
                           "abc");
         },
         "<</Rect[0 0 10 10] /A <</Type /Action /S /Launch /F <</Type /FileSpec /F(\xFE\xFF"
         "abc) >> >> "
         "/Subtype /Link /Type /Annot >> endobj"},
        {"remote page by number with every destination",
         [](WriterContext *c) { AddPdfLink(c, 0, 0, 5, 5, "o.pdf", 1, "fitwidth"); },
         "<</Rect[0 0 5 5] /A <</Type/Action/S/GoToR /D[0 /FitH 2000] /F <</Type/FileSpec /F(o.pdf) >> >> "
         "/Subtype/Link /Type /Annot >> endobj"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that no border setting, link or object number carries
        // over from the case before.
        Page page;
        c.add(page.ctx);
        // This has to be read before DocumentBytes ends the page, since ending it moves
        // lastObjectId on.
        int id = page.ctx->lastObjectId + 1;  // the first id the page end gives out
        std::string pdf = DocumentBytes(page);
        EXPECT_NE(pdf.find("/Annots[" + std::to_string(id) + " 0 R ] "), std::string::npos);
        EXPECT_EQ(ObjectText(pdf, id), c.expected);
    }
}

TEST(Annotations, TargetsAreHexStringsOfTheirObjectWhenEncrypted)
{
    Page page;
    AddWebLink(page.ctx, 0, 0, 1, 1, "http://x");
    AddLaunchLink(page.ctx, 0, 0, 1, 1, "a.sh");
    AddPdfLink(page.ctx, 0, 0, 1, 1, "b.pdf", 2, "fitbbox");
    // The three links take consecutive ids in the order they were added: web link, launch link,
    // PDF link.
    int first = page.ctx->lastObjectId + 1;
    // The page is ended while encryption is still off. The link objects themselves are expected to
    // be written on closing, so the mode set next applies to their strings.
    EndPage(page.ctx);
    page.ctx->encryption.mode = 1;  // the strings go through the object's key from here on
    std::string pdf = DocumentBytes(page);
    // A hex string opens with "<" and a literal one with "(", so the character after the key tells
    // which form was written.
    EXPECT_NE(ObjectText(pdf, first).find("/URI<"), std::string::npos) << ObjectText(pdf, first);
    EXPECT_NE(ObjectText(pdf, first + 1).find("/F<"), std::string::npos);
    EXPECT_NE(ObjectText(pdf, first + 2).find("/D[1 /FitB] /F <</Type/FileSpec /F<"), std::string::npos);
    EXPECT_EQ(pdf.find("(http://x)"), std::string::npos);
}

TEST(Annotations, BadArgumentsAddNothing)
{
    Page page;
    // Each of the seven calls has one bad argument: an unknown style, page 0, an unknown
    // destination, an empty address, a null address, a negative page and a null file name. Each
    // must report exactly one error, hence the count of 7 below.
    SetBorderStyle(page.ctx, "beveled", 3);
    AddLocalLink(page.ctx, 0, 0, 1, 1, 0, nullptr);
    AddLocalLink(page.ctx, 0, 0, 1, 1, 1, "zoom");
    AddWebLink(page.ctx, 0, 0, 1, 1, "");
    AddWebLink(page.ctx, 0, 0, 1, 1, nullptr);
    AddPdfLink(page.ctx, 0, 0, 1, 1, "x.pdf", -2, nullptr);
    AddLaunchLink(page.ctx, 0, 0, 1, 1, nullptr);
    EXPECT_EQ(Errors().size(), 7u);
    EXPECT_TRUE(GetAnnotationList(page.ctx)->page.empty());
    // The refused style must leave the border at its default instead of half changed.
    EXPECT_EQ(GetAnnotationList(page.ctx)->border.style, 0);
    std::string pdf = DocumentBytes(page);
    EXPECT_EQ(pdf.find("/Annots"), std::string::npos);
    AddWebLink(nullptr, 0, 0, 1, 1, "http://x");  // a dead context is ignored
}

TEST(Annotations, LinksInADocumentReadBackByQpdfAndPdfinfo)
{
    testkit::TempDir dir;
    std::string path = dir.file("links.pdf");
    {
        // The inner block frees the writer context before the external tools open the file.
        Page page(path, 300, 300);
        SetBorderStyle(page.ctx, "solid", 0);
        AddWebLink(page.ctx, 10, 20, 110, 40, "https://example.org/a b?q=(1)");
        AddLocalLink(page.ctx, 10, 50, 110, 70, 3, "fitpage");  // a page written later
        AddPdfLink(page.ctx, 10, 80, 110, 100, "other.pdf", 5, "retain");
        AddLaunchLink(page.ctx, 10, 110, 110, 130, "notes.txt");
        AddLocalLink(page.ctx, 10, 140, 110, 160, 9, nullptr);  // a page that never comes
        EndPage(page.ctx);
        BeginPage(page.ctx, 300, 300, 0);
        EndPage(page.ctx);
        BeginPage(page.ctx, 300, 300, 0);
        AddWebLink(page.ctx, 1, 1, 2, 2, "http://third");
        // The third page is still open here; Close ends it before the document.
        ASSERT_EQ(page.Close(), 1);
    }
    auto check = testkit::CheckWithQpdf(path);
    ASSERT_TRUE(check.ok) << check.output;

    auto urlRun = testkit::Run({"pdfinfo", "-url", path});
    auto urls = urlRun.out + urlRun.err;
    EXPECT_NE(urls.find("https://example.org/a b?q=(1)"), std::string::npos) << urls;
    EXPECT_NE(urls.find("http://third"), std::string::npos) << urls;

    auto json = testkit::Run({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", path}).out;
    // The third page's object, as qpdf numbers it.
    std::regex pageObjects(R"re("object":\s*"(\d+) 0 R")re");
    // Object numbers in the order qpdf lists the pages, so index 2 is the third page, the target
    // of the local link.
    std::vector<std::string> pages;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pageObjects); it != std::sregex_iterator(); ++it)
        pages.push_back((*it)[1]);
    // Must stop the test when it fails, because pages[2] is read below.
    ASSERT_GE(pages.size(), 3u);
    // Removing all whitespace makes the searches independent of qpdf's layout, but it also joins
    // references: "7 0 R" becomes "70R". That is why the page number is followed by "0R" in the
    // next check.
    std::string compact = std::regex_replace(json, std::regex(R"(\s+)"), "");
    EXPECT_NE(compact.find("\"/Dest\":[\"" + pages[2] + "0R\",\"/Fit\"]"), std::string::npos) << compact;
    // This is the link to page 5 of other.pdf with "retain": index 4, and an /XYZ whose null and 0
    // entries keep the viewer's position and zoom.
    EXPECT_NE(compact.find("\"/D\":[4,\"/XYZ\",null,null,0]"), std::string::npos);
    EXPECT_NE(compact.find("\"/S\":\"/GoToR\""), std::string::npos);
    EXPECT_NE(compact.find("\"/F\":\"u:other.pdf\""), std::string::npos);
    EXPECT_NE(compact.find("\"/S\":\"/Launch\""), std::string::npos);
    EXPECT_NE(compact.find("\"/Rect\":[10,20,110,40]"), std::string::npos);
    EXPECT_NE(compact.find("\"/W\":0"), std::string::npos);
    // The link to page 9 would lead nowhere: a null object takes its place.
    EXPECT_EQ(compact.find("\"/Rect\":[10,140,110,160]"), std::string::npos);
}

// Stands in for the source document's objects. A number missing from the map acts as an unreadable
// object, and the generation is ignored.
struct FakeArrays : AnnotsArrayReader {
    std::map<int, std::string> arrays;
    bool ReadArray(int num, int, std::string &text) override
    {
        auto it = arrays.find(num);
        if (it == arrays.end())
            return false;
        // The text is handed over without a look at its kind, so object 50, a dictionary, reaches
        // the merge, which has to refuse it itself.
        text = it->second;
        return true;
    }
};

TEST(Annotations, MergeIntoARewrittenPage)
{
    FakeArrays objects;
    objects.arrays[40] = "[ 41 0 R 42 0 R ]";
    objects.arrays[50] = "<< /NotAnArray true >>";
    struct Case {
        const char *name, *dict;
        const char *expected;  // "@" stands for the new annotation's reference
        bool ok;
    } cases[] = {
        {"direct array", "<</Type/Page/Annots[7 0 R 8 0 R]/Parent 2 0 R>>",
         "<</Type/Page/Annots[7 0 R 8 0 R @ ]/Parent 2 0 R>>", true},
        {"indirect array", "<< /Annots 40 0 R /Type /Page >>", "<< /Annots [ 41 0 R 42 0 R  @ ] /Type /Page >>", true},
        {"no annotations", "<</Type/Page/Contents 5 0 R>>", "<</Type/Page/Contents 5 0 R /Annots [ @ ] >>", true},
        {"names in strings and nested dictionaries are not the entry",
         "<</T(/Annots])/Res<</Annots 3>>/Annots[ 9 0 R ]>>", "<</T(/Annots])/Res<</Annots 3>>/Annots[ 9 0 R  @ ]>>",
         true},
        {"null value", "<</Annots null>>", "<</Annots [ @ ]>>", true},
        {"indirect non-array", "<</Annots 50 0 R>>", "<</Annots 50 0 R>>", false},
        {"unreadable object", "<</Annots 60 0 R>>", "<</Annots 60 0 R>>", false},
        {"not a dictionary", "[1 2 3]", "[1 2 3]", false},
        {"cut dictionary", "<</Annots[1 0 R", "<</Annots[1 0 R", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        AddWebLink(page.ctx, 0, 0, 1, 1, "http://x");
        std::string dict = c.dict;
        std::string expected = c.expected;
        // Predicts the reference the merge will give out, so it must be taken before the call.
        // With lastObjectId at 4, "@" becomes "5 0 R".
        std::string ref = std::to_string(page.ctx->lastObjectId + 1) + " 0 R";
        // The failing cases have no "@"; their expected text equals the input, which checks that a
        // refused merge leaves the dictionary untouched.
        if (size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, ref);
        EXPECT_EQ(MergeAnnotsIntoPage(page.ctx, dict, &objects), c.ok);
        EXPECT_EQ(dict, expected);
        // A failed merge keeps the link for the page; a merged one waits
        // for its object.
        EXPECT_EQ(GetAnnotationList(page.ctx)->page.size(), c.ok ? 0u : 1u);
        EXPECT_EQ(GetAnnotationList(page.ctx)->pending.size(), c.ok ? 1u : 0u);
    }
    // With no links waiting, the merge succeeds without changing the dictionary, and does so even
    // with no reader.
    Page empty;
    std::string dict = "<</Type/Page>>";
    EXPECT_TRUE(MergeAnnotsIntoPage(empty.ctx, dict, nullptr));
    EXPECT_EQ(dict, "<</Type/Page>>");
}

}  // namespace

#include "DocumentAccess.h"
#include "PdfDocument.h"
#include "UpdateSession.h"

namespace {

// A page rewritten by an update keeps its link and form field and gains
// ours; a local link names the source's own page object.
TEST(Annotations, LinksOnAPageRewrittenByAnUpdate)
{
    testkit::TempDir dir;
    std::string path = dir.file("edit.pdf");
    // Works on a copy, because the update is appended to the file itself.
    ASSERT_TRUE(testkit::WriteFile(path, testkit::ReadFile(testkit::FixturePath("src-annots.pdf"))));
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path.c_str(), nullptr, nullptr, nullptr, 0), 1);
        WriterContext *ctx = DocumentWriter(doc);
        ASSERT_NE(ctx, nullptr);
        ASSERT_TRUE(BeginUpdateSession(ctx, path.c_str()));
        // The order matters: the session is opened first, then the page edit, and the links are
        // added while that edit is open. EndUpdate then hands back the new bytes, which are not in
        // the file until AppendToFile puts them there.
        ASSERT_EQ(BeginPageEdit(ctx, 1), 1);
        SetBorderStyle(ctx, "solid", 0);
        AddWebLink(ctx, 10, 200, 100, 220, "https://example.com/new");
        AddLocalLink(ctx, 10, 230, 100, 250, 1, "fitpage");
        ASSERT_EQ(EndPageEdit(ctx, 1), 1);
        std::string update;
        ASSERT_EQ(EndUpdate(ctx, update), 1);
        // The size passed is that of the file as it stands just before the append, so the update
        // starts right after the source's last byte.
        ASSERT_TRUE(AppendToFile(path.c_str(), int64_t(testkit::ReadFile(path).size()), update));
        doc.Close();
    }
    auto check = testkit::CheckWithQpdf(path);
    ASSERT_TRUE(check.ok) << check.output;
    auto urls = testkit::Run({"pdfinfo", "-url", path}).out;
    EXPECT_NE(urls.find("http://example.org/"), std::string::npos) << urls;
    EXPECT_NE(urls.find("https://example.com/new"), std::string::npos) << urls;
    std::string json = testkit::Run({"qpdf", "--json=2", "--json-key=qpdf", path}).out;
    std::string compact = std::regex_replace(json, std::regex(R"(\s+)"), "");
    std::smatch annots;
    // The array holds only references, so the first "]" ends it.
    ASSERT_TRUE(std::regex_search(compact, annots, std::regex(R"re("/Annots":\[([^\]]*)\])re")));
    // Each reference contributes one R: two from the source page and two new links make 4.
    EXPECT_EQ(std::count(annots[1].first, annots[1].second, 'R'), 4) << annots[1];
    // Whitespace is squeezed out above: "5 0 R" reads "50R".
    EXPECT_NE(annots[1].str().find("\"50R\",\"60R\""), std::string::npos) << annots[1];
    // Our local link and the source's outline item both lead to page 1.
    std::string dest = "\"/Dest\":[\"30R\",\"/Fit\"]";
    size_t first = compact.find(dest);
    ASSERT_NE(first, std::string::npos);
    // Searching on from one past the first hit demands a second, separate occurrence.
    EXPECT_NE(compact.find(dest, first + 1), std::string::npos);
}

}  // namespace

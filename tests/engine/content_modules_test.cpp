// The writer core's calls into its content modules: every module hears
// every call it fills, in list order, page ends backwards, a parameter
// goes to the first module that takes it; and a core without modules (or
// with one that fills nothing) still writes a sound document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentHooks.h"
#include "OutputBuffer.h"
#include "TestKit.h"
#include "WriterContext.h"

namespace {

// Both Recorder types append to this one log, so it also shows the order of calls across modules.
std::vector<std::string> gCalls;

// The hooks are plain functions that get no pointer back to their module, so the letter is a
// template argument: each letter has its own functions and its own kModule.
template <char M>
struct Recorder {
    static void Note(const char *what) { gCalls.push_back(std::string(1, M) + ":" + what); }
    static void Created(WriterContext *) { Note("created"); }
    static void Free(WriterContext *) { Note("free"); }
    static void DocInit(WriterContext *) { Note("docinit"); }
    static void DocFree(WriterContext *) { Note("docfree"); }
    static void PageBegin(WriterContext *) { Note("pagebegin"); }
    static void PageEnd(WriterContext *) { Note("pageend"); }
    static void Resources(WriterContext *ctx)
    {
        Note("resources");
        // The closing space keeps one module's entry apart from the next one's, which gives the
        // "/A 1 /B 2 >>" searched for below.
        WriteText(ctx, M == 'A' ? "/A 1 " : "/B 2 ");
    }
    static void Entries(WriterContext *ctx)
    {
        Note("entries");
        WriteText(ctx, M == 'A' ? "/EntryA 1 " : "/EntryB 2 ");
    }
    static void DocEnd(WriterContext *) { Note("docend"); }
    // A takes "leading" only; B takes everything and answers "textx".
    static bool Set(WriterContext *, const char *name, float)
    {
        // Noted before the answer is worked out, so a refused call shows up in the log too.
        Note(("set " + std::string(name)).c_str());
        return M == 'B' || std::string(name) == "leading";
    }
    static bool Get(WriterContext *, const char *name, int, float &value)
    {
        Note(("get " + std::string(name)).c_str());
        // A refusal leaves value alone; "texty" is refused by both modules, and the caller then
        // gets 0.
        if (M == 'A' || std::string(name) != "textx")
            return false;
        value = 42;
        return true;
    }
    static constexpr ContentModule kModule = {
        .name = M == 'A' ? "A" : "B",
        .contextCreated = Created,
        .contextFree = Free,
        .documentInit = DocInit,
        .documentFree = DocFree,
        .pageBegin = PageBegin,
        .pageEnd = PageEnd,
        .writePageResources = Resources,
        .writePageEntries = Entries,
        .documentEnd = DocEnd,
        .setParameter = Set,
        .getParameter = Get,
    };
};

const ContentModule kEmptyModule = {.name = "empty"};

TEST(ContentModules, EveryModuleIsCalledInListOrderAndPageEndsRunBackwards)
{
    // The null pointer ends the list. The empty module stands in the middle, so B is reached only
    // if missing hooks are skipped without ending the walk.
    const ContentModule *const modules[] = {&Recorder<'A'>::kModule, &kEmptyModule, &Recorder<'B'>::kModule, nullptr};
    // This has to come before the context is made, because that already logs "created".
    gCalls.clear();
    WriterContext *ctx = NewWriterContextWith(modules, nullptr, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, ctx);
    ASSERT_EQ(1, OpenOutput(ctx, nullptr));
    ASSERT_NE(0, BeginPage(ctx, 200, 200, 0));
    SetParameterValue(ctx, "leading", 12);
    SetParameterValue(ctx, "charspacing", 1);
    EXPECT_EQ(42.0f, GetParameterValue(ctx, "textx", 0));
    EXPECT_EQ(0.0f, GetParameterValue(ctx, "texty", 0));
    EndPage(ctx);
    ASSERT_EQ(1, CloseWriterDocument(ctx));
    int64_t length = 0;
    // Closing the document leaves the context alive, so the bytes can still be read here; they are
    // copied before the context is freed.
    const unsigned char *bytes = GetOutputData(ctx, &length);
    const std::string pdf(reinterpret_cast<const char *>(bytes), size_t(length));
    FreeWriterContext(ctx);

    // "set leading" is logged for A alone because A takes it, while "charspacing" is refused by A
    // and goes on to B. Resources and entries are asked for after the pageend calls, in list order
    // again.
    const std::vector<std::string> expected = {
        "A:created",     "B:created",         "A:docinit",         "B:docinit",   "A:pagebegin", "B:pagebegin",
        "A:set leading", "A:set charspacing", "B:set charspacing", "A:get textx", "B:get textx", "A:get texty",
        "B:get texty",   "B:pageend",         "A:pageend",         "A:resources", "B:resources", "A:entries",
        "B:entries",     "A:docend",          "B:docend",          "A:docfree",   "B:docfree",   "A:free",
        "B:free",
    };
    EXPECT_EQ(expected, gCalls);
    EXPECT_NE(std::string::npos, pdf.find("/Resources <</A 1 /B 2 >>")) << pdf;
    EXPECT_NE(std::string::npos, pdf.find("/EntryA 1 /EntryB 2 >> endobj")) << pdf;
}

TEST(ContentModules, TheCoreAloneWritesASoundDocument)
{
    const ContentModule *const onlyEmpty[] = {&kEmptyModule, nullptr};
    // The cast gives both items the same type; a bare nullptr beside an array would leave the
    // loop's initializer list without a common type.
    for (const ContentModule *const *modules : {static_cast<const ContentModule *const *>(nullptr), onlyEmpty}) {
        testkit::TempDir dir;
        const std::string path = dir.file("alone.pdf");
        WriterContext *ctx = NewWriterContextWith(modules, nullptr, nullptr, nullptr, nullptr, 0);
        ASSERT_NE(nullptr, ctx);
        ASSERT_EQ(1, OpenOutput(ctx, path.c_str()));
        ASSERT_NE(0, BeginPage(ctx, 300, 400, 0));
        SetParameterValue(ctx, "leading", 12);
        EXPECT_EQ(0.0f, GetParameterValue(ctx, "textx", 0));
        WriteContentText(ctx, "0 0 m 100 100 l S ");
        EndPage(ctx);
        // The file has to be closed before qpdf and the page count read it.
        ASSERT_EQ(1, CloseWriterContext(ctx));
        const testkit::QpdfCheck check = testkit::CheckWithQpdf(path);
        EXPECT_TRUE(check.ok) << check.output;
        EXPECT_EQ(1, testkit::PageCount(path));
    }
}

}  // namespace

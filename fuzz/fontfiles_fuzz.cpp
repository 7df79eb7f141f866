// Feeds outside bytes to every reader of the font module: AFM text, PFM
// metrics, encoding files, Type 1 programs, and a page dictionary that
// links are merged into. None may crash, read out of bounds or leak,
// whatever the bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "WriterContext.h"
#include "annots/Annotations.h"
#include "fonts/AfmParser.h"
#include "fonts/EncodingFile.h"
#include "fonts/FontRecord.h"
#include "fonts/PfmReader.h"
#include "fonts/Type1Program.h"

namespace {

struct NoArrays : AnnotsArrayReader {
    std::string text;
    bool ReadArray(int, int, std::string &out) override
    {
        out = text;
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);

    tolvane::fonts::AfmMetrics afm;
    if (tolvane::fonts::ParseAfm(bytes, afm)) {
        tolvane::fonts::FontRecord record;
        tolvane::fonts::ApplyAfmMetrics(afm, tolvane::fonts::BuiltinEncoding("winansi"), record);
        tolvane::fonts::ApplyAfmMetrics(afm, nullptr, record);
    }

    tolvane::fonts::PfmMetrics pfm;
    tolvane::fonts::ParsePfm(std::vector<std::uint8_t>(data, data + size), pfm);

    tolvane::fonts::EncodingVector encoding;
    tolvane::fonts::ParseEncodingText(bytes, "fuzz", encoding);

    tolvane::fonts::Type1Parts parts;
    tolvane::fonts::ParseType1Program(bytes, parts);

    // The same bytes as a page dictionary, and as the array it refers to.
    WriterContext *ctx = NewDefaultWriterContext();
    if (ctx && OpenOutput(ctx, nullptr) == 1) {
        BeginPage(ctx, 100, 100, 0);
        AddWebLink(ctx, 0, 0, 10, 10, "http://example.org/");
        NoArrays arrays;
        arrays.text = bytes;
        std::string dict = bytes;
        MergeAnnotsIntoPage(ctx, dict, &arrays);
        std::string wrapped = "<</Annots " + bytes + ">>";
        MergeAnnotsIntoPage(ctx, wrapped, &arrays);
        EndPage(ctx);
        CloseWriterDocument(ctx);
    }
    FreeWriterContext(ctx);
    return 0;
}

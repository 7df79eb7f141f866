// The font file stream of an embedded Type 1 program; see Type1FontFile.h.
#include "fonts/Type1FontFile.h"

#include "Formatter.h"
#include "OutputBuffer.h"
#include "fonts/Type1Program.h"

namespace tolvane::fonts {

int WriteType1Program(WriterContext *ctx, const std::string &path)
{
    Type1Parts parts;
    // The program is read before the stream object is begun, so an unreadable file adds nothing to
    // the document.
    if (!ReadType1Program(path, parts))
        return 0;
    // Room enough: three 19-digit lengths and the fixed text come to 87 characters.
    char entries[128];
    const FormatArg args[] = {MakeFormatArg(int64_t(parts.clear.size())),
                              MakeFormatArg(int64_t(parts.encrypted.size())),
                              MakeFormatArg(int64_t(parts.trailer.size()))};
    FormatText(ctx, entries, sizeof entries, "/Length1 %ld /Length2 %ld /Length3 %ld ", args, 3);
    int id = BeginDataStreamObject(ctx, entries);
    if (!id)
        return 0;
    // The parts must go out in the order of the three lengths, which tell a reader where each one
    // ends.
    WriteBytes(ctx, parts.clear.data(), parts.clear.size());
    WriteBytes(ctx, parts.encrypted.data(), parts.encrypted.size());
    WriteBytes(ctx, parts.trailer.data(), parts.trailer.size());
    EndStreamObject(ctx);
    return id;
}

}  // namespace tolvane::fonts

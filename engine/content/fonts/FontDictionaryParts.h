// Pieces that every font dictionary writer shares: a simple font's
// dictionary and its /Encoding entry, ToUnicode maps, the descriptor and
// its metrics, and a name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "WriterContext.h"
#include "fonts/FontCatalog.h"

namespace tolvane::fonts {

void WriteFontName(WriterContext *ctx, const std::string &name);
void WriteSimpleEncoding(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);
// The object id of the map, 0 when the encoding needs none.
int WriteEncodingToUnicode(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);
// A ToUnicode CMap stream mapping each code, `codeBytes` (1 or 2) bytes
// wide, to its Unicode value. The object id, 0 when it can't be begun.
int WriteToUnicodeCMap(WriterContext *ctx, const std::vector<std::pair<int, int>> &codeToUnicode, int codeBytes);
void WriteDescriptorMetrics(WriterContext *ctx, const FontRecord &r);
void WriteWidthsArray(WriterContext *ctx, const FontRecord &r);
// The dictionary of a simple font, object r.objectId: /Subtype `subtype`
// ("Type1", "TrueType"), /BaseFont, /Encoding, /ToUnicode when there is a
// map, and /Widths with the /FontDescriptor reference when there is a
// descriptor (the standard 14 fonts get neither).
void WriteSimpleFontDictionary(WriterContext *ctx, const FontCatalog &table, const FontRecord &r, const char *subtype,
                               const std::string &baseFont, int toUnicodeId, int descriptorId);
// A font descriptor, object `id`; `programKey` ("FontFile", "FontFile2",
// "FontFile3") names the embedded program when programId is not 0.
void WriteFontDescriptor(WriterContext *ctx, int id, const std::string &fontName, const FontRecord &r,
                         const char *programKey, int programId);

// Fonts loaded from TrueType and OpenType data.
void WriteTrueTypeFont(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);
void WriteEmbeddedCidFont(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);

}  // namespace tolvane::fonts

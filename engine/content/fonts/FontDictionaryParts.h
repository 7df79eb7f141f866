// Pieces that every font dictionary writer shares: the /Encoding entry of
// a simple font, its ToUnicode map for encodings readers cannot know, the
// descriptor's metrics and a name.
#pragma once

#include <string>

#include "WriterContext.h"
#include "fonts/FontCatalog.h"

namespace tolvane::fonts {

void WriteFontName(WriterContext *ctx, const std::string &name);
void WriteSimpleEncoding(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);
// The object id of the map, 0 when the encoding needs none.
int WriteEncodingToUnicode(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);
void WriteDescriptorMetrics(WriterContext *ctx, const FontRecord &r);
void WriteWidthsArray(WriterContext *ctx, const FontRecord &r);

// Fonts loaded from TrueType and OpenType data.
void WriteTrueTypeFont(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);
void WriteEmbeddedCidFont(WriterContext *ctx, const FontCatalog &table, const FontRecord &r);

}  // namespace tolvane::fonts

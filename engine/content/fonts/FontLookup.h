// The font table on the writer context: lookups by name and encoding, the
// page's "/Font" resources and the font objects written when the document
// ends.
#pragma once

#include <string>

#include "WriterContext.h"

namespace tolvane::fonts {
class FontCatalog;
}

// ctx->fonts points at this.
struct FontTable {
    tolvane::fonts::FontCatalog *table;
};

// Document life cycle (through the content hooks).
void InitFontTable(WriterContext *ctx);
void FreeFontTable(WriterContext *ctx);
tolvane::fonts::FontCatalog *GetFontTable(WriterContext *ctx);

// A font handle, or -1. encoding: "builtin", "host" (the standard text
// fonts' Windows-1252), "winansi", "macroman", "ebcdic", a CJK CMap name or
// an "Encoding" resource; embed 0 or 1.
int FindFont(WriterContext *ctx, const char *fontName, const char *encoding, int embed);
// An installed font by face name (none are read on this platform yet).
int FindFontByName(WriterContext *ctx, const char *fontName, int embed);

// Names a file for a font or encoding name: category "FontAFM", "FontPFM",
// "FontOutline", "Encoding", or "SearchPath" for a folder to look in. 1, or
// 0 for a dead context or a refused entry.
int AddFontResource(WriterContext *ctx, const char *category, const char *name, const char *value);

// Switches: report fonts not found (default on); never ask for installed
// fonts.
void SetFontWarning(WriterContext *ctx, int on);

// Writes "/Font <</F<tag><n> <id> 0 R ...>> " for the fonts selected on the
// page since the last call, and clears their used flags. Nothing when no
// font was selected.
void WritePageFonts(WriterContext *ctx);

// One font object per table entry, used or not (end of the document).
void WriteFontObjects(WriterContext *ctx);

// A font's cap height, ascender or descender in thousandths ("capheight",
// "ascender", "descender"); false for a bad handle or name.
bool GetFontMetric(WriterContext *ctx, int font, const char *name, int &value);

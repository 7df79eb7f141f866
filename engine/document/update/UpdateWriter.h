// The update writer of an opened source: a writer context whose output is
// an incremental update appended to the source file itself.
//
// It is made when a source opens, with the source's numbering (every
// object number of its cross-reference, the number new objects start
// above, the /Prev offset), its Info values, its catalog, page-tree root
// and /Encrypt numbers, and the security settings of an encrypted source.
// Nothing is written to the source until a page is edited: a source that
// is only read is closed exactly as it was.
#pragma once

#include <string>

#include "WriterContext.h"

namespace tolvane {

class ReaderDocument;

// NULL when the context can't be made. progress, when given, passes 17 to
// 20 while it runs.
WriterContext *CreateUpdateWriter(const ReaderDocument &source, int *progress);

// Ends the update writer of a source and releases it. When pages were
// touched, the update is appended first (AppendTouchedUpdate); otherwise
// nothing is written and the source stays byte for byte as it was.
// Returns 1 when everything that had to be written was, 0 otherwise.
int FinishUpdateWriter(WriterContext *ctx, const ReaderDocument &source);

// Appends the update of the touched pages to the source file: 1 or 0.
// Belongs to the page-editing module.
int AppendTouchedUpdate(WriterContext *ctx, const ReaderDocument &source);

// The Info values of a source as the Info slots hold them (8-bit text up
// to its first NUL, or UTF-16BE after FE FF ended by two NULs).
std::string InfoSlotText(const std::string &bytes);
// Fills the Info slots of ctx from the source's Info dictionary: its nine
// standard keys, or with everyKey every key whose value is a text; with
// onlyEmpty, a slot that already holds a value keeps it.
void FillInfoSlots(WriterContext *ctx, const ReaderDocument &source, bool onlyEmpty, bool everyKey = false);

}  // namespace tolvane

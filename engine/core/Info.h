// Document information: the Info slots and the Info dictionary written at
// the end of a document, whose values also feed the document ID.
#pragma once

#include "WriterContext.h"


// One Info entry; the standard keys keep a fixed order, others follow in
// the order they were set.
struct InfoEntry {
    char *key;    // owned
    char *value;  // owned; 8-bit text or UTF-16BE after FE FF
    InfoEntry *next;
};

struct InfoSlots {
    InfoEntry *head;
};

void ResetInfoSlots(WriterContext *ctx);
void FreeInfoSlots(WriterContext *ctx);
// Writes the Info dictionary as a new object and returns its id.
int32_t WriteInfoObject(WriterContext *ctx);
// "D:YYYYMMDDHHmmSS+HH'mm'" of the context's wall clock in local time.
void FormatPdfDate(WriterContext *ctx, char out[32]);

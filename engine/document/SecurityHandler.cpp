// Placeholders until the security handler lands.
//
// FOR THE SECURITY HANDLER'S AUTHOR: replace every body in this file. The
// writer already calls these at the right points (OutputBuffer.cpp for
// stream bodies, StringWriters.cpp for hex strings, DocumentEnd.cpp for the
// file ID and the /Encrypt object). Until then encryption cannot be
// switched on: nothing sets ctx->encryption.mode, so these are never
// reached with a mode other than 0.
#include "SecurityHandler.h"


void SetRc4ObjectKey(WriterContext *) {}

void Rc4CryptObjectData(WriterContext *, const unsigned char *, int, unsigned char *) {}

void AesEncryptObjectData(WriterContext *, int, unsigned char *, unsigned char *, int, int, int *) {}

void ComputeFileId(WriterContext *) {}

void WriteEncryptDictionary(WriterContext *) {}


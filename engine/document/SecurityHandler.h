// The output security handler's entries that the writer calls: per-object
// keys, RC4 and AES of one object's strings and stream bodies, the file ID
// and the /Encrypt dictionary.
#pragma once

#include "WriterContext.h"


// Prepares the RC4 state of the output buffer's current object.
void SetRc4ObjectKey(WriterContext *ctx);
// RC4 over length bytes with the current object key (in may equal out).
void Rc4CryptObjectData(WriterContext *ctx, const unsigned char *in, int length, unsigned char *out);
// data becomes the IV followed by AES-128-CBC of the padded data; *total
// grows by the bytes added. Both buffers hold length + 32 bytes.
void AesEncryptObjectData(WriterContext *ctx, int length, unsigned char *work, unsigned char *data, int number,
                          int generation, int *total);
// Fills ctx->encryption.fileId.
void ComputeFileId(WriterContext *ctx);
// Writes the /Encrypt object after the document's last object.
void WriteEncryptDictionary(WriterContext *ctx);


// The document object's encryption options: 313 encrypts the output with
// passwords and permissions of the caller's, 177 gives the output the
// encryption of an opened source so that it opens with the source's
// passwords. Both work only on an output whose first object is not out
// yet, and report 0 when they cannot be honoured, so that a caller never
// writes plain what it asked to have encrypted.
#include "DocumentAccess.h"
#include "PdfDocument.h"

#include "SecurityHandler.h"
#include "WriterContext.h"
#include "crypto/SecureWipe.h"
#include "reader/ReaderDocument.h"

using namespace tolvane;

namespace {

int CopySourceEncryption(WriterContext *ctx, PdfDocument *source, bool force)
{
    CopiedEncryption facts;
    unsigned char key[32] = {};
    const ReaderDocument *reader = source->GetState() == PdfDocument::kSource ? DocumentReader(*source) : nullptr;
    if (reader) {
        const SourceEncryption &e = reader->Encryption();
        facts.kind = e.encrypted ? reader->EncryptionKind() : 0;
        facts.filter = e.filter;
        facts.v = e.v;
        facts.r = e.r;
        facts.lengthBits = e.lengthBits;
        facts.p = e.p;
        facts.encryptMetadata = e.encryptMetadata;
        facts.streamMethod = e.streamMethod;
        facts.o = e.o;
        facts.u = e.u;
        facts.hasId = e.hasId;
        facts.id0 = e.id0;
        facts.id1 = e.id1;
        facts.keyLength = reader->FileKey(key);
        facts.fileKey = key;
    }
    const int result = CopyEncryption(ctx, facts, force);
    crypto::SecureWipe(key, sizeof key);
    return result == kCopyDone ? 1 : 0;
}

}  // namespace

int PdfDocument::SetSecurityOption(int code, intptr_t value, int flags, const char *text1, const char *text2)
{
    // An update of an opened source keeps the source's own encryption.
    if (!ctx_ || mode_ != kOutput)
        return 0;
    if (code == kOptionEncryptOutput)
        return SetOutputEncryption(ctx_, int(value), flags, text1, text2);
    if (code == kOptionCopyEncryption) {
        auto *source = reinterpret_cast<PdfDocument *>(value);
        return source ? CopySourceEncryption(ctx_, source, flags != 0) : 1;
    }
    return 0;
}

#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "DocumentEnd.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"

namespace {

size_t FileWrite(WriterContext *ctx, const void *bytes, size_t count)
{
    return ctx->outputFile ? std::fwrite(bytes, 1, count, ctx->outputFile) : 0;
}

size_t FileRead(WriterContext *ctx, void *bytes, size_t count)
{
    return ctx->outputFile ? std::fread(bytes, 1, count, ctx->outputFile) : 0;
}

int FileSeek(WriterContext *ctx, int64_t offset, int whence)
{
    if (!ctx->outputFile)
        return 0;
    int how = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
    return fseeko(ctx->outputFile, off_t(offset), how) == 0 ? 1 : 0;
}

int64_t FileTell(WriterContext *ctx)
{
    if (!ctx->outputFile)
        return 0;
    off_t at = ftello(ctx->outputFile);
    return at < 0 ? 0 : int64_t(at);
}

// Creates "<name>.<tag>.tmp" exclusively, so that an existing file of that
// name is never taken over; the permissions follow the umask (or the file
// being replaced), as they would for a file opened directly.
FILE *OpenTemporary(WriterContext *ctx, const char *name, char **tempName)
{
    size_t length = std::strlen(name) + 32;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto *candidate = static_cast<char *>(WriterAlloc(ctx, length, "temporary name"));
        if (!candidate)
            return nullptr;
        std::snprintf(candidate, length, "%s.%llx%x.tmp", name,
                      static_cast<unsigned long long>(TickCount(ctx) & 0xffffffffu), unsigned(attempt));
        int fd = open(candidate, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat target;
            if (stat(name, &target) == 0 && S_ISREG(target.st_mode))
                fchmod(fd, target.st_mode & 07777);
            FILE *file = fdopen(fd, "w+b");
            if (!file) {
                close(fd);
                unlink(candidate);
                WriterFree(ctx, candidate);
                return nullptr;
            }
            *tempName = candidate;
            return file;
        }
        int error = errno;
        WriterFree(ctx, candidate);
        if (error != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// The file a finished document replaces: the name itself, or for a
// symbolic link the file it points to, so that the link stays a link (as
// it would when the file was written through it). Owned by the context.
char *ReplacementTarget(WriterContext *ctx, const char *name)
{
    struct stat link;
    if (lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *resolved = realpath(name, nullptr)) {
            char *copy = WriterDuplicate(ctx, resolved);
            std::free(resolved);
            return copy;
        }
    }
    return WriterDuplicate(ctx, name);
}

// True when putting a finished file in place under `name` would replace
// a regular file that holds bytes.
bool ReplacesNonEmptyFile(WriterContext *ctx, const char *name)
{
    if (!name)
        return false;
    char *target = ReplacementTarget(ctx, name);
    struct stat st;
    // Without the target's name, sync: better slow than unsure.
    bool replaces = !target || (stat(target, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0);
    WriterFree(ctx, target);
    return replaces;
}

// The caller's own file, opened for writing from its start; a link is
// refused, so nothing but the file the caller made is ever written.
FILE *OpenInPlace(const char *name)
{
    int fd = open(name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // An empty file (the usual case: a temporary just made) is not
    // truncated: on ext4 a truncation to nothing marks the file for
    // writing out at its close, which started disk writes for every output
    // of a split and made the close wait on them.
    const bool ready = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_size == 0 || ftruncate(fd, 0) == 0);
    FILE *file = ready ? fdopen(fd, "w+b") : nullptr;
    if (!file)
        close(fd);
    return file;
}

int OpenOutputFile(WriterContext *ctx, const char *name, bool inPlace)
{
    // In place needs a file: memory or standard output is no such file.
    if (!IsLiveContext(ctx) || (inPlace && (!name || !*name)))
        return -1;
    CheckScope(ctx, kScopeNone, "OpenOutput");
    if (CurrentScope(ctx) != kScopeNone)
        FreeDocumentTables(ctx);  // an abandoned document: its file is removed
    ctx->closeMode = 0;
    InitWriterDocument(ctx);
    ctx->writeFn = nullptr;
    ctx->readFn = nullptr;
    ctx->seekFn = nullptr;
    ctx->tellFn = nullptr;

    if (!name || !*name) {
        WriteHeader(ctx);
        return 1;
    }

    FILE *file = nullptr;
    char *tempName = nullptr;
    if (inPlace) {
        file = OpenInPlace(name);
    } else if (std::strcmp(name, "-") == 0) {
        file = stdout;  // binary already: Linux has no text mode
    } else {
        struct stat target;
        bool special = stat(name, &target) == 0 && !S_ISREG(target.st_mode);
        // Devices and pipes are written directly; they cannot be replaced.
        if (special) {
            file = std::fopen(name, "wb");
        } else if (char *target = ReplacementTarget(ctx, name)) {
            file = OpenTemporary(ctx, target, &tempName);
            WriterFree(ctx, target);
        }
    }
    char *nameCopy = file ? WriterDuplicate(ctx, name) : nullptr;
    if (!nameCopy) {
        if (file && file != stdout)
            std::fclose(file);
        if (tempName) {
            unlink(tempName);
            WriterFree(ctx, tempName);
        }
        // The context stays usable for another OpenOutput.
        FreeDocumentTables(ctx);
        SetCurrentScope(ctx, kScopeNone);
        return -1;
    }
    ctx->outputFile = file;
    ctx->outputName = nameCopy;
    ctx->tempName = tempName;
    ctx->outputIsTemporary = tempName ? 1 : 0;
    ctx->writeFn = FileWrite;
    ctx->readFn = FileRead;
    ctx->seekFn = FileSeek;
    ctx->tellFn = FileTell;
    // A file takes the buffer's bytes whenever it is full, so memory stays
    // flat however large the document grows (a source rewritten without
    // ten of its pages held all of its 8 MB until the close); the bytes
    // written are the same.
    ctx->outputFlags |= 0x10;
    WriteHeader(ctx);
    return 1;
}

}  // namespace

int OpenOutput(WriterContext *ctx, const char *name) { return OpenOutputFile(ctx, name, false); }

int OpenOutputInPlace(WriterContext *ctx, const char *name) { return OpenOutputFile(ctx, name, true); }

void CloseOutputFile(WriterContext *ctx)
{
    if (ctx->outputFile) {
        if (ctx->outputFile == stdout) {
            if (std::fflush(stdout) != 0 || std::ferror(stdout))
                ReportFailure(ctx, kErrorShortWrite, "flush of standard output failed");
        } else {
            // ferror also catches a failed flush inside an earlier seek.
            bool ok = std::fflush(ctx->outputFile) == 0 && !std::ferror(ctx->outputFile);
            // The rename below must never put a file whose bytes are not
            // on the disk yet in place of a good one: after a power cut the
            // old file would be gone and the new one empty. A brand-new
            // name (or an empty file) has nothing to lose, and a sync per
            // output would dominate a split into thousands of files.
            if (ok && ctx->outputIsTemporary && !ctx->failed && ctx->documentEnded &&
                ReplacesNonEmptyFile(ctx, ctx->outputName))
                ok = fsync(fileno(ctx->outputFile)) == 0;
            if (std::fclose(ctx->outputFile) != 0)
                ok = false;
            if (!ok)
                ReportFailure(ctx, kErrorShortWrite, "closing the output file failed");
        }
        ctx->outputFile = nullptr;
    }
    if (ctx->tempName) {
        bool keep = !ctx->failed && ctx->documentEnded && ctx->outputName;
        char *target = keep ? ReplacementTarget(ctx, ctx->outputName) : nullptr;
        if (keep && (!target || std::rename(ctx->tempName, target) != 0)) {
            ReportFailure(ctx, kErrorShortWrite, "the finished file could not be put in place");
            keep = false;
        }
        WriterFree(ctx, target);
        if (!keep)
            unlink(ctx->tempName);
        WriterFree(ctx, ctx->tempName);
        ctx->tempName = nullptr;
    }
    ctx->outputIsTemporary = 0;
    WriterFree(ctx, ctx->outputName);
    ctx->outputName = nullptr;
    ctx->writeFn = nullptr;
    ctx->readFn = nullptr;
    ctx->seekFn = nullptr;
    ctx->tellFn = nullptr;
}

const unsigned char *GetOutputData(WriterContext *ctx, int64_t *length)
{
    if (length)
        *length = 0;
    // A buffer that was ever flushed belongs to a file output.
    if (!IsLiveContext(ctx) || ctx->writeFn || !ctx->output || !ctx->output->start || ctx->output->flushed)
        return nullptr;
    ctx->output->fetched = 1;
    if (length)
        *length = int64_t(ctx->output->current - ctx->output->start);
    return ctx->output->start;
}

// What the source fuzz targets share: opening the input as a user's source
// (as the jobs do, with a typed password on a second try), a scratch output
// file, and the check that an output reported as written reads back.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PdfDocument.h"

namespace fuzzkit {

// Sources with more pages are cut here: the walk over every page is what
// matters, not a two-thousandth copy of the same shape.
constexpr int kMaxPages = 64;

// The seeds' passwords: "user" for the user, "owner" for the owner.
inline std::unique_ptr<PdfDocument> OpenSource(const uint8_t *data, size_t size)
{
    static const char *const kPasswords[] = {nullptr, "user", "owner"};
    for (const char *password : kPasswords) {
        auto doc = std::make_unique<PdfDocument>();
        const int rc = doc->OpenMemory(data, size, password, password);
        if (rc == 1)
            return doc;
        if (rc != -2)
            return nullptr;
    }
    return nullptr;
}

// The same, for a source on disk (page edits need a file to update).
inline std::unique_ptr<PdfDocument> OpenSourceFile(const std::string &path)
{
    static const char *const kPasswords[] = {nullptr, "user", "owner"};
    for (const char *password : kPasswords) {
        auto doc = std::make_unique<PdfDocument>();
        const int rc = doc->Open(path.c_str(), password, password, nullptr, 0);
        if (rc == 1)
            return doc;
        if (rc != -2)
            return nullptr;
    }
    return nullptr;
}

// A scratch file of this process, on a memory file system when there is one.
inline std::string ScratchPath(const char *name)
{
    const std::filesystem::path shm("/dev/shm");
    std::error_code ec;
    const std::filesystem::path dir =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return (dir / ("tolvane-fuzz-" + std::to_string(getpid()) + "-" + name + ".pdf")).string();
}

// An output whose pages and close all reported success must open again
// with that many pages; anything else is a failure reported as success.
inline void ExpectReadsBack(const std::string &path, int pages)
{
    std::unique_ptr<PdfDocument> check = OpenSourceFile(path);
    const int rc = check ? 1 : -1;
    const int got = check ? check->GetPageCount() : -1;
    if (check)
        check->Close();
    if (rc != 1 || got != pages) {
        std::fprintf(stderr, "output %s reported written: open %d, %d pages, expected %d\n", path.c_str(), rc, got,
                     pages);
        std::abort();
    }
}

}  // namespace fuzzkit

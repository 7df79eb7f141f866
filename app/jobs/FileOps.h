// Small file-system helpers the jobs and the settings share: whole-file
// reads, unique temporary files beside a target, and replacing a file by
// rename so that a reader never sees a half-written one.
#pragma once

#include <string>
#include <sys/types.h>

namespace tolvane {

bool FileExists(const std::string &path);  // a regular file that can be opened for reading
bool ReadWholeFile(const std::string &path, std::string &bytes);

// Creates every missing folder of the path up to its last '/' (the part
// after it is a file name, or empty when the path ends in '/').
bool CreatePathDirectories(const std::string &path, mode_t mode = 0777);

// Folder part of a path, with its trailing '/' ("" for a bare name).
std::string FolderOf(const std::string &path);

// Creates a new, empty file with a random unique name in the folder of
// `target` (".<name>.<random>.tmp") and returns its path, "" on failure.
std::string CreateTempFileBeside(const std::string &target, mode_t mode = 0666);

// True when a rename to `path` would replace a file that exists: only then
// must the new file's bytes be on the disk before the rename, or a power
// cut could leave an empty file where a good one was.
bool ReplacesExistingFile(const std::string &path);
// Flushes the file's bytes to the disk (fsync). False when that fails.
bool SyncFile(const std::string &path);

// Writes the bytes to a temporary file beside `path`, flushes it to disk
// when it replaces a file, and renames it over `path`. On failure `path`
// is untouched and the temporary file removed.
bool WriteFileAtomically(const std::string &path, const std::string &bytes, mode_t mode);

}  // namespace tolvane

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
// `target` (".<name>.tolvane-XXXXXX.tmp": hidden, and never taken for a
// PDF) and returns its path, "" on failure.
std::string CreateTempFileBeside(const std::string &target, mode_t mode = 0666);
// True for a name CreateTempFileBeside makes, or the engine's rewritten
// copy of such a file (the name and five capitals and ".pdf").
bool IsOurTemporaryName(const std::string &name);
// Removes the temporary files of ours that a killed run left in the
// folder ("" is the current folder). Only one instance of the program
// runs and a job calls this before it makes temporary files of its own,
// so none of them can be in use. Returns how many were removed.
int RemoveStaleTemporaries(const std::string &folder);

// True when both paths name one file: the same device and inode once
// links are followed, or, while `a` does not exist, the same path once
// its folder's links and ".." are resolved.
bool SameFile(const std::string &a, const std::string &b);
// True when a job may put a file in place at `path`: nothing is there, or
// the user may write what is (a file without any write permission bit is
// refused also for a user whom the system would let write it). A rename
// only asks the folder, so this is checked before it.
bool MayReplace(const std::string &path);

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

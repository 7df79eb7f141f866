// One running copy per user: a lock file in the user's runtime folder.
//
// QLockFile records the owner's process id, so a lock left behind by a
// crashed copy is recognised as stale and taken over instead of keeping
// the program from ever starting again.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstanceLock {
public:
    // `name` becomes the lock file's name in the runtime folder.
    explicit SingleInstanceLock(const QString &name);
    // true when this process now owns the lock; false when another running
    // process holds it (or the folder is unusable).
    bool TryLock();
    QString FilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

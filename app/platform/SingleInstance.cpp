#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    path_ = folder + u'/' + name + QLatin1String(".lock");
    lock_ = std::make_unique<QLockFile>(path_);
    // No age limit: a lock is stale only when its owner has gone.
    lock_->setStaleLockTime(0);
}

bool SingleInstanceLock::TryLock() { return lock_->tryLock(0); }

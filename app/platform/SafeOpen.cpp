/*
 * Checks a path or address and passes it to UiServices::OpenUrl when it qualifies; a refusal and a
 * failed open both return false.
 */
#include "SafeOpen.h"

#include "UiServices.h"

#include <QFileInfo>
#include <QUrl>

bool IsOpenableLocalPath(const QString &path)
{
    if (path.isEmpty() || !path.startsWith(u'/'))
        return false;
    // QFileInfo follows symbolic links, so the target decides whether this is a folder or a file.
    QFileInfo info(path);
    if (info.isDir())
        return true;
    return info.isFile() && path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool IsOpenableWebAddress(const QString &address)
{
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host; its recipient is in the path.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool OpenLocalPath(UiServices &services, const QString &path)
{
    return IsOpenableLocalPath(path) && services.OpenUrl(QUrl::fromLocalFile(path));
}

bool OpenWebAddress(UiServices &services, const QString &address)
{
    return IsOpenableWebAddress(address) && services.OpenUrl(QUrl(address, QUrl::StrictMode));
}

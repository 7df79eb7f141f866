// Opening what a user typed or a build names, without letting text become
// a command: only an existing folder or PDF file, as a local path, and
// only web and mail addresses.
#pragma once

#include <QString>

class UiServices;

// An existing folder, or an existing regular file ending in ".pdf" (any
// case). Relative paths are refused: they would depend on the program's
// working folder.
bool IsOpenableLocalPath(const QString &path);
// An absolute http or https address with a host, or a mailto address.
bool IsOpenableWebAddress(const QString &address);

// Opens through the desktop when the check passes; false otherwise.
bool OpenLocalPath(UiServices &services, const QString &path);
bool OpenWebAddress(UiServices &services, const QString &address);

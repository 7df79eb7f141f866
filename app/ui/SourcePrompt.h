// A source the user picked, probed on the UI thread with the Password
// dialog as the last resort: shared by the pages' source rows (Split,
// Delete) and each entry of the Merge page's list.
#pragma once

#include "Settings.h"
#include "SourceProbe.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

// Shows the Password dialog for `path`; the dialog remembers what is
// typed (in protected form). The typed password, which also becomes
// `remembered`, or nullopt when the user cancelled.
std::optional<std::string> AskSourcePassword(QWidget *parent, const QString &path, const tolvane::Profile &profile,
                                             std::string &remembered);

// ProbeSource with AskSourcePassword as its prompt.
tolvane::SourceProbe ProbeWithPrompt(QWidget *parent, const QString &path, const tolvane::Profile &profile,
                                     std::string &remembered);

#include "SourcePrompt.h"

#include "PasswordDlg.h"

#include <QFile>

std::optional<std::string> AskSourcePassword(QWidget *parent, const QString &path, const tolvane::Profile &profile,
                                             std::string &remembered)
{
    CPasswordDlg dlg(parent);
    dlg.SetFile(path, profile);
    if (dlg.DoModal() != CDialogBase::IDOK)
        return std::nullopt;
    // The dialog has stored it; what was typed is also what a reload
    // gives, and still works when it couldn't be stored.
    remembered = dlg.Password().toStdString();
    return remembered;
}

tolvane::SourceProbe ProbeWithPrompt(QWidget *parent, const QString &path, const tolvane::Profile &profile,
                                     std::string &remembered)
{
    return tolvane::ProbeSource(QFile::encodeName(path).toStdString(), remembered,
                                [&] { return AskSourcePassword(parent, path, profile, remembered); });
}

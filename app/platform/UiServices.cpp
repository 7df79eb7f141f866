/*
 * Implements the UiServices calls with Qt's own dialogs and the desktop's URL handler. The
 * choosers and the message box are modal, so a call returns when the user has answered, and a
 * cancelled file or folder chooser gives an empty result. Callers reach the one shared object
 * through Desktop and see just the interface.
 */
#include "UiServices.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

namespace {

class DesktopServices final : public UiServices {
public:
    void MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon) override
    {
        // An icon other than Error or Warning is shown as Information.
        QMessageBox::Icon qicon = icon == Icon::Error     ? QMessageBox::Critical
                                  : icon == Icon::Warning ? QMessageBox::Warning
                                                          : QMessageBox::Information;
        QMessageBox box(qicon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    QString OpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    // Overridden because the base version can return one file at most.
    QStringList OpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filter) override
    {
        return QFileDialog::getOpenFileNames(parent, title, folder, filter);
    }

    QString SaveFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter) override
    {
        // The page adds the extension and overwrites by design, so the
        // dialog's own overwrite question would only ask twice.
        return QFileDialog::getSaveFileName(parent, title, start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    }

    QString FolderName(QWidget *parent, const QString &title, const QString &start) override
    {
        return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    }

    bool ChooseColor(QWidget *parent, QColor &colour) override
    {
        // The chooser starts on the caller's colour. Cancelling returns an invalid QColor, so
        // `colour` is written after the check and otherwise keeps its value.
        QColor chosen = QColorDialog::getColor(colour, parent);
        if (!chosen.isValid())
            return false;
        colour = chosen;
        return true;
    }

    bool OpenUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

}  // namespace

QStringList UiServices::OpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filter)
{
    // The fallback for implementations that supply just the single-file chooser: a cancelled
    // choice becomes an empty list, not a list holding an empty name.
    const QString one = OpenFileName(parent, title, folder, filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

UiServices &UiServices::Desktop()
{
    // Built on the first call and kept until the program exits, so pages and dialogs may hold the
    // reference.
    static DesktopServices desktop;
    return desktop;
}

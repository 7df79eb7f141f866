// The few things a page or dialog asks of the desktop: message boxes, file,
// folder and colour choosers, and opening a folder, file or web address.
//
// They sit behind one small interface so that tests can answer them from a
// script instead of real modal windows, which an offscreen run can't click.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

class UiServices {
public:
    enum class Icon { Information, Warning, Error };

    virtual ~UiServices() = default;

    // A modal message box with an OK button.
    virtual void MessageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon) = 0;
    // "" when cancelled. `filter` is in Qt's "Name (*.ext)" form.
    virtual QString OpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    // Several existing files at once (empty when cancelled); by default
    // the one file OpenFileName picks.
    virtual QStringList OpenFileNames(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filter);
    virtual QString SaveFileName(QWidget *parent, const QString &title, const QString &start,
                                 const QString &filter) = 0;
    virtual QString FolderName(QWidget *parent, const QString &title, const QString &start) = 0;
    // false when cancelled.
    virtual bool ChooseColor(QWidget *parent, QColor &colour) = 0;
    // Hands the address to the desktop; false when it couldn't.
    virtual bool OpenUrl(const QUrl &url) = 0;

    // The desktop's own windows (QMessageBox, QFileDialog, QColorDialog,
    // QDesktopServices). One instance serves the whole program.
    static UiServices &Desktop();
};

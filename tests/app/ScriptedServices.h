// A UiServices that answers from a script instead of opening modal
// windows: tests queue the files, folders and colours the choosers
// "pick", and read back every message box and every address the program
// asked the desktop to open.
#pragma once

#include "UiServices.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class ScriptedServices : public UiServices {
public:
    struct Box {
        QString text, caption;
        Icon icon;
    };
    struct Chooser {
        QString title, start, filter;
    };

    // Answers, used first in first out; an empty queue answers "cancelled".
    QQueue<QString> openFiles, saveFiles, folders;
    QQueue<QStringList> openFileLists;
    QQueue<QColor> colours;
    bool openUrlResult = true;
    // Runs inside MessageBox, while the "box" is up (the UI thread is then
    // inside the call, as with a real modal box).
    std::function<void(const Box &)> onMessageBox;

    QList<Box> boxes;
    QList<Chooser> choosers;
    QList<QUrl> openedUrls;

    void MessageBox(QWidget *, const QString &text, const QString &caption, Icon icon) override
    {
        boxes.append({text, caption, icon});
        if (onMessageBox)
            onMessageBox(boxes.last());
    }
    QString OpenFileName(QWidget *, const QString &title, const QString &folder, const QString &filter) override
    {
        choosers.append({title, folder, filter});
        return openFiles.isEmpty() ? QString() : openFiles.dequeue();
    }
    QStringList OpenFileNames(QWidget *, const QString &title, const QString &folder, const QString &filter) override
    {
        choosers.append({title, folder, filter});
        return openFileLists.isEmpty() ? QStringList() : openFileLists.dequeue();
    }
    QString SaveFileName(QWidget *, const QString &title, const QString &start, const QString &filter) override
    {
        choosers.append({title, start, filter});
        return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
    }
    QString FolderName(QWidget *, const QString &title, const QString &start) override
    {
        choosers.append({title, start, QString()});
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    bool ChooseColor(QWidget *, QColor &colour) override
    {
        if (colours.isEmpty())
            return false;
        colour = colours.dequeue();
        return true;
    }
    bool OpenUrl(const QUrl &url) override
    {
        openedUrls.append(url);
        return openUrlResult;
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const Box &b : boxes)
            texts << b.text;
        return texts;
    }
};

// Saves a picture of `w` as <name>.png in the folder the test run names
// (TOLVANE_SCREENSHOT_DIR); nothing when it names none. Returns the image
// so a test can also look at its pixels.
inline QImage SaveScreenshot(QWidget &w, const QString &name)
{
    w.adjustSize();
    const QImage image = w.grab().toImage();
    const QString folder = qEnvironmentVariable("TOLVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(folder + u'/' + name + QLatin1String(".png"));
    return image;
}

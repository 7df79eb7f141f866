// Access to the desktop's visual style for the owner-drawn buttons.
//
// The visual style here is the application's QStyle. A theme handle names
// the style and the class of control it draws ("BUTTON" or "TOOLBAR");
// drawing a background paints the parent's colour under the control, then
// the style's bevel for the given part and state.
#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QStyle;
class QWidget;

class CThemeHelper {
public:
    // Push-button states a themed draw receives.
    enum : int { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4, kDefaulted = 5 };
    // Results in the platform's own convention.
    enum : long { S_OK = 0, E_FAIL = long(0x80004005) };

    struct ThemeData {
        QStyle *style;
        QString classList;
    };
    using HTHEME = ThemeData *;

    virtual ~CThemeHelper() = default;

    // nullptr when no style is active or the class is not one we draw.
    HTHEME OpenThemeData(QWidget *window, const QString &classList) const;
    long CloseThemeData(HTHEME theme) const;
    long DrawThemeBackground(HTHEME theme, QWidget *window, QPainter *painter, int part, int state, const QRect &rect,
                             const QRect *clip) const;
    bool IsAppThemed() const;
};

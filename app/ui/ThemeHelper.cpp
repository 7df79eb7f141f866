#include "ThemeHelper.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

bool CThemeHelper::IsAppThemed() const { return QApplication::style() != nullptr; }

CThemeHelper::HTHEME CThemeHelper::OpenThemeData(QWidget *window, const QString &classList) const
{
    if (!window || !IsAppThemed())
        return nullptr;
    if (classList != QLatin1String("BUTTON") && classList != QLatin1String("TOOLBAR"))
        return nullptr;
    return new ThemeData{window->style(), classList};
}

long CThemeHelper::CloseThemeData(HTHEME theme) const
{
    if (!theme)
        return E_FAIL;
    delete theme;
    return S_OK;
}

long CThemeHelper::DrawThemeBackground(HTHEME theme, QWidget *window, QPainter *painter, int part, int state,
                                       const QRect &rect, const QRect *clip) const
{
    if (!theme || !painter || part != 1)
        return E_FAIL;
    painter->save();
    if (clip)
        painter->setClipRect(*clip);
    // The parent's background first, so rounded bevels sit on the page.
    if (window && window->parentWidget())
        painter->fillRect(rect, window->parentWidget()->palette().color(QPalette::Window));
    QStyleOptionButton opt;
    if (window)
        opt.initFrom(window);
    opt.rect = rect;
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_Enabled | QStyle::State_Raised);
    switch (state) {
    case kHot: opt.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver; break;
    case kPressed: opt.state |= QStyle::State_Enabled | QStyle::State_Sunken; break;
    case kDisabled: break;
    case kDefaulted:
        opt.state |= QStyle::State_Enabled | QStyle::State_Raised;
        opt.features |= QStyleOptionButton::DefaultButton;
        break;
    default: opt.state |= QStyle::State_Enabled | QStyle::State_Raised; break;
    }
    if (theme->classList == QLatin1String("TOOLBAR"))
        theme->style->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, painter, window);
    else
        theme->style->drawControl(QStyle::CE_PushButtonBevel, &opt, painter, window);
    painter->restore();
    return S_OK;
}

#include "ThemedButton.h"

#include "ThemeHelper.h"

CThemedButton::CThemedButton(QWidget *parent) : CIconButton(parent)
{
    // The theme draws the frame; the classic one comes back only without it.
    m_bDrawBorder = false;
}

void CThemedButton::SetThemeHelper(CThemeHelper *themeHelper)
{
    m_pThemeHelper = themeHelper;
    if (!Themed())
        m_bDrawBorder = true;
    update();
}

bool CThemedButton::Themed() const { return m_pThemeHelper && m_pThemeHelper->IsAppThemed(); }

int CThemedButton::ThemeState() const
{
    if (!isEnabled())
        return CThemeHelper::kDisabled;
    if (IsPressedLook())
        return CThemeHelper::kPressed;
    if (IsHovering())
        return CThemeHelper::kHot;
    if (IsDefaultButton() && (!m_bToolbarLook || m_bDrawBorder))
        return CThemeHelper::kDefaulted;
    return CThemeHelper::kNormal;
}

void CThemedButton::DrawBorder(QPainter &p, const QRect &rect)
{
    if (!Themed())
        CIconButton::DrawBorder(p, rect);
}

void CThemedButton::DrawBackground(QPainter &p, QRect &rect)
{
    if (!Themed()) {
        CIconButton::DrawBackground(p, rect);
        return;
    }
    CThemeHelper::HTHEME theme =
        m_pThemeHelper->OpenThemeData(this, m_bToolbarLook ? QStringLiteral("TOOLBAR") : QStringLiteral("BUTTON"));
    if (!theme) {
        CIconButton::DrawBackground(p, rect);
        return;
    }
    m_pThemeHelper->DrawThemeBackground(theme, this, &p, 1, ThemeState(), rect, nullptr);
    m_pThemeHelper->CloseThemeData(theme);
}

// The icon button drawn with the visual style when one is active, and in
// the classic flat look with a hover frame otherwise.
#pragma once

#include "IconButton.h"

class CThemeHelper;

class CThemedButton : public CIconButton {
    Q_OBJECT
public:
    explicit CThemedButton(QWidget *parent = nullptr);

    void SetThemeHelper(CThemeHelper *themeHelper);
    // The push-button state the style receives for the current look.
    int ThemeState() const;
    bool DrawsClassicBorder() const { return m_bDrawBorder; }

protected:
    void DrawBackground(QPainter &p, QRect &rect) override;
    void DrawBorder(QPainter &p, const QRect &rect) override;

private:
    bool Themed() const;

    CThemeHelper *m_pThemeHelper = nullptr;
    bool m_bToolbarLook = false;
};

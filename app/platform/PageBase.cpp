#include "PageBase.h"

#include <QPalette>

CPageBase::CPageBase(QWidget *parent) : QWidget(parent)
{
    // The pages are white whatever the style's window colour, and their
    // labels draw on that white.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void CPageBase::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    DoDataExchange(dx);
}

void CPageBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    OnShowWindow(true);
}

void CPageBase::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    OnShowWindow(false);
}

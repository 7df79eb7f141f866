// Base of the pages shown by the main window's tab: a white child widget
// whose controls are bound by id (see ControlMap).
#pragma once

#include "ControlMap.h"

#include <QWidget>

class CPageBase : public QWidget, public ControlMap {
    Q_OBJECT
public:
    explicit CPageBase(QWidget *parent = nullptr);

    // Fills the members from the controls (save true) or the controls from
    // the members (save false).
    void UpdateData(bool save);

protected:
    virtual void DoDataExchange(DataExchange &) {}
    // Called when the tab shows or hides the page.
    virtual void OnShowWindow(bool show) {}

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

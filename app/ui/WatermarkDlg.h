// The Watermark dialog: text, size, colour, one of nine positions,
// rotation, offsets and the background switch of one page's watermark.
#pragma once

#include "DialogBase.h"
#include "Settings.h"

#include <QColor>

class UiServices;

class CWatermarkDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CWatermarkDlg(UiServices &services, QWidget *parent = nullptr);

    // Before DoModal: the values to show, and where OK stores them.
    void SetSettings(const tolvane::WatermarkSettings &settings, const tolvane::Profile &profile, const char *section);
    const tolvane::WatermarkSettings &Settings() const { return m_settings; }
    // The colour the swatch shows while the dialog is enabled.
    QColor SwatchColour() const;

    // The position list, index = w_fpos.
    static const QStringList &PositionNames();
    // Between the settings' 0x00BBGGRR value and a colour.
    static QColor FromRgbValue(int value);
    static int ToRgbValue(const QColor &colour);

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange &dx) override;
    void OnOK() override;

private:
    void OnCheckWatermark();
    void OnColor();
    void UpdateSwatch();

    UiServices &m_services;
    tolvane::WatermarkSettings m_settings;
    const tolvane::Profile *m_pProfile = nullptr;
    const char *m_pSection = tolvane::kSplitSection;

    int m_bUse = 0, m_bBackground = 0;
    QString m_strText, m_strSize, m_strRotate, m_strOffX, m_strOffY;
    int m_nPosition = 0;
    int m_nColor = 255;
    QWidget *m_pSwatch = nullptr;
};

#include "WatermarkDlg.h"

#include "UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Labels of the dialog, bound as 1051-1057 so that they grey out with the
// controls they name.
const char *const kLabels[] = {"Text:", "Size:", "Color:", "Position:", "Rotation:", "Off X", "Off Y"};

}  // namespace

CWatermarkDlg::CWatermarkDlg(UiServices &services, QWidget *parent) : CDialogBase(parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Watermark"));
    auto *grid = new QGridLayout;
    for (int i = 0; i < 7; ++i)
        Bind(1051 + i, new QLabel(QString::fromLatin1(kLabels[i]), this));

    grid->addWidget(Bind(1031, new QCheckBox(QStringLiteral("Watermark"), this)), 0, 0, 1, 4);
    grid->addWidget(GetDlgItem(1051), 1, 0);
    grid->addWidget(Bind(1032, new QLineEdit(this)), 1, 1, 1, 3);
    grid->addWidget(GetDlgItem(1052), 2, 0);
    grid->addWidget(Bind(1033, new QLineEdit(this)), 2, 1);
    grid->addWidget(GetDlgItem(1053), 2, 2);
    auto *colourRow = new QHBoxLayout;
    m_pSwatch = Bind(1039, new QLabel(this));
    m_pSwatch->setFixedSize(40, 20);
    m_pSwatch->setAutoFillBackground(true);
    static_cast<QLabel *>(m_pSwatch)->setFrameShape(QFrame::Box);
    colourRow->addWidget(m_pSwatch);
    colourRow->addWidget(Bind(1036, new QPushButton(QStringLiteral("Color"), this)));
    grid->addLayout(colourRow, 2, 3);
    grid->addWidget(GetDlgItem(1054), 3, 0);
    auto *positions = Bind(1034, new QComboBox(this));
    positions->addItems(PositionNames());
    grid->addWidget(positions, 3, 1, 1, 3);
    grid->addWidget(GetDlgItem(1055), 4, 0);
    grid->addWidget(Bind(1035, new QLineEdit(this)), 4, 1);
    grid->addWidget(GetDlgItem(1056), 5, 0);
    grid->addWidget(Bind(1037, new QLineEdit(this)), 5, 1);
    grid->addWidget(GetDlgItem(1057), 5, 2);
    grid->addWidget(Bind(1038, new QLineEdit(this)), 5, 3);
    grid->addWidget(Bind(1009, new QCheckBox(QStringLiteral("As Background"), this)), 6, 0, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancel());

    OnClicked(1031, [this] { OnCheckWatermark(); });
    OnClicked(1036, [this] { OnColor(); });
}

const QStringList &CWatermarkDlg::PositionNames()
{
    static const QStringList names = {QStringLiteral("Top-Left of the page (default)"),
                                      QStringLiteral("Top-Center of the page"),
                                      QStringLiteral("Top-Right of the page"),
                                      QStringLiteral("Right-Center of the page"),
                                      QStringLiteral("Right-Bottom of the page"),
                                      QStringLiteral("Bottom-Center of the page"),
                                      QStringLiteral("Left-Bottom of the page"),
                                      QStringLiteral("Left-Center of the page"),
                                      QStringLiteral("Center of the page")};
    return names;
}

QColor CWatermarkDlg::FromRgbValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int CWatermarkDlg::ToRgbValue(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void CWatermarkDlg::SetSettings(const tolvane::WatermarkSettings &settings, const tolvane::Profile &profile,
                                const char *section)
{
    m_settings = settings;
    m_pProfile = &profile;
    m_pSection = section;
}

void CWatermarkDlg::OnInitDialog()
{
    m_bUse = m_settings.enabled ? 1 : 0;
    m_strText = QString::fromStdString(m_settings.text);
    m_strSize = QString::number(m_settings.fontSize);
    m_nColor = m_settings.color;
    m_nPosition = (m_settings.position >= 0 && m_settings.position <= 8) ? m_settings.position : 0;
    m_strRotate = QString::number(m_settings.rotation);
    m_strOffX = QString::number(m_settings.offsetX);
    m_strOffY = QString::number(m_settings.offsetY);
    m_bBackground = m_settings.background ? 1 : 0;
    UpdateData(false);
    OnCheckWatermark();
}

void CWatermarkDlg::DoDataExchange(DataExchange &dx)
{
    dx.Check(1031, m_bUse);
    dx.Text(1032, m_strText);
    dx.Text(1033, m_strSize);
    dx.Text(1035, m_strRotate);
    dx.Text(1037, m_strOffX);
    dx.Text(1038, m_strOffY);
    dx.Check(1009, m_bBackground);
    auto *positions = static_cast<QComboBox *>(GetDlgItem(1034));
    if (dx.saving())
        m_nPosition = positions->currentIndex();
    else
        positions->setCurrentIndex(m_nPosition);
}

void CWatermarkDlg::OnCheckWatermark()
{
    const bool on = IsChecked(1031);
    for (int id : {1032, 1033, 1034, 1035, 1036, 1037, 1038, 1009, 1039})
        EnableItem(id, on);
    for (int id = 1051; id <= 1057; ++id)
        EnableItem(id, on);
    UpdateSwatch();
}

QColor CWatermarkDlg::SwatchColour() const
{
    return IsChecked(1031) ? FromRgbValue(m_nColor) : palette().color(QPalette::Window);
}

void CWatermarkDlg::UpdateSwatch()
{
    QPalette pal = m_pSwatch->palette();
    pal.setColor(QPalette::Window, SwatchColour());
    m_pSwatch->setPalette(pal);
    m_pSwatch->update();
}

void CWatermarkDlg::OnColor()
{
    if (!IsChecked(1031))
        return;
    QColor colour = FromRgbValue(m_nColor);
    if (m_services.ChooseColor(this, colour)) {
        m_nColor = ToRgbValue(colour);
        UpdateSwatch();
    }
}

void CWatermarkDlg::OnOK()
{
    UpdateData(true);
    m_settings.enabled = m_bUse == 1;
    m_settings.text = m_strText.toStdString();
    // Numbers are read the way the settings file reads them back, so
    // "12pt" is 12 and a blank box is 0.
    m_settings.fontSize = tolvane::ParseProfileInt(m_strSize.toStdString());
    m_settings.color = m_nColor;
    m_settings.position = m_nPosition;
    m_settings.rotation = tolvane::ParseProfileInt(m_strRotate.toStdString());
    m_settings.offsetX = tolvane::ParseProfileInt(m_strOffX.toStdString());
    m_settings.offsetY = tolvane::ParseProfileInt(m_strOffY.toStdString());
    m_settings.background = m_bBackground == 1;
    if (m_pProfile)
        m_pProfile->SaveWatermark(m_pSection, m_settings);
    accept();
}

/*
 * Builds a page with the program's icon, name and version, a web link, a mail link and a Help
 * button, stacked in one centred column. The constructor does all the layout and binds the
 * controls by id; afterwards the page itself acts just on Help, which opens a local file through
 * the UiServices reference it was given.
 */
#include "AboutPage.h"

#include "AppIcons.h"
#include "AppNames.h"
#include "HyperLinkStatic.h"
#include "UiServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// `services` is kept by reference and also handed to both links, so it must outlive the page.
CAboutPage::CAboutPage(UiServices &services, QWidget *parent) : CPageBase(parent), m_services(services)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);

    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(appicons::Load(appicons::kProgram, 48)));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    QLabel *name = Bind(1052, new QLabel(appnames::kProduct, this));
    QFont big = name->font();
    big.setBold(true);
    // Scaled from the inherited font, so a 10 point default gives a 14 point name.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    name->setFont(big);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(Bind(1053, new QLabel(appnames::kVersion, this)), 0, Qt::AlignHCenter);

    m_webLink = Bind(1054, new CHyperLinkStatic(services, this));
    m_webLink->SetURL(appnames::kWebAddress);
    layout->addWidget(m_webLink, 0, Qt::AlignHCenter);
    m_mailLink = Bind(1055, new CHyperLinkStatic(services, this));
    // Skips the 7 characters of the scheme for display; SetURL below gets the full address.
    m_mailLink->SetLinkText(appnames::kSupportAddress.mid(int(qstrlen("mailto:"))));
    m_mailLink->SetURL(appnames::kSupportAddress);
    layout->addWidget(m_mailLink, 0, Qt::AlignHCenter);

    layout->addStretch(1);
    QPushButton *help = Bind(1005, new QPushButton(QStringLiteral("Help"), this));
    layout->addWidget(help, 0, Qt::AlignHCenter);
    OnClicked(1005, [this] { OnHelp(); });
}

// Based on the program's own folder, so the working folder doesn't matter.
QString CAboutPage::HelpFilePath() { return QCoreApplication::applicationDirPath() + u'/' + appnames::kHelpFile; }

void CAboutPage::OnHelp()
{
    // Our own file at a path we built; it is opened only when it is there.
    const QString path = HelpFilePath();
    // Without the file, a click on Help does nothing and shows no message.
    if (QFileInfo(path).isFile())
        m_services.OpenUrl(QUrl::fromLocalFile(path));
}

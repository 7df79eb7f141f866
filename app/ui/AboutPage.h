// The About page: product name and version, the maker's web address, the
// support mail address, and a Help button that opens our Help.html.
#pragma once

#include "PageBase.h"

class CHyperLinkStatic;
class UiServices;

class CAboutPage : public CPageBase {
    Q_OBJECT
public:
    explicit CAboutPage(UiServices &services, QWidget *parent = nullptr);

    // Help.html beside the program.
    static QString HelpFilePath();

private:
    void OnHelp();

    UiServices &m_services;
    CHyperLinkStatic *m_webLink;
    CHyperLinkStatic *m_mailLink;
};

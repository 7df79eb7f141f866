#include "ConvertApp.h"

#include "AppNames.h"
#include "ConvertDlg.h"
#include "HyperLinkStatic.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "UserFolders.h"

CConvertApp::CConvertApp(UiServices &services) : m_services(services) {}

bool CConvertApp::InitInstance()
{
    SingleInstanceLock lock(appnames::kProduct);
    if (!lock.TryLock())
        return false;
    InitHyperlinkMessage();
    // Profile.ini under the user's configuration folder, its folders made.
    const tolvane::Profile profile(tolvane::UserFolders::FromEnvironment());
    CConvertDlg dlg(m_services, profile);
    dlg.exec();
    return false;
}

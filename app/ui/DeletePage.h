// The "Delete page range" page: a source, the page, span or page list to
// delete, the output file (or "Overwrite original PDF file"), the
// watermark and information options, and the Delete button that runs the
// delete job on a worker thread.
#pragma once

#include "DeleteJob.h"
#include "JobPageBase.h"

class CDeletePage : public CJobPageBase {
    Q_OBJECT
public:
    // The page's own controls (the shared ones are the base's).
    enum ControlId : int {
        kDeleteOnePage = 1004,
        kDeleteSpan = 1005,
        kFromBox = 1006,
        kDeleteList = 1007,
        kOverwrite = 1009,
        kDelete = 1014,
        kPageBox = 1017,
        kToBox = 1018,
    };

    CDeletePage(UiServices &services, const tolvane::Profile &profile, QWidget *parent = nullptr);
    ~CDeletePage() override;

    // The output-file rule: an absolute path of a file ending in ".pdf"
    // (any case) with a name before it; every missing folder of it is
    // created. false when it is refused.
    static bool CheckOutputFile(const std::string &path);
    static QString InvalidOutputMessage();

protected:
    void LoadPageSettings() override;
    void SavePageSettings() override;
    void EnableByMode() override;
    std::vector<int> InputIds() const override;
    Job PrepareJob() override;
    void DoDataExchange(DataExchange &dx) override;

private:
    void OnBrowseOutput();
    void OnOverwrite();

    int m_bOverwrite = 0;
    QString m_strOutput, m_strPage, m_strFrom, m_strTo, m_strRange;
};

// The "Split PDF file" page: a source, one of three split modes, an
// output folder, the watermark and information options, and the Split
// button that runs the split job on a worker thread (and reads "Stop"
// while it runs).
#pragma once

#include "JobPageBase.h"
#include "SplitJob.h"

class CSplitPage : public CJobPageBase {
    Q_OBJECT
public:
    // The page's own controls (the shared ones are the base's).
    enum ControlId : int {
        kSinglePages = 1025,
        kEveryNPages = 1026,
        kExtractPages = 1027,
        kUseSourceFolder = 1034,
        kEveryBox = 1036,
        kSplit = 1037,
    };

    CSplitPage(UiServices &services, const tolvane::Profile &profile, QWidget *parent = nullptr);
    ~CSplitPage() override;

    // The output-folder rule: an absolute path, '/' appended when missing;
    // every missing folder of it is created. false when it is refused.
    static bool CheckOutputFolder(std::string &folder);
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
    void OnUseSourceFolder();

    QString m_strOutput, m_strEvery, m_strRange;
};

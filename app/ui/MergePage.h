// The Merge page: a list of source files (added by the Add button or by
// dropping them, removed, moved up and down, several rows at a time), each
// merged whole or by a page list, one output file, the overwrite,
// watermark and information options of section "Setm", and the Merge
// button that runs the merge job on a worker thread.
//
// The main window's tab does not show this page; it is complete on its own.
#pragma once

#include "JobRunner.h"
#include "MergeJob.h"
#include "PageBase.h"
#include "Settings.h"

#include <memory>
#include <string>
#include <vector>

class CThemeHelper;
class CThemedButton;
class QProgressBar;
class QTreeWidget;
class UiServices;

class CMergePage : public CPageBase {
    Q_OBJECT
public:
    enum ControlId : int {
        kPassword = 1002,
        kWatermark = 1003,
        kOverwrite = 1009,
        kInformation = 1011,
        kList = 1013,
        kDown = 1015,
        kMerge = 1018,
        kOutput = 1029,
        kBrowseOutput = 1031,
        kOpenOutput = 1032,
        kProgress = 1033,
        kRange = 1035,
        kAdd = 1042,
        kRemove = 1043,
        kUp = 1044,
        kAllPages = 1045,
        kSpecifyPages = 1046,
    };
    // The list's columns.
    enum Column : int { kPathColumn = 0, kPagesColumn = 1, kStatusColumn = 2 };

    CMergePage(UiServices &services, const tolvane::Profile &profile, QWidget *parent = nullptr);
    ~CMergePage() override;

    // Probes the file (asking for its password when the remembered one
    // doesn't open it) and appends its row; a file that is no PDF is left
    // out without a word.
    void AddFile(const QString &path);
    // What a drop hands the page: files are added, folders skipped;
    // nothing while a job runs.
    void OnDropFiles(const QStringList &paths);

    const std::vector<tolvane::MergeEntry> &Entries() const { return m_entries; }
    // The one selected entry, -1 when none or several rows are selected.
    int SelectedEntry() const { return m_nSelected; }
    QTreeWidget *List() const { return m_pList; }
    bool IsBusy() const { return m_runner->IsBusy(); }
    bool IsStopRequested() const { return m_runner->IsStopRequested(); }
    void SetJobRunner(CJobRunner::Runner runner) { m_runner->SetJobRunner(std::move(runner)); }
    const tolvane::WatermarkSettings &Watermark() const { return m_watermark; }
    const tolvane::DocInfoSettings &DocInfo() const { return m_docInfo; }

    static QString InvalidOutputMessage();

protected:
    void DoDataExchange(DataExchange &dx) override;
    void OnShowWindow(bool show) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RowSink;

    void OnAddFiles();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnMergeAllPages();
    void OnSpecifyPages();
    void OnRangeKillFocus();
    void OnPassword();
    void OnBrowseOutput();
    void OnOpenOutput();
    void OnMerge();
    void OnWatermark();
    void OnInformation();

    // After Add or a drop: the first row selected and the Merge button
    // usable when the list holds any row, then the entry options.
    void EndAdding();
    void SelectRow(int n);
    void ShowEntryOptions();
    void EnableControls(bool enable);
    std::vector<int> SelectedRows() const;
    // Selects and focuses exactly these rows.
    void SelectRows(const std::vector<int> &rows);
    void ShowEntryRow(int row);
    void SetRowStatus(int row, bool succeeded);
    void LoadSettings();
    void SaveSettings();
    void ReloadOptionSettings();

    UiServices &m_services;
    const tolvane::Profile &m_profile;
    QTreeWidget *m_pList = nullptr;
    QProgressBar *m_pProgress = nullptr;
    CThemedButton *m_pAction = nullptr;
    CThemeHelper *m_pThemeHelper = nullptr;
    std::unique_ptr<CJobRunner> m_runner;

    int m_nRangeMode = 0;
    int m_bOverwrite = 0;
    int m_nSelected = -1;
    QString m_strOutputPath;   // the chosen output; a run's "(k)" name is only shown
    std::string m_szPassword;  // the remembered open password
    std::vector<tolvane::MergeEntry> m_entries;
    tolvane::WatermarkSettings m_watermark;
    tolvane::DocInfoSettings m_docInfo;
};

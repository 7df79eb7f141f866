// What the Split and Delete pages share: choosing and probing the source
// (with the password prompt), the Watermark and Information buttons, the
// "Open" button, the page-list box's filter, and running one job at a time
// on a worker thread while the page shows its busy state.
//
// Threads: everything here runs on the UI thread except the job itself.
// The job gets its own copy of the inputs, taken on the UI thread before
// the worker starts, and talks back only through a JobSink whose calls
// post to this page without waiting; the page joins the worker when the
// job has ended and before it is destroyed.
#pragma once

#include "JobOutcome.h"
#include "JobRunner.h"
#include "PageBase.h"
#include "Settings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CThemeHelper;
class CThemedButton;
class QProgressBar;
class QVBoxLayout;
class UiServices;

class CJobPageBase : public CPageBase {
    Q_OBJECT
public:
    // The controls both pages have.
    enum ControlId : int {
        kWatermark = 1002,
        kInformation = 1003,
        kSourceBox = 1028,
        kOutput = 1029,
        kBrowseSource = 1030,
        kBrowseOutput = 1031,
        kOpenOutput = 1032,
        kProgress = 1033,
        kPageList = 1035,
        kPageCount = 1047,
    };

    // A job as the worker runs it: the inputs are already bound.
    using Job = tolvane::Job;

    CJobPageBase(UiServices &services, const tolvane::Profile &profile, const char *section, int actionId,
                 const QString &actionCaption, QWidget *parent);
    ~CJobPageBase() override;

    // How the worker runs a job; by default it just runs it. Tests wrap it
    // to hold a real job at a chosen moment (to press Stop mid-job).
    using JobRunner = CJobRunner::Runner;
    void SetJobRunner(JobRunner runner) { m_runner->SetJobRunner(std::move(runner)); }

    bool IsBusy() const { return m_runner->IsBusy(); }
    bool IsStopRequested() const { return m_runner->IsStopRequested(); }
    const tolvane::WatermarkSettings &Watermark() const { return m_watermark; }
    const tolvane::DocInfoSettings &DocInfo() const { return m_docInfo; }

    // Opens a source the way the Browse button does once a file is chosen:
    // probes it (with the remembered password, then the Password dialog),
    // and on success shows it and its page count. false when the file was
    // refused (a warning has been shown).
    bool OpenSource(const QString &path);
    int SourcePageCount() const { return m_nPageCount; }

protected:
    // The rows both pages lay out alike, in the order they stand. The
    // derived constructor calls AddSourceRows first (it makes the page's
    // layout), adds its own rows between them, and ends with
    // AddActionRows.
    QVBoxLayout *AddSourceRows();
    // The output box with its "Browse" and "Open" buttons.
    void AddOutputRow(QVBoxLayout *layout, const QString &caption);
    // Watermark, Information, the action button, then the progress bar.
    void AddActionRows(QVBoxLayout *layout);

    // Wires the controls shared by both pages, the page's mode radios
    // included: call once from the derived constructor after binding its
    // own controls, then call LoadSettings.
    void InitCommonControls(const std::vector<int> &modeRadios);
    void LoadSettings();
    // The checked mode as the settings and the jobs take it: the first
    // when none is checked.
    int ModeOrFirst() const { return m_nMode < 0 ? 0 : m_nMode; }
    // Shows why the output box was refused.
    void RefuseOutput(const QString &message);

    // Derived pages: their own settings keys, output check and job.
    virtual void LoadPageSettings() = 0;
    virtual void SavePageSettings() = 0;
    // Enables each mode's box for the checked mode (idle state).
    virtual void EnableByMode() = 0;
    // The controls the busy state disables.
    virtual std::vector<int> InputIds() const = 0;
    // Checks box 1029 and returns the job to run, or an empty job after
    // showing why the output path was refused.
    virtual Job PrepareJob() = 0;

    // Handlers.
    void OnBrowseSource();
    void OnWatermark();
    void OnInformation();
    void OnOpenOutput();
    void OnMode();
    void OnAction();
    void OnShowWindow(bool show) override;

    void Warn(const QString &text);

public:
    // Turns a text into what the engine takes: the bytes of the local
    // file-name encoding for paths, UTF-8 for everything else.
    static std::string PathBytes(const QString &path);
    // The watermark and information texts as the engine takes them, one
    // byte per character; the settings file keeps them in UTF-8. The
    // watermark is set in a standard font with the Windows-1252 encoding,
    // so it gets that code page (the euro sign included). Info strings are
    // read in PDFDocEncoding, which agrees with Latin-1 from 0xA0 up but
    // not with Windows-1252 below, so they get Latin-1 ('?' for any other).
    static std::string EngineText(const std::string &utf8);
    static tolvane::WatermarkSettings EngineWatermark(tolvane::WatermarkSettings w);
    static tolvane::DocInfoSettings EngineDocInfo(tolvane::DocInfoSettings d);

protected:
    UiServices &m_services;
    const tolvane::Profile &m_profile;
    const char *m_section;
    int m_nMode = -1;
    int m_nPageCount = 0;
    std::string m_szPassword;
    tolvane::WatermarkSettings m_watermark;
    tolvane::DocInfoSettings m_docInfo;
    CThemedButton *m_pAction = nullptr;
    QProgressBar *m_pProgress = nullptr;

private:
    void ReloadOptionSettings();
    // The inputs while a job runs (busy) and when the page is idle again.
    void ShowBusy(bool busy);

    int m_actionId;
    QString m_actionCaption;
    std::vector<int> m_modeRadios;
    CThemeHelper *m_pThemeHelper;
    std::unique_ptr<CJobRunner> m_runner;
};

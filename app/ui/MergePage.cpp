/*
 * Edits a list of PDF files and starts the job that merges them. Row n of the tree and
 * m_entries[n] describe the same file, so adding, removing and moving must change both. One set of
 * option controls serves the whole list: ShowEntryOptions loads the single selected entry into it
 * and records the index in m_nSelected, and the radio and page-list handlers write back through
 * that index. OnMerge gives the worker a copy of the entries and options, and RowSink carries its
 * reports back to the UI thread.
 */
#include "MergePage.h"

#include "AppIcons.h"
#include "AppNames.h"
#include "FileOps.h"
#include "InfoDlg.h"
#include "JobPageBase.h"
#include "OutputFileRule.h"
#include "SafeOpen.h"
#include "SourcePrompt.h"
#include "ThemeHelper.h"
#include "ThemedButton.h"
#include "UiPost.h"
#include "UiServices.h"
#include "WatermarkDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order matters: a radio's position here is its m_nRangeMode value, 0 for whole files and 1
// for a page list.
const std::vector<int> kRangeRadios = {CMergePage::kAllPages, CMergePage::kSpecifyPages};

// The page-list text an entry keeps (the box's first 255 characters).
constexpr int kMaxPageListLength = 255;

QString DisplayPath(const std::string &bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace

// What the worker tells the page besides progress and stop: each report is
// posted to the page and returns at once.
class CMergePage::RowSink : public tolvane::MergeJobSink {
public:
    // OnMerge creates this sink on the worker's stack, so a posted report can run after the sink
    // is gone. The lambdas therefore copy the page pointer and their values and never capture the
    // sink itself.
    RowSink(CMergePage *page, tolvane::JobSink &base) : page_(page), base_(base) {}

    void Progress(int percent) override { base_.Progress(percent); }
    bool StopRequested() override { return base_.StopRequested(); }
    void OutputChosen(const std::string &path) override
    {
        PostToUi(page_, [page = page_, text = DisplayPath(path)] { page->SetItemText(kOutput, text); });
    }
    void EntryStarted(int row) override
    {
        // The row number is also the index in the copied entries. It keeps matching the list
        // during a run because the buttons that add, remove or move rows are disabled and drops
        // are ignored.
        PostToUi(page_, [page = page_, row] { page->SelectRow(row); });
    }
    void EntryFinished(int row, bool succeeded) override
    {
        PostToUi(page_, [page = page_, row, succeeded] { page->SetRowStatus(row, succeeded); });
    }

private:
    CMergePage *page_;
    tolvane::JobSink &base_;
};

CMergePage::CMergePage(UiServices &services, const tolvane::Profile &profile, QWidget *parent)
    : CPageBase(parent), m_services(services), m_profile(profile), m_pThemeHelper(new CThemeHelper)
{
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);

    auto *files = new QHBoxLayout;
    m_pList = Bind(kList, new QTreeWidget(this));
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Pages"), QStringLiteral("Status")});
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setUniformRowHeights(true);
    m_pList->header()->setStretchLastSection(false);
    m_pList->header()->setSectionResizeMode(kPathColumn, QHeaderView::Stretch);
    m_pList->setColumnWidth(kPagesColumn, 60);
    m_pList->setColumnWidth(kStatusColumn, 80);
    // Mouse events on the rows arrive at the viewport, not at the tree widget, so the filter has
    // to sit there.
    m_pList->viewport()->installEventFilter(this);
    files->addWidget(m_pList, 1);
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(Bind(kAdd, new QPushButton(QStringLiteral("Add"), this)));
    listButtons->addWidget(Bind(kRemove, new QPushButton(QStringLiteral("Remove"), this)));
    listButtons->addWidget(Bind(kUp, new QPushButton(QStringLiteral("Up"), this)));
    listButtons->addWidget(Bind(kDown, new QPushButton(QStringLiteral("Down"), this)));
    listButtons->addStretch(1);
    files->addLayout(listButtons);
    layout->addLayout(files, 1);

    auto *options = new QHBoxLayout;
    options->addWidget(Bind(kAllPages, new QRadioButton(QStringLiteral("Merge all pages"), this)));
    options->addWidget(Bind(kSpecifyPages, new QRadioButton(QStringLiteral("Specify pages (eg: -5,9-8,20)"), this)));
    auto *range = Bind(kRange, new QLineEdit(this));
    // Leaving the box is what stores its text in the selected entry; see eventFilter.
    range->installEventFilter(this);
    options->addWidget(range, 1);
    options->addWidget(Bind(kPassword, new QPushButton(QStringLiteral("Password"), this)));
    layout->addLayout(options);

    auto *output = new QHBoxLayout;
    output->addWidget(new QLabel(QStringLiteral("Output file:"), this));
    auto *outputBox = Bind(kOutput, new QLineEdit(this));
    outputBox->setReadOnly(true);
    output->addWidget(outputBox, 1);
    output->addWidget(Bind(kBrowseOutput, new QPushButton(QStringLiteral("Browse..."), this)));
    output->addWidget(Bind(kOpenOutput, new QPushButton(QStringLiteral("Open"), this)));
    layout->addLayout(output);
    layout->addWidget(Bind(kOverwrite, new QCheckBox(QStringLiteral("Overwrite if file exists"), this)));

    auto *actions = new QHBoxLayout;
    actions->addWidget(Bind(kWatermark, new QPushButton(QStringLiteral("Watermark"), this)));
    actions->addWidget(Bind(kInformation, new QPushButton(QStringLiteral("Information"), this)));
    actions->addStretch(1);
    m_pAction = Bind(kMerge, new CThemedButton(this));
    m_pAction->setText(QStringLiteral("Merge"));
    m_pAction->SetThemeHelper(m_pThemeHelper);
    m_pAction->SetIcon(appicons::kIdle);
    m_pAction->setMinimumSize(110, 44);
    // An empty list can't be merged.
    m_pAction->setEnabled(false);
    actions->addWidget(m_pAction);
    layout->addLayout(actions);
    m_pProgress = Bind(kProgress, new QProgressBar(this));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setVisible(false);
    layout->addWidget(m_pProgress);

    // The runner is created after the button and the progress bar it is given. Its callback
    // reports busy, which is the opposite of EnableControls' argument.
    m_runner = std::make_unique<CJobRunner>(this, services, m_pAction, m_pProgress, QStringLiteral("Merge"),
                                            [this](bool busy) { EnableControls(!busy); });

    OnClicked(kAdd, [this] { OnAddFiles(); });
    OnClicked(kRemove, [this] { OnRemove(); });
    OnClicked(kUp, [this] { OnUp(); });
    OnClicked(kDown, [this] { OnDown(); });
    OnClicked(kAllPages, [this] { OnMergeAllPages(); });
    OnClicked(kSpecifyPages, [this] { OnSpecifyPages(); });
    OnClicked(kPassword, [this] { OnPassword(); });
    OnClicked(kBrowseOutput, [this] { OnBrowseOutput(); });
    OnClicked(kOpenOutput, [this] { OnOpenOutput(); });
    OnClicked(kMerge, [this] { OnMerge(); });
    OnClicked(kWatermark, [this] { OnWatermark(); });
    OnClicked(kInformation, [this] { OnInformation(); });

    LoadSettings();
    ShowEntryOptions();
}

CMergePage::~CMergePage()
{
    // A job still running is stopped and waited for while the rows it
    // reports to still exist.
    m_runner.reset();
    // The child widgets still exist here, since QWidget's destructor deletes them after this body,
    // so the overwrite box can still be read.
    SaveSettings();
    delete m_pThemeHelper;
}

QString CMergePage::InvalidOutputMessage()
{
    return QStringLiteral("Invalid output pdf file, please check it! e.g:\"/home/user/Pdfmerge.pdf\"");
}

void CMergePage::DoDataExchange(DataExchange &dx)
{
    dx.Radio(kRangeRadios, m_nRangeMode);
    dx.Check(kOverwrite, m_bOverwrite);
}

void CMergePage::LoadSettings()
{
    m_szPassword = m_profile.LoadPassword();
    const tolvane::MergePageSettings s = m_profile.LoadMergePage();
    m_strOutputPath = DisplayPath(s.path);
    // Nothing stored means the default name. The file name is appended directly, so the folder has
    // to end with its separator.
    if (m_strOutputPath.isEmpty())
        m_strOutputPath = DisplayPath(m_profile.DefaultDocFolder() + "Pdfmerge.pdf");
    m_bOverwrite = s.overwrite ? 1 : 0;
    SetItemText(kOutput, m_strOutputPath);
    CheckItem(kOverwrite, m_bOverwrite == 1);
    CheckRadio(kRangeRadios, m_nRangeMode);
    ReloadOptionSettings();
}

// Stores the chosen path from m_strOutputPath rather than the box's text, which a run may have
// replaced. The exchange comes first because the overwrite member can lag behind its check box.
void CMergePage::SaveSettings()
{
    UpdateData(true);
    tolvane::MergePageSettings s;
    s.path = CJobPageBase::PathBytes(m_strOutputPath);
    s.overwrite = m_bOverwrite == 1;
    m_profile.SaveMergePage(s);
}

void CMergePage::ReloadOptionSettings()
{
    m_watermark = m_profile.LoadWatermark(tolvane::kMergeSection);
    m_docInfo = m_profile.LoadDocInfo(tolvane::kMergeSection);
}

void CMergePage::OnShowWindow(bool) { ReloadOptionSettings(); }

// The row must exist in both the tree and m_entries; neither is checked. The page count doubles as
// the lock marker: a 12-page file shows "12" and "Ready", one that could not be opened shows "*"
// and "Encrypted". A result left by an earlier run is replaced.
void CMergePage::ShowEntryRow(int row)
{
    QTreeWidgetItem *item = m_pList->topLevelItem(row);
    const tolvane::MergeEntry &e = m_entries[static_cast<size_t>(row)];
    item->setText(kPathColumn, DisplayPath(e.path));
    const bool encrypted = e.pageCount == tolvane::MergeEntry::kEncrypted;
    item->setText(kPagesColumn, encrypted ? QStringLiteral("*") : QString::number(e.pageCount));
    item->setText(kStatusColumn, encrypted ? QStringLiteral("Encrypted") : QStringLiteral("Ready"));
}

// Changes only the text on screen, not the entry. The report arrives through the event queue, so a
// row that no longer exists is ignored.
void CMergePage::SetRowStatus(int row, bool succeeded)
{
    if (QTreeWidgetItem *item = m_pList->topLevelItem(row))
        item->setText(kStatusColumn, succeeded ? QStringLiteral("Succeed") : QStringLiteral("Failed"));
}

// A file that still needs a password is added as encrypted, so OnPassword can unlock it later;
// other failures leave the list unchanged. A password typed at the prompt replaces m_szPassword
// and is therefore the remembered one for the next file of the same batch. Duplicates are not
// filtered: the same path added twice makes two entries with their own page lists.
void CMergePage::AddFile(const QString &path)
{
    const std::string bytes = CJobPageBase::PathBytes(path);
    if (path.isEmpty() || !tolvane::FileExists(bytes))
        return;
    const tolvane::SourceProbe probe = ProbeWithPrompt(window(), path, m_profile, m_szPassword);
    if (!probe.Opened() && !probe.NeedsPassword())
        return;
    tolvane::MergeEntry entry;
    entry.path = bytes;
    if (probe.Opened()) {
        entry.pageCount = probe.pageCount;
        entry.password = probe.password;
    } else {
        entry.pageCount = tolvane::MergeEntry::kEncrypted;
    }
    // The entry goes in before the row is filled, because ShowEntryRow reads it. With three
    // entries after the push, the new row is 2.
    m_entries.push_back(entry);
    m_pList->addTopLevelItem(new QTreeWidgetItem);
    ShowEntryRow(static_cast<int>(m_entries.size()) - 1);
    SelectRow(static_cast<int>(m_entries.size()) - 1);
}

void CMergePage::EndAdding()
{
    if (!m_entries.empty()) {
        SelectRow(0);
        m_pAction->setEnabled(true);
    }
    // Selecting rows from code does not refresh the options, since only mouse clicks do that, so
    // it is done here.
    ShowEntryOptions();
}

void CMergePage::OnAddFiles()
{
    const QString start = DisplayPath(m_profile.LoadAddFile());
    const QStringList paths =
        m_services.OpenFileNames(window(), appnames::kProduct, start, QStringLiteral("PDF Files (*.pdf)"));
    if (paths.isEmpty())
        return;
    // Handling events inside the loop would otherwise let the user press Add, Remove or Merge
    // while files are still being added.
    setEnabled(false);
    for (const QString &path : paths) {
        AddFile(path);
        // The window repaints between files.
        QCoreApplication::processEvents();
    }
    // The last picked path becomes the next dialog's starting point, even if AddFile left that
    // file out.
    m_profile.SaveAddFile(CJobPageBase::PathBytes(paths.last()));
    setEnabled(true);
    EndAdding();
}

void CMergePage::OnDropFiles(const QStringList &paths)
{
    if (IsBusy())
        return;
    setEnabled(false);
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.exists() && !info.isDir())
            AddFile(path);
    }
    setEnabled(true);
    EndAdding();
}

void CMergePage::dragEnterEvent(QDragEnterEvent *event)
{
    if (!IsBusy() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMergePage::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    OnDropFiles(paths);
}

// Rows come back in ascending order. OnRemove, OnUp and OnDown depend on that when they use
// front() and back() and when they choose the direction to walk.
std::vector<int> CMergePage::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void CMergePage::SelectRows(const std::vector<int> &rows)
{
    m_pList->setFocus();
    m_pList->clearSelection();
    for (int row : rows) {
        QTreeWidgetItem *item = m_pList->topLevelItem(row);
        if (!item)
            continue;
        // A plain setCurrentItem would reduce the selection to this one row. NoUpdate moves just
        // the current item, and setSelected then adds the row to those already selected.
        m_pList->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
}

void CMergePage::SelectRow(int n) { SelectRows({n}); }

// Has to follow each change of selection or row order, otherwise m_nSelected points at the wrong
// entry. With no row or several rows selected the index stays -1 and the handlers below leave the
// entries alone.
void CMergePage::ShowEntryOptions()
{
    const std::vector<int> selected = SelectedRows();
    for (int id : {kRemove, kUp, kDown})
        EnableItem(id, !selected.empty());
    m_nSelected = -1;
    if (selected.size() != 1) {
        for (int id : {kPassword, kAllPages, kSpecifyPages, kRange})
            EnableItem(id, false);
        return;
    }
    // Set before the radio handlers are called, because they write useRange through this index.
    // Here they write back the value just read, so the entry does not change.
    m_nSelected = selected.front();
    const tolvane::MergeEntry &e = m_entries[static_cast<size_t>(m_nSelected)];
    EnableItem(kPassword, e.pageCount == tolvane::MergeEntry::kEncrypted);
    EnableItem(kAllPages, true);
    EnableItem(kSpecifyPages, true);
    m_nRangeMode = e.useRange ? 1 : 0;
    if (m_nRangeMode == 1)
        OnSpecifyPages();
    else
        OnMergeAllPages();
    SetItemText(kRange, QString::fromStdString(e.pageList));
    // Only the radios: a full exchange would also put back an overwrite
    // box the user has just changed.
    CheckRadio(kRangeRadios, m_nRangeMode);
}

// Runs on a click and from ShowEntryOptions. The entry's page list is kept, so going back to
// "Specify pages" brings the old text back into use.
void CMergePage::OnMergeAllPages()
{
    EnableItem(kRange, false);
    m_nRangeMode = 0;
    if (m_nSelected != -1)
        m_entries[static_cast<size_t>(m_nSelected)].useRange = false;
}

void CMergePage::OnSpecifyPages()
{
    EnableItem(kRange, true);
    m_nRangeMode = 1;
    if (m_nSelected != -1)
        m_entries[static_cast<size_t>(m_nSelected)].useRange = true;
}

// Clicking another row moves the focus to the list on the press, so the text reaches the old entry
// before the release leads to ShowEntryOptions changing m_nSelected.
void CMergePage::OnRangeKillFocus()
{
    if (m_nSelected == -1)
        return;
    m_entries[static_cast<size_t>(m_nSelected)].pageList = GetItemText(kRange).left(kMaxPageListLength).toStdString();
}

bool CMergePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // After the list has handled the click (its selection is then the
        // one the user sees); only clicks, not keys, show the options.
        if ((mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton) && !IsBusy())
            PostToUi(this, [this] {
                // Checked again because a job may have started between the post and this call.
                if (!IsBusy())
                    ShowEntryOptions();
            });
    } else if (watched == GetDlgItem(kRange) && event->type() == QEvent::FocusOut) {
        OnRangeKillFocus();
    }
    return CPageBase::eventFilter(watched, event);
}

void CMergePage::OnRemove()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return;
    // Walks from the back so that the remaining indexes stay right: with rows 1 and 3 selected,
    // taking 3 first leaves 1 in place, while taking 1 first would turn 3 into 2. Taking an item
    // passes its ownership here, hence the delete.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        delete m_pList->takeTopLevelItem(*it);
        m_entries.erase(m_entries.begin() + *it);
    }
    // The selection goes to the row above the first removed one: removing 2 and 3 selects 1, and
    // removing 0 selects the new row 0.
    if (m_entries.empty())
        m_pAction->setEnabled(false);
    else
        SelectRow(selected.front() == 0 ? 0 : selected.front() - 1);
    ShowEntryOptions();
}

void CMergePage::OnUp()
{
    const std::vector<int> selected = SelectedRows();
    // If the top row is part of the selection nothing moves, not even the other selected rows.
    if (selected.empty() || selected.front() == 0)
        return;
    std::vector<int> moved;
    // Ascending order moves a block intact: with B and C selected, A B C becomes B A C and then B
    // C A. Descending order would move C twice and B not at all.
    for (int i : selected) {
        m_pList->insertTopLevelItem(i - 1, m_pList->takeTopLevelItem(i));
        std::swap(m_entries[static_cast<size_t>(i)], m_entries[static_cast<size_t>(i - 1)]);
        moved.push_back(i - 1);
    }
    // Taking an item out of the tree drops its selection, so the rows are selected again at their
    // new places.
    SelectRows(moved);
    // The options now belong to the moved row: an entry index left behind
    // would let the next page list land on another file.
    ShowEntryOptions();
}

void CMergePage::OnDown()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty() || selected.back() == m_pList->topLevelItemCount() - 1)
        return;
    std::vector<int> moved;
    // The mirror of OnUp, from the bottom: with A and B selected, A B C becomes A C B and then C A
    // B.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        m_pList->insertTopLevelItem(*it + 1, m_pList->takeTopLevelItem(*it));
        std::swap(m_entries[static_cast<size_t>(*it)], m_entries[static_cast<size_t>(*it + 1)]);
        moved.push_back(*it + 1);
    }
    SelectRows(moved);
    ShowEntryOptions();
}

// The typed password becomes the remembered one even if it does not open this file. There is a
// single try without a second prompt; on failure the entry stays encrypted and the button stays
// enabled for another attempt.
void CMergePage::OnPassword()
{
    if (m_nSelected == -1)
        return;
    tolvane::MergeEntry &e = m_entries[static_cast<size_t>(m_nSelected)];
    // Tests whether the dialog was confirmed, not whether text was typed: an empty password still
    // counts as an answer.
    if (!AskSourcePassword(window(), DisplayPath(e.path), m_profile, m_szPassword))
        return;
    const tolvane::SourceProbe probe = tolvane::ProbeOnce(e.path, m_szPassword.c_str());
    if (!probe.Opened())
        return;
    e.pageCount = probe.pageCount;
    e.password = probe.password;
    ShowEntryRow(m_nSelected);
    EnableItem(kPassword, false);
}

void CMergePage::OnBrowseOutput()
{
    QString path =
        m_services.SaveFileName(window(), appnames::kProduct, m_strOutputPath, QStringLiteral("PDF File (*.pdf)"));
    if (path.isEmpty())
        return;
    // "report" becomes "report.pdf" and "notes.txt" becomes "notes.txt.pdf", while "report.PDF" is
    // kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    SetItemText(kOutput, path);
    m_strOutputPath = path;
}

void CMergePage::OnOpenOutput()
{
    // Only an existing folder or PDF file, as a local path.
    OpenLocalPath(m_services, GetItemText(kOutput));
}

void CMergePage::OnWatermark()
{
    CWatermarkDlg dlg(m_services, window());
    dlg.SetSettings(m_watermark, m_profile, tolvane::kMergeSection);
    if (dlg.DoModal() == CDialogBase::IDOK)
        ReloadOptionSettings();
}

void CMergePage::OnInformation()
{
    CInfoDlg dlg(window());
    dlg.SetProfile(m_profile, tolvane::kMergeSection);
    if (dlg.DoModal() == CDialogBase::IDOK)
        ReloadOptionSettings();
}

// The runner calls this when a job starts and ends. On the way back ShowEntryOptions must come
// after the first loop, because it disables Remove, Up and Down again if no row is selected. It
// also brings m_nSelected in line with the row the job selected last.
void CMergePage::EnableControls(bool enable)
{
    for (int id : {kAdd, kRemove, kUp, kDown})
        EnableItem(id, enable);
    if (enable)
        ShowEntryOptions();
    else
        EnableItem(kPassword, false);
    // Watermark, Information and Open are not in these lists and stay usable during a run; the job
    // works on its own copy of the options.
    for (int id : {kOutput, kBrowseOutput, kOverwrite, kAllPages, kSpecifyPages})
        EnableItem(id, enable);
    if (m_nRangeMode == 1)
        EnableItem(kRange, enable);
}

void CMergePage::OnMerge()
{
    UpdateData(true);
    // Once Press has returned true, each path has to end in Cancel or Start, as the failed output
    // check does below.
    if (!m_runner->Press())
        return;
    const std::string output = CJobPageBase::PathBytes(m_strOutputPath);
    if (!tolvane::CheckOutputFile(output)) {
        m_services.MessageBox(window(), InvalidOutputMessage(), appnames::kProduct, UiServices::Icon::Error);
        m_runner->Cancel();
        return;
    }
    // Every run starts again from the chosen name.
    SetItemText(kOutput, m_strOutputPath);
    tolvane::MergeJobInputs in;
    in.entries = m_entries;
    in.outputPath = output;
    in.overwrite = m_bOverwrite == 1;
    in.watermark = CJobPageBase::EngineWatermark(m_watermark);
    in.info = CJobPageBase::EngineDocInfo(m_docInfo);
    // The lambda owns a copy of the inputs, so later edits on the page don't reach the running
    // job. It also holds the page pointer, which stays valid because the destructor ends the
    // runner first.
    m_runner->Start([this, in](tolvane::JobSink &sink) {
        RowSink rows(this, sink);
        return tolvane::MergeJob(in, rows).RunMerge();
    });
}

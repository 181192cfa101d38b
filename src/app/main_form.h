// TfrmMain: the main window. It owns the workspace, shows it in its controls, and hands
// every command to the logic; the handlers stay thin.
#pragma once

#include "app/layout.h"
#include "compare/auto_refresh.h"
#include "compare/compare.h"
#include "compare/comparison_pipeline.h"
#include "compare/edits_while_reading.h"
#include "compare/workspace.h"
#include "fileops/sync_state.h"
#include "grid/selections.h"
#include "platform/clock.h"
#include "platform/directory_changes.h"
#include "platform/directory_reader.h"
#include "platform/file_operation.h"
#include "platform/file_reader.h"
#include "platform/locale_source.h"
#include "platform/open_file.h"
#include "platform/program_starter.h"
#include "platform/prompter.h"
#include "platform/rename_file.h"
#include "platform/settings_store.h"
#include "platform/state_store.h"
#include "platform/subdirectories.h"
#include "platform/volume_trash.h"
#include "platform/volumes.h"
#include "prefs/options.h"
#include "prefs/settings.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;
class QScrollBar;
class QStatusBar;
class QTimer;
class QToolButton;

namespace quillfen {

class ComparisonModel;
class ContentPass;
class ComparisonReads;
class DirectoryList;
class DirectoryWatcher;
class FileGrid;
struct FileCommands;
struct FileOpsContext;
struct FileStep;
class PrintSetupDialog;
enum class UndoKind;
class SaveDialog;
struct StoredOperation;
class TfrmAbout;
class TfrmAnywhere;
class TfrmExclusions;
class TfrmPreferences;
class TfrmRename;
class TfrmSynch;
class TfrmVersion;
class VolumeSelector;
class WaitCursor;

// The services the window works through; tests replace the prompter, the save dialog, the
// volumes, the clock and the settings store at these seams.
struct MainServices {
    Prompter* prompter = nullptr;                 // nullptr: message boxes owned by the window
    SaveDialog* saveDialog = nullptr;             // nullptr: the platform's save dialog
    PrintSetupDialog* printSetupDialog = nullptr; // nullptr: the platform's print dialog
    DirectoryReader* reader = &systemDirectoryReader();
    FileOperationEngine* fileOperations = &systemFileOperations();
    SubdirectoryReader* subdirectories = &systemSubdirectoryReader();
    VolumeSource* volumes = &systemVolumeSource();
    Clock* clock = &systemClock();
    LocaleSource* locale = &systemLocaleSource();
    SettingsStore* settingsStore = &userSettingsStore();
    ProgramStarter* programs = &systemProgramStarter(); // the diff tool of Compare Files
    VolumeTrash* volumeTrash = &systemVolumeTrash();    // Undo's way back
    FileReader* fileReader = &systemFileReader();       // Check Content, the version viewer
    FileOpener* opener = &systemFileOpener();           // Open on the context menu
    FileRenamer* renamer = &systemFileRenamer();        // the Rename dialog
    StateStore* stateStore = &userStateStore();         // what Synchronize remembers
    // What Refresh Automatically watches with.
    std::function<std::unique_ptr<DirectoryChanges>()> directoryChanges = makeDirectoryChanges;
    std::string helpFile;       // empty: the one shipped beside the program
    std::string startDirectory; // empty: the volume that holds the current directory
};

class TfrmMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(const MainServices& services = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    Workspace& workspace() { return ws; }
    Prompter& prompter() { return *prompter_; }
    const std::string& helpFile() const { return helpFile_; }

    // The menu item of this object name ("Compare1", "Copy2", ...).
    QAction* menuItem(const std::string& name) const;
    // Connects a menu item (and its toolbar twin) to its command and enables it.
    void setMenuHandler(const std::string& name, std::function<void()> command);

    // Runs a command at the handler boundary: an error it does not handle ends it and is
    // shown in the "Error" box; the window goes on.
    void guarded(const std::function<void()>& command);

    // Commands.
    void cmdCompareClick();
    // The comparison of the highlighted directories: checked at once, then read off the
    // window's thread with the hourglass and "Reading directories" shown, and swapped in
    // within one reset of both grids' models. Compared: the read has begun, and `then`
    // runs once its rows are shown (never, when a newer comparison overtakes it).
    CompareOutcome CompareDirectories(std::function<void()> then = {});
    // A comparison run by the window: its refusal shown, or its read begun as above; its
    // rows, lists and messages are shown when the read ends.
    CompareOutcome runComparison(ComparisonPipeline run, std::function<void()> then = {});
    // A comparison is being read: the commands that work on its rows wait for them.
    bool reading() const { return underWay_.has_value(); }
    // `quillfen LEFT RIGHT`: both sides on these directories, their comparison begun at once
    // and read off the window's thread like any other. Each list reads its subdirectories
    // once, when the comparison opens it.
    void compareAtStart(const PerSide<std::string>& directories);
    // `quillfen DIR`: the left side opened on DIR, nothing compared.
    void openAtStart(const std::string& left);
    void ExporttoCSVFile1Click();
    void Print1Click(); // Print1 and cmdPrint
    void PrintListing();
    void Contents1Click();
    void About1Click();
    void VersionInfo1Click();
    void CRCCheck1Click();
    void Preferences1Click();
    void Exit1Click();
    void cboDisplayChange();
    // The entry of the recent-directory list at this index.
    void cboDir1Click(int index) { openRecentDirectory(Side::Left, index); }
    void cboDir2Click(int index) { openRecentDirectory(Side::Right, index); }
    void btnUpLevel1Click() { UpOneLevel(Side::Left); }
    void btnUpLevel2Click() { UpOneLevel(Side::Right); }
    void UpOneLevel(Side side);
    void Drive1Change(Side side, const std::string& chosen); // shared by Drive1 and Drive2
    void ScrollBar1Change(int position);
    void grdFiles1TopLeftChanged();
    void grdFiles2TopLeftChanged();
    // Shared by both grids.
    void grdFiles1Enter(FileGrid* grid);
    void grdFiles1ClickCell(FileGrid* grid, int row, int column);
    void grdFiles1MouseDown(FileGrid* grid, Qt::MouseButton button, QPoint globalPos);
    void grdFiles1MenuKey(FileGrid* grid); // the Menu key or Shift+F10
    void grdFiles1KeyUp(FileGrid* grid, const std::string& searchFor);
    void grdFiles1SpacePressed(FileGrid* grid);
    void mnuPopupPopup();
    // Check Content and Compare Files enabled as the active list's current row allows.
    void showRowCommands();
    void SelectionClick(SelectionCommand command); // every item of the Selections menu
    // The Options menu, Swap Sides and Compare Files (options_commands.cpp).
    void ToleranceClick(TimeTolerance tolerance);
    void Exclusions1Click();
    void SwapSides1Click();
    // The compared directories read again on each other's side, the view carried over.
    void swapCompared(const CompareRequest& request);
    void CompareFiles1Click();
    const Options& options() const { return options_; }
    // Undo Last Operation and Keep Replaced Files in Trash (undo_commands.cpp).
    void Undo1Click();
    void KeepReplaced1Click();
    const OperationRecord& lastOperation() const { return lastOperation_; }
    // Undo's record as the state directory keeps it, read once the window is made: what the
    // last window or `quillfen --sync` did is offered to undo.
    void loadLastOperation();
    // Compare Contents (contents_commands.cpp): after each comparison its pairs of equal
    // size are read in the background, the verdicts shown in batches.
    void CompareContents1Click();
    void StopContentsClick(); // the status bar's Stop and Esc
    bool contentsPassRunning() const { return contentPass_ != nullptr; }
    // Refresh Automatically (auto_refresh.cpp).
    void RefreshAutomatically1Click();
    // A change seen and its refresh not yet run (waiting for quiet, or held back).
    bool refreshPending() const { return autoRefresh_.pending(); }
    // The refresh came due while an operation or a dialog ran: it runs once they end.
    bool refreshHeldBack() const { return refreshHeldBack_; }
    bool watchingSide(Side side) const; // the directory itself
    bool awaitingSide(Side side) const; // its return, while it is gone

    // The stored settings, read again into memory; the grid lines follow them.
    void LoadSettings();
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    // The in-memory settings changed: both grids paint with them at once.
    void settingsChanged();
    void FormResize();

    // Opens a directory in a side's list and records it in the workspace.
    void openSideDirectory(Side side, const std::string& directory);
    void setStatusText(const std::string& text);

    TfrmAbout* frmAbout = nullptr; // created by the start-up after the main window
    TfrmVersion* frmVersion = nullptr;
    // The file commands' dialogs, created by the start-up after frmVersion.
    TfrmRename* frmRename = nullptr;
    TfrmSynch* frmSynch = nullptr;
    TfrmPreferences* frmPreferences = nullptr;
    TfrmAnywhere* frmAnywhere = nullptr;
    TfrmExclusions* frmExclusions = nullptr; // made at its first use

    // Controls, by their names.
    QToolButton *cmdCompare, *cmdCopy, *cmdMove, *cmdDelete, *cmdSynch, *cmdPrint;
    QGroupBox *grpDisplay, *grpFilespec;
    QComboBox *cboDisplay, *cboFilespec;
    DirectoryList *Dir1, *Dir2;
    QToolButton *btnUpLevel1, *btnUpLevel2;
    VolumeSelector *Drive1, *Drive2;
    QComboBox *cboDir1, *cboDir2;
    FileGrid *grdFiles1, *grdFiles2;
    QScrollBar* ScrollBar1;
    QLabel *pnlStat1, *pnlStat2;
    QStatusBar* StatusBar1;
    QLabel* StatusText;    // the status bar's one simple panel
    QLabel* lblExclusions; // beside it, while exclusions leave files out
    QMenu* mnuPopup;

    // Compare Contents in the status bar: the pass under way, or how it ended, and Stop.
    QLabel* lblContents = nullptr;
    QToolButton* btnStopContents = nullptr;

    PerSide<FileGrid*> grids{};
    PerSide<VolumeSelector*> drives{};
    PerSide<DirectoryList*> dirs{};
    PerSide<QLabel*> statPanels{};
    PerSide<QComboBox*> dirCombos{};
    PerSide<ComparisonModel*> models{};

    void setVisible(bool visible) override;

signals:
    void refreshed(); // a refresh ran and its rows are shown
    // A comparison's read ended: its rows are shown, or its error is.
    void comparisonFinished();

protected:
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void placeOnScreen();
    void buildMenus();
    void buildTopStrip(QWidget* client);
    void buildSide(QWidget* client, Side side);
    void connectControls();
    void connectReading();
    void setUpFocus();
    // A menu shortcut that a text box leaves to the menu.
    bool passesTextBox(const QKeyEvent* key) const;
    void applyLayout(const MainLayout& layout);
    // Every control in the state of a fresh comparison, scrolled to `topRow`, the active
    // list focused; the messages of lists that could not open their directories, to be
    // shown after the comparison's own.
    // The lists and the file patterns the user changed during the read stay theirs;
    // the focus goes to the active list unless `keepFocus`.
    std::vector<Message> showComparison(int topRow = 0, const KeptControls& kept = {},
                                        bool keepFocus = false);
    void updateScrollRange();
    void showMarks(Side side); // after marks changed: the check boxes and the totals panel
    void showExclusionSign();
    void openRecentDirectory(Side side, int index);
    // The read of `run` begun, overtaking any under way; a refresh shows as one.
    void startRead(ComparisonPipeline run, std::function<void()> then, bool refresh);
    void showReading(bool released); // the status, the file patterns, the emptied lists
    void readArrived(const std::exception_ptr& failure, std::optional<ComparisonRead> rows);
    void showArrivedRows(ComparisonRead&& rows);
    void showHeldRows();
    void readFailed(const std::exception_ptr& failure);
    void enterReading(bool hourglass);
    void leaveReading();
    // A command, a dialog or a menu works on the rows shown: a refresh leaves them alone.
    bool rowsInUse() const;
    void connectFileCommands();
    void connectOptionCommands();
    void showTolerance();
    void connectAutoRefresh();
    void connectUndoCommands();
    void connectContentsCommands();
    void startContentsPass(); // over the comparison shown, when the option is on
    void stopContentsPass();  // cancelled and joined, its verdicts not applied
    void contentsTick();      // the verdicts reached so far, and the progress
    void showContentVerdicts(std::uint64_t pass);
    bool contentsHeldBack() const;
    // A command's record: it becomes the last operation when the command tried one, even
    // where it did nothing; a command that tried none (a No) leaves the last one.
    void keepOperation(OperationRecord done, bool tried, std::optional<UndoKind> kind,
                       std::optional<RememberedStateUndo> stateUndo = std::nullopt);
    void showUndoItem();                              // the Undo item names what it would take back
    void showStoredOperation(StoredOperation stored); // becomes the record shown
    // The stored record becomes the one shown when another Quillfen wrote it since; true
    // when it did.
    bool followStore();
    void storeShownOperation();
    void startWatching();
    void stopWatching();
    // A side's new watch may be left to the read that follows (deferNew): the system walks
    // every entry of a directory when a watch on it is new.
    struct PlannedWatch {
        std::shared_ptr<SlowWatches> slow; // made by the read before it lists
        PerSide<SideWatch> made;           // the sides watched at once; the rest on install
    };
    void watchSides(const PerSide<std::string>& directories, bool deferNew = false);
    // Puts a read's new watches in place; what is to be said of them.
    std::optional<Message> installWatch(std::optional<PlannedWatch>& planned);
    void showRefreshWatch(); // the menu item names a side that is not watched
    // Any comparison's read of these directories begins: it covers the changes so far.
    void comparisonReading(const CompareRequest& request);
    void comparisonShown(); // and its rows are shown
    void watchedChanged();
    void refreshDue();
    bool refreshBlocked() const;
    void runRefresh();
    void showRefreshStep(const RefreshStep& step);
    void showRefreshed(int topRow);
    void refreshShown(ComparisonShown&& shown);
    void refreshFailed(const std::string& reason);
    // `kind`: what Undo calls the command, once it has done something.
    void runFileCommand(const std::function<FileStep(Workspace&, FileOpsContext&)>& command,
                        std::optional<UndoKind> kind = std::nullopt);
    void showFileCommandState();
    void showRowsFrom(int topRow); // the marks, both totals panels and the status text
    // Paths are shown left to right in any layout.
    void fillHistory(QComboBox* combo, const std::vector<std::string>& history, bool paths = false);
    QToolButton* toolButton(QWidget* client, const char* name, const char* caption,
                            const QIcon& picture, int index, const char* menuItem);

    Workspace ws;
    Settings settings_; // the eight stored settings, in memory
    Options options_;   // the Options menu's stored choices
    MainServices services_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<SaveDialog> ownSaveDialog_;
    Prompter* prompter_ = nullptr;
    SaveDialog* dlgSave = nullptr;
    std::unique_ptr<PrintSetupDialog> ownPrintSetupDialog_;
    PrintSetupDialog* dlgPrintSetup = nullptr;
    std::unique_ptr<QPrinter> printer_; // the printer the print dialog last set up
    std::string helpFile_;
    QWidget* client_ = nullptr;
    std::map<std::string, QAction*> menuItems_;
    std::set<const QAction*> overTextBoxes_; // see passesTextBoxes
    std::unique_ptr<FileCommands> fileCommands_;
    OperationRecord lastOperation_;                    // what Undo takes back; one level
    UndoKind lastOperationKind_{};                     // and what it calls it
    std::optional<RememberedStateUndo> lastStateUndo_; // a Synchronize's stored state before it
    // The state directory's record as this window last wrote or read it (empty: no file);
    // none when its own could not be stored.
    std::optional<std::string> lastOperationStored_;
    DirectoryWatcher* watcher_ = nullptr; // while Refresh Automatically is on
    QTimer* refreshTimer_ = nullptr;
    AutoRefresh autoRefresh_;
    bool refreshHeldBack_ = false;
    // The comparison whose rows are being read, from its start until they are shown.
    struct ReadUnderWay {
        ComparisonPipeline run;
        std::function<void()> then;
        bool refresh = false;  // shown as a refresh
        bool released = false; // the rows shown before were let go for it
        UserControls controls; // as the read began
        QPointer<QWidget> focus;
        std::optional<ComparisonRead> held; // a refresh's rows, until the rows are free
        std::optional<PlannedWatch> watch;  // new watches its read makes first
    };
    std::optional<PlannedWatch> plannedWatch_; // for the read about to start
    std::optional<ReadUnderWay> underWay_;
    std::unique_ptr<ComparisonReads> reads_;
    std::unique_ptr<WaitCursor> readingCursor_;
    QActionGroup* waitForRows_ = nullptr; // the commands that work on the rows
    QTimer* heldRowsTimer_ = nullptr;
    int commandsRunning_ = 0;   // handlers running (a dialog's loop may be inside)
    bool placed_ = false;       // centred once, at the first show
    bool framePending_ = false; // placed before the window manager told its frame's size
    QPoint placedAt_;           // where the frame was put

    std::unique_ptr<ContentPass> contentPass_; // while Compare Contents reads
    std::uint64_t contentPasses_ = 0;          // names each pass to the rows it reads
    QTimer* contentsTimer_ = nullptr;
    QAction* stopContents_ = nullptr; // Esc while a pass reads
};

} // namespace quillfen

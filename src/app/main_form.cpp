/*
 * Builds the main window and runs its commands over one shared workspace, ws. The constructor
 * makes the widgets, FormCreate fills in the starting state, and the connect methods attach
 * handlers, which mostly go through guarded so that an exception becomes a message. A comparison
 * passes from runComparison to startRead, which hands the directory reading to reads_ and records
 * it in underWay_; readArrived later takes the result, and showArrivedRows applies it to ws and
 * displays it. A new read replaces the one under way, and rows from a refresh wait while a
 * command, dialog or menu is using the old ones.
 */
#include "app/main_form.h"

#include "app/about_box.h"
#include "app/accessible_combo_box.h"
#include "app/comparison_model.h"
#include "app/comparison_reads.h"
#include "app/directory_drop.h"
#include "app/directory_list.h"
#include "app/display_text.h"
#include "app/file_commands.h"
#include "app/file_grid.h"
#include "app/focus_wheel.h"
#include "app/grid_accessible.h"
#include "app/guards.h"
#include "app/history_box.h"
#include "app/menu_table.h"
#include "app/palette_theme.h"
#include "app/pictures.h"
#include "app/preferences_form.h"
#include "app/print_setup_dialog.h"
#include "app/qt_prompter.h"
#include "app/save_dialog.h"
#include "app/translations.h"
#include "app/volume_selector.h"
#include "compare/compare.h"
#include "compare/exclusion_sign.h"
#include "compare/history.h"
#include "compare/paths.h"
#include "grid/active_list.h"
#include "grid/first_letter_search.h"
#include "grid/scrolling.h"
#include "inspect/compare_files.h"
#include "inspect/content_pass.h"
#include "platform/browser.h"
#include "platform/current_directory.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/settings_store.h"
#include "platform/user_error.h"
#include "reports/csv_report.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <exception>
#include <optional>
#include <utility>

namespace quillfen {

namespace {

// A refresh whose rows came while a dialog or a menu was open looks again this often.
constexpr int kRowsInUseRetryMs = 100;

bool isFile(const std::string& path) {
    return systemFileReader().isRegularFile(path);
}

// The help file shipped with the program: beside it in the build tree, under share/ once
// installed.
std::string shippedHelpFile() {
    // encodeName gives the path in the file system's own byte encoding, which is what the reader
    // takes, so a program directory with accented letters is still found.
    const std::string dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const std::string candidates[] = {dir + "/help/quillfen.html",
                                      dir + "/../share/quillfen/help/quillfen.html"};
    for (const std::string& c : candidates)
        if (isFile(c))
            return c;
    // With neither file present the first candidate is returned anyway, so that helpFile_ is never
    // empty and the message in Contents1Click has a path to name.
    return candidates[0];
}

QLabel* statPanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return panel;
}

} // namespace

// The order of the calls matters. buildMenus comes first because toolButton looks its action up in
// menuItems_ and buildSide adds the popup's actions to each grid. FormCreate needs the widgets of
// both sides, and it runs before connectControls, so filling the controls sets off none of the
// handlers connected there.
TfrmMain::TfrmMain(const MainServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setObjectName("frmMain");
    setWindowTitle("Quillfen");
    installAccessibleComboBoxes();
    installAccessibleGrids();
    // A prompter handed in through services_ is used but not owned, so its owner must keep it
    // alive as long as the window. Without one the window makes its own and holds it. The save and
    // print set-up dialogs below follow the same rule.
    if (services_.prompter != nullptr) {
        prompter_ = services_.prompter;
    } else {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter_ = ownPrompter_.get();
    }
    if (services_.saveDialog != nullptr) {
        dlgSave = services_.saveDialog;
    } else {
        ownSaveDialog_ = std::make_unique<QtSaveDialog>();
        dlgSave = ownSaveDialog_.get();
    }
    if (services_.printSetupDialog != nullptr) {
        dlgPrintSetup = services_.printSetupDialog;
    } else {
        ownPrintSetupDialog_ = std::make_unique<QtPrintSetupDialog>();
        dlgPrintSetup = ownPrintSetupDialog_.get();
    }

    // A metric-compatible stand-in for the narrow sans-serif the layout was drawn for, so
    // that dates and times fit their columns.
    QFont f("Arial");
    f.setStyleHint(QFont::SansSerif);
    // Set in pixels rather than points, so the text keeps its size against the fixed pixel places
    // of the layout whatever the screen's resolution.
    f.setPixelSize(12);
    setFont(f);

    client_ = new QWidget(this);
    client_->setObjectName("client");
    setCentralWidget(client_);
    buildMenus();
    buildTopStrip(client_);
    buildSide(client_, Side::Left);
    buildSide(client_, Side::Right);
    ScrollBar1 = new QScrollBar(Qt::Vertical, client_);
    ScrollBar1->setObjectName("ScrollBar1");
    // Stays empty until updateScrollRange has rows to count; setting a value before that leaves
    // the thumb at 0.
    ScrollBar1->setRange(0, 0);
    ScrollBar1->setSingleStep(kScrollSingleStep);
    ScrollBar1->setPageStep(kScrollPageStep);
    ScrollBar1->setAccessibleName(qtr("TfrmMain", "Scroll both lists"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusText = new QLabel(StatusBar1);
    StatusText->setObjectName("StatusText");
    StatusText->setTextFormat(Qt::PlainText);
    // A long text (an export path) is cut, never widening the window.
    StatusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusText->setMinimumWidth(1);
    StatusBar1->addWidget(StatusText, 1);
    // Files that exclusions leave out are not in the rows: the window says so while they do.
    lblExclusions = new QLabel(StatusBar1);
    lblExclusions->setObjectName("lblExclusions");
    lblExclusions->setTextFormat(Qt::PlainText);
    lblExclusions->setAccessibleName(qtr("TfrmMain", "Exclusions in force"));
    lblExclusions->hide();
    StatusBar1->addPermanentWidget(lblExclusions);
    setStatusBar(StatusBar1);

    FormCreate();
    connectControls();
    connectReading();
    setUpFocus();
    client_->installEventFilter(this);
    // kDesignClientHeight counts from below the menu bar, so the bar's height is added to get the
    // height of the whole window.
    resize(kDesignClientWidth, kDesignClientHeight + menuBar()->sizeHint().height());
    // Called directly because a hidden window's resize event is put off until it is shown; the
    // controls have their places before then.
    FormResize();
}

TfrmMain::~TfrmMain() {
    reads_.reset(); // first: its threads are stopped and waited for
}

void TfrmMain::FormCreate() {
    // From here on the controls of a side are reached by Side as well as by name. These pairs must
    // be set before anything indexes them, which includes openSideDirectory and LoadSettings
    // further down.
    grids = {grdFiles1, grdFiles2};
    drives = {Drive1, Drive2};
    dirs = {Dir1, Dir2};
    statPanels = {pnlStat1, pnlStat2};
    dirCombos = {cboDir1, cboDir2};

    cboDisplay->setCurrentIndex(0);

    // Both lists start at the volume that holds the current directory.
    VolumeSource& volumes = *services_.volumes;
    // A start directory given in services_ is opened as it stands; otherwise it is the volume's
    // root that is opened, not the current directory itself.
    const std::string start = !services_.startDirectory.empty()
                                  ? services_.startDirectory
                                  : volumes.volumeOf(currentDirectoryOrRoot());
    const std::vector<std::string> mountPoints = volumes.mountPoints();
    for (const Side s : kBothSides) {
        drives[s]->setVolumes(mountPoints);
        // Selected before the directory is opened, so the selector names the volume even when
        // opening it fails.
        drives[s]->selectMountPoint(volumes.volumeOf(start));
        try {
            openSideDirectory(s, start);
        } catch (const UserError&) {
            // Start-up shows no message: the list stays empty until the user picks one.
        }
    }

    // Derived once from the locale and kept in ws, where the reports and the content check's wait
    // window find the same date format and digit separator.
    ws.formats = deriveDisplayFormats(services_.locale->formats());
    // Hints are always on in Qt.
    LoadSettings();
    // Read once: the Options menu changes them, the preferences never do.
    options_ = LoadOptions(*services_.settingsStore);
    ws.comparison.tolerance = options_.tolerance;
    helpFile_ = !services_.helpFile.empty() ? services_.helpFile : shippedHelpFile();
}

// Fills menuItems_, the map by which the rest of the window finds its actions. The menu bar and
// the popup share it, so a name must be unique across both: a repeated one would replace the
// earlier action, which could then no longer be connected or enabled.
void TfrmMain::buildMenus() {
    for (const MenuDefinition& menuDef : mainMenuTable()) {
        QMenu* menu = menuBar()->addMenu(qtr("Menu", menuDef.caption));
        menu->setObjectName(menuDef.name);
        for (const MenuEntry& e : menuDef.items) {
            // An entry without a name is no command: with an empty caption it is a plain
            // separator, with a caption it is the heading of a section.
            if (e.name == nullptr) {
                if (*e.caption == '\0')
                    menu->addSeparator();
                else
                    menu->addSection(qtr("Menu", e.caption));
                continue;
            }
            QAction* a = menu->addAction(qtr("Menu", e.caption));
            a->setObjectName(e.name);
            a->setShortcut(QKeySequence(QString::fromUtf8(e.shortcut)));
            a->setEnabled(false); // until its command is connected
            menuItems_[e.name] = a;
            if (passesTextBoxes(e, false))
                overTextBoxes_.insert(a);
        }
    }
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName("mnuPopup");
    for (const MenuEntry& e : popupMenuTable()) {
        if (e.name == nullptr) {
            mnuPopup->addSeparator();
            continue;
        }
        QAction* a = mnuPopup->addAction(qtr("Menu", e.caption));
        a->setObjectName(e.name);
        a->setShortcut(QKeySequence(QString::fromUtf8(e.shortcut)));
        // Looked up only while a grid has the focus.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setEnabled(false);
        menuItems_[e.name] = a;
    }
}

// Makes a button that is a second face of a menu action. A click triggers the action, so the
// command is connected in one place and a disabled action stays without effect. The item must
// already be in menuItems_, since at throws for an unknown name.
QToolButton* TfrmMain::toolButton(QWidget* client, const char* name, const char* caption,
                                  const QIcon& picture, int index, const char* item) {
    auto* b = new QToolButton(client);
    b->setObjectName(name);
    b->setText(qtr("TfrmMain", caption));
    b->setIcon(picture);
    b->setIconSize({32, 32});
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Buttons stand 71 pixels apart and are 70 wide: index 2 starts at x = 142 and leaves one
    // pixel before index 3 at 213.
    b->setGeometry(TopStrip::button(index));
    // Like the menu item it stands for, it leaves the focus (and so the active list) alone.
    b->setFocusPolicy(Qt::NoFocus);
    QAction* a = menuItems_.at(item);
    // enabledChanged tells of later changes only, so the present state is copied first. At this
    // point the actions are still disabled, and the buttons come alive when setMenuHandler enables
    // them.
    b->setEnabled(a->isEnabled());
    connect(a, &QAction::enabledChanged, b, &QToolButton::setEnabled);
    connect(b, &QToolButton::clicked, a, &QAction::trigger);
    return b;
}

void TfrmMain::buildTopStrip(QWidget* client) {
    // QT_TRANSLATE_NOOP merely marks the caption for the translation tools; the lookup itself
    // happens in toolButton, through qtr with the same context. The number is the button's place
    // in the strip.
    cmdCompare = toolButton(client, "cmdCompare", QT_TRANSLATE_NOOP("TfrmMain", "Compare"),
                            comparePicture(), 0, "Compare1");
    cmdCopy = toolButton(client, "cmdCopy", QT_TRANSLATE_NOOP("TfrmMain", "Copy"), copyPicture(), 1,
                         "Copy1");
    cmdMove = toolButton(client, "cmdMove", QT_TRANSLATE_NOOP("TfrmMain", "Move"), movePicture(), 2,
                         "Move1");
    cmdDelete = toolButton(client, "cmdDelete", QT_TRANSLATE_NOOP("TfrmMain", "Delete"),
                           deletePicture(), 3, "Delete1");
    cmdSynch = toolButton(client, "cmdSynch", QT_TRANSLATE_NOOP("TfrmMain", "Synch"),
                          synchPicture(), 4, "Synchronize1");
    cmdPrint = toolButton(client, "cmdPrint", QT_TRANSLATE_NOOP("TfrmMain", "Print"),
                          printPicture(), 5, "Print1");

    grpDisplay = new QGroupBox(qtr("TfrmMain", "  Display Filter  "), client);
    grpDisplay->setObjectName("grpDisplay");
    grpDisplay->setGeometry(TopStrip::displayGroup);
    cboDisplay = new QComboBox(grpDisplay);
    cboDisplay->setObjectName("cboDisplay");
    // The position of a text is its DisplayFilter value: the handler in connectControls casts the
    // index straight to the enum, so the two must keep the same order.
    for (const char* text : kFilterTexts)
        cboDisplay->addItem(qtr("Compare", text));
    cboDisplay->setMaxVisibleItems(int(kFilterCount));
    cboDisplay->setGeometry(TopStrip::cboDisplay);
    cboDisplay->setAccessibleName(qtr("TfrmMain", "Display filter"));

    grpFilespec = new QGroupBox(qtr("TfrmMain", "  File Specifications  "), client);
    grpFilespec->setObjectName("grpFilespec");
    grpFilespec->setGeometry(TopStrip::filespecGroup);
    cboFilespec =
        makeHistoryBox(grpFilespec, "cboFilespec", qtr("TfrmMain", "File specifications"));
    // Set before editTextChanged is connected, so the starting text goes from ws to the box and
    // does not come back.
    cboFilespec->setEditText(QString::fromStdString(ws.fileSpec));
    cboFilespec->setGeometry(TopStrip::cboFilespec);

    auto* line = new QFrame(client);
    line->setObjectName("Bevel1");
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(TopStrip::separator);
}

// Makes one side's controls and stores them in the members for that side. The grid, directory list
// and volume selector are given their Side, which lets one set of handlers serve both halves.
void TfrmMain::buildSide(QWidget* client, Side side) {
    const bool left = side == Side::Left;
    auto* dir = new DirectoryList(side, *services_.subdirectories, client);
    auto* up = new QToolButton(client);
    up->setObjectName(left ? "btnUpLevel1" : "btnUpLevel2");
    up->setIcon(upLevelPicture());
    up->setIconSize({16, 16});
    up->setToolTip(qtr("TfrmMain", "Up One Level"));
    up->setFocusPolicy(Qt::NoFocus);
    auto* drive = new VolumeSelector(side, client);
    auto* recent = new QComboBox(client);
    recent->setObjectName(left ? "cboDir1" : "cboDir2");
    recent->setEditable(false);
    recent->setMaxVisibleItems(int(kHistoryLimit));
    auto* grid = new FileGrid(side, client);
    auto* model = new ComparisonModel(ws, side, grid);
    // The model gets the address of settings_, not a copy. LoadSettings can therefore assign new
    // settings in place, and a repaint is enough to show them.
    model->setSettings(&settings_);
    grid->setComparisonModel(model);
    grid->setContextMenuPolicy(Qt::PreventContextMenu); // the grids' mouse handler opens it
    // The actions have the widget shortcut context, so they must belong to the grid itself for
    // their keys to work while it has the focus. Separators have no command and are left out.
    for (QAction* a : mnuPopup->actions())
        if (!a->isSeparator())
            grid->addAction(a);
    // The keyboard's way to the context menu, at the current row.
    auto* menuKey = new QAction(grid);
    menuKey->setObjectName(left ? "mnuPopupKey1" : "mnuPopupKey2");
    menuKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    menuKey->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(menuKey);
    connect(menuKey, &QAction::triggered, this,
            [this, grid] { guarded([this, grid] { grdFiles1MenuKey(grid); }); });
    // Named for what they are, not for the directory or volume they show now.
    dir->setAccessibleName(left ? qtr("TfrmMain", "Left directories")
                                : qtr("TfrmMain", "Right directories"));
    up->setAccessibleName(qtr("TfrmMain", "Up one level"));
    up->setAccessibleDescription(left ? qtr("TfrmMain", "Opens the parent of the left directory")
                                      : qtr("TfrmMain", "Opens the parent of the right directory"));
    drive->setAccessibleName(left ? qtr("TfrmMain", "Left volume")
                                  : qtr("TfrmMain", "Right volume"));
    recent->setAccessibleName(left ? qtr("TfrmMain", "Left recent directories")
                                   : qtr("TfrmMain", "Right recent directories"));
    grid->setAccessibleName(left ? qtr("TfrmMain", "Left files") : qtr("TfrmMain", "Right files"));
    auto* panel = statPanel(client, left ? "pnlStat1" : "pnlStat2");
    // The members are assigned here because FormCreate builds its pairs from them, and code that
    // names a control directly, such as applyLayout with btnUpLevel1, relies on them too.
    if (left) {
        Dir1 = dir, btnUpLevel1 = up, Drive1 = drive, cboDir1 = recent, grdFiles1 = grid;
        pnlStat1 = panel;
    } else {
        Dir2 = dir, btnUpLevel2 = up, Drive2 = drive, cboDir2 = recent, grdFiles2 = grid;
        pnlStat2 = panel;
    }
    models[side] = model;
}

void TfrmMain::connectControls() {
    // Wraps a member function without arguments into a slot that runs it through guarded. The
    // function pointer is copied into the lambda, since the slot outlives this call.
    const auto command = [this](void (TfrmMain::*fn)()) {
        return [this, fn] { guarded([this, fn] { (this->*fn)(); }); };
    };
    setMenuHandler("Compare1", [this] { cmdCompareClick(); });
    setMenuHandler("ExporttoCSVFile1", [this] { ExporttoCSVFile1Click(); });
    setMenuHandler("Print1", [this] { Print1Click(); });
    setMenuHandler("Preferences1", [this] { Preferences1Click(); });
    setMenuHandler("Exit1", [this] { Exit1Click(); });
    setMenuHandler("Contents1", [this] { Contents1Click(); });
    setMenuHandler("About1", [this] { About1Click(); });
    for (const SelectionMenuItem& item : kSelectionsMenu)
        setMenuHandler(item.name, [this, c = item.command] { SelectionClick(c); });
    connect(mnuPopup, &QMenu::aboutToShow, this, [this] { guarded([this] { mnuPopupPopup(); }); });
    setMenuHandler("VersionInfo1", [this] { VersionInfo1Click(); });
    setMenuHandler("CRCCheck1", [this] { CRCCheck1Click(); });
    connectFileCommands();
    connectOptionCommands();
    connectContentsCommands();

    // The filter is stored before the command runs, because the comparison it starts takes its
    // choices from ws. A combo box without a selection reports index -1, which max turns into 0,
    // the first filter.
    connect(cboDisplay, &QComboBox::currentIndexChanged, this, [this](int index) {
        ws.filter = DisplayFilter(std::max(0, index));
        guarded([this] { cboDisplayChange(); });
    });
    // Kept in step with each keystroke, so a comparison started from a shortcut uses the text as
    // typed, without waiting for the box to lose the focus.
    connect(cboFilespec, &QComboBox::editTextChanged, this,
            [this](const QString& text) { ws.fileSpec = text.toStdString(); });
    connect(cboDir1, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { cboDir1Click(index); }); });
    connect(cboDir2, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { cboDir2Click(index); }); });
    connect(btnUpLevel1, &QToolButton::clicked, this, command(&TfrmMain::btnUpLevel1Click));
    connect(btnUpLevel2, &QToolButton::clicked, this, command(&TfrmMain::btnUpLevel2Click));
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [this](int p) { guarded([this, p] { ScrollBar1Change(p); }); });
    connect(grdFiles1, &FileGrid::topRowChanged, this, &TfrmMain::grdFiles1TopLeftChanged);
    connect(grdFiles2, &FileGrid::topRowChanged, this, &TfrmMain::grdFiles2TopLeftChanged);
    for (const Side s : kBothSides) {
        connect(drives[s], &QComboBox::activated, this, [this, s] {
            // The volume chosen is the event's: read at once, before anything can change it.
            const std::string chosen = drives[s]->currentMountPoint();
            guarded([this, s, chosen] { Drive1Change(s, chosen); });
        });
        connect(dirs[s], &DirectoryList::backspacePressed, this,
                [this, s] { guarded([this, s] { UpOneLevel(s); }); });
        connect(dirs[s], &DirectoryList::openRequested, this, [this, s](const std::string& p) {
            guarded([this, s, p] { openSideDirectory(s, p); });
        });
        // A directory can be dropped on a side's file grid as well as on its directory list, with
        // the same effect. If opening it throws, the line that selects its volume is not reached
        // and the selector stays as it was.
        for (QAbstractItemView* target :
             {static_cast<QAbstractItemView*>(grids[s]), static_cast<QAbstractItemView*>(dirs[s])})
            acceptDirectoryDrops(target, [this, s](const std::string& p) {
                guarded([this, s, p] {
                    openSideDirectory(s, p);
                    drives[s]->selectMountPoint(services_.volumes->volumeOf(p));
                });
            });
        connect(dirs[s], &DirectoryList::highlightChanged, this,
                [this, s](const std::string& p) { ws.side(s).highlighted = p; });
        // The message is left out only when both hold: the side is marked unreadable and the
        // directory open now is the one that run listed. Any other directory that fails to read is
        // news to the user and is reported.
        connect(dirs[s], &DirectoryList::readFailed, this, [this, s](const std::string& text) {
            // A side the run could not read has been reported by the run.
            if (!ws.side(s).unreadable || ws.side(s).openDirectory != ws.side(s).listedDirectory)
                prompter().message("Error", text, MessageIcon::Stop);
        });
        connect(grids[s], &FileGrid::entered, this, [this](FileGrid* g) { grdFiles1Enter(g); });
        connect(grids[s], &FileGrid::cellPressed, this, [this](FileGrid* g, int row, int col) {
            guarded([=, this] { grdFiles1ClickCell(g, row, col); });
        });
        connect(grids[s], &FileGrid::otherButtonPressed, this,
                [this](FileGrid* g, Qt::MouseButton b, QPoint at) {
                    guarded([=, this] { grdFiles1MouseDown(g, b, at); });
                });
        connect(grids[s], &FileGrid::spacePressed, this,
                [this](FileGrid* g) { guarded([=, this] { grdFiles1SpacePressed(g); }); });
        connect(grids[s], &FileGrid::keyReleased, this,
                [this](FileGrid* g, const std::string& searchFor) {
                    guarded([=, this] { grdFiles1KeyUp(g, searchFor); });
                });
        // The grid scrolled by itself (keys, wheel): the shared scroll bar follows.
        connect(grids[s], &FileGrid::topRowChanged, ScrollBar1, &QScrollBar::setValue);
        // The connection is to the selection model the grid has now. Qt makes a new one when a
        // view gets another model, so setComparisonModel must come before this, as it does in
        // buildSide. Without a current row the index is invalid and row() gives -1.
        connect(grids[s]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, s](const QModelIndex& current) {
                    ws.side(s).currentRow = current.row();
                    showRowCommands();
                });
    }
    // setMenuHandler has just enabled each action it connected, so the two that depend on the
    // current row are put right last.
    showRowCommands();
}

// The left grid is the active list from the start and first in the tab order; the
// drop-downs leave the wheel alone until they have the focus; in the File Specifications
// box a few of the menu's shortcuts (Ctrl+A, Ctrl+U) win over the box's own use of the key,
// and the box keeps its editing keys (Ctrl+Z, Ctrl+C, Home, ...).
void TfrmMain::setUpFocus() {
    for (QComboBox* box : {cboDisplay, cboFilespec, cboDir1, cboDir2})
        wheelOnlyWithFocus(box);
    // The drop-down has the focus and is asked first; its line, when a key is sent to it.
    cboFilespec->installEventFilter(this);
    cboFilespec->lineEdit()->installEventFilter(this);
    QWidget* const order[] = {grdFiles1, grdFiles2, cboDisplay, cboFilespec, Dir1,
                              Drive1,    cboDir1,   Dir2,       Drive2,      cboDir2};
    // setTabOrder links one pair at a time, and the pairs must be set in order from first to last
    // for the chain to hold.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    grdFiles1->setFocus(Qt::ActiveWindowFocusReason);
}

// The commands that work on the rows: while a comparison is read they wait, disabled, and
// come back as their own rules have them meanwhile.
void TfrmMain::connectReading() {
    static constexpr const char* kWaitForTheRows[] = {"Print1",        "ExporttoCSVFile1",
                                                      "Copy1",         "Move1",
                                                      "Delete1",       "CopyAnywhere1",
                                                      "MoveAnywhere1", "Synchronize1",
                                                      "SwapSides1",    "Undo1",
                                                      "Open2",         "Copy2",
                                                      "Move2",         "Delete2",
                                                      "Rename2",       "VersionInfo1",
                                                      "CRCCheck1",     "CompareFiles1"};
    waitForRows_ = new QActionGroup(this);
    // The group is just a common switch, not a choice of one among many. Disabling it turns its
    // actions off together; enabling it again leaves off those that were disabled on their own
    // account, which is how showRowCommands keeps its say.
    waitForRows_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const char* name : kWaitForTheRows)
        waitForRows_->addAction(menuItem(name));
    for (const SelectionMenuItem& item : kSelectionsMenu)
        waitForRows_->addAction(menuItem(item.name));
    reads_ = std::make_unique<ComparisonReads>(
        *services_.reader, [this](ComparisonReads::Arrived arrived) {
            readArrived(arrived.failure, std::move(arrived.rows));
        });
    heldRowsTimer_ = new QTimer(this);
    // Fires once and is started again by showHeldRows as long as the rows are in use, so it does
    // not run while nothing is held.
    heldRowsTimer_->setSingleShot(true);
    heldRowsTimer_->setInterval(kRowsInUseRetryMs);
    connect(heldRowsTimer_, &QTimer::timeout, this, [this] { showHeldRows(); });
}

// Decides whether a key pressed in the File Specifications box belongs to the menu instead. It
// must match the shortcut of an enabled item in the menu bar and be either a function key or an
// item that buildMenus put in overTextBoxes_. The popup is not searched, because its shortcuts
// belong to the grids.
bool TfrmMain::passesTextBox(const QKeyEvent* key) const {
    // The keypad flag is dropped because shortcuts are stored without it; a key on the keypad then
    // matches like its twin on the main keyboard.
    const QKeySequence typed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    for (const QAction* item : menuBar()->actions())
        if (const QMenu* menu = item->menu())
            for (const QAction* a : menu->actions())
                if (a->isEnabled() && a->shortcuts().contains(typed) &&
                    (functionKey || overTextBoxes_.contains(a)))
                    return true;
    return false;
}

// Gives null for an unknown name, unlike setMenuHandler, which throws.
QAction* TfrmMain::menuItem(const std::string& name) const {
    const auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

// Connects a command and enables its action, which buildMenus left disabled; an item that is never
// given a handler stays grey. The command runs through guarded, so it may throw freely.
void TfrmMain::setMenuHandler(const std::string& name, std::function<void()> command) {
    QAction* a = menuItems_.at(name);
    connect(a, &QAction::triggered, this,
            [this, command = std::move(command)] { guarded(command); });
    a->setEnabled(true);
}

// Runs a command, turns an exception into a message and counts the commands in progress. Commands
// can nest: with one inside another the count goes 1, 2, 1, 0, and a refresh that was held back
// starts only at 0.
void TfrmMain::guarded(const std::function<void()>& command) {
    ++commandsRunning_;
    try {
        command();
    } catch (const std::exception& e) {
        // Shown before the count goes down, so rowsInUse stays true while the message is open and
        // no refresh replaces the rows beneath it.
        prompter().message("Error", e.what(), MessageIcon::Stop);
    }
    if (--commandsRunning_ == 0 && refreshHeldBack_)
        refreshTimer_->start(0); // after the command has unwound
}

void TfrmMain::cmdCompareClick() {
    CompareDirectories();
}

CompareOutcome TfrmMain::CompareDirectories(std::function<void()> then) {
    return runComparison(ComparisonPipeline(ComparisonKind::Fresh, ws), std::move(then));
}

// Compared as the result means that the read has been started, not that rows are there. The
// follow-up in then runs after the rows are shown; it is dropped if the check refuses, the read
// fails or another read overtakes this one.
CompareOutcome TfrmMain::runComparison(ComparisonPipeline run, std::function<void()> then) {
    const CompareCheck check = run.check(*services_.reader);
    if (check.refusal) {
        prompter().message(check.refusal->caption, check.refusal->text, check.refusal->icon);
        return check.outcome;
    }
    comparisonReading(run.request());
    startRead(std::move(run), std::move(then), false);
    return CompareOutcome::Compared;
}

// Replaces any read under way with this one. The order is fixed: the old run is abandoned before
// the new one begins, so that begin finds ws as it was without the old run's traces. The rows
// being given up collect in letGo.
void TfrmMain::startRead(ComparisonPipeline run, std::function<void()> then, bool refresh) {
    std::vector<Comparison> letGo;
    if (underWay_) {
        // Overtaken: what it showed goes back, its rows are never shown.
        underWay_->run.abandon(ws);
        // Rows that had arrived but were still waiting for a menu or dialog to close are outdated
        // too, and are freed along with the others.
        if (underWay_->held)
            letGo.push_back(std::move(underWay_->held->comparison));
        underWay_.reset();
    }
    run.begin(ws);
    const bool released = run.releasesOldRows();
    if (released) {
        // The grids show no rows while the new ones are read; the old ones are freed with
        // the read, off this thread.
        {
            const ModelsRebuilding rebuild(models);
            letGo.push_back(std::move(ws.comparison));
            run.release(ws);
        }
        for (FileGrid* g : grids)
            g->forgetRows();
    }
    // Taken out of the member, so that the planned watch goes with this read alone. Its slow part
    // is shared with the reading function, while the rest waits in underWay_ until readArrived
    // installs it.
    std::optional<PlannedWatch> watch = std::exchange(plannedWatch_, std::nullopt);
    std::shared_ptr<SlowWatches> slow = watch ? watch->slow : nullptr;
    try {
        // New watches first: what changes from then on is either in the rows or told.
        reads_->start(
            [run, slow](DirectoryReader& reader) {
                if (slow)
                    slow->make();
                return run.read(reader);
            },
            std::move(letGo));
    } catch (...) {
        // The read could not be started: ws and the commands go back to their former state. If the
        // rows were already released the emptied lists are shown afresh, otherwise only the status
        // line has changed. The exception then goes on to the caller's guarded.
        run.abandon(ws);
        leaveReading();
        if (released)
            showComparison();
        else
            setStatusText(ws.statusText);
        throw;
    }
    // Read now, because run is moved from in the next statement.
    const bool hourglass = run.choices().showsReading;
    // Keeps what is needed when the rows arrive, including the controls and the focus as they are
    // now, so that showArrivedRows can tell what the user changed meanwhile. readArrived drops a
    // result that finds no entry here, so this must be set before the event loop runs again.
    underWay_.emplace(ReadUnderWay{std::move(run), std::move(then), refresh, released,
                                   userControls(ws), QApplication::focusWidget(), std::nullopt,
                                   std::move(watch)});
    enterReading(hourglass);
    if (hourglass)
        showReading(released);
}

// Shows the state that begin left in ws. When the old rows were kept, as released being false
// says, the lists, totals and scroll bar stay as they are.
void TfrmMain::showReading(bool released) {
    cboFilespec->setEditText(shown(ws.fileSpec)); // "*.*" in place of an empty text
    setStatusText(ws.statusText);
    if (!released)
        return;
    // No totals while there are no rows to count.
    for (const Side s : kBothSides)
        statPanels[s]->clear();
    updateScrollRange();
    showRowsFrom(0);
}

void TfrmMain::enterReading(bool hourglass) {
    waitForRows_->setEnabled(false);
    // A read that overtakes another keeps the hourglass already shown instead of stacking a second
    // one. One that is to stay unnoticed takes it away.
    if (hourglass && !readingCursor_)
        readingCursor_ = std::make_unique<WaitCursor>();
    else if (!hourglass)
        readingCursor_.reset();
}

void TfrmMain::leaveReading() {
    readingCursor_.reset();
    waitForRows_->setEnabled(true);
}

// True while replacing the rows could pull them from under something: a guarded command that is
// still running, a modal dialog, or an open menu or drop-down list.
bool TfrmMain::rowsInUse() const {
    return commandsRunning_ > 0 || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void TfrmMain::readArrived(const std::exception_ptr& failure, std::optional<ComparisonRead> rows) {
    if (!underWay_)
        return;
    // The watches the read made go in place now; what is to be said of them is said once
    // the rows are dealt with, so that no message's loop runs between.
    const std::optional<Message> watchNote = installWatch(underWay_->watch);
    // Runs on each way out of this function, after the rows have been shown, held back or reported
    // as failed.
    const auto sayWatch = qScopeGuard([this, &watchNote] {
        if (watchNote)
            prompter().message(watchNote->caption, watchNote->text, watchNote->icon);
    });
    if (failure) {
        // readFailed ends by throwing the failure on for a comparison the user asked for; guarded
        // is what turns it into a message.
        guarded([this, failure] { readFailed(failure); });
        emit comparisonFinished();
        return;
    }
    // Only a refresh waits; a comparison the user started shows its rows at once. The test must
    // stand outside guarded, which raises commandsRunning_ and would make rowsInUse true without
    // fail. comparisonFinished is not sent yet but follows from showHeldRows.
    if (underWay_->refresh && rowsInUse()) {
        underWay_->held = std::move(rows);
        heldRowsTimer_->start();
        return;
    }
    guarded([this, &rows] { showArrivedRows(std::move(*rows)); });
    emit comparisonFinished();
}

void TfrmMain::showHeldRows() {
    // The timer may fire after a newer read has taken over and let the held rows go; then there is
    // nothing to show.
    if (!underWay_ || !underWay_->held)
        return;
    if (rowsInUse()) {
        heldRowsTimer_->start();
        return;
    }
    std::optional<ComparisonRead> rows = std::exchange(underWay_->held, std::nullopt);
    guarded([this, &rows] { showArrivedRows(std::move(*rows)); });
    emit comparisonFinished();
}

void TfrmMain::showArrivedRows(ComparisonRead&& rows) {
    // Moved out and cleared before anything is shown. The messages and the follow-up below may
    // start another read, which must not find this finished one and abandon it.
    ReadUnderWay done = std::move(*underWay_);
    underWay_.reset();
    // Marks, current rows and the controls are taken as they are now, not as the read began.
    const UserControls now = userControls(ws);
    // The focus is left alone only if it moved during the read and now lies outside both grids.
    // Someone who went from the grid to the File Specifications box stays there; someone who was
    // in that box from the start gets the active grid.
    const bool keepFocus = QApplication::focusWidget() != done.focus.data() &&
                           QApplication::focusWidget() != grdFiles1 &&
                           QApplication::focusWidget() != grdFiles2;
    ComparisonShown shown;
    KeptControls kept;
    {
        // Covers both changes to ws, the new rows and the controls put back after them, so the
        // views do not see the state between. The scope ends before anything is displayed.
        const ModelsRebuilding rebuild(models);
        shown = done.run.apply(ws, std::move(rows), grdFiles1->topRow());
        kept = keepUserControls(ws, done.controls, now);
    }
    // Before the display and the messages, so that no message appears under the hourglass and the
    // commands are back when it closes.
    leaveReading();
    if (done.refresh) {
        refreshShown(std::move(shown));
        return;
    }
    // Collected here and shown only after the lists are complete, because a message box runs its
    // own event loop and the user sees the window behind it. The follow-up comes last, after the
    // messages have been answered.
    std::vector<Message> messages = shown.messages();
    for (Message& m : showComparison(shown.topRow, kept, keepFocus))
        messages.push_back(std::move(m));
    comparisonShown();
    showMessages(prompter(), messages);
    if (done.then)
        done.then();
}

void TfrmMain::readFailed(const std::exception_ptr& failure) {
    ReadUnderWay done = std::move(*underWay_);
    underWay_.reset();
    done.run.abandon(ws);
    leaveReading();
    if (done.refresh) {
        // Rethrown only to get at its text: refreshFailed takes a string, and a failed refresh
        // ends here without going through guarded's message.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            refreshFailed(e.what());
        }
        return;
    }
    if (done.released)
        showComparison(); // the emptied lists with their totals, then the error
    else
        setStatusText(ws.statusText);
    std::rethrow_exception(failure);
}

// Brings the whole window in line with ws and returns the errors from reopening the directory
// lists instead of showing them, so the caller can put them after the run's own messages.
std::vector<Message> TfrmMain::showComparison(int topRow, const KeptControls& kept,
                                              bool keepFocus) {
    for (const Side s : kBothSides) {
        statPanels[s]->setText(shown(ws.panelText(s)));
        statPanels[s]->repaint();
        fillHistory(dirCombos[s], ws.side(s).dirHistory, true);
    }
    // Remembered because fillHistory puts the first history entry into the box. That happens with
    // signals blocked, so ws.fileSpec still holds what the user typed during the read, and the
    // text and cursor can be restored from it.
    QLineEdit* const typed = cboFilespec->lineEdit();
    const int typedAt = typed->cursorPosition();
    fillHistory(cboFilespec, ws.fileSpecHistory);
    if (kept.fileSpec) {
        const QSignalBlocker block(cboFilespec);
        cboFilespec->setEditText(shown(ws.fileSpec));
        typed->setCursorPosition(typedAt);
    }
    setStatusText(ws.statusText);
    showExclusionSign();
    // The range comes first: showRowsFrom places the thumb within the range it finds on the scroll
    // bar.
    updateScrollRange();
    showRowsFrom(topRow);
    FileGrid* const active = grids[ws.activeSide];
    if (!keepFocus)
        active->setFocus();
    // Called directly, since a grid that already has the focus, or is not being given it, gets no
    // focus event to set the markers and the active side.
    grdFiles1Enter(active);
    // The lists show the compared directories, with their subdirectories read again. A side
    // the run could not read fails here for the same reason, which the run reports itself.
    std::vector<Message> failed;
    for (const Side s : kBothSides) {
        if (kept.list[s])
            continue; // where the user took it during the read
        try {
            openSideDirectory(s, ws.side(s).openDirectory);
        } catch (const UserError& e) {
            if (!ws.side(s).unreadable)
                failed.push_back({"Error", e.what(), MessageIcon::Stop});
            dirs[s]->showUnopened(ws.side(s).openDirectory); // as the box and F5 name it
        }
    }
    return failed;
}

void TfrmMain::fillHistory(QComboBox* combo, const std::vector<std::string>& history, bool paths) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& text : history)
        combo->addItem(paths ? shownPath(text) : shown(text), QByteArray::fromStdString(text));
    combo->setCurrentIndex(history.empty() ? -1 : 0);
}

// Depends on the number of rows and on how many fit the left grid, so it is called again after
// either changes: when rows are shown or released, and on a resize.
void TfrmMain::updateScrollRange() {
    const ScrollRange range =
        scrollRangeAfterComparison(int(ws.comparison.rows.size()), grdFiles1->fullyVisibleRows());
    ScrollBar1->setRange(range.minimum, range.maximum);
}

void TfrmMain::cboDisplayChange() {
    CompareDirectories();
}

void TfrmMain::ExporttoCSVFile1Click() {
    // No name means the dialog was cancelled, and the status line keeps its text.
    const std::optional<std::string> name = dlgSave->execute(this);
    if (!name)
        return;
    // Written in pieces, as the command line writes it: a large report is never held whole.
    const std::string today = todayText(services_.clock->nowSeconds(), ws.formats);
    const std::error_code err = writeFileReplacingFrom(
        *name, [&](const ByteSink& sink) { writeCsvReport(ws, today, sink); });
    setStatusText(err ? uiText("TfrmMain", "Error exporting to file")
                      : fillText(uiText("TfrmMain", "Export to %1 completed"), {*name}));
}

void TfrmMain::Contents1Click() {
    if (!isFile(helpFile_)) {
        prompter().message(
            "Error", fillText(uiText("TfrmMain", "Unable to find the help file %1"), {helpFile_}),
            MessageIcon::Stop);
        return;
    }
    std::string reason;
    // openInBrowser gives the cause of a failure in reason, which goes on the second line of the
    // message.
    if (!openInBrowser(helpFile_, reason))
        prompter().message("Error",
                           fillText(uiText("TfrmMain", "Unable to open the help file %1\n%2"),
                                    {helpFile_, reason}),
                           MessageIcon::Stop);
}

void TfrmMain::About1Click() {
    if (frmAbout != nullptr)
        frmAbout->exec();
}

void TfrmMain::Preferences1Click() {
    if (frmPreferences != nullptr)
        frmPreferences->exec();
}

void TfrmMain::Exit1Click() {
    close();
}

// The list is opened first, and ws changes only if that does not throw. After a failed open ws
// still names the previous directory, which Drive1Change and FormCreate count on when they catch
// UserError.
void TfrmMain::openSideDirectory(Side side, const std::string& directory) {
    dirs[side]->openDirectory(directory);
    ws.side(side).openDirectory = directory;
    ws.side(side).highlighted = directory;
}

void TfrmMain::openRecentDirectory(Side side, int index) {
    // The path is taken from ws by index, not from the drop-down's text, which is a form made for
    // display. An index outside the history is ignored.
    const std::vector<std::string>& history = ws.side(side).dirHistory;
    if (index >= 0 && std::size_t(index) < history.size())
        openSideDirectory(side, history[std::size_t(index)]);
}

void TfrmMain::UpOneLevel(Side side) {
    // Goes up from the highlighted entry, not from the open directory; the two are equal right
    // after a directory is opened.
    openSideDirectory(side, upOneLevel(ws.side(side).highlighted));
}

// Opens the volume picked on one side. If its check reports a problem or the directory cannot be
// opened, one message is shown and the selector goes back to the volume of the directory that is
// still open.
void TfrmMain::Drive1Change(Side side, const std::string& chosen) {
    VolumeSource& volumes = *services_.volumes;
    const std::string noted = volumes.volumeOf(ws.side(side).openDirectory);
    bool ok = !volumes.check(chosen);
    if (ok) {
        try {
            openSideDirectory(side, chosen);
        } catch (const UserError&) {
            ok = false;
        }
    }
    if (!ok) {
        prompter().message("Error",
                           fillText(uiText("TfrmMain", "Error reading drive %1"), {chosen}),
                           MessageIcon::Stop);
        drives[side]->selectMountPoint(noted);
    }
}

// The chain scroll bar, left grid, right grid ends where a top row is set to the one it
// has, which emits nothing.
void TfrmMain::ScrollBar1Change(int position) {
    grdFiles1->setTopRow(topRowForPosition(position));
}

void TfrmMain::grdFiles1TopLeftChanged() {
    grdFiles2->setTopRow(grdFiles1->topRow());
}

void TfrmMain::grdFiles2TopLeftChanged() {
    grdFiles1->setTopRow(grdFiles2->topRow());
}

// Serves both grids, as do the other handlers that take a FileGrid; tag tells the side. enterGrid
// changes ws.activeSide first, and the lines after it rely on the new value to show the marker in
// one header and remove it from the other.
void TfrmMain::grdFiles1Enter(FileGrid* grid) {
    enterGrid(ws, grid->tag());
    grids[ws.otherSide()]->setCurrentRow(ws.side(ws.otherSide()).currentRow);
    grids[ws.activeSide]->setMarkerShown(true);
    grids[ws.otherSide()]->setMarkerShown(false);
    showRowCommands();
}

void TfrmMain::grdFiles1ClickCell(FileGrid* grid, int row, int column) {
    const Side side = grid->tag();
    clickCell(ws, side, row, Column(column));
    // clickCell decides in ws which row is current after the click; the grid is then made to
    // follow it.
    grid->setCurrentRow(ws.side(side).currentRow);
    showMarks(side);
    showRowCommands();
}

void TfrmMain::grdFiles1MouseDown(FileGrid* grid, Qt::MouseButton button, QPoint globalPos) {
    if (reading())
        return; // its commands wait for the rows
    // Buttons other than left and right, such as a mouse's back button, are passed on as Middle.
    const MouseButton b = button == Qt::RightButton  ? MouseButton::Right
                          : button == Qt::LeftButton ? MouseButton::Left
                                                     : MouseButton::Middle;
    if (popupOpens(ws, grid->tag(), b))
        mnuPopup->popup(globalPos);
}

void TfrmMain::grdFiles1MenuKey(FileGrid* grid) {
    if (reading() || !popupOpens(ws, grid->tag(), MouseButton::Right))
        return;
    // The menu opens at the lower left of the current row's name cell. If that cell is scrolled
    // out of view or there is no current row, the intersection is empty and the viewport's top
    // left corner is used.
    const QModelIndex cell = grid->model()->index(ws.side(grid->tag()).currentRow, colName);
    const QRect shown = grid->visualRect(cell).intersected(grid->viewport()->rect());
    const QPoint at = shown.isEmpty() ? QPoint(0, 0) : shown.bottomLeft();
    mnuPopup->popup(grid->viewport()->mapToGlobal(at));
}

void TfrmMain::grdFiles1SpacePressed(FileGrid* grid) {
    // Space in a grid that is not the active list does nothing, and the marks are redrawn only if
    // toggleCurrentMark reports a change.
    if (grid->tag() == ws.activeSide && toggleCurrentMark(ws))
        showMarks(ws.activeSide);
}

// The grid decided at the key's press whether it typed a character to search for.
void TfrmMain::grdFiles1KeyUp(FileGrid* grid, const std::string& searchFor) {
    const Side side = grid->tag();
    const int row = firstLetterSearch(ws.comparison, side, ws.side(side).currentRow, searchFor);
    if (row != ws.side(side).currentRow)
        grid->setCurrentRow(row);
    // Done even when the search found no other row: the released key may have scrolled the grid,
    // and the thumb must match its top row.
    const ScrollRange range{ScrollBar1->minimum(), ScrollBar1->maximum()};
    ScrollBar1->setValue(thumbPositionForTopRow(range, grid->topRow()));
}

void TfrmMain::mnuPopupPopup() {
    showRowCommands();
}

// Their shortcuts work wherever the menu is not open: they follow the current row.
void TfrmMain::showRowCommands() {
    // During a read the disabled group keeps both actions off; what is set here takes effect once
    // leaveReading enables the group.
    menuItem("CRCCheck1")->setEnabled(checkContentEnabled(ws));
    menuItem("CompareFiles1")->setEnabled(compareFilesEnabled(ws));
}

void TfrmMain::SelectionClick(SelectionCommand command) {
    RunSelection(ws, command);
    showMarks(ws.activeSide);
}

void TfrmMain::showMarks(Side side) {
    const int rows = int(ws.comparison.rows.size());
    // With no rows this passes 0 and -1, an empty range.
    models[side]->marksChanged(0, rows - 1);
    statPanels[side]->setText(shown(ws.panelText(side)));
}

void TfrmMain::LoadSettings() {
    // The namespace is spelled out because the member function of the same name hides the free
    // one. The grid's palette is passed as a theme for the settings to be loaded against.
    settings_ =
        quillfen::LoadSettings(*services_.settingsStore, paletteTheme(grdFiles1->palette()));
    for (const Side s : kBothSides)
        grids[s]->setShowGrid(gridLineWidth(settings_) != 0);
    settingsChanged();
}

void TfrmMain::settingsChanged() {
    for (const Side s : kBothSides)
        grids[s]->viewport()->update();
}

void TfrmMain::showExclusionSign() {
    const std::string text = exclusionSignText(ws);
    lblExclusions->setText(shown(text));
    // A tool tip is rich text: the patterns are escaped.
    lblExclusions->setToolTip(shown(exclusionSignDetail(ws)).toHtmlEscaped().replace('\n', "<br>"));
    lblExclusions->setAccessibleDescription(shown(exclusionSignDetail(ws)));
    lblExclusions->setVisible(!text.empty());
}

// The one place that writes the status label, and it keeps ws.statusText equal to it. Callers also
// pass ws.statusText itself, to bring the label up to date after a run has changed or restored it.
void TfrmMain::setStatusText(const std::string& text) {
    ws.statusText = text;
    StatusText->setText(shown(text));
}

void TfrmMain::applyLayout(const MainLayout& l) {
    for (const Side s : kBothSides) {
        grids[s]->setGeometry(l.grdFiles[s]);
        dirCombos[s]->setGeometry(l.cboDir[s]);
        dirs[s]->setGeometry(l.dir[s]);
        drives[s]->setGeometry(l.drive[s]);
        statPanels[s]->setGeometry(l.pnlStat[s]);
        grids[s]->setColumnWidths(l.columnWidths[s]);
    }
    btnUpLevel1->setGeometry(l.btnUpLevel.left());
    btnUpLevel2->setGeometry(l.btnUpLevel.right());
    ScrollBar1->setGeometry(l.scrollBar1);
}

void TfrmMain::FormResize() {
    const DrawingSuspended drawing(this);
    // The layout counts the status bar in its height, but client_ ends above it, so the bar is
    // added: 495 + 23 gives the design height of 518.
    applyLayout(FormResizeLayout(client_->width(), client_->height() + StatusBar1->height()));
    // After the layout, because the new grid height decides how many rows are fully visible.
    updateScrollRange();
}

// Placed once, before the window first exists: a place given then is the frame's, so the
// window manager keeps the title bar where it is put. Later shows (after a hide, or from
// minimised) leave the window where the user has it.
void TfrmMain::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        framePending_ = true;
        placeOnScreen();
    }
    QMainWindow::setVisible(visible);
}

// The frame's size is known only once the window manager has framed the window: the
// first place, counted without it, is put right then, unless the window has been moved.
void TfrmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // As long as the frame's size equals the window's own, the window manager has not added its
    // frame yet, and the wait goes on to a later move.
    if (framePending_ && isVisible() && frameGeometry().size() != size()) {
        // Cleared before placeOnScreen, whose move brings another event here; the correction is
        // made at most once.
        framePending_ = false;
        if (frameGeometry().topLeft() == placedAt_)
            placeOnScreen();
    }
}

void TfrmMain::placeOnScreen() {
    const QScreen* s = screen();
    if (s == nullptr)
        return;
    // The place is remembered as well as used: moveEvent compares the frame's corner with it to
    // see whether the window has been moved since.
    placedAt_ = windowPosition(s->geometry(), s->availableGeometry(), frameGeometry().size());
    move(placedAt_);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // There is no return here, so the resize goes on to client_ as usual after the controls have
    // been laid out.
    if (watched == client_ && event->type() == QEvent::Resize)
        FormResize();
    // Left unclaimed, the override lets the shortcut through to the menu.
    if ((watched == cboFilespec || watched == cboFilespec->lineEdit()) &&
        event->type() == QEvent::ShortcutOverride &&
        passesTextBox(static_cast<QKeyEvent*>(event))) {
        // Ignoring the event and returning true belong together: the box never sees it, so it
        // cannot accept the key for its own editing.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The workspace's current rows, and the lists and the common scroll bar at this top row.
void TfrmMain::showRowsFrom(int topRow) {
    // Current rows first: making one current scrolls it into view.
    const PerSide<int> current{ws.side(Side::Left).currentRow, ws.side(Side::Right).currentRow};
    // The two rows were copied beforehand because setCurrentRow makes the grid report the change,
    // and the handler in connectControls writes to ws while this loop runs.
    for (const Side s : kBothSides)
        grids[s]->setCurrentRow(current[s]);
    for (const Side s : kBothSides)
        grids[s]->setTopRow(topRow);
    // Set last, from the row asked for and the range as it is now, so updateScrollRange must have
    // run before.
    ScrollBar1->setValue(
        thumbPositionForTopRow({ScrollBar1->minimum(), ScrollBar1->maximum()}, topRow));
}

} // namespace quillfen

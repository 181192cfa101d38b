#include "app/startup.h"

#include "app/about_box.h"
#include "app/anywhere_form.h"
#include "app/file_grid.h"
#include "app/preferences_form.h"
#include "app/rename_form.h"
#include "app/synch_form.h"
#include "app/translations.h"
#include "app/version_form.h"
#include "app/volume_selector.h"
#include "platform/prefetch_reader.h"
#ifdef QUILLFEN_BENCH_HOOKS
#include "app/window_benchmarks.h"
#endif
#include "compare/paths.h"
#include "platform/current_directory.h"
#include "platform/user_error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

namespace quillfen {

namespace {

// The last line of defence: an error escaping an event handler is shown, and the program
// goes on.
class Application final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox box(QMessageBox::Critical, qtr("Prompter", "Error"),
                            QString::fromUtf8(e.what()), QMessageBox::Ok, activeWindow());
            box.setTextFormat(Qt::PlainText);
            box.exec();
            return false;
        }
    }
};

} // namespace

// Defined here, where the form types are complete: the header only declares them, and unique_ptr
// needs the full type to delete one.
Forms::Forms() = default;
Forms::Forms(Forms&&) noexcept = default;
Forms& Forms::operator=(Forms&&) noexcept = default;
// Members go in reverse order, so the dialogs are destroyed before frmMain. A Qt parent deletes
// the children it still has, so the other order would delete a child dialog such as frmVersion
// twice.
Forms::~Forms() = default;

Forms createForms(const MainServices& services) {
    Forms forms;
    forms.frmMain = std::make_unique<TfrmMain>(services);
    forms.frmAbout = std::make_unique<TfrmAbout>(forms.frmMain.get());
    forms.frmMain->frmAbout = forms.frmAbout.get();
    forms.frmVersion = std::make_unique<TfrmVersion>(forms.frmMain.get());
    forms.frmMain->frmVersion = forms.frmVersion.get();
    TfrmMain* owner = forms.frmMain.get();
    forms.frmRename = std::make_unique<TfrmRename>(owner, services.prompter, *services.renamer);
    owner->frmRename = forms.frmRename.get();
    forms.frmSynch = std::make_unique<TfrmSynch>(owner);
    owner->frmSynch = forms.frmSynch.get();
    forms.frmPreferences =
        std::make_unique<TfrmPreferences>(*owner, *services.settingsStore, services.prompter);
    owner->frmPreferences = forms.frmPreferences.get();
    // Its list starts in the directory current when it is created.
    const std::string here =
        services.startDirectory.empty() ? currentDirectoryOrRoot() : services.startDirectory;
    forms.frmAnywhere =
        std::make_unique<TfrmAnywhere>(owner, *services.subdirectories, *services.volumes, here,
                                       services.prompter, *services.reader);
    owner->frmAnywhere = forms.frmAnywhere.get();
    return forms;
}

void TfrmMain::compareAtStart(const PerSide<std::string>& directories) {
    for (const Side s : kBothSides) {
        // Selecting the volume raises no change signal, so it opens no directory by itself.
        drives[s]->selectMountPoint(services_.volumes->volumeOf(directories[s]));
        // CompareDirectories takes no paths; both sides must have theirs highlighted before it is
        // called.
        ws.side(s).highlighted = directories[s];
    }
    // The comparison opens both lists on its directories. When it cannot run, they are
    // opened here, on every directory that can be opened; the refusal has been shown.
    if (CompareDirectories() == CompareOutcome::Compared)
        return;
    for (const Side s : kBothSides) {
        // The try is inside the loop so that a failure on one side still lets the other side open.
        try {
            openSideDirectory(s, directories[s]);
        } catch (const UserError&) {
            ws.side(s).highlighted = ws.side(s).openDirectory; // the list stays where it was
        }
    }
}

void TfrmMain::openAtStart(const std::string& left) {
    drives[Side::Left]->selectMountPoint(services_.volumes->volumeOf(left));
    openSideDirectory(Side::Left, left);
}

void setDesktopIdentity() {
    QApplication::setApplicationName("Quillfen");
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLFEN_APP_ID));
    QIcon icon;
    // One arg() call fills both places of %1, so 16 gives 16x16.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(
            QStringLiteral(":/icons/hicolor/%1x%1/apps/" QUILLFEN_APP_ID ".png").arg(size));
    QApplication::setWindowIcon(icon);
}

int runWindow(int argc, char** argv, const std::vector<std::string>& directories) {
    QElapsedTimer started;
    started.start();
    const std::string cwd = currentDirectoryOrRoot();
    std::vector<std::string> opened;
    opened.reserve(directories.size());
    for (const std::string& d : directories)
        opened.push_back(normalizeDirectory(d, cwd));
    // Both directories are read while the window system starts; the first comparison then
    // finds them read.
    PrefetchingReader prefetched(systemDirectoryReader(), opened);
    MainServices services;
    services.reader = &prefetched;
    Application app(argc, argv);
    installTranslations(app, QLocale::system());
    setDesktopIdentity();
    Forms forms = createForms(services);
    TfrmMain& frmMain = *forms.frmMain;

    if (opened.size() == 2) {
        QTimer::singleShot(0, &frmMain, [&frmMain, &opened, &started] {
            frmMain.guarded([&] { frmMain.compareAtStart({opened[0], opened[1]}); });
#ifdef QUILLFEN_BENCH_HOOKS
            // Once the first comparison's rows are shown (or it could not run).
            const auto benchmarks = [&frmMain, &started] {
                runWindowBenchmarks(frmMain, frmMain.workspace().compared, started);
            };
            if (frmMain.reading())
                QObject::connect(&frmMain, &TfrmMain::comparisonFinished, &frmMain, benchmarks,
                                 Qt::SingleShotConnection);
            else
                benchmarks();
#else
            (void)started;
#endif
        });
    }
    if (opened.size() == 1) {
        // What a file manager's Open With passes for one folder; a refusal shows in the window.
        QTimer::singleShot(0, &frmMain, [&frmMain, &opened] {
            frmMain.guarded([&] { frmMain.openAtStart(opened[0]); });
        });
    }
    frmMain.show();
    return QApplication::exec();
}

} // namespace quillfen

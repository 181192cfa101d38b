// The rig of the window tests: TfrmMain as the start-up makes it over a fixture, with the
// seams a test scripts, a desktop of the test's own, and a user's clicks and keys on it.
#pragma once

#include "app/comparison_model.h"
#include "app/file_grid.h"
#include "app/main_form.h"
#include "app/startup.h"
#include "compare/rows.h"
#include "support/temp_dir.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace quillfen::test {

// True once every event posted before the call, and what those post in turn, has been
// delivered: the sign that a reaction queued by what the test did has come, or that none
// will. (A reaction put off by a timer is not covered.)
bool postedEventsDelivered();

// Waits until the comparison under way in `w` (if any) has shown its rows, or its error.
bool comparisonEnded(TfrmMain& w);

// The formats of en_US, whatever the machine's locale.
class UsLocale final : public LocaleSource {
public:
    LocaleFormats formats() override;
};

// "/" and the fixture as mounted volumes, then the `unreadable` ones, whose check fails as
// a medium that cannot be read does.
class FixtureVolumes final : public VolumeSource {
public:
    explicit FixtureVolumes(std::string fixture, std::vector<std::string> unreadable = {});
    std::vector<std::string> mountPoints() override;
    std::error_code check(const std::string& mountPoint) override;
    std::string volumeOf(const std::string& path) override;

private:
    std::string fixture_;
    std::vector<std::string> unreadable_;
};

// A desktop of the test's own: HOME, XDG_RUNTIME_DIR (0700), XDG_DATA_HOME and
// XDG_CONFIG_HOME in a temporary directory, so that the trash, the settings and the default
// applications are the test's; TZ pinned to UTC. Made before GIO or QSettings start.
class TestDesktop {
public:
    TestDesktop();
    const TempDir& home() const { return home_; }

private:
    ScopedTimeZone tz_;
    TempDir home_;
};

// What a test gives the window beyond the rig's prompter, volumes and locale.
// Counts both grids' model resets from the moment it watches a window.
struct ResetCounter {
    void watch(TfrmMain* w) {
        for (const Side s : kBothSides) {
            QObject::connect(w->models[s], &QAbstractItemModel::modelAboutToBeReset,
                             [this] { ++begun; });
            QObject::connect(w->models[s], &QAbstractItemModel::modelReset, [this] { ++ended; });
        }
    }
    int open() const { return begun - ended; } // begun and not yet ended
    int begun = 0;
    int ended = 0;
};

struct RigSeams {
    // Its prompter, volumes, locale, start directory and help file are the rig's.
    MainServices services;
    std::vector<std::string> unreadableVolumes;
    bool systemLocale = false; // the machine's formats, as the command line takes them
};

// The window, shown and active; the lists are opened by the test.
class MainWindowRig {
public:
    MainWindowRig(const MainWindowRig&) = delete;
    MainWindowRig& operator=(const MainWindowRig&) = delete;

    // Opens a list, and waits until its subdirectories are shown.
    void open(Side side, const std::string& directory);
    // Waits until both lists show what they were last asked to read.
    bool listed();
    void openBoth(const std::string& left, const std::string& right);
    bool active();
    // F5, as a user presses it once the window is active, and its rows shown.
    bool compare();
    // Waits until the comparison under way (if any) has shown its rows and the lists what
    // they were asked to read: what a test checks after a command that compares again.
    bool compared();

    FileGrid* grid(Side side) const { return w->grids[side]; }
    QModelIndex index(Side side, int row, Column col) const;
    QString cell(Side side, int row, Column col) const;
    int rowOf(Side side, const QString& shownName,
              Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    bool marked(Side side, int row) const;
    int rows() const;                   // the comparison's rows, as the grids show them
    QStringList names(Side side) const; // every row's name on a side, blank rows included

    QPoint centre(Side side, int row, Column col) const;
    void click(Side side, int row, Column col, Qt::MouseButton button = Qt::LeftButton);
    // Where a user's click on the check box lands: its indicator, as the style places it.
    QPoint box(Side side, int row) const;
    void clickBox(Side side, int row);
    // A key for the widget with the focus, or the window when none has it; a comparison it
    // starts (F5, or after a file command) has shown its rows when it returns.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);

    FixtureVolumes volumes;
    UsLocale locale;
    Forms forms;
    TfrmMain* w = nullptr;

protected:
    MainWindowRig(const TempDir& fixture, Prompter& prompter, RigSeams seams);
    ~MainWindowRig() = default;
};

// The test's prompter, in a base of its own so that it is made before the window.
template <class P> struct PrompterSeam { P prompter; };

// The window with a prompter of type P, which outlives it.
template <class P = ScriptedPrompter>
class WindowRig : public PrompterSeam<P>, public MainWindowRig {
public:
    explicit WindowRig(const TempDir& fixture, RigSeams seams = {})
        : MainWindowRig(fixture, PrompterSeam<P>::prompter, std::move(seams)) {}
    using PrompterSeam<P>::prompter;
};

} // namespace quillfen::test

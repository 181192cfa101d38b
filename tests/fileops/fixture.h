// Two compared directories on disk, a scripted person, the real engine behind a recorder
// that can be told to fail, and scripted dialogs.
#pragma once

#include "../platform/fault_injection.h"
#include "compare/compare.h"
#include "fileops/dialogs.h"
#include "fileops/file_command.h"
#include "fileops/shell_file_op.h"
#include "support/compared_dirs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::test {

// The real engine, recording each request; with `failAll` set it fails every file without
// touching anything, as a failing implementation at the seam.
class RecordingEngine : public FileOperationEngine {
public:
    FileOpResult perform(const FileOpRequest& request, ProgressWaiter* progress) override;
    std::string whyNotKept(const FileOpRequest& request) override;
    std::vector<FileOpRequest> requests;
    std::optional<std::string> failAll;
    std::optional<std::string> notKept; // in place of the volume's own answer
};

struct RenameStep {
    enum Kind { Ok, Cancel, CloseFrame } kind;
    std::string text; // typed before OK
};

class ScriptedDialogs : public FileOpDialogs {
public:
    ScriptedDialogs(FileRenamer& renamer, Prompter& prompter)
        : renamer_(renamer), prompter_(prompter) {}
    void showRename(RenameForm& form) override;
    AnywhereChoice showAnywhere(const std::string& caption, const std::string& heading) override {
        anywhereShown.push_back(caption + "|" + heading);
        return anywhere;
    }
    SynchChoice showSynchronize() override {
        ++synchShown;
        return synch;
    }

    std::vector<RenameStep> renameSteps;
    std::vector<std::string> renameShownFor; // oldName at each FormActivate
    AnywhereChoice anywhere;
    std::vector<std::string> anywhereShown;
    SynchChoice synch;
    int synchShown = 0;

private:
    FileRenamer& renamer_;
    Prompter& prompter_;
};

// The window's side of a file command: it compares through the logic and sets the status
// text as the window does, keeps what was done as the window's Undo does, and counts what it
// was asked to show.
class CommandView : public FileCommandView {
public:
    CommandView(Workspace& ws, Prompter& prompter) : ws_(ws), prompter_(prompter) {}
    void showStep(const Workspace&) override { ++stepsShown; }
    void busy(bool on) override { busySteps += on ? 1 : 0; }
    void compare(std::optional<std::string> status) override;
    void showStatus(const std::string& text) override { ws_.statusText = text; }
    void keepForUndo(OperationRecord done, std::optional<RememberedStateUndo> stateUndo,
                     bool tried) override;

    bool comparing = true; // false: the rows stay as they were listed
    int compares = 0;
    int stepsShown = 0;
    int busySteps = 0;
    OperationRecord* keepInto = nullptr;                         // the record Undo would take back
    std::optional<RememberedStateUndo>* keepStateInto = nullptr; // and the state it puts back

private:
    Workspace& ws_;
    Prompter& prompter_;
};

class FileOpsTest : public ::testing::Test {
protected:
    FileOpsTest();

    // Compares the two directories and forgets what the comparison showed.
    void compare();
    // A file command to its end through the window's runner, from the step it began with.
    void run(FileStep step) {
        runFileCommand([&step](Workspace&, FileOpsContext&) { return std::move(step); }, ws, ctx,
                       view);
    }
    // The row whose file on `side` has this name; fails the test when there is none.
    std::size_t rowOf(Side side, const std::string& name) const;
    void mark(Side side, const std::string& name);
    void markAll(Side side);
    std::vector<std::string> markedNames(Side side) const;
    std::vector<std::string> names(const TempDir& dir) const;
    void makeCurrent(Side side, const std::string& name);

    ScopedTimeZone tz{"UTC"};
    TempDir left, right;
    Workspace ws;
    ScriptedPrompter prompter;
    RecordingEngine engine;
    FileOpsContext ctx{engine, systemDirectoryReader(), prompter};
    CommandView view{ws, prompter};
    ScriptedPrompter dialogPrompter; // the rename dialog owns its message
    ScriptedDialogs dialogs{systemFileRenamer(), dialogPrompter};
};

bool exists(const std::string& path);
// The identity of a directory now, as a listing or the Anywhere dialog records it.
std::optional<FileIdentity> identityOf(const std::string& directory);

} // namespace quillfen::test

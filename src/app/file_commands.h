// What the main window keeps for its file commands: one context for every file
// operation, the progress watch, the real dialogs and TfrmRename's values.
#pragma once

#include "app/file_op_dialogs.h"
#include "app/progress_dialog.h"
#include "fileops/dialogs.h"
#include "fileops/shell_file_op.h"

#include <functional>
#include <string>

namespace quillfen {

class TfrmMain;

// Shows the workspace as it is now before every message and question, so that
// Synchronize asks with the files it chose marked and counted in the panels.
class ShowingPrompter final : public Prompter {
public:
    ShowingPrompter(Prompter& inner, std::function<void()> show)
        : inner_(inner), show_(std::move(show)) {}
    void message(const std::string& caption, const std::string& text, MessageIcon icon) override {
        show_();
        inner_.message(caption, text, icon);
    }
    Answer ask(const std::string& caption, const std::string& text) override {
        show_();
        return inner_.ask(caption, text);
    }

private:
    Prompter& inner_;
    std::function<void()> show_;
};

struct FileCommands {
    FileCommands(TfrmMain& main, FileOperationEngine& engine, DirectoryReader& reader,
                 Prompter& prompter, std::function<void()> show, const std::string& groupSeparator);
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;

    ShowingPrompter prompter;
    WindowWaiter progress;
    WindowFileOpDialogs dialogs;
    FileOpsContext ctx;
    RenameForm renameForm; // lives as long as the window, like the dialog's edit box
};

} // namespace quillfen

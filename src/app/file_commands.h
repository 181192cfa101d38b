// What the main window keeps for its file commands: one context for every file
// operation, the progress watch, the real dialogs and TfrmRename's values.
#pragma once

#include "app/file_op_dialogs.h"
#include "app/progress_dialog.h"
#include "fileops/dialogs.h"
#include "fileops/shell_file_op.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

class TfrmMain;
enum class UndoKind;

// What Undo calls the command of a menu item; none for a command it never takes back.
std::optional<UndoKind> undoKindOf(std::string_view menuItem);

struct FileCommands {
    FileCommands(TfrmMain& main, FileOperationEngine& engine, Prompter& prompter,
                 const std::string& groupSeparator);
    FileCommands(const FileCommands&) = delete;
    FileCommands& operator=(const FileCommands&) = delete;

    WindowWaiter progress;
    WindowFileOpDialogs dialogs;
    FileOpsContext ctx;
    RenameForm renameForm; // lives as long as the window, like the dialog's edit box
};

} // namespace quillfen

/*
 * Gives the file operation tests an engine, dialogs and a view that use the real system until a
 * test scripts them otherwise. A test compares its two directories, marks rows and runs a command;
 * the engine records the requests, the dialogs play their steps and the view keeps what the
 * command hands over. The view and the marking helpers share one workspace, so a comparison has to
 * fill its rows before a name can be looked up.
 */
#include "fixture.h"

#include <sys/stat.h>

namespace quillfen::test {

FileOpResult RecordingEngine::perform(const FileOpRequest& request, ProgressWaiter* progress) {
    // Recorded ahead of the failure branch, so a request that is made to fail is listed too.
    requests.push_back(request);
    if (!failAll)
        return systemFileOperations().perform(request, progress);
    FileOpResult r;
    for (const SourceFile& s : request.sources) {
        FileOutcome f;
        f.outcome = Outcome::Failed;
        f.shown = s.path;
        f.detail = *failAll;
        r.files.push_back(std::move(f));
    }
    return r;
}

std::string RecordingEngine::whyNotKept(const FileOpRequest& request) {
    return notKept ? *notKept : systemFileOperations().whyNotKept(request);
}

void ScriptedDialogs::showRename(RenameForm& form) {
    form.FormActivate();
    renameShownFor.push_back(form.oldName);
    // Each step is removed before it is played, so steps left over serve the next dialog. A
    // refused OK goes on to the next step; running out of steps returns without a cancel click, as
    // CloseFrame does.
    while (!renameSteps.empty()) {
        // A copy, because erasing the front would leave a reference dangling.
        const RenameStep step = renameSteps.front();
        renameSteps.erase(renameSteps.begin());
        switch (step.kind) {
        case RenameStep::Ok:
            form.txtNewName = step.text;
            if (form.cmdOKClick(renamer_, prompter_))
                return;
            break;
        case RenameStep::Cancel:
            form.cmdCancelClick();
            return;
        case RenameStep::CloseFrame:
            return;
        }
    }
}

void CommandView::compare(std::optional<std::string> status) {
    ++compares;
    // With `comparing` false nothing is compared, yet the side counts as opened and the status is
    // shown.
    const bool opened = !comparing || CompareDirectories(ws_, systemDirectoryReader(), prompter_) !=
                                          CompareOutcome::CannotOpen;
    if (opened && status)
        showStatus(*status);
}

void CommandView::keepForUndo(OperationRecord done, std::optional<RememberedStateUndo> stateUndo,
                              bool tried) {
    // A command that tried nothing leaves the earlier record standing; one that tried and
    // completed nothing replaces it with an empty one.
    if (!tried && done.empty())
        return;
    if (keepInto != nullptr)
        *keepInto = std::move(done);
    if (keepStateInto != nullptr)
        *keepStateInto = std::move(stateUndo);
}

FileOpsTest::FileOpsTest() {
    ws.side(Side::Left).highlighted = left.path();
    ws.side(Side::Right).highlighted = right.path();
}

void FileOpsTest::compare() {
    compareDirectories(ws, left.path(), right.path(), prompter);
    prompter.messages.clear();
}

std::size_t FileOpsTest::rowOf(Side side, const std::string& name) const {
    return test::rowOf(ws.comparison, side, name);
}

void FileOpsTest::mark(Side side, const std::string& name) {
    ws.comparison.setMark(side, rowOf(side, name), true);
    ws.ShowSideTotals(side);
}

void FileOpsTest::markAll(Side side) {
    for (std::size_t row = 0; row < ws.comparison.rows.size(); ++row)
        if (ws.comparison.hasFile(side, row))
            ws.comparison.setMark(side, row, true);
    ws.ShowSideTotals(side);
}

std::vector<std::string> FileOpsTest::markedNames(Side side) const {
    std::vector<std::string> out;
    for (std::size_t row = 0; row < ws.comparison.rows.size(); ++row)
        if (ws.comparison.marked(side, row))
            out.emplace_back(ws.comparison.nameAt(side, row));
    return out;
}

std::vector<std::string> FileOpsTest::names(const TempDir& dir) const {
    return namesIn(dir.path());
}

void FileOpsTest::makeCurrent(Side side, const std::string& name) {
    test::makeCurrent(ws, side, name);
}

bool exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still exists here.
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<FileIdentity> identityOf(const std::string& directory) {
    FileIdentity id;
    // A true result is the error.
    if (systemDirectoryReader().identify(directory, id))
        return std::nullopt;
    return id;
}

} // namespace quillfen::test

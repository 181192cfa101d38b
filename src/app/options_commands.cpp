// The main window's Options menu (time tolerance, exclusions), Swap Sides and Compare
// Files: each hands its work to the logic and compares again where the rows depend on it.
#include "grid/options_commands.h"
#include "app/exclusions_form.h"
#include "app/main_form.h"
#include "compare/comparison_pipeline.h"
#include "inspect/compare_files.h"
#include "platform/user_error.h"

#include <QAction>
#include <QActionGroup>

#include <optional>
#include <string>

namespace quillfen {

namespace {

struct ToleranceItem {
    const char* name;
    TimeTolerance tolerance;
};
// Drives both the connecting and the check marks; each name must match an entry of the Options
// menu.
constexpr ToleranceItem kToleranceItems[] = {
    {"ToleranceExact1", TimeTolerance::Exact},
    {"ToleranceTwoSeconds1", TimeTolerance::TwoSeconds},
    {"ToleranceHours1", TimeTolerance::HourShifts},
};

} // namespace

// The menu items must exist by now, since each action is used as soon as it is looked up.
void TfrmMain::connectOptionCommands() {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const ToleranceItem& item : kToleranceItems) {
        QAction* a = menuItem(item.name);
        a->setCheckable(true);
        group->addAction(a);
        // The tolerance is copied into the handler, which runs long after the loop has ended.
        setMenuHandler(item.name, [this, t = item.tolerance] { ToleranceClick(t); });
    }
    showTolerance();
    setMenuHandler("Exclusions1", [this] { Exclusions1Click(); });
    setMenuHandler("SwapSides1", [this] { SwapSides1Click(); });
    setMenuHandler("CompareFiles1", [this] { CompareFiles1Click(); });
    connectAutoRefresh();
    connectUndoCommands();
}

void TfrmMain::showTolerance() {
    for (const ToleranceItem& item : kToleranceItems)
        if (QAction* a = menuItem(item.name))
            a->setChecked(item.tolerance == options_.tolerance);
}

void TfrmMain::ToleranceClick(TimeTolerance tolerance) {
    const ToleranceChoice choice =
        chooseTolerance(ws, options_, *services_.settingsStore, tolerance);
    // Qt has already checked the clicked item; this sets the marks again from the option actually
    // in force.
    showTolerance();
    if (choice.compareAgain)
        CompareDirectories();
    // Independent of the comparison, which has already been started: a choice that could not be
    // stored does not hold it up.
    if (choice.notStored)
        prompter().message(choice.notStored->caption, choice.notStored->text,
                           choice.notStored->icon);
}

void TfrmMain::Exclusions1Click() {
    if (frmExclusions == nullptr)
        frmExclusions = new TfrmExclusions(this);
    const std::optional<std::string> text =
        frmExclusions->execute(ws.exclusions, ws.exclusionHistory);
    // No text or an unchanged one ends here, which spares a needless read of both directories.
    if (!text || *text == ws.exclusions)
        return;
    ws.exclusions = *text;
    // Before the first comparison there are no rows to renew, so the text just waits in the
    // workspace.
    if (ws.compared)
        CompareDirectories();
}

void TfrmMain::SwapSides1Click() {
    const SwapSidesPlan plan = planSwapSides(ws);
    if (plan.request) {
        swapCompared(*plan.request);
        return;
    }
    // Taken before the left list moves, because opening a directory overwrites this record.
    const std::string leftOpen = ws.side(Side::Left).openDirectory;
    openSideDirectory(Side::Left, plan.openLists->left());
    // Only the right side needs undoing: if the left one fails to open, the right has not been
    // touched. The error is passed on, so no comparison starts with one side moved.
    try {
        openSideDirectory(Side::Right, plan.openLists->right());
    } catch (const UserError&) {
        openSideDirectory(Side::Left, leftOpen); // the left side as it was
        throw;
    }
    CompareDirectories();
}

// The request already names the directories, so the lists' highlighted entries are not consulted
// here.
void TfrmMain::swapCompared(const CompareRequest& request) {
    runComparison(ComparisonPipeline(comparisonChoices(ComparisonKind::Swapped), request));
}

void TfrmMain::CompareFiles1Click() {
    quillfen::compareCurrentFiles(ws, options_.diffTool, *services_.programs, prompter());
}

} // namespace quillfen

// The main window's Options menu (time tolerance, exclusions), Swap Sides and Compare
// Files: each hands its work to the logic and compares again where the rows depend on it.
#include "app/exclusions_form.h"
#include "app/main_form.h"
#include "inspect/compare_files.h"
#include "platform/user_error.h"

#include <QAction>
#include <QActionGroup>

#include <exception>
#include <optional>

namespace quillfen {

namespace {

struct ToleranceItem {
    const char* name;
    TimeTolerance tolerance;
};
constexpr ToleranceItem kToleranceItems[] = {
    {"ToleranceExact1", TimeTolerance::Exact},
    {"ToleranceTwoSeconds1", TimeTolerance::TwoSeconds},
    {"ToleranceHours1", TimeTolerance::HourShifts},
};

} // namespace

void TfrmMain::connectOptionCommands() {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const ToleranceItem& item : kToleranceItems) {
        QAction* a = menuItem(item.name);
        a->setCheckable(true);
        group->addAction(a);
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
    const bool changed = tolerance != options_.tolerance;
    options_.tolerance = tolerance;
    ws.comparison.tolerance = tolerance;
    showTolerance();
    if (!changed)
        return;
    // Stored first, so that a comparison that fails cannot lose the choice; a store that
    // fails is shown after the comparison, and the choice stays until the program ends.
    std::optional<Message> notStored;
    try {
        StoreTolerance(*services_.settingsStore, tolerance);
    } catch (const std::exception& e) {
        notStored = Message{"Error", e.what(), MessageIcon::Stop};
    }
    // The rows the filter keeps depend on it: compared again, as for a new filter.
    if (ws.compared)
        CompareDirectories();
    if (notStored)
        prompter().message(notStored->caption, notStored->text, notStored->icon);
}

void TfrmMain::Exclusions1Click() {
    if (frmExclusions == nullptr)
        frmExclusions = new TfrmExclusions(this);
    const std::optional<std::string> text =
        frmExclusions->execute(ws.exclusions, ws.exclusionHistory);
    if (!text || *text == ws.exclusions)
        return;
    ws.exclusions = *text;
    if (ws.compared)
        CompareDirectories();
}

void TfrmMain::SwapSides1Click() {
    const std::string left = ws.side(Side::Left).highlighted;
    const std::string right = ws.side(Side::Right).highlighted;
    const std::string leftOpen = ws.side(Side::Left).openDirectory;
    openSideDirectory(Side::Left, right);
    try {
        openSideDirectory(Side::Right, left);
    } catch (const UserError&) {
        openSideDirectory(Side::Left, leftOpen); // the left side as it was
        throw;
    }
    CompareDirectories();
}

void TfrmMain::CompareFiles1Click() {
    quillfen::compareCurrentFiles(ws, options_.diffTool, *services_.programs, prompter());
}

} // namespace quillfen

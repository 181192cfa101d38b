// The main window's Options menu (time tolerance, exclusions), Swap Sides and Compare
// Files: each hands its work to the logic and compares again where the rows depend on it.
#include "app/comparison_model.h"
#include "app/exclusions_form.h"
#include "app/file_grid.h"
#include "app/guards.h"
#include "app/main_form.h"
#include "compare/compare.h"
#include "grid/kept_view.h"
#include "inspect/compare_files.h"
#include "platform/user_error.h"

#include <QAction>
#include <QActionGroup>

#include <QStatusBar>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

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
    if (ws.compared) {
        swapCompared();
        return;
    }
    // Nothing compared yet: the lists change sides, and are compared.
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

// What was compared, not what the lists show now: the listed directories, the file
// specification they were read with. Each file keeps its mark and the current row moves
// with its file to the other side, where the active list follows it.
void TfrmMain::swapCompared() {
    CompareRequest request = compareRequest(ws);
    request.directories = {ws.side(Side::Right).listedDirectory,
                           ws.side(Side::Left).listedDirectory};
    request.fileSpec = ws.listedFileSpec;
    const CompareCheck check = checkDirectories(request, *services_.reader);
    if (check.refusal) {
        prompter().message(check.refusal->caption, check.refusal->text, check.refusal->icon);
        return;
    }
    KeptView kept = keepView(ws, grdFiles1->topRow());
    std::vector<Message> messages;
    {
        comparisonReading(request);
        const WaitCursor cursor;
        const std::string status = ws.statusText;
        ws.statusText = uiText("Compare", kReadingDirectoriesText);
        setStatusText(ws.statusText);
        StatusBar1->repaint();
        const DrawingSuspended drawing(this);
        // Read before the old rows go: they hold the names the marks are carried by. A
        // read that fails leaves the comparison as it was.
        std::optional<ComparisonRead> read;
        try {
            read.emplace(readDirectories(request, *services_.reader));
        } catch (...) {
            setStatusText(status);
            throw;
        }
        messages = readMessages(*read);
        Comparison old;
        {
            const ModelsRebuilding rebuild(models);
            old = std::exchange(ws.comparison, Comparison{});
            applyComparison(ws, std::move(*read));
        }
        mirrorView(old, kept);
        const int top = restoreView(ws, old, kept);
        for (Message& m : showComparison(top))
            messages.push_back(std::move(m));
    }
    comparisonShown();
    showMessages(prompter(), messages);
}

void TfrmMain::CompareFiles1Click() {
    quillfen::compareCurrentFiles(ws, options_.diffTool, *services_.programs, prompter());
}

} // namespace quillfen

/*
 * Applies an options choice in memory first, then tries to store it, and returns what the window
 * still has to do instead of doing it. A failed store becomes a message in the returned value, so
 * the choice holds either way. The swap plan only reads the workspace.
 */
#include "grid/options_commands.h"

#include <exception>

namespace quillfen {

ToleranceChoice chooseTolerance(Workspace& ws, Options& options, SettingsStore& store,
                                TimeTolerance tolerance) {
    const bool changed = tolerance != options.tolerance;
    options.tolerance = tolerance;
    ws.comparison.tolerance = tolerance;
    ToleranceChoice choice;
    // Choosing the tolerance already in force neither writes to the store nor asks for a
    // comparison.
    if (!changed)
        return choice;
    try {
        StoreTolerance(store, tolerance);
    } catch (const std::exception& e) {
        // The choice stays until the program ends.
        choice.notStored = Message{"Error", e.what(), MessageIcon::Stop};
    }
    choice.compareAgain = ws.compared;
    return choice;
}

ContentsChoice chooseCompareContents(Workspace& ws, Options& options, SettingsStore& store,
                                     bool on) {
    ContentsChoice choice;
    if (on == options.compareContents)
        return choice;
    options.compareContents = on;
    try {
        StoreCompareContents(store, on);
    } catch (const std::exception& e) {
        choice.notStored = Message{"Error", e.what(), MessageIcon::Stop};
    }
    if (on) {
        choice.startPass = ws.compared;
        return choice;
    }
    Comparison& c = ws.comparison;
    c.compareContents = false;
    c.contentsPass = 0;
    for (ComparisonRow& row : c.rows)
        row.contents = ContentVerdict::Unchecked;
    // A filter that weighs dates may have dropped rows for their equal contents. Clearing the
    // verdicts cannot bring those back.
    choice.compareAgain = ws.compared && filterWeighsDates(ws.listedFilter);
    return choice;
}

SwapSidesPlan planSwapSides(const Workspace& ws) {
    SwapSidesPlan plan;
    if (!ws.compared) {
        // The sides are crossed: the left list gets the directory highlighted on the right.
        plan.openLists =
            PerSide<std::string>{ws.side(Side::Right).highlighted, ws.side(Side::Left).highlighted};
        return plan;
    }
    plan.request = comparisonRequest(comparisonChoices(ComparisonKind::Swapped).requestFrom, ws);
    return plan;
}

} // namespace quillfen

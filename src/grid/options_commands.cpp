#include "grid/options_commands.h"

#include <exception>

namespace quillfen {

ToleranceChoice chooseTolerance(Workspace& ws, Options& options, SettingsStore& store,
                                TimeTolerance tolerance) {
    const bool changed = tolerance != options.tolerance;
    options.tolerance = tolerance;
    ws.comparison.tolerance = tolerance;
    ToleranceChoice choice;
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

SwapSidesPlan planSwapSides(const Workspace& ws) {
    SwapSidesPlan plan;
    if (!ws.compared) {
        plan.openLists =
            PerSide<std::string>{ws.side(Side::Right).highlighted, ws.side(Side::Left).highlighted};
        return plan;
    }
    plan.request = comparisonRequest(comparisonChoices(ComparisonKind::Swapped).requestFrom, ws);
    return plan;
}

} // namespace quillfen

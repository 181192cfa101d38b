#include "compare/auto_refresh.h"

namespace quillfen {

PerSide<std::string> AutoRefresh::started(const Workspace& ws) {
    said_ = {};
    reports_.forget(); // turned on again: what it cannot watch is worth saying again
    // A side the shown rows could not be read from was said by their comparison already.
    for (const Side s : kBothSides)
        said_[s] = held_[s] = ws.compared && ws.side(s).unreadable;
    return refreshDirectories(ws);
}

PerSide<std::string> AutoRefresh::watchedOf(const PerSide<std::string>& directories) const {
    PerSide<std::string> watched;
    for (const Side s : kBothSides)
        watched[s] = held_[s] ? std::string() : directories[s];
    return watched;
}

void AutoRefresh::comparisonBegins() {
    said_ = {};
    held_ = {};
}

RefreshStep AutoRefresh::comparisonShown(const Workspace& ws) {
    RefreshStep step;
    // Its message has been given by the run: a refresh would only give it again.
    for (const Side s : kBothSides)
        if (ws.side(s).unreadable)
            said_[s] = held_[s] = step.unwatch[s] = true;
    return step;
}

RefreshStep AutoRefresh::refused(const CompareCheck& check, const Workspace& ws,
                                 DirectoryReader& reader) {
    if (check.outcome == CompareOutcome::SameDirectory)
        return giveUp(std::nullopt, *check.refusal);
    schedule_.read(); // tried: the next change tries again
    return failed(check.refusal->text, ws, reader);
}

RefreshStep AutoRefresh::failed(const std::string& text, const Workspace& ws,
                                DirectoryReader& reader) {
    PerSide<bool> gone{};
    for (const Side s : kBothSides) {
        FileIdentity id;
        gone[s] = bool(reader.identify(ws.side(s).listedDirectory, id));
    }
    if (!gone.left() && !gone.right())
        gone = {true, true};
    bool fresh = false;
    for (const Side s : kBothSides)
        if (gone[s]) {
            fresh = fresh || !said_[s];
            said_[s] = true;
        }
    RefreshStep step;
    if (fresh)
        step.messages.push_back({"Error", text, MessageIcon::Stop});
    return step;
}

RefreshStep AutoRefresh::shown(const ComparisonShown& shown) {
    RefreshStep step;
    for (const Side s : kBothSides) {
        if (!shown.unreadable[s]) {
            said_[s] = false; // read again: if it goes now, that is news
            continue;
        }
        RefreshStep side = giveUp(s, *shown.unreadable[s]);
        step.unwatch[s] = true;
        for (Message& m : side.messages)
            step.messages.push_back(std::move(m));
    }
    return step;
}

RefreshStep AutoRefresh::giveUp(std::optional<Side> side, const Message& message) {
    RefreshStep step;
    const bool fresh = !side || !said_[*side];
    for (const Side s : kBothSides)
        if (!side || s == *side)
            said_[s] = held_[s] = step.unwatch[s] = true;
    if (fresh)
        step.messages.push_back(message);
    return step;
}

} // namespace quillfen

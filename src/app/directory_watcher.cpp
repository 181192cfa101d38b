/*
 * Translates between the window's two sides and the numbered slots of DirectoryChanges, which does
 * the watching. When its descriptor becomes readable, a socket notifier on this object's thread
 * takes in what has happened and emits changed() if that was of interest. The signal carries no
 * names; the receiver fetches them with takeChanges(), which empties both slots together.
 */
#include "app/directory_watcher.h"

#include <QSocketNotifier>

namespace quillfen {

namespace {

// The one place that fixes the numbering: Left is slot 0, the other side slot 1. bySlot and bySide
// both go through it, so a value sent out for a side comes back to the same side.
std::size_t slotOf(Side side) {
    return side == Side::Left ? 0 : 1;
}

// A side's value by the slot that watches it, and back.
template <typename T> std::array<T, DirectoryChanges::kSlots> bySlot(const PerSide<T>& sides) {
    std::array<T, DirectoryChanges::kSlots> out;
    for (const Side s : kBothSides)
        out[slotOf(s)] = sides[s];
    return out;
}

template <typename T> PerSide<T> bySide(const std::array<T, DirectoryChanges::kSlots>& perSlot) {
    PerSide<T> out;
    for (const Side s : kBothSides)
        out[s] = perSlot[slotOf(s)];
    return out;
}

} // namespace

DirectoryWatcher::DirectoryWatcher(std::unique_ptr<DirectoryChanges> changes, QObject* parent)
    : QObject(parent), changes_(std::move(changes)) {
    const int fd = changes_->readyDescriptor();
    if (fd < 0)
        return; // no watches: nothing refreshes by itself, the manual comparison still works
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // A wake-up for which takeChanges() returns false emits nothing.
        if (changes_->takeChanges())
            emit changed();
    });
}

DirectoryWatcher::~DirectoryWatcher() {
    // The notifier is a child object, deleted by QObject's destructor only after the member
    // changes_ is gone, so it has to be silenced here.
    if (notifier_ != nullptr)
        notifier_->setEnabled(false); // before the descriptor it watches is closed
}

std::error_code DirectoryWatcher::watch(Side side, const std::string& directory) {
    return changes_->watch(slotOf(side), directory);
}

PerSide<std::error_code> DirectoryWatcher::watchBoth(const PerSide<std::string>& directories) {
    return bySide(changes_->watchBoth(bySlot(directories)));
}

DirectoryWatcher::Plan DirectoryWatcher::planBoth(const PerSide<std::string>& directories) {
    DirectoryChanges::WatchPlan made = changes_->planBoth(bySlot(directories));
    // The errors are copied out per side, while the slow watches are moved to the caller, who can
    // hand them to install() later.
    return {bySide(made.errors), std::move(made.slow)};
}

PerSide<std::optional<std::error_code>> DirectoryWatcher::install(SlowWatches& slow) {
    return bySide(changes_->install(slow));
}

bool DirectoryWatcher::watching(Side side) const {
    return changes_->watching(slotOf(side));
}

bool DirectoryWatcher::awaiting(Side side) const {
    return changes_->awaiting(slotOf(side));
}

// Pending changes are taken in before the names are collected, so that those the notifier has not
// yet reported are included. The result is not needed, as the names are collected either way.
PerSide<ChangedNames> DirectoryWatcher::takeChanges() {
    (void)changes_->takeChanges();
    PerSide<ChangedNames> names;
    for (const Side s : kBothSides)
        names[s] = changes_->takeNames(slotOf(s));
    return names;
}

} // namespace quillfen

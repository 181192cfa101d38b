#include "app/directory_watcher.h"

#include <QSocketNotifier>

namespace quillfen {

namespace {

std::size_t slotOf(Side side) {
    return side == Side::Left ? 0 : 1;
}

} // namespace

DirectoryWatcher::DirectoryWatcher(std::unique_ptr<DirectoryChanges> changes, QObject* parent)
    : QObject(parent), changes_(std::move(changes)) {
    const int fd = changes_->readyDescriptor();
    if (fd < 0)
        return; // no watches: nothing refreshes by itself, the manual comparison still works
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (changes_->takeChanges())
            emit changed();
    });
}

DirectoryWatcher::~DirectoryWatcher() {
    if (notifier_ != nullptr)
        notifier_->setEnabled(false); // before the descriptor it watches is closed
}

std::error_code DirectoryWatcher::watch(Side side, const std::string& directory) {
    return changes_->watch(slotOf(side), directory);
}

PerSide<std::error_code> DirectoryWatcher::watchBoth(const PerSide<std::string>& directories) {
    std::array<std::string, DirectoryChanges::kSlots> bySlot;
    for (const Side s : kBothSides)
        bySlot[slotOf(s)] = directories[s];
    const auto made = changes_->watchBoth(bySlot);
    PerSide<std::error_code> out;
    for (const Side s : kBothSides)
        out[s] = made[slotOf(s)];
    return out;
}

DirectoryWatcher::Plan DirectoryWatcher::planBoth(const PerSide<std::string>& directories) {
    std::array<std::string, DirectoryChanges::kSlots> bySlot;
    for (const Side s : kBothSides)
        bySlot[slotOf(s)] = directories[s];
    DirectoryChanges::WatchPlan made = changes_->planBoth(bySlot);
    Plan plan;
    for (const Side s : kBothSides)
        plan.errors[s] = made.errors[slotOf(s)];
    plan.slow = std::move(made.slow);
    return plan;
}

PerSide<std::optional<std::error_code>> DirectoryWatcher::install(SlowWatches& slow) {
    const auto made = changes_->install(slow);
    PerSide<std::optional<std::error_code>> out;
    for (const Side s : kBothSides)
        out[s] = made[slotOf(s)];
    return out;
}

bool DirectoryWatcher::watching(Side side) const {
    return changes_->watching(slotOf(side));
}

bool DirectoryWatcher::awaiting(Side side) const {
    return changes_->awaiting(slotOf(side));
}

PerSide<ChangedNames> DirectoryWatcher::takeChanges() {
    (void)changes_->takeChanges();
    PerSide<ChangedNames> names;
    for (const Side s : kBothSides)
        names[s] = changes_->takeNames(slotOf(s));
    return names;
}

} // namespace quillfen

// Telling when the compared directories change: an entry made, written, changed, moved or
// removed, the directory itself gone or back, or more changes than the system could queue;
// and which names changed, where that can be told, so that a refresh reads only those.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillfen {

// What changed in one watched directory since its names were last taken.
struct ChangedNames {
    std::vector<std::string> names; // entries named by the changes, as bytes; may repeat
    // The names do not tell all: the queue overflowed, the directory itself changed or
    // was watched anew, or its volume does not report every change (FUSE, network file
    // systems). The directory must then be read whole.
    bool everything = false;
};

// The slow part of watching directories that no slot watches yet (the system walks every
// entry a directory holds in memory when a watch on it is new): made on any thread, as it
// touches nothing of the source that planned it, and put in place by that source's
// install() on the source's own thread.
class SlowWatches {
public:
    virtual ~SlowWatches() = default;
    virtual void make() = 0;
};

class DirectoryChanges {
public:
    static constexpr std::size_t kSlots = 2; // one for each side

    struct WatchPlan {
        std::array<std::error_code, kSlots> errors; // of the slots watched at once
        std::shared_ptr<SlowWatches> slow;          // the other slots' new watches, if any
    };

    virtual ~DirectoryChanges() = default;
    // Becomes readable when a change is queued, for the caller's event loop; -1 when
    // nothing can be watched (then nothing refreshes by itself).
    virtual int readyDescriptor() const = 0;
    // Watches `directory` in `slot` in place of what it watched; an empty path leaves the
    // slot unwatched. A directory that is not there is awaited: its nearest ancestor that
    // is there is watched for the next name on the way to it, and that name appearing is a
    // change (the caller then watches again). The error says why the slot watches nothing.
    virtual std::error_code watch(std::size_t slot, const std::string& directory) = 0;
    // Both slots at once, each as watch() does it. Two slots given each other's directories
    // change places with their watches and what those have seen, where the source can.
    virtual std::array<std::error_code, kSlots>
    watchBoth(const std::array<std::string, kSlots>& directories) {
        std::array<std::error_code, kSlots> out;
        for (std::size_t slot = 0; slot < kSlots; ++slot)
            out[slot] = watch(slot, directories[slot]);
        return out;
    }
    // As watchBoth, except that a slot whose watch would be new is left to the plan's slow
    // part, and watches what it watched until that is made and installed.
    virtual WatchPlan planBoth(const std::array<std::string, kSlots>& directories) {
        return {watchBoth(directories), nullptr};
    }
    // Puts the watches a plan of this source made in place of those the slots had, and
    // gives their errors; a plan of another source, or one not made yet, changes nothing.
    virtual std::array<std::optional<std::error_code>, kSlots> install(SlowWatches& slow) {
        (void)slow;
        return {};
    }
    // The directory itself is watched.
    virtual bool watching(std::size_t slot) const = 0;
    // The directory is not there, and its return is watched for.
    virtual bool awaiting(std::size_t slot) const = 0;
    // Takes every change queued so far; true when any may concern a watched directory.
    virtual bool takeChanges() = 0;
    // What the changes taken so far named in `slot`, given once: the next call tells only
    // of later ones. A source that cannot name them says everything.
    virtual ChangedNames takeNames(std::size_t slot) {
        (void)slot;
        return {{}, true};
    }
};

std::unique_ptr<DirectoryChanges> makeDirectoryChanges();

} // namespace quillfen

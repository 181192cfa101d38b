// Taking back what an operation did: a file it made is removed, a file it moved goes back,
// a file it replaced or deleted comes back out of the trash, each only while it is still
// as the operation left it.
#pragma once

#include "platform/operation_record.h"
#include "platform/progress.h"

#include <optional>
#include <string>

namespace quillfen {

enum class PutBack {
    Done,
    Changed,    // the file is not the one the operation left: left as it is
    Missing,    // the file the operation left is gone
    TrashGone,  // the trash no longer holds the file
    Occupied,   // another file has the name now
    SourceGone, // a copy whose source no longer holds the file it was made from: kept
    Cancelled,  // the user's Cancel stopped it: as it was
    Failed,     // the system's reason says why
};

struct PutBackResult {
    PutBack outcome = PutBack::Done;
    std::string reason; // for Failed
};

class VolumeTrash {
public:
    virtual ~VolumeTrash() = default;
    // Moves the file at `path` to its trash while it is still `expected` and, with a
    // `source`, while that still holds the file it was copied from (else SourceGone).
    virtual PutBackResult removeCreated(const std::string& path, const KnownFile& expected,
                                        const std::optional<CopiedFrom>& source) = 0;
    // Puts the trashed file back at `path` and forgets its info. With `current`, the file
    // at `path` gives way to it (into the trash) while it is still that file; without, only
    // an empty name takes it.
    virtual PutBackResult restore(const TrashEntry& entry, const std::string& path,
                                  const std::optional<KnownFile>& current) = 0;
    // Moves the file at `path`, while it is still `expected`, back to `to` without
    // replacing anything; across volumes by a copy, which `waiter` (may be null) watches.
    virtual PutBackResult moveBack(const std::string& path, const KnownFile& expected,
                                   const std::string& to, ProgressWaiter* waiter) = 0;
};

VolumeTrash& systemVolumeTrash();

} // namespace quillfen

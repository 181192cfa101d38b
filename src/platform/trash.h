// Moving one file to the freedesktop.org trash, where the file manager can restore it.
#pragma once

#include "platform/operation_record.h"

#include <optional>
#include <string>

namespace quillfen {

struct TrashOutcome {
    std::optional<TrashEntry> entry; // where it went; none when it stayed where it was
    bool changed = false;            // it was not the listed file: given back to its name
    int error = 0;                   // the system's reason, or
    std::string reason;              // the trash's own
};

// The file itself (a link, not its target) goes to the trash of its volume; with `listed`,
// only while it is that file (what went in is checked, and given back if it was not). A
// file that cannot be trashed stays where it is: it is never deleted for good.
TrashOutcome moveToTrash(const std::string& path, const ListedFile* listed = nullptr);

} // namespace quillfen

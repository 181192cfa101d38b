// Moving one file to the freedesktop.org trash, where the file manager can restore it.
#pragma once

#include "platform/operation_record.h"

#include <string>

namespace quillfen {

// The file itself (a link, not its target) goes to the trash of its volume, and `entry`
// (when given) says where. False, with the reason, when it could not be trashed; the file
// is then never deleted for good.
bool moveToTrash(const std::string& path, std::string& reason, TrashEntry* entry = nullptr);

} // namespace quillfen

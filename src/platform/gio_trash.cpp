// GIO only: this file includes no Qt header.
#include "platform/trash.h"

#include <gio/gio.h>

namespace quillfen {

bool moveToTrash(const std::string& path, std::string& reason) {
    // g_file_new_for_path takes the path's bytes as they are, UTF-8 or not.
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (trashed && error == nullptr)
        return true;
    reason = error != nullptr && error->message != nullptr
                 ? error->message
                 : "The file could not be moved to the trash";
    if (error != nullptr)
        g_error_free(error);
    return false;
}

} // namespace quillfen

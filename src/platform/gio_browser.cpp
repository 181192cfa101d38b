// GIO only: its headers do not compile after Qt's.
#include "platform/browser.h"

#include <gio/gio.h>

namespace quillfen {

bool openInBrowser(const std::string& path, std::string& reason) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    bool ok = false;
    if (uri != nullptr) {
        // The default application for the file's type, as the user's mimeapps.list says.
        ok = g_app_info_launch_default_for_uri(uri, nullptr, &error) != FALSE;
        g_free(uri);
    }
    if (!ok) {
        reason = error != nullptr ? error->message : "no application is registered for it";
        if (error != nullptr)
            g_error_free(error);
    }
    return ok;
}

} // namespace quillfen

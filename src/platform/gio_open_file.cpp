// GIO only: this file includes no Qt header.
#include "platform/open_file.h"

#include "platform/posix_descriptor.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillfen {

namespace {

// The content type from the name and the first bytes, as the file manager guesses it.
gchar* guessContentType(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return g_strdup("inode/directory");
    guchar sample[4096];
    gsize sampleSize = 0;
    if (S_ISREG(st.st_mode)) {
        // The path may name something else by now than it did at stat. O_NONBLOCK keeps a FIFO
        // without a writer from blocking the open, and O_NOCTTY keeps a terminal from becoming the
        // controlling one.
        const posix::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (fd.get() >= 0) {
            const ssize_t n = ::read(fd.get(), sample, sizeof sample);
            if (n > 0)
                sampleSize = gsize(n);
        }
    }
    // Without a sample, as for an empty or unreadable file, the name alone decides. The caller
    // frees the returned string.
    return g_content_type_guess(path.c_str(), sampleSize > 0 ? sample : nullptr, sampleSize,
                                nullptr);
}

class GioFileOpener final : public FileOpener {
public:
    OpenResult open(const std::string& path) override {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            return OpenResult::Failed;
        gchar* type = guessContentType(path, st);
        // FALSE also accepts an application that takes only local paths and no URIs.
        GAppInfo* app = type != nullptr ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
        g_free(type);
        if (app == nullptr)
            return OpenResult::NoAssociation;
        GFile* file = g_file_new_for_path(path.c_str());
        // A list of one node on the stack: the launch only reads it, so there is no list to free,
        // just the file and the application.
        GList files = {file, nullptr, nullptr};
        GError* error = nullptr;
        const gboolean launched = g_app_info_launch(app, &files, nullptr, &error);
        if (error != nullptr)
            g_error_free(error);
        g_object_unref(file);
        g_object_unref(app);
        return launched ? OpenResult::Opened : OpenResult::Failed;
    }
};

} // namespace

FileOpener& systemFileOpener() {
    static GioFileOpener opener;
    return opener;
}

} // namespace quillfen

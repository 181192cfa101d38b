#include "isolated_desktop.h"

#include "support/temp_dir.h"

#include <cstdlib>
#include <sys/stat.h>

namespace quillfen::test {

namespace {

struct IsolatedDesktop {
    IsolatedDesktop() {
        const std::string& r = root.path();
        for (const char* d : {"/home", "/home/data", "/home/config", "/home/cache", "/runtime",
                              "/system-data", "/system-config"})
            ::mkdir((r + d).c_str(), 0700);
        ::setenv("HOME", (r + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (r + "/home/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (r + "/home/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (r + "/home/cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (r + "/runtime").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (r + "/system-data").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (r + "/system-config").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::setenv("GIO_USE_VFS", "local", 1);
    }
    TempDir root;
};

IsolatedDesktop& desktop() {
    static IsolatedDesktop d;
    return d;
}

// Before main, and so before anything can ask GLib for a directory it then keeps.
const bool kIsolated = (desktop(), true);

} // namespace

const std::string& desktopRoot() {
    return desktop().root.path();
}
std::string dataHome() {
    return desktopRoot() + "/home/data";
}
std::string configHome() {
    return desktopRoot() + "/home/config";
}

} // namespace quillfen::test

/*
 * Moves the test process into a private home before main runs, and plants a default application
 * there whose launches can be observed. The environment is set once, by a function-local static
 * that a namespace-scope constant forces into being during static initialisation, and the
 * directory helpers all go through that same object. The opener writes a script, a desktop entry
 * and a default-applications list beneath those directories; a test then calls forget, causes an
 * open and polls opened. trashedFrom stands apart as a strict percent-decoder that works on text
 * alone.
 */
#include "isolated_desktop.h"

#include "support/temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen::test {

std::optional<std::string> trashedFrom(const std::string& info) {
    // The leading newline ties the match to the start of a line, so a Path entry on the very first
    // line is not found.
    const std::string key = "\nPath=";
    const std::size_t at = info.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t end = info.find('\n', at + key.size());
    // Without a closing newline end is npos; the subtraction still leaves a huge count, which
    // substr cuts to the rest of the text.
    const std::string value = info.substr(at + key.size(), end - at - key.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // What a URI path may hold unescaped.
    static const std::string kPlain = "-_.!~*'()/:@&=+$,;";
    std::string path;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '%') {
            // Both digits must be there: in "a%4" the size is 3 and i is 1, so 1 + 2 >= 3 gives
            // none.
            if (i + 2 >= value.size())
                return std::nullopt;
            const int high = hex(value[i + 1]), low = hex(value[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // One escape makes one byte: "%C3" is 12 * 16 + 3 = 195. A multi-byte character
            // therefore takes several escapes.
            path += char(high * 16 + low);
            i += 2;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   kPlain.find(char(c)) != std::string::npos) {
            path += char(c);
        } else {
            return std::nullopt;
        }
    }
    return path;
}

namespace {

struct IsolatedDesktop {
    IsolatedDesktop() {
        const std::string& r = root.path();
        // Parents come before their children, because mkdir makes one level at a time.
        for (const char* d : {"/home", "/home/data", "/home/config", "/home/cache", "/home/state",
                              "/runtime", "/system-data", "/system-config"})
            ::mkdir((r + d).c_str(), 0700);
        ::setenv("HOME", (r + "/home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (r + "/home/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (r + "/home/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (r + "/home/cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (r + "/home/state").c_str(), 1);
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

namespace {

void writeText(const std::string& path, const std::string& text, unsigned mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

} // namespace

RegisteredOpener::RegisteredOpener() {
    const std::string dir = desktopRoot() + "/opener";
    ::mkdir(dir.c_str(), 0755);
    marker_ = dir + "/opened";
    const std::string script = dir + "/opener.sh";
    // The path goes to a .part file first and mv renames it into place, so the marker never
    // appears half written and opened can read it as soon as stat succeeds.
    writeText(script,
              "#!/bin/sh\nprintf '%s' \"$1\" > " + marker_ + ".part && mv " + marker_ + ".part " +
                  marker_ + "\n",
              0755);
    ::mkdir((dataHome() + "/applications").c_str(), 0755);
    writeText(dataHome() + "/applications/quillfen-test-opener.desktop",
              "[Desktop Entry]\nType=Application\nName=Test opener\nExec=" + script +
                  " %f\nMimeType=text/plain;inode/directory;\nNoDisplay=true\n");
    writeText(configHome() + "/mimeapps.list",
              "[Default Applications]\ntext/plain=quillfen-test-opener.desktop\n"
              "inode/directory=quillfen-test-opener.desktop\n");
}

RegisteredOpener& RegisteredOpener::instance() {
    static RegisteredOpener opener;
    return opener;
}

// A marker left by an earlier open would make opened return at once with the old path.
void RegisteredOpener::forget() {
    ::unlink(marker_.c_str());
}

std::string RegisteredOpener::opened() const {
    for (int i = 0; i < 1000; ++i) {
        struct stat st;
        if (::stat(marker_.c_str(), &st) == 0) {
            std::ifstream in(marker_, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(not opened)";
}

} // namespace quillfen::test

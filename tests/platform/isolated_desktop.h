// A desktop of the test's own: HOME and the XDG directories point into a fresh temporary
// directory before any GLib call, so the trash and the default applications are the test's.
#pragma once

#include <optional>
#include <string>

namespace quillfen::test {

const std::string& desktopRoot();

// The original path a .trashinfo names, read as a file manager reads it: its Path line
// with the escapes undone. None when there is no Path line, or when it holds a byte the
// info must escape (a space, "#", "%" not starting an escape, a control or non-ASCII byte).
std::optional<std::string> trashedFrom(const std::string& info);
std::string dataHome();   // XDG_DATA_HOME
std::string configHome(); // XDG_CONFIG_HOME

// A program registered as the default application for plain text and for directories: it
// writes the path it was given to a marker. One for the process, so GIO's cache of the
// desktop files never goes stale.
class RegisteredOpener {
public:
    static RegisteredOpener& instance();
    void forget(); // before the next open
    // The path the program received, once it has run (waits up to ten seconds).
    std::string opened() const;

private:
    RegisteredOpener();
    std::string marker_;
};

} // namespace quillfen::test

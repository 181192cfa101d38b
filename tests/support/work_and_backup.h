// Two directories on disk: Work with four files, Backup with three of the same names;
// times in the New York zone (pinned for the fixture's life).
#pragma once

#include "support/temp_dir.h"

#include <string>

namespace quillfen::test {

struct WorkAndBackup {
    ScopedTimeZone tz{"America/New_York"};
    TempDir root;
    std::string left = root.dir("Work");
    std::string right = root.dir("Backup");

    WorkAndBackup();
    // The report with Linux's attribute letters (no archive bit), dated `today`.
    std::string expected(const std::string& today) const;
};

// The whole content of a file.
std::string readFile(const std::string& path);

} // namespace quillfen::test

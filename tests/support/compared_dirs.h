// Two directories on disk compared into a workspace, as F5 compares them: the fixture of
// the tests that act on a comparison of real files.
#pragma once

#include "compare/compare.h"
#include "support/temp_dir.h"

#include <string>
#include <string_view>

namespace quillfen::test {

// Compares `left` with `right` into `ws` (with its file patterns and filter as they
// are, its dates in the zone of TZ); the test fails unless the comparison ran.
void compareDirectories(Workspace& ws, const std::string& left, const std::string& right,
                        Prompter& prompter);

// The row whose file on `side` has this name; the test fails, and it is 0, when none has.
std::size_t rowOf(const Comparison& c, Side side, std::string_view name);

// Makes the row holding this name (on either side) current in the active list `active`.
void makeCurrent(Workspace& ws, Side active, std::string_view name);

// Two directories, left and right, under one temporary directory.
struct TwoDirs {
    TempDir root;
    std::string left = root.dir("left");
    std::string right = root.dir("right");
};

// The two, compared in UTC.
struct ComparedDirs : TwoDirs {
    ScopedTimeZone tz{"UTC"};
    Workspace ws;

    // Compares them quietly: a message the comparison shows fails the test.
    void compare();
    void select(std::string_view name, Side active = Side::Left) { makeCurrent(ws, active, name); }
};

} // namespace quillfen::test

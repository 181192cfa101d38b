// The fixture of the single-file command tests: two directories, left and right, under
// one temporary directory, compared into a workspace whose current row the test picks.
#pragma once

#include "compare/compare.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quillfen::test {

struct ComparedDirs {
    ScopedTimeZone tz{"UTC"};
    TempDir root;
    std::string left = root.dir("left");
    std::string right = root.dir("right");
    Workspace ws;

    void compare() {
        ws.side(Side::Left).highlighted = left;
        ws.side(Side::Right).highlighted = right;
        ScriptedPrompter quiet;
        ASSERT_EQ(CompareDirectories(ws, systemDirectoryReader(), quiet), CompareOutcome::Compared);
    }
    // Makes the row holding this name (on either side) current in the active list.
    void select(std::string_view name, Side active = Side::Left) {
        ws.activeSide = active;
        for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
            for (const Side s : kBothSides)
                if (ws.comparison.nameAt(s, r) == name) {
                    ws.side(active).currentRow = int(r);
                    return;
                }
        FAIL() << "no row for " << name;
    }
};

} // namespace quillfen::test

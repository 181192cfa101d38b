#include "support/compared_dirs.h"

#include "platform/time_zone.h"

#include <gtest/gtest.h>

namespace quillfen::test {

void compareDirectories(Workspace& ws, const std::string& left, const std::string& right,
                        Prompter& prompter) {
    ws.side(Side::Left).highlighted = left;
    ws.side(Side::Right).highlighted = right;
    // The dates in the zone pinned for the test, as the program reads TZ at start-up.
    ws.formats.timeZone = systemTimeZone();
    ASSERT_EQ(CompareDirectories(ws, systemDirectoryReader(), prompter), CompareOutcome::Compared);
}

std::size_t rowOf(const Comparison& c, Side side, std::string_view name) {
    for (std::size_t row = 0; row < c.rows.size(); ++row)
        if (c.nameAt(side, row) == name)
            return row;
    ADD_FAILURE() << "no row for " << name;
    return 0;
}

void makeCurrent(Workspace& ws, Side active, std::string_view name) {
    // Set before the search, so the active side changes even when no row has the name; currentRow
    // then keeps its value.
    ws.activeSide = active;
    // The active side's own file first: a name may stand on the other side of another row.
    for (const Side s : {active, other(active)})
        for (std::size_t r = 0; r < ws.comparison.rows.size(); ++r)
            if (ws.comparison.nameAt(s, r) == name) {
                ws.side(active).currentRow = int(r);
                return;
            }
    ADD_FAILURE() << "no row for " << name;
}

void ComparedDirs::compare() {
    // Scripted with no answers; it is here to collect messages, and any message is a failure.
    ScriptedPrompter quiet;
    compareDirectories(ws, left, right, quiet);
    EXPECT_TRUE(quiet.messages.empty());
}

} // namespace quillfen::test

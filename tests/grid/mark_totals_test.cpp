// The side totals follow each mark by one file: after any run of clicks, Space and
// selection commands on both sides they equal a full recount.
#include "compare/totals.h"
#include "grid/active_list.h"
#include "grid/selections.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>

namespace quillfen {
namespace {

using test::FileSpec;
using test::workspaceOf;

constexpr std::uint64_t kHuge = 5'000'000'000'123; // beyond 32 bits

// Rows: 0 paired, 1 left only, 2 right only, 3 paired huge, 4 left only empty file,
// 5 right only huge, 6 paired.
Workspace fixture() {
    return workspaceOf({
        {FileSpec{"alpha", 100}, FileSpec{"ALPHA", 100}},
        {FileSpec{"beta", 20}, std::nullopt},
        {std::nullopt, FileSpec{"gamma", 7}},
        {FileSpec{"huge", kHuge}, FileSpec{"huge", kHuge + 1}},
        {FileSpec{"empty", 0}, std::nullopt},
        {std::nullopt, FileSpec{"zeta", kHuge}},
        {FileSpec{"omega", 3}, FileSpec{"omega", 4}},
    });
}

void expectRecounted(const Workspace& ws, const std::string& step) {
    for (int s : {kLeft, kRight}) {
        const SideTotals want = countSide(ws.comparison, s);
        const SideTotals& got = ws.side(s).totals;
        EXPECT_EQ(got.fileCount, want.fileCount) << step << " side " << s;
        EXPECT_EQ(got.totalBytes, want.totalBytes) << step << " side " << s;
        EXPECT_EQ(got.selCount, want.selCount) << step << " side " << s;
        EXPECT_EQ(got.selBytes, want.selBytes) << step << " side " << s;
    }
}

struct Click {
    int side;
    int row;
    Column col;
};
struct Space {
    int side; // the grid the key reaches; only the active list's key flips
    int row;  // made current first (kHeaderRow: the header)
};
struct Select {
    int side;
    SelectionCommand command;
};
using Step = std::variant<Click, Space, Select>;

std::string apply(Workspace& ws, const Step& step) {
    if (const auto* c = std::get_if<Click>(&step)) {
        clickCell(ws, c->side, c->row, c->col);
        return "click " + std::to_string(c->side) + ":" + std::to_string(c->row) + ":" +
               std::to_string(c->col);
    }
    if (const auto* k = std::get_if<Space>(&step)) {
        enterGrid(ws, k->side);
        ws.side(k->side).currentRow = k->row;
        toggleCurrentMark(ws);
        return "space " + std::to_string(k->side) + ":" + std::to_string(k->row);
    }
    const auto& s = std::get<Select>(step);
    enterGrid(ws, s.side);
    RunSelection(ws, s.command);
    return "select " + std::to_string(s.side) + ":" + std::to_string(int(s.command));
}

TEST(MarkTotals, FollowEveryMarkAsAFullRecountWould) {
    using enum SelectionCommand;
    const Step steps[] = {
        Click{kLeft, 0, colCheck},
        Click{kRight, 0, colCheck},
        Click{kLeft, 2, colCheck}, // blank on the left: undone, counts nothing
        Click{kRight, 2, colCheck},
        Click{kLeft, 3, colCheck},
        Click{kRight, 5, colCheck},
        Click{kLeft, 4, colCheck}, // an empty file counts
        Click{kLeft, kHeaderRow, colCheck},
        Click{kRight, 1, colName},
        Click{kLeft, 0, colCheck}, // unmarks
        Space{kLeft, 1},
        Space{kLeft, 1},
        Space{kRight, 3},
        Space{kRight, 1}, // blank on the right
        Space{kLeft, kHeaderRow},
        Select{kLeft, ReverseSelection},
        Click{kLeft, 6, colCheck},
        Space{kLeft, 3},
        Select{kRight, SelectNewer},
        Click{kRight, 3, colCheck},
        Select{kLeft, SelectAll},
        Space{kLeft, 4},
        Click{kLeft, 3, colCheck},
        Select{kRight, UnselectAll},
        Space{kRight, 5},
        Select{kLeft, SelectDifferentSize},
        Click{kLeft, 1, colCheck},
    };
    Workspace ws = fixture();
    for (const Step& step : steps) {
        const std::string done = apply(ws, step);
        expectRecounted(ws, done);
    }
    EXPECT_GT(ws.side(kLeft).totals.selCount, 0u); // the table left marks to count
}

TEST(MarkTotals, ALongRandomRunStaysEqualToARecount) {
    Workspace ws = fixture();
    std::mt19937 random(16);
    const int rows = int(ws.comparison.rows.size());
    for (int i = 0; i < 2000; ++i) {
        const int side = 1 + int(random() % 2);
        const int row = int(random() % std::uint32_t(rows + 1)) - 1; // the header too
        const Step step = random() % 3 == 0 ? Step{Space{side, row}}
                          : random() % 50 == 0
                              ? Step{Select{side, SelectionCommand(random() % 9)}}
                              : Step{Click{side, row, random() % 4 == 0 ? colName : colCheck}};
        const std::string done = apply(ws, step);
        expectRecounted(ws, std::to_string(i) + " " + done);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace quillfen

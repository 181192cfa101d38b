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
    for (const Side s : kBothSides) {
        const SideTotals want = countSide(ws.comparison, s);
        const SideTotals& got = ws.side(s).totals;
        EXPECT_EQ(got.fileCount, want.fileCount) << step << " side " << sideNumber(s);
        EXPECT_EQ(got.totalBytes, want.totalBytes) << step << " side " << sideNumber(s);
        EXPECT_EQ(got.selCount, want.selCount) << step << " side " << sideNumber(s);
        EXPECT_EQ(got.selBytes, want.selBytes) << step << " side " << sideNumber(s);
    }
}

struct Click {
    Side side;
    int row;
    Column col;
};
struct Space {
    Side side; // the grid the key reaches; only the active list's key flips
    int row;   // made current first (kHeaderRow: the header)
};
struct Select {
    Side side;
    SelectionCommand command;
};
using Step = std::variant<Click, Space, Select>;

std::string apply(Workspace& ws, const Step& step) {
    if (const auto* c = std::get_if<Click>(&step)) {
        clickCell(ws, c->side, c->row, c->col);
        return "click " + std::to_string(sideNumber(c->side)) + ":" + std::to_string(c->row) + ":" +
               std::to_string(c->col);
    }
    if (const auto* k = std::get_if<Space>(&step)) {
        enterGrid(ws, k->side);
        ws.side(k->side).currentRow = k->row;
        toggleCurrentMark(ws);
        return "space " + std::to_string(sideNumber(k->side)) + ":" + std::to_string(k->row);
    }
    const auto& s = std::get<Select>(step);
    enterGrid(ws, s.side);
    RunSelection(ws, s.command);
    return "select " + std::to_string(sideNumber(s.side)) + ":" + std::to_string(int(s.command));
}

TEST(MarkTotals, FollowEveryMarkAsAFullRecountWould) {
    using enum SelectionCommand;
    const Step steps[] = {
        Click{Side::Left, 0, colCheck},
        Click{Side::Right, 0, colCheck},
        Click{Side::Left, 2, colCheck}, // blank on the left: undone, counts nothing
        Click{Side::Right, 2, colCheck},
        Click{Side::Left, 3, colCheck},
        Click{Side::Right, 5, colCheck},
        Click{Side::Left, 4, colCheck}, // an empty file counts
        Click{Side::Left, kHeaderRow, colCheck},
        Click{Side::Right, 1, colName},
        Click{Side::Left, 0, colCheck}, // unmarks
        Space{Side::Left, 1},
        Space{Side::Left, 1},
        Space{Side::Right, 3},
        Space{Side::Right, 1}, // blank on the right
        Space{Side::Left, kHeaderRow},
        Select{Side::Left, ReverseSelection},
        Click{Side::Left, 6, colCheck},
        Space{Side::Left, 3},
        Select{Side::Right, SelectNewer},
        Click{Side::Right, 3, colCheck},
        Select{Side::Left, SelectAll},
        Space{Side::Left, 4},
        Click{Side::Left, 3, colCheck},
        Select{Side::Right, UnselectAll},
        Space{Side::Right, 5},
        Select{Side::Left, SelectDifferentSize},
        Click{Side::Left, 1, colCheck},
    };
    Workspace ws = fixture();
    for (const Step& step : steps) {
        const std::string done = apply(ws, step);
        expectRecounted(ws, done);
    }
    EXPECT_GT(ws.side(Side::Left).totals.selCount, 0u); // the table left marks to count
}

TEST(MarkTotals, ALongRandomRunStaysEqualToARecount) {
    Workspace ws = fixture();
    std::mt19937 random(16);
    const int rows = int(ws.comparison.rows.size());
    for (int i = 0; i < 2000; ++i) {
        const Side side = random() % 2 == 0 ? Side::Left : Side::Right;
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

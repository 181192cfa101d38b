/*
 * Gives the rows of the active list new marks from a table of rules, one small function for each
 * command. RunSelection looks up the rule, hands it a view of each row with the mark it had
 * before, and writes the answer back, so no row's result depends on another's. The totals are
 * recounted even when no rule ran.
 */
#include "grid/selections.h"

namespace quillfen {

const std::array<SelectionMenuItem, 9> kSelectionsMenu = {{
    {SelectionCommand::SelectAll, "SelectAll1"},
    {SelectionCommand::UnselectAll, "UnselectAll1"},
    {SelectionCommand::ReverseSelection, "ReverseSelection1"},
    {SelectionCommand::SelectMatching, "SelectMatching1"},
    {SelectionCommand::SelectDifferent, "SelectDifferent1"},
    {SelectionCommand::SelectDifferentSize, "SelectDifferentSize1"},
    {SelectionCommand::SelectDifferentDateTime, "SelectDifferentDateTime1"},
    {SelectionCommand::SelectNewer, "SelectNewer1"},
    {SelectionCommand::SelectOlder, "SelectOlder1"},
}};

namespace {

// One row seen from the active side. It refers to the comparison instead of copying it, so it must
// not outlive the loop step that builds it.
struct RowView {
    const Comparison& c;
    std::size_t row;
    Side a; // the active side
    Side o; // the other side
    bool mark;

    bool fileA() const { return c.hasFile(a, row); }
    bool fileO() const { return c.hasFile(o, row); }
    // Both sides hold a file of one name. (Two blank sides have equal empty keys too,
    // but the row of an empty listing holds nothing to mark.)
    bool keysEqual() const { return fileA() && fileO() && sameMatchKey(c, row); }
};

using Rule = bool (*)(const RowView&);

struct SelectionRule {
    SelectionCommand command;
    Rule newMark;
};

const SelectionRule kRules[] = {
    {SelectionCommand::SelectAll, [](const RowView& v) { return v.fileA() || v.mark; }},
    {SelectionCommand::UnselectAll, [](const RowView&) { return false; }},
    {SelectionCommand::ReverseSelection,
     [](const RowView& v) { return v.fileA() ? !v.mark : v.mark; }},
    {SelectionCommand::SelectMatching, [](const RowView& v) { return v.keysEqual(); }},
    {SelectionCommand::SelectDifferent, [](const RowView& v) { return v.fileA() && !v.fileO(); }},
    {SelectionCommand::SelectDifferentSize,
     [](const RowView& v) {
         // keysEqual stands first because it holds only with a file on both sides, which the two
         // dereferences need.
         return v.keysEqual() && v.c.fileAt(v.a, v.row)->size != v.c.fileAt(v.o, v.row)->size;
     }},
    {SelectionCommand::SelectDifferentDateTime,
     [](const RowView& v) { return v.keysEqual() && differentDateKey(v.c, v.row); }},
    {SelectionCommand::SelectNewer,
     [](const RowView& v) { return v.keysEqual() && dateKeyGreater(v.c, v.row, v.a, v.o); }},
    {SelectionCommand::SelectOlder,
     [](const RowView& v) { return v.keysEqual() && dateKeyGreater(v.c, v.row, v.o, v.a); }},
};

// Null for a command the table lacks, which leaves the marks as they are.
Rule ruleFor(SelectionCommand command) {
    for (const SelectionRule& r : kRules)
        if (r.command == command)
            return r.newMark;
    return nullptr;
}

} // namespace

void RunSelection(Workspace& ws, SelectionCommand command) {
    const Rule rule = ruleFor(command);
    Comparison& c = ws.comparison;
    const Side a = ws.activeSide;
    if (rule != nullptr && ws.compared) {
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            // The old mark is read here, before setMark replaces it, because ReverseSelection and
            // SelectAll work from it.
            const RowView v{c, row, a, other(a), c.marked(a, row)};
            // Kept blank rows clear even if a mark reached one some other way.
            c.setMark(a, row, rule(v) && v.fileA());
        }
    }
    ws.ShowSideTotals(a);
}

} // namespace quillfen

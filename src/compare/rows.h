// The comparison rows: row k of the left grid and row k of the right grid, the ten cell
// texts of each side, and the row tests the filter, selections and reports apply.
#pragma once

#include "compare/formats.h"
#include "compare/listing.h"
#include "compare/side.h"
#include "compare/tolerance.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

enum Column {
    colCheck = 0,
    colName,
    colSize,
    colDate,
    colTime,
    colAttr,
    colDateKey,
    colSizeRaw,
    colMatchKey,
    colSide,
    kColumnCount
};

// Header texts of the grids; the hidden columns have none.
extern const std::array<const char*, kColumnCount> kColumnHeaders;

inline constexpr std::int32_t kBlank = -1;

// What reading both files of a pair of equal size found. Unchecked: not read (yet), or
// Compare Contents is off; Unreadable: read and no verdict (a file could not be read or
// changed meanwhile), so that its dates decide as if it had not been read.
enum class ContentVerdict : std::uint8_t { Unchecked, Same, Different, Unreadable };

struct ComparisonRow {
    PerSide<std::int32_t> entry{kBlank, kBlank}; // index into each side's listing
    PerSide<bool> mark{false, false};
    ContentVerdict contents = ContentVerdict::Unchecked;
};

// One comparison: both sides' listings and the rows that pair them. Rows are data rows
// only (the header belongs to the view); there is always at least one.
struct Comparison {
    PerSide<SideListing> listing;
    std::vector<ComparisonRow> rows = std::vector<ComparisonRow>(1);
    // How far apart two dates may be and still be the same: every newer, older or
    // different date of this comparison is decided under it.
    TimeTolerance tolerance = TimeTolerance::Exact;
    // Compare Contents: pairs of equal size are read, and their verdicts stand beside the
    // rows. `contentsPass` names the pass whose verdicts they are (0: none), so that a
    // pass never writes into another comparison's rows.
    bool compareContents = false;
    std::uint64_t contentsPass = 0;

    const SideListing& side(Side s) const { return listing[s]; }
    SideListing& side(Side s) { return listing[s]; }
    std::int32_t entryAt(Side s, std::size_t row) const { return rows[row].entry[s]; }
    bool hasFile(Side s, std::size_t row) const { return entryAt(s, row) != kBlank; }
    const FileEntry* fileAt(Side s, std::size_t row) const;
    std::string_view nameAt(Side s, std::size_t row) const; // the true name bytes
    bool marked(Side s, std::size_t row) const { return rows[row].mark[s]; }
    void setMark(Side s, std::size_t row, bool on) { rows[row].mark[s] = on; }
};

// The text of one cell, exactly as the grids show it; empty for a blank row and for
// colCheck.
std::string cellText(const Comparison& c, Side side, std::size_t row, Column col,
                     const DisplayFormats& formats);

// The cell texts of one file, apart from its row.
std::string fileCellText(std::string_view name, const FileEntry& e, Side side, Column col,
                         const DisplayFormats& formats);

std::string matchKey(std::string_view name);
std::string attributeLetters(std::string_view name, std::uint32_t mode);

// Byte order of match keys (unsigned), computed without building the keys.
int compareMatchKeys(std::string_view a, std::string_view b);

// The row tests, each equal to the comparison of the cell texts it names, except that a
// date outside the DOS range ("N/A") is ordered by the file's true time in whole seconds:
// against a date in the range and against another "N/A"; that dates within the
// comparison's tolerance are equal; and that a pair whose bytes were found the same has
// no date difference at all: it is neither newer nor older, whatever its dates.
bool sameMatchKey(const Comparison& c, std::size_t row);     // colMatchKey texts equal
bool differentSizeRaw(const Comparison& c, std::size_t row); // colSizeRaw texts differ
bool differentDateKey(const Comparison& c, std::size_t row); // the dates differ
// Side a's date later than side b's; a blank side's empty key before every date.
bool dateKeyGreater(const Comparison& c, std::size_t row, Side a, Side b);

// What Compare Contents knows of a row's two files: Different without a read for a pair
// of different sizes, else the verdict read; Unchecked on a row without a pair, while the
// option is off, and where no verdict was reached.
ContentVerdict contentVerdict(const Comparison& c, std::size_t row);
// A pair of equal size whose bytes were read and differ.
bool differentContents(const Comparison& c, std::size_t row);

// The marks the reports use: defined only on rows whose match keys are equal.
struct RowMarks {
    bool diffSize = false;
    bool leftNewer = false;
    bool rightNewer = false;
    ContentVerdict contents = ContentVerdict::Unchecked; // see contentVerdict
};
RowMarks rowMarks(const Comparison& c, std::size_t row);

} // namespace quillfen

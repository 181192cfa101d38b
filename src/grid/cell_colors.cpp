#include "grid/cell_colors.h"

namespace quillfen {

namespace {

// The shown date ("mm/dd/yy" and its orders) holds the year in two digits; the shown
// time ("h:mm:ssam/pm") holds the full time of day. Both sides use the same formats, so
// equal parts give equal texts; "N/A" equals only "N/A".
bool sameShownText(const FileEntry& a, const FileEntry& b, Column col) {
    const auto fa = unpackDos(a.dosTime);
    const auto fb = unpackDos(b.dosTime);
    if (!fa || !fb)
        return !fa && !fb;
    if (col == colDate)
        return fa->year % 100 == fb->year % 100 && fa->month == fb->month && fa->day == fb->day;
    return fa->hour == fb->hour && fa->minute == fb->minute && fa->second == fb->second;
}

} // namespace

CellDifference cellDifference(const Comparison& c, Side side, int row, Column col) {
    // The header's titles are the same on both sides and its keys are empty.
    if (row < 0 || std::size_t(row) >= c.rows.size())
        return CellDifference::None;
    const std::size_t r = std::size_t(row);
    const Side theirSide = other(side);
    const FileEntry* mine = c.fileAt(side, r);
    const FileEntry* theirs = c.fileAt(theirSide, r);
    if (mine == nullptr || theirs == nullptr)
        return CellDifference::None;
    switch (col) {
    case colName:
        return differentContents(c, r) ? CellDifference::ContentsDiffer : CellDifference::None;
    case colSize:
        // Grouped texts are equal exactly when the byte counts are.
        return mine->size != theirs->size ? CellDifference::SizeDiffers : CellDifference::None;
    case colDate:
    case colTime:
        if (sameShownText(*mine, *theirs, col))
            return CellDifference::None;
        if (dateKeyGreater(c, r, side, theirSide))
            return CellDifference::Newer;
        if (dateKeyGreater(c, r, theirSide, side))
            return CellDifference::Older;
        return CellDifference::None;
    default:
        return CellDifference::None;
    }
}

std::string_view differenceText(CellDifference d) {
    switch (d) {
    case CellDifference::SizeDiffers:
        return QF_TR_NOOP("Grid", "size differs");
    case CellDifference::Newer:
        return QF_TR_NOOP("Grid", "newer");
    case CellDifference::Older:
        return QF_TR_NOOP("Grid", "older");
    case CellDifference::ContentsDiffer:
        return QF_TR_NOOP("Grid", "contents differ");
    case CellDifference::None:
        break;
    }
    return {};
}

CellColors cellColor(const Comparison& c, Side side, int row, Column col, const Settings& s) {
    if (col == colCheck)
        return {std::nullopt, kSilver};
    switch (cellDifference(c, side, row, col)) {
    case CellDifference::SizeDiffers:
    case CellDifference::ContentsDiffer:
        return {s.SizeColorF, s.SizeColorB};
    case CellDifference::Newer:
        return {s.NewerColorF, s.NewerColorB};
    case CellDifference::Older:
        return {s.OlderColorF, s.OlderColorB};
    case CellDifference::None:
        break;
    }
    return {};
}

CellAlignment cellAlignment(int row, Column col) {
    const bool numeric = col == colSize || col == colTime;
    if (row == kHeaderRow)
        return numeric || col == colDate ? CellAlignment::Center : CellAlignment::Left;
    return numeric ? CellAlignment::Right : CellAlignment::Left;
}

std::string gridHint(Column col, std::string_view cellText, int textWidth, int columnWidth) {
    if ((col != colName && col != colSize) || textWidth <= columnWidth - kHintMargin)
        return {};
    return std::string(cellText);
}

} // namespace quillfen

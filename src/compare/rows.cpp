#include "compare/rows.h"

#include "platform/ui_text.h"

#include <sys/stat.h>

namespace quillfen {

// English in the CSV report and the printed pages; the grids show them translated.
const std::array<const char*, kColumnCount> kColumnHeaders = {"",
                                                              QF_TR_NOOP("Compare", "File Name"),
                                                              QF_TR_NOOP("Compare", "Size"),
                                                              QF_TR_NOOP("Compare", "Date"),
                                                              QF_TR_NOOP("Compare", "Time"),
                                                              QF_TR_NOOP("Compare", "Attr"),
                                                              "",
                                                              "",
                                                              "",
                                                              ""};

namespace {

constexpr unsigned char upperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

template <class T> int threeWay(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// The order of two files' dates: a blank side (the empty key) before every file; two
// dates in the DOS range by their keys, whose two-second steps the user sees; a date
// outside it ("N/A") by the true times, in whole seconds. "N/A" has no place among the
// keys: a copy from 1975 is older than one from 2024, whatever the letters sort as.
// Dates that differ count as equal when their true times are within the tolerance: the
// keys' rounding must not turn 3 s into 2 s, nor a daylight-saving change turn the one
// hour a copy was shifted by into two on the local clock.
int compareDates(const FileEntry* a, const FileEntry* b, TimeTolerance tolerance) {
    if (a == nullptr || b == nullptr)
        return threeWay(a != nullptr, b != nullptr);
    const int order = a->dosTime == kNoDosDate || b->dosTime == kNoDosDate
                          ? threeWay(a->mtimeSeconds, b->mtimeSeconds)
                          : threeWay(a->dosTime, b->dosTime); // packed date over time: as the keys
    if (order == 0 || tolerance == TimeTolerance::Exact)
        return order;
    return withinTolerance(a->mtimeSeconds - b->mtimeSeconds, tolerance) ? 0 : order;
}

} // namespace

const FileEntry* Comparison::fileAt(Side s, std::size_t row) const {
    const std::int32_t i = entryAt(s, row);
    return i == kBlank ? nullptr : &side(s).entry(std::size_t(i));
}

std::string_view Comparison::nameAt(Side s, std::size_t row) const {
    const std::int32_t i = entryAt(s, row);
    return i == kBlank ? std::string_view{} : side(s).name(std::size_t(i));
}

std::string matchKey(std::string_view name) {
    std::string key(name);
    for (char& ch : key)
        ch = static_cast<char>(upperAscii(static_cast<unsigned char>(ch)));
    return key;
}

std::string attributeLetters(std::string_view name, std::uint32_t mode) {
    std::string letters;
    if ((mode & S_IWUSR) == 0)
        letters += 'r';
    if (!name.empty() && name[0] == '.')
        letters += 'h';
    // Linux has no system or archive bit: "s" and "a" never appear.
    return letters;
}

int compareMatchKeys(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = upperAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = upperAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string fileCellText(std::string_view name, const FileEntry& e, Side side, Column col,
                         const DisplayFormats& formats) {
    switch (col) {
    case colCheck:
        return {};
    case colName:
        // As listed: on a case-sensitive file system a raised letter names another file.
        return std::string(name);
    case colSize:
        return formatGrouped(e.size, formats.groupSeparator);
    case colDate:
    case colTime:
    case colDateKey: {
        const auto fields = unpackDos(e.dosTime);
        if (!fields)
            return "N/A";
        if (col == colDate)
            return formatDosDate(*fields, formats);
        if (col == colTime)
            return formatDosTime(*fields, formats);
        return formatDateKey(*fields);
    }
    case colAttr:
        return attributeLetters(name, e.mode);
    case colSizeRaw:
        return std::to_string(e.size);
    case colMatchKey:
        return matchKey(name);
    case colSide:
        return std::to_string(sideNumber(side));
    case kColumnCount:
        break;
    }
    return {};
}

std::string cellText(const Comparison& c, Side side, std::size_t row, Column col,
                     const DisplayFormats& formats) {
    const FileEntry* e = c.fileAt(side, row);
    if (e == nullptr)
        return {};
    return fileCellText(c.nameAt(side, row), *e, side, col, formats);
}

bool sameMatchKey(const Comparison& c, std::size_t row) {
    return compareMatchKeys(c.nameAt(Side::Left, row), c.nameAt(Side::Right, row)) == 0;
}

bool differentSizeRaw(const Comparison& c, std::size_t row) {
    const FileEntry* l = c.fileAt(Side::Left, row);
    const FileEntry* r = c.fileAt(Side::Right, row);
    if (l == nullptr || r == nullptr)
        return (l == nullptr) != (r == nullptr);
    return l->size != r->size;
}

namespace {

// Every newer, older or different date passes here: a pair of the same bytes has none.
int rowDateOrder(const Comparison& c, std::size_t row, Side a, Side b) {
    if (c.rows[row].contents == ContentVerdict::Same)
        return 0;
    return compareDates(c.fileAt(a, row), c.fileAt(b, row), c.tolerance);
}

} // namespace

bool differentDateKey(const Comparison& c, std::size_t row) {
    return rowDateOrder(c, row, Side::Left, Side::Right) != 0;
}

bool dateKeyGreater(const Comparison& c, std::size_t row, Side a, Side b) {
    return rowDateOrder(c, row, a, b) > 0;
}

ContentVerdict contentVerdict(const Comparison& c, std::size_t row) {
    if (!c.compareContents || !c.hasFile(Side::Left, row) || !c.hasFile(Side::Right, row) ||
        !sameMatchKey(c, row))
        return ContentVerdict::Unchecked;
    if (differentSizeRaw(c, row))
        return ContentVerdict::Different;
    const ContentVerdict v = c.rows[row].contents;
    return v == ContentVerdict::Unreadable ? ContentVerdict::Unchecked : v;
}

bool differentContents(const Comparison& c, std::size_t row) {
    return c.rows[row].contents == ContentVerdict::Different;
}

RowMarks rowMarks(const Comparison& c, std::size_t row) {
    RowMarks m;
    if (!sameMatchKey(c, row))
        return m;
    m.diffSize = differentSizeRaw(c, row);
    m.leftNewer = dateKeyGreater(c, row, Side::Left, Side::Right);
    m.rightNewer = dateKeyGreater(c, row, Side::Right, Side::Left);
    m.contents = contentVerdict(c, row);
    return m;
}

} // namespace quillfen

#include "compare/rows.h"

#include <sys/stat.h>

namespace quillfen {

const std::array<const char*, kColumnCount> kColumnHeaders = {
    "", "File Name", "Size", "Date", "Time", "Attr", "", "", "", ""};

namespace {

constexpr unsigned char upperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The empty text compares before every key, "N/A" after every 14-digit key.
int compareDateKeys(const FileEntry* a, const FileEntry* b) {
    auto rank = [](const FileEntry* e) -> std::uint64_t {
        if (e == nullptr)
            return 0;
        if (e->dosTime == kNoDosDate)
            return std::uint64_t(1) << 33;
        return std::uint64_t(e->dosTime) + 1;
    };
    const std::uint64_t ra = rank(a), rb = rank(b);
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

} // namespace

const FileEntry* Comparison::fileAt(int s, std::size_t row) const {
    const std::int32_t i = entryAt(s, row);
    return i == kBlank ? nullptr : &side(s).entry(std::size_t(i));
}

std::string_view Comparison::nameAt(int s, std::size_t row) const {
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

std::string fileCellText(std::string_view name, const FileEntry& e, int side, Column col,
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
        return std::to_string(side);
    case kColumnCount:
        break;
    }
    return {};
}

std::string cellText(const Comparison& c, int side, std::size_t row, Column col,
                     const DisplayFormats& formats) {
    const FileEntry* e = c.fileAt(side, row);
    if (e == nullptr)
        return {};
    return fileCellText(c.nameAt(side, row), *e, side, col, formats);
}

bool sameMatchKey(const Comparison& c, std::size_t row) {
    return compareMatchKeys(c.nameAt(kLeft, row), c.nameAt(kRight, row)) == 0;
}

bool differentSizeRaw(const Comparison& c, std::size_t row) {
    const FileEntry* l = c.fileAt(kLeft, row);
    const FileEntry* r = c.fileAt(kRight, row);
    if (l == nullptr || r == nullptr)
        return (l == nullptr) != (r == nullptr);
    return l->size != r->size;
}

bool differentDateKey(const Comparison& c, std::size_t row) {
    return compareDateKeys(c.fileAt(kLeft, row), c.fileAt(kRight, row)) != 0;
}

bool dateKeyGreater(const Comparison& c, std::size_t row, int a, int b) {
    return compareDateKeys(c.fileAt(a, row), c.fileAt(b, row)) > 0;
}

RowMarks rowMarks(const Comparison& c, std::size_t row) {
    RowMarks m;
    if (!sameMatchKey(c, row))
        return m;
    m.diffSize = differentSizeRaw(c, row);
    m.leftNewer = dateKeyGreater(c, row, kLeft, kRight);
    m.rightNewer = dateKeyGreater(c, row, kRight, kLeft);
    return m;
}

} // namespace quillfen

#include "compare/pairing.h"

#include <algorithm>
#include <string_view>

namespace quillfen {

namespace {

struct SortItem {
    std::uint64_t prefix; // the first eight bytes of the match key, big-endian
    std::uint32_t index;
};

std::uint64_t keyPrefix(std::string_view name) {
    std::uint64_t p = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned char c = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        p = (p << 8) | c;
    }
    return p;
}

int compareBytes(std::string_view a, std::string_view b) {
    const int r = a.compare(b); // char_traits<char>::compare works on unsigned values
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

using Range = std::pair<std::size_t, std::size_t>;

Range groupAt(const SideListing& l, const std::vector<std::uint32_t>& order, std::size_t from) {
    std::size_t to = from + 1;
    while (to < order.size() && compareMatchKeys(l.name(order[from]), l.name(order[to])) == 0)
        ++to;
    return {from, to};
}

void pairGroup(const SideListing& left, const std::vector<std::uint32_t>& lo, Range lr,
               const SideListing& right, const std::vector<std::uint32_t>& ro, Range rr,
               std::vector<ComparisonRow>& rows) {
    const std::size_t ln = lr.second - lr.first, rn = rr.second - rr.first;
    if (ln <= 1 && rn <= 1) {
        ComparisonRow row;
        if (ln == 1)
            row.entry[0] = std::int32_t(lo[lr.first]);
        if (rn == 1)
            row.entry[1] = std::int32_t(ro[rr.first]);
        rows.push_back(row);
        return;
    }
    // Both ranges are in byte order of their names: exact partners by a merge.
    std::vector<ComparisonRow> group;
    std::vector<std::uint32_t> restL, restR;
    std::size_t i = lr.first, j = rr.first;
    while (i < lr.second || j < rr.second) {
        const int c = i == lr.second   ? 1
                      : j == rr.second ? -1
                                       : compareBytes(left.name(lo[i]), right.name(ro[j]));
        if (c == 0) {
            ComparisonRow row;
            row.entry = {std::int32_t(lo[i++]), std::int32_t(ro[j++])};
            group.push_back(row);
        } else if (c < 0) {
            restL.push_back(lo[i++]);
        } else {
            restR.push_back(ro[j++]);
        }
    }
    for (std::size_t k = 0; k < std::max(restL.size(), restR.size()); ++k) {
        ComparisonRow row;
        if (k < restL.size())
            row.entry[0] = std::int32_t(restL[k]);
        if (k < restR.size())
            row.entry[1] = std::int32_t(restR[k]);
        group.push_back(row);
    }
    auto shownName = [&](const ComparisonRow& r) {
        return r.entry[0] != kBlank ? left.name(std::size_t(r.entry[0]))
                                    : right.name(std::size_t(r.entry[1]));
    };
    std::stable_sort(group.begin(), group.end(),
                     [&](const ComparisonRow& a, const ComparisonRow& b) {
                         return compareBytes(shownName(a), shownName(b)) < 0;
                     });
    rows.insert(rows.end(), group.begin(), group.end());
}

} // namespace

std::vector<std::uint32_t> sortByMatchKey(const SideListing& listing) {
    std::vector<SortItem> items(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i)
        items[i] = {keyPrefix(listing.name(i)), std::uint32_t(i)};
    std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string_view na = listing.name(a.index), nb = listing.name(b.index);
        if (const int c = compareMatchKeys(na, nb); c != 0)
            return c < 0;
        return compareBytes(na, nb) < 0;
    });
    std::vector<std::uint32_t> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
    return order;
}

std::vector<ComparisonRow> pairSides(const SideListing& left,
                                     const std::vector<std::uint32_t>& leftOrder,
                                     const SideListing& right,
                                     const std::vector<std::uint32_t>& rightOrder) {
    std::vector<ComparisonRow> rows;
    rows.reserve(std::max(leftOrder.size(), rightOrder.size()));
    std::size_t i = 0, j = 0;
    while (i < leftOrder.size() || j < rightOrder.size()) {
        int c;
        if (i == leftOrder.size())
            c = 1;
        else if (j == rightOrder.size())
            c = -1;
        else
            c = compareMatchKeys(left.name(leftOrder[i]), right.name(rightOrder[j]));
        const Range lr = c <= 0 ? groupAt(left, leftOrder, i) : Range{i, i};
        const Range rr = c >= 0 ? groupAt(right, rightOrder, j) : Range{j, j};
        pairGroup(left, leftOrder, lr, right, rightOrder, rr, rows);
        i = lr.second;
        j = rr.second;
    }
    if (rows.empty())
        rows.emplace_back();
    return rows;
}

} // namespace quillfen

#include "compare/kept_view.h"

#include "compare/totals.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quillfen {

namespace {

// The name a row is ordered by; empty for a blank row.
std::string_view rowName(const Comparison& c, std::size_t r) {
    return c.hasFile(Side::Left, r) ? c.nameAt(Side::Left, r) : c.nameAt(Side::Right, r);
}

// compareMatchKeys, the bytes both names share skipped first: most names meet their own
// twin, and neighbours share long beginnings.
int keyOrder(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const std::size_t same =
        std::size_t(std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin());
    return compareMatchKeys(a.substr(same), b.substr(same));
}

bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && keyOrder(a, b) == 0;
}

// The rows from `from` on that share its key.
std::size_t runEnd(const Comparison& c, std::size_t from) {
    const std::string_view key = rowName(c, from);
    std::size_t to = from + 1;
    while (to < c.rows.size() && sameKey(rowName(c, to), key))
        ++to;
    return to;
}

using Run = std::pair<std::size_t, std::size_t>;

// The new row of one key that holds a name on one side. Runs of one key hold more than a
// few rows only on a case-sensitive file system, where they may hold thousands: those are
// searched sorted.
class RunIndex {
public:
    RunIndex(const Comparison& c, Run run) : c_(c), run_(run) {
        if (run.second - run.first <= kLinear)
            return;
        for (const Side s : kBothSides) {
            for (std::size_t r = run.first; r < run.second; ++r)
                if (c.hasFile(s, r))
                    sorted_[s].emplace_back(c.nameAt(s, r), r);
            std::sort(sorted_[s].begin(), sorted_[s].end());
        }
    }

    std::optional<std::size_t> find(Side s, std::string_view name) const {
        if (name.empty())
            return std::nullopt;
        if (run_.second - run_.first <= kLinear) {
            for (std::size_t r = run_.first; r < run_.second; ++r)
                if (c_.hasFile(s, r) && c_.nameAt(s, r) == name)
                    return r;
            return std::nullopt;
        }
        const auto& v = sorted_[s];
        const auto it =
            std::lower_bound(v.begin(), v.end(), name,
                             [](const auto& e, std::string_view n) { return e.first < n; });
        if (it == v.end() || it->first != name)
            return std::nullopt;
        return it->second;
    }

private:
    static constexpr std::size_t kLinear = 8;
    const Comparison& c_;
    Run run_;
    PerSide<std::vector<std::pair<std::string_view, std::size_t>>> sorted_;
};

// Where a kept row goes: to the nearest old row from it on that remains, else to the
// last before it.
class Follower {
public:
    Follower(int oldRow, std::size_t oldRows) : oldRow_(oldRow) {
        from_ = oldRow < 0 ? 0 : std::min(std::size_t(oldRow), oldRows - 1);
    }
    void remains(std::size_t oldRow, std::size_t newRow) {
        if (oldRow < from_)
            before_ = int(newRow);
        else if (after_ < 0)
            after_ = int(newRow);
    }
    int row() const {
        if (oldRow_ < 0)
            return oldRow_; // the header stays
        return after_ >= 0 ? after_ : before_;
    }

private:
    int oldRow_;
    std::size_t from_ = 0;
    int after_ = -1; // none yet
    int before_ = 0;
};

} // namespace

KeptView keepView(const Workspace& ws, int topRow) {
    KeptView k;
    k.currentRow = {ws.side(Side::Left).currentRow, ws.side(Side::Right).currentRow};
    k.topRow = topRow;
    k.activeSide = ws.activeSide;
    return k;
}

void mirrorView(Comparison& old, KeptView& kept) {
    std::swap(old.side(Side::Left), old.side(Side::Right));
    for (ComparisonRow& row : old.rows) {
        std::swap(row.entry[Side::Left], row.entry[Side::Right]);
        std::swap(row.mark[Side::Left], row.mark[Side::Right]);
    }
    std::swap(kept.currentRow[Side::Left], kept.currentRow[Side::Right]);
    kept.activeSide = other(kept.activeSide);
}

namespace {

// The first row of `c` whose key is not before `key`'s.
std::size_t firstRowOfKey(const Comparison& c, std::string_view key) {
    std::size_t lo = 0, hi = c.rows.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::string_view name = rowName(c, mid);
        if (name.empty() || keyOrder(name, key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Where the old rows went, looked up one by one, for a view that holds few marks: what the
// walk over all rows finds for the rows it looks at.
class RowLookup {
public:
    RowLookup(const Comparison& old, const Comparison& now) : old_(old), now_(now) {}

    // The new rows of the old row's names on each side, if any remains.
    PerSide<std::optional<std::size_t>> found(std::size_t r) const {
        PerSide<std::optional<std::size_t>> out;
        const std::string_view key = rowName(old_, r);
        if (key.empty())
            return out;
        const std::size_t first = firstRowOfKey(now_, key);
        if (first == now_.rows.size() || !sameKey(rowName(now_, first), key))
            return out;
        const RunIndex index(now_, {first, runEnd(now_, first)});
        for (const Side s : kBothSides)
            out[s] = index.find(s, old_.nameAt(s, r));
        return out;
    }
    std::optional<std::size_t> remains(std::size_t r) const {
        const auto f = found(r);
        return f.left() ? f.left() : f.right();
    }

private:
    const Comparison& old_;
    const Comparison& now_;
};

// The walk's answer for one follower: the first old row from it on that remains, else the
// last one before it.
int followRow(const RowLookup& lookup, int oldRow, std::size_t oldRows) {
    if (oldRow < 0)
        return oldRow;
    const std::size_t from = std::min(std::size_t(oldRow), oldRows - 1);
    for (std::size_t r = from; r < oldRows; ++r)
        if (const auto to = lookup.remains(r))
            return int(*to);
    for (std::size_t r = from; r-- > 0;)
        if (const auto to = lookup.remains(r))
            return int(*to);
    return 0;
}

} // namespace

// Both rows in key order: one walk over the two, key by key.
int restoreViewByWalk(Workspace& ws, const Comparison& old, const KeptView& kept) {
    Comparison& c = ws.comparison;
    std::array<Follower, 3> follow{Follower(kept.currentRow.left(), old.rows.size()),
                                   Follower(kept.currentRow.right(), old.rows.size()),
                                   Follower(kept.topRow, old.rows.size())};
    std::size_t i = 0, j = 0;
    while (i < old.rows.size() && j < c.rows.size()) {
        const std::string_view a = rowName(old, i), b = rowName(c, j);
        if (a.empty() || b.empty()) { // the blank row of an empty listing
            i += a.empty();
            j += b.empty();
            continue;
        }
        if (const int order = a == b ? 0 : keyOrder(a, b); order != 0) {
            (order < 0 ? i : j) += 1;
            continue;
        }
        const Run oldRun{i, runEnd(old, i)}, newRun{j, runEnd(c, j)};
        const RunIndex index(c, newRun);
        for (std::size_t r = oldRun.first; r < oldRun.second; ++r) {
            PerSide<std::optional<std::size_t>> found;
            for (const Side s : kBothSides)
                found[s] = index.find(s, old.nameAt(s, r));
            // A row is found by either of its names: a file that gained or lost its
            // partner is the same row to the user.
            if (const auto to = found.left() ? found.left() : found.right())
                for (Follower& f : follow)
                    f.remains(r, *to);
            for (const Side s : kBothSides)
                if (found[s] && old.marked(s, r) && !c.marked(s, *found[s])) {
                    c.setMark(s, *found[s], true);
                    followMark(ws.side(s).totals, c.fileAt(s, *found[s])->size, true);
                }
        }
        i = oldRun.second;
        j = newRun.second;
    }
    ws.side(Side::Left).currentRow = follow[0].row();
    ws.side(Side::Right).currentRow = follow[1].row();
    ws.activeSide = kept.activeSide;
    return std::max(0, follow[2].row());
}

namespace {

// Marks rarely stand on more than a few rows: then each is looked up by itself.
int restoreFew(Workspace& ws, const Comparison& old, const KeptView& kept,
               const std::vector<std::size_t>& marked) {
    Comparison& c = ws.comparison;
    const RowLookup lookup(old, c);
    for (const std::size_t r : marked) {
        const auto found = lookup.found(r);
        for (const Side s : kBothSides)
            if (found[s] && old.marked(s, r) && !c.marked(s, *found[s])) {
                c.setMark(s, *found[s], true);
                followMark(ws.side(s).totals, c.fileAt(s, *found[s])->size, true);
            }
    }
    ws.side(Side::Left).currentRow = followRow(lookup, kept.currentRow.left(), old.rows.size());
    ws.side(Side::Right).currentRow = followRow(lookup, kept.currentRow.right(), old.rows.size());
    ws.activeSide = kept.activeSide;
    return std::max(0, followRow(lookup, kept.topRow, old.rows.size()));
}

} // namespace

int restoreView(Workspace& ws, const Comparison& old, const KeptView& kept) {
    // A large listing with few marks: their rows and the three kept rows are looked up
    // alone, which is what the walk below finds, without walking a million rows.
    constexpr std::size_t kFewMarks = 256;
    if (old.rows.size() > 4 * kFewMarks) {
        std::vector<std::size_t> marked;
        for (std::size_t r = 0; r < old.rows.size() && marked.size() <= kFewMarks; ++r)
            if (old.rows[r].mark.left() || old.rows[r].mark.right())
                marked.push_back(r);
        if (marked.size() <= kFewMarks)
            return restoreFew(ws, old, kept, marked);
    }
    return restoreViewByWalk(ws, old, kept);
}

} // namespace quillfen

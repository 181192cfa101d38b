#include "compare/pairing.h"

#include "compare/parallel.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

namespace quillfen {

namespace {

struct SortItem {
    std::uint64_t key; // eight bytes of the match key from the current depth, big-endian
    std::uint32_t index;
};

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Eight bytes with a..z raised, the rest unchanged.
std::uint64_t foldWord(std::uint64_t x) {
    const std::uint64_t t = x & ~kHighBits;
    const std::uint64_t atLeastA = t + 0x1F1F1F1F1F1F1F1FULL;       // high bit: t >= 'a'
    const std::uint64_t pastZ = t + 0x0505050505050505ULL;          // high bit: t > 'z'
    const std::uint64_t lower = atLeastA & ~pastZ & ~x & kHighBits; // and x itself is ASCII
    return x - (lower >> 2);
}

// As an integer whose order is the byte order of the eight bytes.
std::uint64_t orderWord(std::uint64_t x) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(x);
    else
        return x;
}

// Byte order of the match keys (as compareMatchKeys), eight bytes at a time.
int compareKeys(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t x = foldWord(load8(a.data() + i));
        const std::uint64_t y = foldWord(load8(b.data() + i));
        if (x != y)
            return orderWord(x) < orderWord(y) ? -1 : 1;
    }
    return compareMatchKeys(a.substr(i), b.substr(i));
}

bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareKeys(a, b) == 0;
}

// Eight bytes of the match key from `depth`, zero past its end.
std::uint64_t keyChunk(std::string_view name, std::size_t depth) {
    std::uint64_t raw = 0;
    if (depth + 8 <= name.size()) {
        raw = load8(name.data() + depth);
    } else if (depth < name.size()) {
        char buf[8] = {};
        std::memcpy(buf, name.data() + depth, name.size() - depth);
        raw = load8(buf);
    }
    return orderWord(foldWord(raw));
}

int compareBytes(std::string_view a, std::string_view b) {
    const int r = a.compare(b); // char_traits<char>::compare works on unsigned values
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

using Range = std::pair<std::size_t, std::size_t>;

Range groupAt(const SideListing& l, const std::vector<std::uint32_t>& order, std::size_t from) {
    std::size_t to = from + 1;
    while (to < order.size() && sameKey(l.name(order[from]), l.name(order[to])))
        ++to;
    return {from, to};
}

// Where a piece's rows go when the pairing runs in pieces: counted first, then written
// from the piece's place in the rows.
class RowPlace {
public:
    explicit RowPlace(ComparisonRow* at) : at_(at) {} // none: only counted
    void push_back(const ComparisonRow& row) {
        if (at_ != nullptr)
            at_[count_] = row;
        ++count_;
    }
    std::size_t count() const { return count_; }

private:
    ComparisonRow* at_;
    std::size_t count_ = 0;
};

template <class Rows>
void pairGroup(const SideListing& left, const std::vector<std::uint32_t>& lo, Range lr,
               const SideListing& right, const std::vector<std::uint32_t>& ro, Range rr,
               Rows& rows) {
    const std::size_t ln = lr.second - lr.first, rn = rr.second - rr.first;
    if (ln <= 1 && rn <= 1) {
        ComparisonRow row;
        if (ln == 1)
            row.entry.left() = std::int32_t(lo[lr.first]);
        if (rn == 1)
            row.entry.right() = std::int32_t(ro[rr.first]);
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
            row.entry.left() = std::int32_t(restL[k]);
        if (k < restR.size())
            row.entry.right() = std::int32_t(restR[k]);
        group.push_back(row);
    }
    auto shownName = [&](const ComparisonRow& r) {
        return r.entry.left() != kBlank ? left.name(std::size_t(r.entry.left()))
                                        : right.name(std::size_t(r.entry.right()));
    };
    std::stable_sort(group.begin(), group.end(),
                     [&](const ComparisonRow& a, const ComparisonRow& b) {
                         return compareBytes(shownName(a), shownName(b)) < 0;
                     });
    for (const ComparisonRow& row : group)
        rows.push_back(row);
}

// Match key, then the name's bytes: names of one key stand in byte order.
bool keyThenBytesLess(const SideListing& l, const SortItem& a, const SortItem& b) {
    const std::string_view na = l.name(a.index), nb = l.name(b.index);
    if (const int c = compareKeys(na, nb); c != 0)
        return c < 0;
    return compareBytes(na, nb) < 0;
}

void sortFrom(const SideListing& l, SortItem* first, SortItem* last, std::size_t depth);

void byKeyAt(const SideListing& l, SortItem* first, SortItem* last, std::size_t depth) {
    for (SortItem* p = first; p != last; ++p)
        p->key = keyChunk(l.name(p->index), depth);
    std::sort(first, last, [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
}

// Items sorted by their key at `depth`: runs that agree on all their bytes so far go one
// level deeper; names that have ended are finished with the full comparison, which also
// settles a name that ends in NUL bytes.
void finishRuns(const SideListing& l, SortItem* first, SortItem* last, std::size_t depth) {
    for (SortItem* run = first; run != last;) {
        SortItem* end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
        if (end - run > 1) {
            const bool goesOn = std::any_of(
                run, end, [&](const SortItem& it) { return l.name(it.index).size() > depth + 8; });
            if (goesOn)
                sortFrom(l, run, end, depth + 8);
            else
                std::sort(run, end, [&](const SortItem& a, const SortItem& b) {
                    return keyThenBytesLess(l, a, b);
                });
        }
        run = end;
    }
}

// Sorts by eight key bytes at a time, so that long shared beginnings (IMG_0, "Backup of")
// are compared once per level rather than in every comparison.
void sortFrom(const SideListing& l, SortItem* first, SortItem* last, std::size_t depth) {
    if (last - first <= 16) {
        std::sort(first, last,
                  [&](const SortItem& a, const SortItem& b) { return keyThenBytesLess(l, a, b); });
        return;
    }
    byKeyAt(l, first, last, depth);
    finishRuns(l, first, last, depth);
}

// The first level in `parts` pieces at once: each piece sorted by its first key bytes,
// the pieces merged pairwise, then the runs finished in pieces that end where a run ends.
void sortInParts(const SideListing& l, std::vector<SortItem>& items, std::size_t parts) {
    SortItem* const base = items.data();
    const std::size_t n = items.size();
    std::vector<std::size_t> bounds(parts + 1);
    for (std::size_t p = 0; p <= parts; ++p)
        bounds[p] = n * p / parts;
    onThreads(parts, [&](std::size_t p) { byKeyAt(l, base + bounds[p], base + bounds[p + 1], 0); });
    const auto byKey = [](const SortItem& a, const SortItem& b) { return a.key < b.key; };
    for (std::size_t width = 1; width < parts; width *= 2) {
        const std::size_t merges = (parts + 2 * width - 1) / (2 * width);
        onThreads(merges, [&](std::size_t m) {
            const std::size_t from = m * 2 * width;
            const std::size_t mid = std::min(from + width, parts);
            const std::size_t to = std::min(from + 2 * width, parts);
            if (mid < to)
                std::inplace_merge(base + bounds[from], base + bounds[mid], base + bounds[to],
                                   byKey);
        });
    }
    std::vector<std::size_t> cuts{0};
    for (std::size_t p = 1; p < parts; ++p) {
        std::size_t c = std::max(n * p / parts, cuts.back());
        while (c > cuts.back() && c < n && items[c].key == items[c - 1].key)
            ++c;
        cuts.push_back(c);
    }
    cuts.push_back(n);
    onThreads(parts, [&](std::size_t p) { finishRuns(l, base + cuts[p], base + cuts[p + 1], 0); });
}

// Below this many names a thread costs more than it saves.
std::size_t sortParts(std::size_t names, unsigned threads) {
    constexpr std::size_t kNamesPerPart = 65536;
    return std::max<std::size_t>(1, std::min<std::size_t>(threads, names / kNamesPerPart));
}

// Rows of the keys from leftOrder[l0] and rightOrder[r0] on, up to l1 and r1.
struct PairRange {
    std::size_t l0, l1, r0, r1;
    std::size_t size() const { return l1 - l0 + r1 - r0; }
};

// Below this many names a piece of the pairing costs more on its own thread than it saves.
constexpr std::size_t kRowsPerPairPiece = 131072;

template <class Rows>
void pairRange(const SideListing& left, const std::vector<std::uint32_t>& leftOrder,
               const SideListing& right, const std::vector<std::uint32_t>& rightOrder,
               const PairRange& range, Rows& rows) {
    std::size_t i = range.l0, j = range.r0;
    while (i < range.l1 || j < range.r1) {
        int c;
        if (i == range.l1)
            c = 1;
        else if (j == range.r1)
            c = -1;
        else
            c = compareKeys(left.name(leftOrder[i]), right.name(rightOrder[j]));
        const Range lr = c <= 0 ? groupAt(left, leftOrder, i) : Range{i, i};
        const Range rr = c >= 0 ? groupAt(right, rightOrder, j) : Range{j, j};
        pairGroup(left, leftOrder, lr, right, rightOrder, rr, rows);
        i = lr.second;
        j = rr.second;
    }
}

// `count` ranges that together cover both sides, each cut where a key begins on both, so
// that no group of one key is split: the larger side is cut evenly (moved on to the start
// of the next key), the other where its keys reach the same key.
std::vector<PairRange> pairPieces(const SideListing& left, const std::vector<std::uint32_t>& lo,
                                  const SideListing& right, const std::vector<std::uint32_t>& ro,
                                  std::size_t count) {
    const bool leftLeads = lo.size() >= ro.size();
    const SideListing& lead = leftLeads ? left : right;
    const SideListing& other = leftLeads ? right : left;
    const std::vector<std::uint32_t>& leadOrder = leftLeads ? lo : ro;
    const std::vector<std::uint32_t>& otherOrder = leftLeads ? ro : lo;
    std::vector<std::size_t> leadCuts{0}, otherCuts{0};
    for (std::size_t k = 1; k < count; ++k) {
        std::size_t c = std::max(leadOrder.size() * k / count, leadCuts.back());
        while (c > 0 && c < leadOrder.size() &&
               sameKey(lead.name(leadOrder[c - 1]), lead.name(leadOrder[c])))
            ++c;
        std::size_t o = otherOrder.size();
        if (c < leadOrder.size()) {
            const std::string_view key = lead.name(leadOrder[c]);
            o = std::size_t(
                std::partition_point(
                    otherOrder.begin() + std::ptrdiff_t(otherCuts.back()), otherOrder.end(),
                    [&](std::uint32_t e) { return compareKeys(other.name(e), key) < 0; }) -
                otherOrder.begin());
        }
        leadCuts.push_back(c);
        otherCuts.push_back(o);
    }
    leadCuts.push_back(leadOrder.size());
    otherCuts.push_back(otherOrder.size());
    std::vector<PairRange> pieces;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t a0 = leadCuts[k], a1 = leadCuts[k + 1];
        const std::size_t b0 = otherCuts[k], b1 = otherCuts[k + 1];
        if (a0 == a1 && b0 == b1)
            continue;
        pieces.push_back(leftLeads ? PairRange{a0, a1, b0, b1} : PairRange{b0, b1, a0, a1});
    }
    if (pieces.empty())
        pieces.push_back({0, lo.size(), 0, ro.size()});
    return pieces;
}

} // namespace

unsigned defaultSortThreads(unsigned usableCpus) {
    // Both sides sort at once, each with these.
    return std::clamp(usableCpus / 2, 1u, 4u);
}

unsigned defaultPairThreads(unsigned usableCpus) {
    // The pairing runs once both sides are read, alone; past eight pieces the copying of
    // the rows into one array is the larger part.
    return std::clamp(usableCpus, 1u, 8u);
}

std::vector<std::uint32_t> sortByMatchKey(const SideListing& listing, unsigned threads) {
    std::vector<SortItem> items(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i)
        items[i] = {0, std::uint32_t(i)};
    const std::size_t parts = sortParts(items.size(), threads);
    if (parts > 1)
        sortInParts(listing, items, parts);
    else
        sortFrom(listing, items.data(), items.data() + items.size(), 0);
    std::vector<std::uint32_t> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
    return order;
}

std::vector<ComparisonRow> pairSides(const SideListing& left,
                                     const std::vector<std::uint32_t>& leftOrder,
                                     const SideListing& right,
                                     const std::vector<std::uint32_t>& rightOrder,
                                     unsigned threads) {
    std::vector<ComparisonRow> rows;
    const PairRange whole{0, leftOrder.size(), 0, rightOrder.size()};
    const std::vector<PairRange> pieces = pairPieces(
        left, leftOrder, right, rightOrder, piecesFor(whole.size(), threads, kRowsPerPairPiece));
    if (pieces.size() == 1) {
        // Every name may stand alone: room for that spares copying the rows as they grow,
        // and the part never written stays untouched (no resident memory in a large listing).
        rows.reserve(whole.size());
        pairRange(left, leftOrder, right, rightOrder, whole, rows);
    } else {
        // Each piece counted, then written in its place: the rows are never held twice.
        std::vector<std::size_t> from(pieces.size() + 1, 0);
        onThreads(pieces.size(), [&](std::size_t p) {
            RowPlace counted(nullptr);
            pairRange(left, leftOrder, right, rightOrder, pieces[p], counted);
            from[p + 1] = counted.count();
        });
        for (std::size_t p = 0; p < pieces.size(); ++p)
            from[p + 1] += from[p];
        rows.resize(from.back());
        onThreads(pieces.size(), [&](std::size_t p) {
            RowPlace place(rows.data() + from[p]);
            pairRange(left, leftOrder, right, rightOrder, pieces[p], place);
        });
    }
    if (rows.empty())
        rows.emplace_back();
    return rows;
}

namespace {

// The new place of an old entry that stays: its old place moved by the entries added
// before it and those removed before it. Asked in nearly rising order: a key's entries
// lie between two edits.
class Renumbering {
public:
    explicit Renumbering(const ListingEdits& e) {
        for (const std::size_t at : e.addedAt)
            steps_.push_back({at, +1});
        for (const std::size_t at : e.removed)
            steps_.push_back({at + 1, -1});
        std::sort(steps_.begin(), steps_.end());
    }
    std::int32_t operator()(std::int32_t old) {
        if (old == kBlank)
            return kBlank;
        const auto at = std::size_t(old);
        while (next_ < steps_.size() && steps_[next_].first <= at)
            shift_ += steps_[next_++].second;
        while (next_ > 0 && steps_[next_ - 1].first > at)
            shift_ -= steps_[--next_].second;
        return std::int32_t(std::int64_t(old) + shift_);
    }

private:
    std::vector<std::pair<std::size_t, std::int64_t>> steps_;
    std::size_t next_ = 0;
    std::int64_t shift_ = 0;
};

std::string_view rowKeyName(const std::vector<ComparisonRow>& rows, std::size_t r,
                            const PerSide<const SideListing*>& sides) {
    const ComparisonRow& row = rows[r];
    if (row.entry.left() != kBlank)
        return sides.left()->name(std::size_t(row.entry.left()));
    if (row.entry.right() != kBlank)
        return sides.right()->name(std::size_t(row.entry.right()));
    return {};
}

// The first place in a listing in key order whose key is not before `key`; with `after`,
// the first whose key is after it.
std::size_t listingBound(const SideListing& l, std::string_view key, bool after) {
    std::size_t lo = 0, hi = l.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = compareKeys(l.name(mid), key);
        if (c < 0 || (after && c == 0))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

std::vector<ComparisonRow> repairSides(const std::vector<ComparisonRow>& oldRows,
                                       const PerSide<const SideListing*>& oldSides,
                                       const PerSide<const SideListing*>& newSides,
                                       const PerSide<const ListingEdits*>& edits,
                                       unsigned threads) {
    // The keys the edits touch, in key order, each once.
    std::vector<std::string> keys;
    for (const Side s : kBothSides) {
        for (const std::size_t r : edits[s]->removed)
            keys.emplace_back(oldSides[s]->name(r));
        // An added entry is found in the new listing at its old place plus the entries
        // added before it less those removed before it.
        for (std::size_t k = 0; k < edits[s]->addedAt.size(); ++k) {
            const std::size_t at = edits[s]->addedAt[k];
            const std::size_t removedBefore = std::size_t(
                std::lower_bound(edits[s]->removed.begin(), edits[s]->removed.end(), at) -
                edits[s]->removed.begin());
            keys.emplace_back(newSides[s]->name(at + k - removedBefore));
        }
    }
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return compareKeys(a, b) < 0; });
    keys.erase(
        std::unique(keys.begin(), keys.end(),
                    [](const std::string& a, const std::string& b) { return sameKey(a, b); }),
        keys.end());

    // First the plan: the runs of old rows kept, between the rows of the keys paired
    // again; then every row written in its place, in pieces on the threads.
    struct Part {
        bool kept;            // old rows, else rows paired again
        std::size_t from, to; // in oldRows, else in `fresh`
        std::size_t at;       // where the first goes in the new rows
    };
    std::vector<Part> plan;
    std::vector<ComparisonRow> fresh;
    std::size_t total = 0;
    std::size_t r = 0;
    const bool blank = oldRows.size() == 1 && oldRows[0].entry.left() == kBlank &&
                       oldRows[0].entry.right() == kBlank;
    const std::size_t oldCount = blank ? 0 : oldRows.size();
    auto keepUpTo = [&](std::size_t to) {
        if (to <= r)
            return;
        plan.push_back({true, r, to, total});
        total += to - r;
        r = to;
    };
    for (const std::string& key : keys) {
        // The old rows of this key, and the new names of it on each side.
        std::size_t lo = r, hi = oldCount;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (compareKeys(rowKeyName(oldRows, mid, oldSides), key) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        keepUpTo(lo);
        while (r < oldCount && sameKey(rowKeyName(oldRows, r, oldSides), key))
            ++r;
        PerSide<std::vector<std::uint32_t>> names;
        for (const Side s : kBothSides)
            for (std::size_t i = listingBound(*newSides[s], key, false),
                             end = listingBound(*newSides[s], key, true);
                 i < end; ++i)
                names[s].push_back(std::uint32_t(i));
        const std::size_t before = fresh.size();
        if (!names.left().empty() || !names.right().empty())
            pairGroup(*newSides.left(), names.left(), {0, names.left().size()}, *newSides.right(),
                      names.right(), {0, names.right().size()}, fresh);
        if (fresh.size() > before) {
            plan.push_back({false, before, fresh.size(), total});
            total += fresh.size() - before;
        }
    }
    keepUpTo(oldCount);

    std::vector<ComparisonRow> rows(std::max<std::size_t>(total, 1));
    if (total == 0)
        return rows;
    const std::size_t pieces = piecesFor(total, threads, kRowsPerPairPiece);
    onThreads(pieces, [&](std::size_t p) {
        const std::size_t begin = total * p / pieces, end = total * (p + 1) / pieces;
        PerSide<Renumbering> renumber{{Renumbering(*edits.left()), Renumbering(*edits.right())}};
        auto part = std::upper_bound(plan.begin(), plan.end(), begin,
                                     [](std::size_t at, const Part& x) { return at < x.at; }) -
                    1;
        for (; part != plan.end() && part->at < end; ++part) {
            const std::size_t lo = std::max(begin, part->at);
            const std::size_t hi = std::min(end, part->at + (part->to - part->from));
            for (std::size_t o = lo; o < hi; ++o) {
                const std::size_t i = part->from + (o - part->at);
                if (!part->kept) {
                    rows[o] = fresh[i];
                    continue;
                }
                ComparisonRow row;
                for (const Side s : kBothSides)
                    row.entry[s] = renumber[s](oldRows[i].entry[s]);
                row.contents = oldRows[i].contents; // the same two files as when it was read
                rows[o] = row;
            }
        }
    });
    return rows;
}

} // namespace quillfen

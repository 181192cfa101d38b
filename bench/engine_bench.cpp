// The steps of a comparison run, one by one: scan (on disk and from memory), the DOS time
// conversion, the sort, the pairing, the filter, the totals and the CSV report.
// QUILLFEN_BENCH_DATA names a directory made by make_bench_data for the disk scans;
// QUILLFEN_BENCH_LARGE=1 adds listings of a million files.
#include "bench_data.h"

#include "compare/compare.h"
#include "compare/filter.h"
#include "compare/pairing.h"
#include "compare/scan.h"
#include "compare/totals.h"
#include "platform/directory_reader.h"
#include "platform/locale_source.h"
#include "reports/csv_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace quillfen::bench {
namespace {

// The zone of TZ, as the program reads it at start-up.
const TimeZone& zone() {
    // Read at the first call and kept for the life of the process, so a later change of TZ goes
    // unnoticed.
    static const TimeZone z = systemTimeZone();
    return z;
}

unsigned cpus() {
    // registerAll asks for this before a benchmark runs, so the query is never part of a timing.
    static const unsigned n = systemLocaleSource().formats().usableCpus;
    return n;
}

// Makes the pair for `n` at the first request and hands out the same one afterwards. It is never
// freed, so a MemoryReader may keep a reference into it.
const BenchPair& pairOf(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<BenchPair>> pairs;
    auto& p = pairs[n];
    if (!p)
        p = std::make_unique<BenchPair>(makeBenchPair(n));
    return *p;
}

SideListing listingOf(const std::vector<BenchFile>& files) {
    SideListing l;
    // The modification time goes in twice, converted to a DOS date and as raw seconds. Mode
    // 0100644 is a regular file, readable by all and writable by its owner.
    for (const BenchFile& f : files)
        l.add({f.name, f.size, 1, 0, 0100644, toDosDateTime(f.mtime, zone()), f.mtime});
    return l;
}

// Both sides with the order in which pairSides walks each. The orders stay empty in what
// unsortedOf returns; listingsOf fills them.
struct Listings {
    SideListing left, right;
    std::vector<std::uint32_t> leftOrder, rightOrder;
};

// As the scan leaves them: in readdir order.
const Listings& unsortedOf(std::size_t n) {
    // Shared by several benchmarks, hence const to callers: whoever changes a listing works on a
    // copy.
    static std::map<std::size_t, std::unique_ptr<Listings>> cache;
    auto& l = cache[n];
    if (!l) {
        l = std::make_unique<Listings>();
        l->left = listingOf(pairOf(n).left);
        l->right = listingOf(pairOf(n).right);
    }
    return *l;
}

// As the comparison run leaves them: each side in key order.
const Listings& listingsOf(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<Listings>> cache;
    auto& l = cache[n];
    if (!l) {
        // A copy, so that the cached unsorted listings keep their order for the sort and reorder
        // benchmarks.
        l = std::make_unique<Listings>(unsortedOf(n));
        // The pairs hold pointers, so the loop changes the listings inside `*l` and not copies of
        // them.
        for (auto [listing, order] :
             {std::pair{&l->left, &l->leftOrder}, std::pair{&l->right, &l->rightOrder}}) {
            listing->reorder(sortByMatchKey(*listing, defaultSortThreads(cpus())),
                             defaultSortThreads(cpus()));
            // The entries themselves now lie in key order, so the order is the identity: 0, 1, 2
            // and so on up to size - 1. Keeping the permutation from the sort here would apply it
            // a second time.
            order->resize(listing->size());
            std::iota(order->begin(), order->end(), 0u);
        }
    }
    return *l;
}

// Each call pairs again and copies both listings, so the caller owns the result and may change it.
// That is costly, which is why the benchmarks call it before their timed loop.
Comparison comparisonOf(std::size_t n) {
    const Listings& l = listingsOf(n);
    Comparison c;
    c.rows = pairSides(l.left, l.leftOrder, l.right, l.rightOrder);
    c.side(Side::Left) = l.left;
    c.side(Side::Right) = l.right;
    return c;
}

// Serves a listing from memory, as the system reader would, to show what the scan costs
// beyond the system calls.
class MemoryReader final : public DirectoryReader {
public:
    // Only the reference is kept: the files must outlive the reader, as those from pairOf do.
    explicit MemoryReader(const std::vector<BenchFile>& files) : files_(files) {}
    // Ignores the path. The name is offered to `wanted` first, and an entry is built only for an
    // accepted one, so rejected files cost no more than the match.
    std::error_code list(const std::string&, const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        for (const BenchFile& f : files_) {
            if (!wanted(f.name))
                continue;
            DirectoryEntry e;
            e.name = f.name;
            e.size = f.size;
            e.mtimeSeconds = f.mtime;
            e.mode = 0100644;
            found(e);
        }
        return {};
    }
    std::error_code identify(const std::string&, FileIdentity& out) override {
        // The object's own address stands in for a file number: one reader gives the same answer
        // each time, and two readers alive together differ.
        out = {1, std::uint64_t(reinterpret_cast<std::uintptr_t>(this))};
        return {};
    }
    bool readNamed(const std::string&, const FileIdentity&, const std::vector<std::string>&,
                   const std::function<void(const DirectoryEntry&)>&, FileIdentity&) override {
        return false; // the scan is what is measured
    }

private:
    const std::vector<BenchFile>& files_;
};

// Counts the files of one side, even for benchmarks that work on both: at 10000, one pass of
// PairSides handles 20000 entries but counts 10000 items.
void setItems(benchmark::State& state) {
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}

void BM_ScanMemory(benchmark::State& state) {
    MemoryReader reader(pairOf(std::size_t(state.range(0))).left);
    const FileSpecMatcher matcher("*.*");
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanDirectory(reader, "/", matcher, zone()));
    setItems(state);
}

void BM_ScanMemoryTwoItems(benchmark::State& state) {
    MemoryReader reader(pairOf(std::size_t(state.range(0))).left);
    // Two of the eight endings benchName chooses from, so about a quarter of the names have one.
    // The item count still covers all files offered, not just those matched.
    const FileSpecMatcher matcher("*.txt, *.jpg");
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanDirectory(reader, "/", matcher, zone()));
    setItems(state);
}

void BM_ToDosDateTime(benchmark::State& state) {
    const auto& files = pairOf(std::size_t(state.range(0))).left;
    for (auto _ : state)
        for (const BenchFile& f : files)
            benchmark::DoNotOptimize(toDosDateTime(f.mtime, zone()));
    setItems(state);
}

void BM_SortByMatchKey(benchmark::State& state) {
    // The sort returns an order and leaves the const listing as it was, so every iteration starts
    // from the same unsorted input.
    const Listings& l = unsortedOf(std::size_t(state.range(0)));
    const auto threads = unsigned(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(sortByMatchKey(l.left, threads));
    setItems(state);
}

void BM_ReorderListing(benchmark::State& state) {
    const Listings& l = unsortedOf(std::size_t(state.range(0)));
    // Worked out once before the loop, so that only applying the order is timed, not finding it.
    const std::vector<std::uint32_t> order = sortByMatchKey(l.left);
    const auto threads = unsigned(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        // reorder works in place, so each iteration needs a fresh unsorted copy; a second pass
        // over the same one would start from entries already moved. The copying is done with the
        // clock stopped.
        SideListing copy = l.left;
        state.ResumeTiming();
        copy.reorder(order, threads);
        benchmark::DoNotOptimize(copy.name(0).data());
    }
    setItems(state);
}

// The DOS dates of a listing, on one thread and on the threads the comparison gives a side.
void BM_FillDosTimes(benchmark::State& state) {
    // A copy, because fillDosTimes writes into the listing and the cached one is shared.
    SideListing l = unsortedOf(std::size_t(state.range(0))).left;
    const auto threads = unsigned(state.range(1));
    for (auto _ : state) {
        l.fillDosTimes(zone(), threads);
        benchmark::DoNotOptimize(l.entry(0).dosTime);
    }
    setItems(state);
}

void BM_PairSides(benchmark::State& state) {
    // Already sorted, with identity orders, so the figure holds the pairing alone.
    const Listings& l = listingsOf(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            pairSides(l.left, l.leftOrder, l.right, l.rightOrder, unsigned(state.range(1))));
    setItems(state);
}

void BM_Filter(benchmark::State& state) {
    const Comparison full = comparisonOf(std::size_t(state.range(0)));
    const auto filter = DisplayFilter(state.range(1));
    Comparison c = full;
    for (auto _ : state) {
        state.PauseTiming();
        // The filter changes the rows in place. Without this restore, the second iteration would
        // get rows already filtered and measure less work. Only the rows are restored, with the
        // clock stopped; the listings are copied once, before the loop.
        c.rows = full.rows;
        state.ResumeTiming();
        ApplyDisplayFilter(c, filter);
        benchmark::DoNotOptimize(c.rows.data());
    }
    setItems(state);
}

void BM_Totals(benchmark::State& state) {
    const Comparison c = comparisonOf(std::size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(countSide(c, Side::Left));
        benchmark::DoNotOptimize(countSide(c, Side::Right));
    }
    setItems(state);
}

// As the command line writes it: in pieces, never whole.
void BM_CsvPieces(benchmark::State& state) {
    Workspace ws;
    ws.formats = deriveDisplayFormats(systemLocaleSource().formats()); // the workers, as run
    ws.comparison = comparisonOf(std::size_t(state.range(0)));
    ws.side(Side::Left).listedDirectory = "/data/left";
    ws.side(Side::Right).listedDirectory = "/data/right";
    ws.ShowSideTotals(Side::Left);
    ws.ShowSideTotals(Side::Right);
    // Pieces are only measured and dropped, so the figure has no cost of writing to a file. The
    // sum gives the callback a visible effect, which keeps the work from being optimised away.
    std::size_t bytes = 0;
    for (auto _ : state)
        writeCsvReport(ws, "12/20/26", [&](std::string_view piece) { bytes += piece.size(); });
    benchmark::DoNotOptimize(bytes);
    setItems(state);
}

void BM_ScanDisk(benchmark::State& state, std::string dir) {
    const FileSpecMatcher matcher("*.*");
    std::size_t files = 0;
    for (auto _ : state) {
        ScanResult r = ScanDirectory(systemDirectoryReader(), dir, matcher, zone(),
                                     defaultSortThreads(cpus()));
        // The number on disk is known only after a scan, and this benchmark has no size argument,
        // so the last result supplies the item count.
        files = r.listing.size();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * files));
}

void BM_CompareDisk(benchmark::State& state, std::string data) {
    // Drops messages and answers No to each question, so a run never stops to wait for a reply.
    struct Quiet final : Prompter {
        void message(const std::string&, const std::string&, MessageIcon) override {}
        Answer ask(const std::string&, const std::string&) override { return Answer::No; }
    } quiet;
    std::size_t files = 0;
    for (auto _ : state) {
        // A new workspace each time, so nothing carries over from the comparison before. Setting
        // it up, display formats included, is part of the time.
        Workspace ws;
        ws.formats = deriveDisplayFormats(systemLocaleSource().formats());
        ws.side(Side::Left).highlighted = data + "/left";
        ws.side(Side::Right).highlighted = data + "/right";
        CompareDirectories(ws, systemDirectoryReader(), quiet);
        // Both sides count here, unlike in setItems: with 10000 files listed on each, an iteration
        // counts 20000 items.
        files = ws.comparison.side(Side::Left).size() + ws.comparison.side(Side::Right).size();
        benchmark::DoNotOptimize(ws.comparison.rows.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * files));
}

// Each figure as the median of its repetitions with their range: the spread shows what the
// machine was doing.
void withRange(benchmark::internal::Benchmark* b) {
    // The library supplies the median itself; these add the two ends. They are reported only when
    // a benchmark is repeated, and no count is set here, so it has to come from
    // --benchmark_repetitions. The list holds one value per repetition, so it is not empty when
    // dereferenced.
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void registerAll() {
    std::vector<std::int64_t> sizes = {10000, 100000};
    const char* large = std::getenv("QUILLFEN_BENCH_LARGE");
    if (large != nullptr && std::string(large) == "1")
        sizes.push_back(1000000);
    // These take one argument, the files per side, which setItems reads as range(0).
    for (auto* b : {benchmark::RegisterBenchmark("ScanMemory", BM_ScanMemory),
                    benchmark::RegisterBenchmark("ScanMemoryTwoItems", BM_ScanMemoryTwoItems),
                    benchmark::RegisterBenchmark("ToDosDateTime", BM_ToDosDateTime),
                    benchmark::RegisterBenchmark("Totals", BM_Totals),
                    benchmark::RegisterBenchmark("CsvPieces", BM_CsvPieces)}) {
        for (const auto n : sizes)
            b->Arg(n);
        b->Unit(benchmark::kMillisecond);
        withRange(b);
    }
    // Second argument: the threads (one, what the comparison gives a side's steps here,
    // what a side's reorder has in its turn, and what it gives the pairing).
    std::vector<unsigned> threads{1u, defaultSortThreads(cpus()), 2 * defaultSortThreads(cpus()),
                                  defaultPairThreads(cpus())};
    // std::unique drops only neighbouring duplicates, so the sort has to come first. With one sort
    // thread and two pairing threads the list is 1, 1, 2, 2 and ends as 1, 2; otherwise the same
    // case would be registered twice.
    std::sort(threads.begin(), threads.end());
    threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
    for (auto* b : {benchmark::RegisterBenchmark("SortByMatchKey", BM_SortByMatchKey),
                    benchmark::RegisterBenchmark("ReorderListing", BM_ReorderListing),
                    benchmark::RegisterBenchmark("FillDosTimes", BM_FillDosTimes),
                    benchmark::RegisterBenchmark("PairSides", BM_PairSides)}) {
        // Every size with every thread count: two sizes and three counts make six cases per
        // benchmark. The order matters, as the functions read the size from range(0) and the
        // threads from range(1).
        for (const auto n : sizes)
            for (const unsigned t : threads)
                b->Args({n, std::int64_t(t)});
        b->Unit(benchmark::kMillisecond);
        withRange(b);
    }
    auto* filter = benchmark::RegisterBenchmark("Filter", BM_Filter);
    // Starts at 1, so filter value 0 is not measured; the last is kFilterCount - 1.
    for (const auto n : sizes)
        for (std::int64_t f = 1; f < std::int64_t(kFilterCount); ++f)
            filter->Args({n, f});
    filter->Unit(benchmark::kMillisecond);
    withRange(filter);

    // Unset or empty, the variable leaves the disk benchmarks unregistered; an empty one would
    // otherwise lead to "/left" at the root.
    if (const char* data = std::getenv("QUILLFEN_BENCH_DATA"); data != nullptr && *data) {
        for (auto* b :
             {benchmark::RegisterBenchmark("ScanDisk/left", BM_ScanDisk,
                                           std::string(data) + "/left"),
              benchmark::RegisterBenchmark("CompareDisk", BM_CompareDisk, std::string(data))}) {
            b->Unit(benchmark::kMillisecond);
            withRange(b);
        }
    }
}

} // namespace
} // namespace quillfen::bench

int main(int argc, char** argv) {
    // Registration comes before the run, which picks from what is registered by then. Initialize
    // takes the library's own flags out of argv, so whatever remains is unknown and ends the
    // program with status 1 before anything is timed.
    quillfen::bench::registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

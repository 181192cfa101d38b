// The files of a benchmark directory pair, made the same way on disk (make_bench_data) and
// in memory (quillfen_bench): shared names, size and time differences, names on one side
// only, names that differ only in case between the sides and within one side.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quillfen::bench {

struct BenchFile {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t mtime = 0;
};

struct BenchPair {
    std::vector<BenchFile> left, right;
};

inline std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Names of the lengths people give files, in no particular order on disk.
inline std::string benchName(std::uint64_t i, const char* prefix = "") {
    static const char* const kStems[] = {
        "report", "IMG",  "invoice_2023", "photo",          "data", "Backup copy of notes",
        "draft",  "scan", "track",        "meeting-minutes"};
    static const char* const kExts[] = {".txt", ".jpg", ".PDF", ".docx",
                                        ".csv", ".log", "",     ".tar.gz"};
    const std::uint64_t h = mix(i);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%s_%07llu%s", prefix, kStems[h % 10],
                  static_cast<unsigned long long>(i), kExts[(h >> 8) % 8]);
    return buf;
}

// Most files were written in batches: three in four share an hour with their neighbours,
// the rest are spread over fifteen years, a few lie before 1980 (no DOS date).
inline std::int64_t benchTime(std::uint64_t i) {
    const std::uint64_t h = mix(i * 31 + 7);
    if (h % 997 == 0)
        return 100000000 + std::int64_t(h % 1000000); // 1973
    if (h % 4 != 0) {
        const std::uint64_t batch = mix(i / 64);
        return 1420070400 + std::int64_t(batch % 473040000) + std::int64_t(h % 3600);
    }
    return 1420070400 + std::int64_t(h % 473040000);
}

// `n` files on each side.
inline BenchPair makeBenchPair(std::size_t n) {
    BenchPair p;
    p.left.reserve(n);
    p.right.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t h = mix(i ^ 0xABCDEF);
        const std::uint64_t size = h % 200000;
        const std::int64_t t = benchTime(i);
        const std::string name = benchName(i);
        switch (i % 100) {
        case 0: // one side only, each side its own name
            p.left.push_back({benchName(i, "left "), size, t});
            p.right.push_back({benchName(i, "right "), size, t});
            break;
        case 1:
        case 2:
        case 3:
            p.left.push_back({name, size, t});
            p.right.push_back({name, size + 1 + h % 5000, t});
            break;
        case 4:
        case 5:
        case 6:
            p.left.push_back({name, size, t});
            p.right.push_back({name, size, t + (h % 2 ? 3600 : -86400 * 3)});
            break;
        case 7: { // the case differs between the sides
            std::string upper = name;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            p.left.push_back({name, size, t});
            p.right.push_back({upper, size, t});
            break;
        }
        case 8: { // two names of one key on each side, one of them an exact partner
            std::string lower = name;
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            std::string upper = name;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            p.left.push_back({lower, size, t});
            p.left.push_back({upper, size, t});
            p.right.push_back({lower, size, t});
            std::string mixed = lower;
            mixed[0] = upper[0];
            p.right.push_back({mixed, size, t + 2});
            break;
        }
        case 9: // slot 8 made two files on each side
            break;
        default:
            p.left.push_back({name, size, t});
            p.right.push_back({name, size, t});
            break;
        }
    }
    return p;
}

} // namespace quillfen::bench

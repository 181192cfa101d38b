#include "compare/compare.h"

#include "compare/history.h"
#include "compare/pairing.h"
#include "compare/scan.h"
#include "platform/user_error.h"

#include <cstring>
#include <exception>
#include <numeric>
#include <thread>

namespace quillfen {

namespace {

struct SideRead {
    ScanResult scan;
    std::vector<std::uint32_t> order;
};

SideRead readSide(DirectoryReader& reader, const std::string& dir, const FileSpecMatcher& matcher) {
    SideRead r;
    r.scan = ScanDirectory(reader, dir, matcher);
    if (r.scan.error)
        r.scan.listing.clear(); // a partial listing would look complete
    // Kept in key order, the listing is read front to back by the pairing, the filter,
    // the totals and the reports, which all follow the rows.
    r.scan.listing.reorder(sortByMatchKey(r.scan.listing));
    r.order.resize(r.scan.listing.size());
    std::iota(r.order.begin(), r.order.end(), 0u);
    return r;
}

std::string reason(const std::error_code& e) {
    return e.message();
}

} // namespace

CompareOutcome CompareDirectories(Workspace& ws, DirectoryReader& reader, Prompter& prompter,
                                  const CompareHooks& hooks) {
    const std::string dir1 = ws.side(Side::Left).highlighted;
    const std::string dir2 = ws.side(Side::Right).highlighted;
    FileIdentity id1, id2;
    const std::error_code e1 = reader.identify(dir1, id1);
    const std::error_code e2 = reader.identify(dir2, id2);
    if (dir1 == dir2 || (!e1 && !e2 && id1 == id2)) {
        prompter.message("Error", kSameDirectoryText, MessageIcon::Warning);
        return CompareOutcome::SameDirectory;
    }
    if (e1 || e2) {
        const std::string& bad = e1 ? dir1 : dir2;
        throw UserError("Unable to open directory " + bad + "\n" + reason(e1 ? e1 : e2));
    }

    if (ws.fileSpec.empty())
        ws.fileSpec = "*.*";
    ws.statusText = kReadingDirectoriesText;
    if (hooks.readingStarted)
        hooks.readingStarted();

    const FileSpecMatcher matcher(ws.fileSpec, ws.exclusions);
    SideRead left, right;
    std::exception_ptr rightFailure;
    {
        // One thread per side: the two directories are often on different disks.
        std::thread other([&] {
            try {
                right = readSide(reader, dir2, matcher);
            } catch (...) {
                rightFailure = std::current_exception();
            }
        });
        try {
            left = readSide(reader, dir1, matcher);
        } catch (...) {
            other.join();
            throw;
        }
        other.join();
    }
    if (rightFailure)
        std::rethrow_exception(rightFailure);

    // Only a finished read moves the sides: a run that throws leaves the rows and the
    // directories they were read from together.
    ws.side(Side::Left).openDirectory = ws.side(Side::Left).listedDirectory = dir1;
    ws.side(Side::Right).openDirectory = ws.side(Side::Right).listedDirectory = dir2;
    ws.side(Side::Left).listedIdentity = left.scan.directory;
    ws.side(Side::Right).listedIdentity = right.scan.directory;
    Comparison& c = ws.comparison;
    c.rows = pairSides(left.scan.listing, left.order, right.scan.listing, right.order);
    c.side(Side::Left) = std::move(left.scan.listing);
    c.side(Side::Right) = std::move(right.scan.listing);
    ApplyDisplayFilter(c, ws.filter);

    ws.side(Side::Left).unreadable = bool(left.scan.error);
    ws.side(Side::Right).unreadable = bool(right.scan.error);
    for (const Side s : kBothSides) {
        ws.ShowSideTotals(s);
        addToHistory(ws.side(s).dirHistory, ws.side(s).openDirectory);
        ws.side(s).currentRow = 0;
    }
    addToHistory(ws.fileSpecHistory, ws.fileSpec);
    if (!ws.exclusions.empty())
        addToHistory(ws.exclusionHistory, ws.exclusions);
    ws.statusText.clear();
    ws.activeSide = Side::Left;
    ws.compared = true;
    if (hooks.readingFinished)
        hooks.readingFinished();

    const PerSide<const std::error_code*> errors{&left.scan.error, &right.scan.error};
    for (const Side s : kBothSides) {
        const std::error_code& err = *errors[s];
        if (err)
            prompter.message("Error",
                             "Unable to read directory " + ws.side(s).listedDirectory + "\n" +
                                 reason(err),
                             MessageIcon::Warning);
    }
    return CompareOutcome::Compared;
}

} // namespace quillfen

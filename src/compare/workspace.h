// The state the operations work on: both sides' comparison, directory lists, histories
// and totals, the file patterns and the filter. The main window owns one.
#pragma once

#include "compare/filter.h"
#include "compare/formats.h"
#include "compare/rows.h"
#include "compare/totals.h"

#include "platform/directory_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct SideState {
    std::string openDirectory = "/"; // the directory list's open directory
    std::string highlighted = "/";   // its highlighted entry
    std::string listedDirectory;     // where the shown listing was read from
    bool unreadable = false;         // that directory could not be read: its listing is empty
    // That directory's identity when it was read: the file operations write into it only
    // while it is still the same directory.
    std::optional<FileIdentity> listedIdentity;
    std::vector<std::string> dirHistory;
    SideTotals totals;
    std::uint64_t excludedFiles = 0; // files of the listed directory the exclusions left out
    int currentRow = 0;              // data row index; -1 when the header is current
};

struct Workspace {
    Comparison comparison;
    PerSide<SideState> sides;
    std::string fileSpec = "*.*";
    std::string listedFileSpec; // the file patterns the shown listing was read with
    std::vector<std::string> fileSpecHistory;
    std::string exclusions;       // wildcard items left out of both sides; empty: none
    std::string listedExclusions; // the exclusions the shown listing was read with
    std::vector<std::string> exclusionHistory;
    DisplayFilter filter = DisplayFilter::AllFiles;
    DisplayFilter listedFilter = DisplayFilter::AllFiles; // the filter of the shown rows
    Side activeSide = Side::Left;
    std::string statusText;
    DisplayFormats formats;
    bool compared = false; // a comparison has run at least once
    // A read began and was given up: the rows shown are not what the changes seen since it
    // began are changes to, and the next refresh reads whole.
    bool readAbandoned = false;

    Side otherSide() const { return other(activeSide); }

    SideState& side(Side s) { return sides[s]; }
    const SideState& side(Side s) const { return sides[s]; }

    void ShowSideTotals(Side s) { side(s).totals = countSide(comparison, s); }
    std::string panelText(Side s) const {
        return totalsPanelText(side(s).totals, formats.groupSeparator);
    }
};

} // namespace quillfen

// Timings of the window for scripts/bench, started by environment variables; compiled only
// in a bench build (QUILLFEN_BENCH_HOOKS), so that the shipped program reads none of them.
#pragma once

#include <string>

class QElapsedTimer;

namespace quillfen {

class TfrmMain;

// Opens `directory` in the left list, then presses F5 with it highlighted, and prints the
// time until its lines are shown each time and the longest the window's thread was kept
// from a 5 ms timer throughout.
void timeDirectoryList(TfrmMain& w, const std::string& directory);

// Every way a comparison is read, each started from the event loop as a user's input starts
// it (F5, a display filter change, a change of the file patterns, Swap Sides, the comparison
// after F8, a refresh): prints the time until its rows are shown and the longest the
// window's thread was kept from a 5 ms timer during each, and throughout.
void timeComparisonStalls(TfrmMain& w);

// Space pressed `times` times in the left grid after a comparison, on rows spread over
// it: prints the time of one mark (the handler, its marks and totals panel updated), and
// apart from it the time to draw the grid and the panel again.
void timeMarks(TfrmMain& w, int times);

// With Refresh Automatically on, in each of `rounds` rounds one byte appended to `file`
// (in a compared directory) until the refresh has shown its rows, then F5: prints both
// times of each round.
void timeRefresh(TfrmMain& w, const std::string& file, int rounds);

// Runs the benchmark the environment names once the first comparison of `quillfen L R` is
// done, and quits when it has printed its figures.
void runWindowBenchmarks(TfrmMain& w, bool compared, const QElapsedTimer& started);

} // namespace quillfen

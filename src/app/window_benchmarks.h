// Timings of the window for scripts/bench, started by environment variables: a directory
// list of many subdirectories opened beside the window's own work, and marks by Space.
#pragma once

#include <string>

namespace quillfen {

class TfrmMain;

// Opens `directory` in the left list, then presses F5 with it highlighted, and prints the
// time until its lines are shown each time and the longest the window's thread was kept
// from a 5 ms timer throughout.
void timeDirectoryList(TfrmMain& w, const std::string& directory);

// Space pressed `times` times in the left grid after a comparison, on rows spread over
// it: prints the time of one mark (the handler, its marks and totals panel updated), and
// apart from it the time to draw the grid and the panel again.
void timeMarks(TfrmMain& w, int times);

} // namespace quillfen

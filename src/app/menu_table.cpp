#include "app/menu_table.h"

namespace quillfen {

namespace {
constexpr MenuEntry kSeparator{};
} // namespace

bool passesTextBoxes(const MenuEntry& entry, bool functionKey) {
    return functionKey || entry.overTextBoxes;
}

const std::vector<MenuDefinition>& mainMenuTable() {
    static const std::vector<MenuDefinition> table{
        {"File1",
         "&File",
         {{"Compare1", "&Compare", "F5"},
          kSeparator,
          {"Print1", "&Print", "Ctrl+P"},
          {"ExporttoCSVFile1", "&Export to CSV File", ""},
          kSeparator,
          {"Preferences1", "Pre&ferences", ""},
          {"Exit1", "E&xit", ""}}},
        {"Actions1",
         "&Actions",
         {{"Copy1", "&Copy", "Ctrl+F8"},
          {"Move1", "&Move", "Ctrl+F7"},
          {"Delete1", "&Delete", "Ctrl+Del", true},
          kSeparator,
          {"CopyAnywhere1", "Co&py Anywhere", ""},
          {"MoveAnywhere1", "Mo&ve Anywhere", ""},
          kSeparator,
          {"Synchronize1", "&Synchronize", ""},
          kSeparator,
          {"SwapSides1", "S&wap Sides", "Ctrl+W"},
          kSeparator,
          {"Undo1", "&Undo Last Operation", "Ctrl+Z"}}},
        {"Selections1",
         "&Selections",
         {{"SelectAll1", "Select &All", "Ctrl+A", true},
          {"UnselectAll1", "&Unselect All", "Ctrl+U", true},
          {"ReverseSelection1", "&Reverse Selection", "Ctrl+R", true},
          kSeparator,
          {"SelectMatching1", "Select &Matching File Names", ""},
          {"SelectDifferent1", "Select &Different File Names", ""},
          {"SelectDifferentSize1", "Select Different &Size", ""},
          {"SelectDifferentDateTime1", "Select Different &Date/Time", ""},
          {"SelectNewer1", "Select &Newer", ""},
          {"SelectOlder1", "Select &Older", ""}}},
        {"Options1",
         "&Options",
         {{nullptr, "Time Tolerance"},
          {"ToleranceExact1", "&Exact", ""},
          {"ToleranceTwoSeconds1", "Within &2 Seconds", ""},
          {"ToleranceHours1", "Ignore Exact &Hour Shifts", ""},
          kSeparator,
          {"Exclusions1", "E&xclusions...", ""},
          kSeparator,
          {"RefreshAutomatically1", "&Refresh Automatically", ""},
          {"KeepReplaced1", "&Keep Replaced Files in Trash", ""}}},
        {"Help1",
         "&Help",
         {{"Contents1", "&Contents", "F1"}, kSeparator, {"About1", "&About", ""}}},
    };
    return table;
}

const std::vector<MenuEntry>& popupMenuTable() {
    static const std::vector<MenuEntry> table{
        {"Open2", "&Open", "Ctrl+O"},
        {"Copy2", "&Copy", "F8"},
        {"Move2", "&Move", "F7"},
        {"Delete2", "&Delete", "Del"},
        {"Rename2", "&Rename", "F2"},
        kSeparator,
        {"VersionInfo1", "&Version Info", "Ctrl+I"},
        {"CRCCheck1", "Chec&k Content", "Ctrl+K"},
        {"CompareFiles1", "Compare &Files", "Ctrl+D"},
    };
    return table;
}

} // namespace quillfen

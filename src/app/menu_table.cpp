/*
 * Keeps the main menu and the file context menu as two constant tables, with the rule for which
 * shortcuts a text box gives up. Each table is built at its first call and handed out by
 * reference, so callers share one copy that lasts until the program ends. Handlers are attached by
 * the object names, so renaming an entry means renaming it where its handler is connected too.
 * Names and shortcuts are unique across both tables; Qt triggers neither action when two enabled
 * ones in a window share a key.
 */
#include "app/menu_table.h"

#include <QtGlobal>

namespace quillfen {

namespace {
// Relies on MenuEntry's defaults: the caption must stay empty, since a null name with a caption,
// such as Time Tolerance, is a heading.
constexpr MenuEntry kSeparator{};
} // namespace

// F5 passes as a function key and Ctrl+A by its entry's flag; Ctrl+Z has neither, so a text box
// keeps it.
bool passesTextBoxes(const MenuEntry& entry, bool functionKey) {
    return functionKey || entry.overTextBoxes;
}

const std::vector<MenuDefinition>& mainMenuTable() {
    // QT_TRANSLATE_NOOP only marks a caption and leaves the English text here, so the translation
    // has to be looked up in the "Menu" context when it is shown. Access letters differ within
    // each menu: Exclusions takes x because Exact has E.
    static const std::vector<MenuDefinition> table{
        {"File1",
         QT_TRANSLATE_NOOP("Menu", "&File"),
         {{"Compare1", QT_TRANSLATE_NOOP("Menu", "&Compare"), "F5"},
          kSeparator,
          {"Print1", QT_TRANSLATE_NOOP("Menu", "&Print"), "Ctrl+P"},
          {"ExporttoCSVFile1", QT_TRANSLATE_NOOP("Menu", "&Export to CSV File"), ""},
          kSeparator,
          {"Preferences1", QT_TRANSLATE_NOOP("Menu", "Pre&ferences"), ""},
          {"Exit1", QT_TRANSLATE_NOOP("Menu", "E&xit"), ""}}},
        {"Actions1",
         QT_TRANSLATE_NOOP("Menu", "&Actions"),
         {{"Copy1", QT_TRANSLATE_NOOP("Menu", "&Copy"), "Ctrl+F8"},
          {"Move1", QT_TRANSLATE_NOOP("Menu", "&Move"), "Ctrl+F7"},
          {"Delete1", QT_TRANSLATE_NOOP("Menu", "&Delete"), "Ctrl+Del", true},
          kSeparator,
          {"CopyAnywhere1", QT_TRANSLATE_NOOP("Menu", "Co&py Anywhere"), ""},
          {"MoveAnywhere1", QT_TRANSLATE_NOOP("Menu", "Mo&ve Anywhere"), ""},
          kSeparator,
          {"Synchronize1", QT_TRANSLATE_NOOP("Menu", "&Synchronize"), ""},
          kSeparator,
          {"SwapSides1", QT_TRANSLATE_NOOP("Menu", "S&wap Sides"), "Ctrl+W"},
          kSeparator,
          {"Undo1", QT_TRANSLATE_NOOP("Menu", "&Undo Last Operation"), "Ctrl+Z"}}},
        {"Selections1",
         QT_TRANSLATE_NOOP("Menu", "&Selections"),
         {{"SelectAll1", QT_TRANSLATE_NOOP("Menu", "Select &All"), "Ctrl+A", true},
          {"UnselectAll1", QT_TRANSLATE_NOOP("Menu", "&Unselect All"), "Ctrl+U", true},
          {"ReverseSelection1", QT_TRANSLATE_NOOP("Menu", "&Reverse Selection"), "Ctrl+R", true},
          kSeparator,
          {"SelectMatching1", QT_TRANSLATE_NOOP("Menu", "Select &Matching File Names"), ""},
          {"SelectDifferent1", QT_TRANSLATE_NOOP("Menu", "Select &Different File Names"), ""},
          {"SelectDifferentSize1", QT_TRANSLATE_NOOP("Menu", "Select Different &Size"), ""},
          {"SelectDifferentDateTime1", QT_TRANSLATE_NOOP("Menu", "Select Different &Date/Time"),
           ""},
          {"SelectNewer1", QT_TRANSLATE_NOOP("Menu", "Select &Newer"), ""},
          {"SelectOlder1", QT_TRANSLATE_NOOP("Menu", "Select &Older"), ""}}},
        {"Options1",
         QT_TRANSLATE_NOOP("Menu", "&Options"),
         {{nullptr, QT_TRANSLATE_NOOP("Menu", "Time Tolerance")},
          {"ToleranceExact1", QT_TRANSLATE_NOOP("Menu", "&Exact"), ""},
          {"ToleranceTwoSeconds1", QT_TRANSLATE_NOOP("Menu", "Within &2 Seconds"), ""},
          {"ToleranceHours1", QT_TRANSLATE_NOOP("Menu", "Ignore Exact &Hour Shifts"), ""},
          kSeparator,
          {"CompareContents1", QT_TRANSLATE_NOOP("Menu", "Compare &Contents"), ""},
          kSeparator,
          {"Exclusions1", QT_TRANSLATE_NOOP("Menu", "E&xclusions..."), ""},
          kSeparator,
          {"RefreshAutomatically1", QT_TRANSLATE_NOOP("Menu", "&Refresh Automatically"), ""},
          {"KeepReplaced1", QT_TRANSLATE_NOOP("Menu", "&Keep Replaced Files in Trash"), ""}}},
        {"Help1",
         QT_TRANSLATE_NOOP("Menu", "&Help"),
         {{"Contents1", QT_TRANSLATE_NOOP("Menu", "&Contents"), "F1"},
          kSeparator,
          {"About1", QT_TRANSLATE_NOOP("Menu", "&About"), ""}}},
    };
    return table;
}

const std::vector<MenuEntry>& popupMenuTable() {
    // No entry here is flagged, so a text box keeps Del and the Ctrl keys, while F2, F7 and F8
    // reach the menu.
    static const std::vector<MenuEntry> table{
        {"Open2", QT_TRANSLATE_NOOP("Menu", "&Open"), "Ctrl+O"},
        {"Copy2", QT_TRANSLATE_NOOP("Menu", "&Copy"), "F8"},
        {"Move2", QT_TRANSLATE_NOOP("Menu", "&Move"), "F7"},
        {"Delete2", QT_TRANSLATE_NOOP("Menu", "&Delete"), "Del"},
        {"Rename2", QT_TRANSLATE_NOOP("Menu", "&Rename"), "F2"},
        kSeparator,
        {"VersionInfo1", QT_TRANSLATE_NOOP("Menu", "&Version Info"), "Ctrl+I"},
        {"CRCCheck1", QT_TRANSLATE_NOOP("Menu", "Chec&k Content"), "Ctrl+K"},
        {"CompareFiles1", QT_TRANSLATE_NOOP("Menu", "Compare &Files"), "Ctrl+D"},
    };
    return table;
}

} // namespace quillfen

// TfrmPreferences without its widgets: which colour pair its buttons change, the colour the
// colour dialog opens on, and what OK stores.
#pragma once

#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "prefs/settings.h"

#include <array>

namespace quillfen {

// The items of grpColors, in order: the settings their two buttons change.
struct ColorItem {
    SettingId foreground;
    SettingId background;
};
extern const std::array<ColorItem, 3> kColorItems; // different size, newer, older

enum class ColorButton { Foreground, Background };

struct SampleColors {
    WinColor text;
    WinColor background;
};
// What a sample panel shows: its item's colours as they are in memory.
SampleColors sampleColors(const Settings& s, int item);

struct PreferencesForm {
    int itemIndex = 0; // grpColors; it stays chosen for the next opening
    // ColorDialog1 opens on the colour last confirmed in it since start-up: black at first.
    WinColor dialogColor = 0;

    // The colour dialog for `button`: a confirmed colour becomes the in-memory setting of
    // the chosen item at once; a cancelled one changes nothing. True when one was confirmed.
    bool cmdForegroundClick(ColorButton button, Settings& inMemory, Prompter& prompter);

    // OK: stores the eight values in table order, the colours as they are in memory and the
    // flags as the check boxes show them; true when all are stored, and then the caller loads
    // the settings and closes the dialog. A value that cannot be stored is reported in the
    // "Error" box and nothing after it is tried: the values before it stay stored, and false
    // keeps the dialog open.
    bool cmdOKClick(const Settings& inMemory, bool chkGridlines, bool chkPrintMono,
                    SettingsStore& store, Prompter& prompter) const;
};

} // namespace quillfen

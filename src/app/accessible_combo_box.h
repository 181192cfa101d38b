// Drop-downs as screen readers name them: by what they are for ("Left volume", "Display
// filter"), with what they show as their value. Qt names a drop-down on Linux by its
// current text, which says nothing of its role and changes with every choice.
#pragma once

namespace quillfen {

// Installs the accessible form of every QComboBox: named by its accessible name when it has
// one, else by what it shows. Once per application, after the application object exists.
void installAccessibleComboBoxes();

} // namespace quillfen

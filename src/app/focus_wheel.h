// Drop-downs that change their choice under the mouse wheel only while they have the
// focus: a wheel turned on the way across the window must not switch the display filter
// (which compares again and clears every mark) or open another directory.
#pragma once

class QComboBox;

namespace quillfen {

// The box no longer takes the focus from the wheel either; a click or Tab gives it.
void wheelOnlyWithFocus(QComboBox* box);

} // namespace quillfen

// The editable drop-downs that offer what was typed before (File Specifications,
// Exclusions): the history is in the list, and the text compared is the text typed.
#pragma once

class QComboBox;
class QString;
class QWidget;

namespace quillfen {

// An editable box whose list holds its history. It never completes the typed text from the
// history, nor swaps it for an entry that differs only in case when editing ends.
QComboBox* makeHistoryBox(QWidget* parent, const char* name, const QString& accessibleName);

} // namespace quillfen

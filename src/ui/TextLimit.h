#pragma once
// An entry that takes no more text than its field holds: typing beyond the limit is refused and a paste is cut to
// what fits, so the entry always shows what will be saved. The limit counts bytes of UTF-8, as a record's text
// field does. A cut is told in the window, by a line under the entry (or beside it where the form has no room
// below) naming the field: "Notes: cut to 1,024 characters". The line goes when the text fits again.

#include <cstddef>

class QLabel;
class QWidget;

namespace ui {

// Line entries (an editable drop list's too) and multi-line texts; other controls are left alone.
void LimitText(QWidget* control, std::size_t bytes);

// The line that tells of the control's last cut; nullptr while nothing was ever cut.
QLabel* CutNote(const QWidget* control);

} // namespace ui

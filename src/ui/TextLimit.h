#pragma once
// An entry that takes no more text than its field holds: typing beyond the limit is refused and a paste is cut to
// what fits, so the entry always shows what will be saved. The limit counts bytes of UTF-8, as a record's text
// field does. A cut is told in the window, by a line under the entry (or beside it where the form has no room
// below) naming the field: "Notes: cut to 1,024 characters". The line goes when the text fits again.

#include <cstddef>
#include <vector>

class QAbstractItemView;
class QLabel;
class QWidget;

namespace ui {

// Line entries (an editable drop list's too) and multi-line texts; other controls are left alone.
void LimitText(QWidget* control, std::size_t bytes);

// A list edited in place: the entry of each column takes no more than that column's field holds (bytes, one a
// column; 0 or none: no limit), as LimitText holds an entry. A cut is told by a line under the list that names the
// column by its heading, and the line stays after the entry closes, until a cell is edited to fit again.
void LimitCellTexts(QAbstractItemView* list, std::vector<std::size_t> columnBytes);

// Tells of a cut made before the text reached the control (a form filled from a longer text): the line a cut paste
// shows, for the text the control holds now. The control must be limited (LimitText) first.
void ShowCut(QWidget* control);

// The line that tells of the control's last cut; nullptr while nothing was ever cut.
QLabel* CutNote(const QWidget* control);

} // namespace ui

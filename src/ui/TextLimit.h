#pragma once
// An entry that takes no more text than its field holds: typing beyond the limit is refused and a paste is cut to
// what fits, with a beep, so nothing is lost unseen when the field is saved. The limit counts bytes of UTF-8, as
// a record's text field does.

#include <cstddef>

class QWidget;

namespace ui {

// Line entries (an editable drop list's too) and multi-line texts; other controls are left alone.
void LimitText(QWidget* control, std::size_t bytes);

} // namespace ui

#pragma once
// The pop-up menu on Qt widgets: shown at the mouse over the window of the logical thread that asks, which waits
// for the choice while the other threads' windows go on.

#include "ui/PopupMenu.h"

namespace ui {

class QtPopupMenu final : public PopupMenu {
public:
    int Popup(std::string_view items) override;
};

} // namespace ui

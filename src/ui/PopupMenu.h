#pragma once
// The runtime's pop-up menu, behind an interface so that logic shows one without widgets: the program shows a
// QtPopupMenu at the mouse, tests answer it.

#include <string_view>

namespace ui {

class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    // items: the texts joined by "|", "-" for a separator line, a leading "~" for an item shown disabled, a leading
    // "+" (after any "~") for an item shown ticked. Answers the number of the item chosen (1 for the first,
    // separators not counted), or 0 when the menu closed without a choice.
    virtual int Popup(std::string_view items) = 0;
};

} // namespace ui

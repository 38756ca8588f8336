#pragma once
// Pop-up menu items that stand for a window's buttons, so a list's menu offers the commands its buttons do: each
// item has its button's name and caption and is enabled as the button is; a null button is a separator. The item
// chosen is handed back to the window as a press of its button.

#include "ui/TreeMenu.h"

#include <initializer_list>
#include <string_view>
#include <vector>

class QAbstractButton;

namespace ui {

class WindowManager;

std::vector<MenuItem> ButtonMenuItems(std::initializer_list<QAbstractButton*> buttons);
// Posts the press of the window's button of that name; false when the window has none.
bool PressButtonNamed(WindowManager& window, std::string_view name);

} // namespace ui

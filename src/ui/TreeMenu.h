#pragma once
// A pop-up menu with submenus, check marks and disabled items, behind an interface so that logic shows one without
// widgets: the program shows a QtTreeMenu at a place on the screen, tests answer it.

#include <string>
#include <vector>

namespace ui {

struct MenuItem {
    std::string name; // how the item is found, checked, enabled and answered
    std::string text; // "-" for a separator
    int event = 0;    // what choosing it posts (0: nothing)
    bool check = false;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItem> items; // a submenu when not empty

    bool separator() const { return text == "-"; }
    bool submenu() const { return !items.empty(); }
};

class TreeMenu {
public:
    virtual ~TreeMenu() = default;
    // Shows the items at the point (global pixels; the mouse when x and y are negative) and answers the name of the
    // item chosen, or "" when the menu closed without a choice. A disabled item cannot be chosen.
    virtual std::string Show(const std::vector<MenuItem>& items, int x = -1, int y = -1) = 0;
};

} // namespace ui

#pragma once
// The list enhancement of a window whose buttons head the list's pop-up menu: the items come from the window as
// they stand when the menu opens (ui::ButtonMenuItems, or items of events of its own), and a chosen button item
// presses its button.

#include "lists/XploreClass.h"
#include "ui/ButtonMenuItems.h"
#include "ui/WindowManager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lists {

class ButtonListEnhancement : public XploreClass {
public:
    using Items = std::function<std::vector<ui::MenuItem>()>;
    explicit ButtonListEnhancement(Items items) : items_(std::move(items)) {}

protected:
    std::vector<ui::MenuItem> OwnPopupItems() override { return items_(); }
    void TakeOwnPopupItem(const std::string& name) override { ui::PressButtonNamed(Owner(), name); }

private:
    Items items_;
};

} // namespace lists

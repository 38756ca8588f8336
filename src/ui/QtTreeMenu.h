#pragma once
// The tree pop-up menu on Qt widgets: shown over the window of the logical thread that asks, which waits for the
// choice while the other threads' windows go on.

#include "ui/TreeMenu.h"

class QMenu;

namespace ui {

class QtTreeMenu final : public TreeMenu {
public:
    std::string Show(const std::vector<MenuItem>& items, int x = -1, int y = -1) override;
    // Fills a Qt menu with the items; choosing one sets chosen to its name.
    static void Fill(QMenu& menu, const std::vector<MenuItem>& items, std::string& chosen);
};

} // namespace ui

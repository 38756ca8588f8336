#pragma once
// A pop-up menu tree the test answers: it keeps the last menu shown as the list enhancement describes it, and
// answers the item the test named ("": closed).

#include "lists/XploreMenu.h"
#include "ui/TreeMenu.h"

#include <string>
#include <vector>

namespace xploretest {

class AnsweredTreeMenu : public ui::TreeMenu {
public:
    std::string answer;
    std::string shown;
    int shows = 0;
    int x = -1, y = -1; // where it was shown last
    std::string Show(const std::vector<ui::MenuItem>& items, int atX, int atY) override {
        shown = lists::XploreMenu::Describe(items);
        ++shows;
        x = atX;
        y = atY;
        return answer;
    }
};

} // namespace xploretest

#pragma once
// A pop-up menu the test answers: it notes every menu shown and answers the item the test chose (0: closed).

#include "ui/PopupMenu.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class AnsweredMenu : public ui::PopupMenu {
public:
    int answer = 0;
    std::vector<std::string> shown;
    int Popup(std::string_view items) override {
        shown.emplace_back(items);
        return answer;
    }
};

} // namespace testsupport

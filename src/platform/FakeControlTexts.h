#pragma once
// Control texts for tests of the window logic: the answer set for a window, or a program that shows nothing.

#include "platform/ControlTexts.h"

#include <map>

namespace platform {

class FakeControlTexts final : public ControlTexts {
public:
    void set(WindowId window, ControlTextsAnswer answer) { answers_[window] = std::move(answer); }

    ControlTextsAnswer textsOf(const ControlOwner& owner) override {
        asked.push_back(owner);
        const auto it = answers_.find(owner.window);
        return it == answers_.end() ? ControlTextsAnswer{} : it->second;
    }

    std::vector<ControlOwner> asked;

private:
    std::map<WindowId, ControlTextsAnswer> answers_;
};

} // namespace platform

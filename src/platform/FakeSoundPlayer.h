#pragma once
// A sound player that only records what it was asked to play ("BEEP" for the bell).

#include "platform/SoundPlayer.h"

#include <string>
#include <vector>

namespace platform {

class FakeSoundPlayer final : public SoundPlayer {
public:
    bool play(std::string_view file) override {
        played.emplace_back(file);
        return true;
    }
    void beep() override { played.emplace_back("BEEP"); }

    std::vector<std::string> played;
};

} // namespace platform

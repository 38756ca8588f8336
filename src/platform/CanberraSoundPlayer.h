#pragma once
// Sound through libcanberra: one context for the player's life, each play on its own id so that a new one does not
// cut the previous one short.

#include "platform/SoundPlayer.h"

#include <cstdint>

struct ca_context;

namespace platform {

class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    bool play(std::string_view file) override;
    void beep() override;

private:
    ca_context* context_ = nullptr;
    std::uint32_t nextId_ = 1;
};

} // namespace platform

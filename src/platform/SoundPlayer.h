#pragma once
// Plays a sound file without waiting for it to end; the reminder windows repeat their alarm through it.

#include <string_view>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the file playing; false when it could not be started.
    virtual bool play(std::string_view file) = 0;
    // The desktop's bell.
    virtual void beep() = 0;
};

} // namespace platform

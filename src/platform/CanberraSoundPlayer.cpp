/*
 * Plays files and the bell through one libcanberra context, and stays silent when none could be
 * created.
 */
#include "platform/CanberraSoundPlayer.h"

#include <canberra.h>

#include <string>

namespace platform {

CanberraSoundPlayer::CanberraSoundPlayer() {
    if (ca_context_create(&context_) != CA_SUCCESS)
        context_ = nullptr;
}

CanberraSoundPlayer::~CanberraSoundPlayer() {
    if (context_)
        ca_context_destroy(context_);
}

bool CanberraSoundPlayer::play(std::string_view file) {
    if (!context_ || file.empty())
        return false;
    // A string_view need not end in the null that the C call relies on.
    const std::string name(file);
    // Playback is asynchronous: true means accepted, not finished.
    return ca_context_play(context_, nextId_++, CA_PROP_MEDIA_FILENAME, name.c_str(), nullptr) == CA_SUCCESS;
}

void CanberraSoundPlayer::beep() {
    if (context_)
        ca_context_play(context_, nextId_++, CA_PROP_EVENT_ID, "bell", nullptr);
}

} // namespace platform

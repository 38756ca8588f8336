/*
 * Holds the program's single hook set, built on the first call.
 */
#include "app/FrameHooks.h"

namespace engine {

FrameHooks& frameHooks() {
    static FrameHooks hooks;
    return hooks;
}

} // namespace engine

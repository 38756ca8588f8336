/*
 * Holds the one FrameScheduler, built on the first call.
 */
#include "engine/FrameScheduler.h"

namespace engine {

FrameScheduler& frameScheduler() {
    static FrameScheduler scheduler;
    return scheduler;
}

} // namespace engine

#pragma once
// What later parts of the program give the main frame: the scheduler's tick on every timer event, the cached
// next-check moment it forgets when the schedule changes, the running-script queue the frame may stop, the refresh
// of the schedule lists, and the action of a pressed hot key. Each part fills its entries in when the program
// starts; an empty entry does nothing (the frame's timer then keeps only its status zones).

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct FrameHooks {
    std::function<void()> SchedulerTick;
    std::function<void()> ForgetNextCheck;
    std::function<bool()> ScriptsQueued;
    std::function<void()> StopScripts;
    std::function<void()> RefreshScheduleBrowses;
    // Acts on the SYSHOTKEYS row the frame has fetched for a pressed key.
    std::function<void()> TakeHotKey;
    // The seconds the tick may wait (none: it ticks every second).
    std::function<int()> TickSeconds;
    // Between two ticks that wait, the busy animation's pictures for the seconds after the last tick, one a second.
    std::function<std::vector<std::string>()> AnimationAhead;
};

// The program's one set.
FrameHooks& frameHooks();

} // namespace engine

#pragma once
// What the scheduler gives the main frame: the tick on every timer event, the cached next-check moment it forgets
// when the schedule changes, the running-script queue the frame may stop, and the refresh of the schedule lists.
// The scheduler fills these in when the program starts; until then the frame's timer keeps only its status zones.

#include <functional>

namespace engine {

struct FrameScheduler {
    std::function<void()> SchedulerTick;
    std::function<void()> ForgetNextCheck;
    std::function<bool()> ScriptsQueued;
    std::function<void()> StopScripts;
    std::function<void()> RefreshScheduleBrowses;
};

// The program's one set.
FrameScheduler& frameScheduler();

} // namespace engine

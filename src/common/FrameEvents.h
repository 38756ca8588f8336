#pragma once
// The user events the main frame handles: windows and the scheduler post them to the frame's thread
// (GLO:MainThread), and the schedule lists hear ScheduleChanged too.

namespace engine::EVENT {

inline constexpr int ReloadHotKeys = 1097;   // register the hot keys again from SYSHOTKEYS
inline constexpr int StopScripts = 1103;     // empty the running-script queue
inline constexpr int ScheduleChanged = 1346; // a task changed: the frame rescans, the lists refresh
inline constexpr int TickWanted = 1350;      // work for the tick came from elsewhere (a script was queued)

} // namespace engine::EVENT

#pragma once
// Tells who shows or runs the tasks that SCHEDULE changed: the frame forgets its next check (its next tick scans
// again) and the open schedule lists refresh. Writers call it after their write.

#include "data/QvGlobals.h"

namespace engine {

enum class ScheduleChangedTo { FrameAndLists, Frame, Lists };

void PostScheduleChanged(data::QvGlobals& globals, ScheduleChangedTo to = ScheduleChangedTo::FrameAndLists);

} // namespace engine

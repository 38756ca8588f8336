#pragma once
// A holiday added (or moved) after tasks stored their next run: those of the tasks that skip holidays whose next run
// falls on it are adjusted as if the holiday had been there when the run was computed: marked to skip that run, and
// with a shift to the day before or after, given their one-time copy there. Without this they would run on the
// holiday, since the scheduler tests the holidays only when it computes a run.

#include "data/QvFileSet.h"

#include <cstdint>

namespace tasks {

class HolidayTasks {
public:
    // Adjusts the enabled tasks that skip holidays and wait to run on date; answers how many it adjusted. The
    // thread's SCHEDULE buffer is left as it was.
    static int SkipRunsOnHoliday(data::QvFileSet& files, std::int32_t date);
    // How many enabled tasks that skip holidays wait to run on date: those a holiday on it moves. Changes nothing.
    static int TasksWaitingOn(data::QvFileSet& files, std::int32_t date);
};

} // namespace tasks

#include "schedule/ScheduleChanged.h"

#include "schedule/SchedulerTick.h"
#include "ui/LogicalThreads.h"

#include <vector>

namespace engine {

void PostScheduleChanged(data::QvGlobals& globals, ScheduleChangedTo to) {
    std::vector<int> threads;
    if (to != ScheduleChangedTo::Frame)
        globals.BrowseScheduleThreadQueue.with([&threads](const std::vector<data::BrowseScheduleThreadEntry>& lists) {
            for (const data::BrowseScheduleThreadEntry& list : lists)
                threads.push_back(int(list.BrowseScheduleThread));
        });
    if (to != ScheduleChangedTo::Lists && globals.GLO.MainThread != 0)
        threads.push_back(int(globals.GLO.MainThread));
    // Posted outside the queue's guard: a post may wake the receiving thread at once.
    for (int thread : threads)
        ui::LogicalThreads::instance().post(kEventScheduleChanged, thread);
}

} // namespace engine

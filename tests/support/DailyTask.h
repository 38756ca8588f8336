#pragma once
// A task of the type given that runs at a moment and then every day, as the programs under test and the
// benchmarks plant them in a data folder.

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/Moment.h"

#include <algorithm>
#include <string_view>

namespace testsupport {

inline void setDailyTask(data::SCHEDULE& sch, std::string_view description, std::string_view type, runtime::Moment at) {
    runtime::setText(sch.Description, description);
    runtime::setText(sch.TaskType, type);
    runtime::setText(sch.ScheduleType, "Custom");
    sch.Every = 1;
    runtime::setText(sch.EveryType, "day(s)");
    sch.Date = at.date;
    sch.Time = std::max(at.time, 1); // 0 is no time
}

} // namespace testsupport

#include "tasks/HolidayTasks.h"

#include "schedule/AdjustNextOccurrence.h"
#include "schedule/QvScheduleStore.h"

#include <vector>

namespace tasks {

int HolidayTasks::SkipRunsOnHoliday(data::QvFileSet& files, std::int32_t date) {
    if (date == 0)
        return 0;
    engine::QvScheduleStore store(files);
    if (!store.opened())
        return 0;
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    const runtime::DataFile::Snapshot saved = file.saveBuffer();
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();

    // The day's tasks first, by key; the adjustments write afterwards, never while the key is walked.
    std::vector<std::int32_t> ids;
    sch = {};
    sch.Date = date;
    if (file.setFromBuffer(data::SCHEDULE::KeyDate) == runtime::ErrorCode::NoError)
        while (file.next() == runtime::ErrorCode::NoError && sch.Date == date)
            if (sch.ExceptHolidays && !sch.Disabled && !sch.Completed && !sch.SkipNextTime)
                ids.push_back(std::int32_t(sch.ID)); // by value: the record is packed

    int adjusted = 0;
    for (const std::int32_t id : ids) {
        data::SCHEDULE row{};
        if (!store.fetchSchedule(id, row) || !engine::ExceptionFlags(row, store).day)
            continue;
        engine::ApplyDateException(row, store);
        sch = {};
        sch.ID = id;
        if (file.get(data::SCHEDULE::KeyID) != runtime::ErrorCode::NoError)
            continue;
        sch = row;
        if (file.put() == runtime::ErrorCode::NoError)
            ++adjusted;
    }
    file.restoreBuffer(saved);
    return adjusted;
}

} // namespace tasks

#include "tasks/HolidayTasks.h"

#include "schedule/AdjustNextOccurrence.h"
#include "schedule/QvScheduleStore.h"

#include <vector>

namespace tasks {

namespace {

// The enabled tasks that skip holidays and wait to run on date, by key. The thread's SCHEDULE buffer is left as it
// was.
std::vector<std::int32_t> waitingOn(data::QvFileSet& files, std::int32_t date) {
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    const runtime::DataFile::Snapshot saved = file.saveBuffer();
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    std::vector<std::int32_t> ids;
    sch = {};
    sch.Date = date;
    if (file.setFromBuffer(data::SCHEDULE::KeyDate) == runtime::ErrorCode::NoError)
        while (file.next() == runtime::ErrorCode::NoError && sch.Date == date)
            if (sch.ExceptHolidays && !sch.Disabled && !sch.Completed && !sch.SkipNextTime)
                ids.push_back(std::int32_t(sch.ID)); // by value: the record is packed
    file.restoreBuffer(saved);
    return ids;
}

} // namespace

int HolidayTasks::TasksWaitingOn(data::QvFileSet& files, std::int32_t date) {
    if (date == 0)
        return 0;
    engine::QvScheduleStore store(files);
    return store.opened() ? static_cast<int>(waitingOn(files, date).size()) : 0;
}

int HolidayTasks::SkipRunsOnHoliday(data::QvFileSet& files, std::int32_t date) {
    if (date == 0)
        return 0;
    engine::QvScheduleStore store(files);
    if (!store.opened())
        return 0;
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    // The day's tasks first; the adjustments write afterwards, never while the key is walked.
    const std::vector<std::int32_t> ids = waitingOn(files, date);
    const runtime::DataFile::Snapshot saved = file.saveBuffer();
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

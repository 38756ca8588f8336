#pragma once
// The data-file work the next-run and exception procedures need, kept behind one small interface so that they run
// over the data files in the program and over memory in tests.

#include "data/QvRecords.h"

#include <cstdint>

namespace engine {

class ScheduleStore {
public:
    virtual ~ScheduleStore() = default;

    // A HOLIDAYS row exists for the date (HOL:KeyHolidayDate).
    virtual bool isHoliday(std::int32_t date) = 0;

    // The SCHEDULE row with that ID; false when there is none.
    virtual bool fetchSchedule(std::int32_t id, data::SCHEDULE& row) = 0;
    // Deletes the SCHEDULE row with that ID (no cascade); false when it could not.
    virtual bool deleteSchedule(std::int32_t id) = 0;
    // Adds row as a new task under a new ID, carrying the message of task messageOf; answers the new ID (also put
    // into row.ID), or 0 when the insert failed.
    virtual std::int32_t insertSchedule(data::SCHEDULE& row, std::int32_t messageOf) = 0;

    // Deletes every SCRIPTING step of the task, in key order, as one batch.
    virtual void deleteScriptSteps(std::int32_t taskId) = 0;
    // Adds a copy of every SCRIPTING step of task from under task to (sequence and all else unchanged).
    virtual void copyScriptSteps(std::int32_t from, std::int32_t to) = 0;
};

} // namespace engine

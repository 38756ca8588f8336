#pragma once
// The schedule store over one logical thread's data files: tasks, their script steps and the holidays, read and
// written through the file set's own instances. Each call keeps the record buffers it borrows as they were, so a
// caller working on the SCHEDULE buffer finds it unchanged.

#include "data/QvFileSet.h"
#include "schedule/ScheduleStore.h"

namespace engine {

class QvScheduleStore final : public ScheduleStore {
public:
    // Opens SCHEDULE, SCRIPTING and HOLIDAYS for the store's life.
    explicit QvScheduleStore(data::QvFileSet& files);
    ~QvScheduleStore() override;
    QvScheduleStore(const QvScheduleStore&) = delete;
    QvScheduleStore& operator=(const QvScheduleStore&) = delete;

    bool opened() const { return opened_; }

    bool isHoliday(std::int32_t date) override;
    bool fetchSchedule(std::int32_t id, data::SCHEDULE& row) override;
    bool deleteSchedule(std::int32_t id) override;
    std::int32_t insertSchedule(data::SCHEDULE& row, std::int32_t messageOf) override;
    void deleteScriptSteps(std::int32_t taskId) override;
    void copyScriptSteps(std::int32_t from, std::int32_t to) override;

private:
    data::QvFileSet& files_;
    bool opened_ = false;
};

} // namespace engine

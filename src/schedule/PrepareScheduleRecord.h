#pragma once
// What a task must carry before it is written: a default command, description and category, the change stamp, its
// first-written number, and its next run moved off exception days. The task editor, the script task wizard and the
// birthday wizard call it on the record they are about to write.

#include "common/MessageSink.h"
#include "data/QvRecords.h"
#include "runtime/Clock.h"
#include "schedule/ScheduleStore.h"

#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view DescribeReminder = "Reminder: ";
inline constexpr std::string_view DescribeMessage = "Message: ";
inline constexpr std::string_view DescribeHotKey = "Hot Key ";
inline constexpr std::string_view DescribeRun = "Run: ";
inline constexpr std::string_view DescribeScript = "Script: ";
inline constexpr std::string_view DescribeBoth = "Message/Run Program";

struct ScheduleRecordContext {
    const runtime::Clock& clock;
    std::string_view userId;     // UserID: the change stamp's user
    std::string_view dateFormat; // GLO:DateFormat
    // What moving the next run off exception days reads and writes (AdjustNextOccurrence).
    engine::ScheduleStore& store;
    engine::MessageSink& messages;
};

// The description a task of its type gets when it has none; message is the task's message memo.
std::string DefaultDescription(const data::SCHEDULE& sch, std::string_view message, std::int32_t today,
                               std::string_view dateFormat);

// Fills in sch before it is written.
void PrepareScheduleRecord(data::SCHEDULE& sch, std::string_view message, const ScheduleRecordContext& context);

} // namespace tasks

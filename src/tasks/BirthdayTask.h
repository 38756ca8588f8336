#pragma once
// The yearly reminder the birthday wizard builds from its first page: who, what occasion, the date and how well it
// is known, and the advance warning. Each build overwrites the description, message, next run and warning.

#include "data/QvRecords.h"
#include "runtime/Time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tasks {

inline constexpr std::string_view OccasionBirthday = "Birthday";
inline constexpr std::string_view OccasionAnniversary = "Anniversary";
inline constexpr std::string_view OccasionOther = "Other";
inline constexpr std::string_view AccuracyExact = "Exact";       // the full date, with the year
inline constexpr std::string_view AccuracyMonthDay = "Birthday"; // only month and day
inline constexpr std::string_view RemindersCategory = "Reminders";
// 06:00 as the editor stores it: the time base counts midnight as 1.
inline constexpr std::int32_t BirthdayTime = runtime::makeTime(6, 0);

struct BirthdayInput {
    std::string_view occasion = OccasionBirthday;
    std::string_view name;
    std::string_view accuracy = AccuracyExact;
    std::int32_t date = 0; // the birth date, or the next occurrence; 0: none given
    bool warn = false;
    int days = 1; // days of advance warning
};

// The description: "Birthday: ", "Anniversary: " or "Event: " and the name (cut to the field).
std::string BirthdayDescription(std::string_view occasion, std::string_view name);
// The message, with the age worked out when shown for an exact date.
std::string BirthdayMessage(const BirthdayInput& input);
// The first run: the date's month and day this year, or next year when today is on or after it. A 29 February
// outside a leap year carries into 1 March, as any date does; no date given counts as today.
std::int32_t FirstBirthdayRun(std::int32_t date, std::int32_t today);

// Fills the task's description, message, next run (06:00) and advance warning.
void BuildBirthdayTask(data::SCHEDULE& sch, std::string& message, const BirthdayInput& input, std::int32_t today);

} // namespace tasks

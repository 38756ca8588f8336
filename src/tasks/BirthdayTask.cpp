/*
 * Turns the birthday wizard's input into the fields of a scheduled task. BuildBirthdayTask puts
 * together the results of the other three functions, which depend only on their arguments; today
 * is passed in, not read from a clock. An occasion that is neither Anniversary nor Other is
 * treated as a birthday.
 */
#include "tasks/BirthdayTask.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"

namespace tasks {

namespace {

constexpr std::string_view LineBreaks = "\r\n\r\n";

// Strips spaces only, no tabs or line ends. For "  Ann " the first letter is at 2 and the last at
// 4, so 4 - 2 + 1 = 3 characters are kept; a text of spaces alone gives an empty one.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::string BirthdayDescription(std::string_view occasion, std::string_view name) {
    std::string_view prefix = "Birthday: ";
    if (occasion == OccasionAnniversary)
        prefix = "Anniversary: ";
    else if (occasion == OccasionOther)
        prefix = "Event: ";
    return std::string(prefix) + std::string(runtime::clip(name));
}

std::string BirthdayMessage(const BirthdayInput& input) {
    const std::string name = trimmed(input.name);
    std::string message;
    if (input.occasion == OccasionAnniversary)
        message = "It's " + name + "'s anniversary today!";
    else if (input.occasion == OccasionOther)
        message = name + " is today!";
    else
        message = "It's " + name + "'s birthday today!";
    message += LineBreaks;
    // Without a date there is no year to count from.
    if (input.accuracy == AccuracyExact && input.date != 0) {
        const runtime::CivilDate born = runtime::civilDate(input.date);
        // The age goes in as an expression, not a number: 17 May 1980 gives "[=
        // AGE(DATE(5,17,1980),TODAY())]".
        const std::string age = "[= AGE(DATE(" + std::to_string(born.month) + "," + std::to_string(born.day) + "," +
                                std::to_string(born.year) + "),TODAY())]";
        message += input.occasion == OccasionAnniversary || input.occasion == OccasionOther ? age : "Age: " + age;
    }
    return message;
}

std::int32_t FirstBirthdayRun(std::int32_t date, std::int32_t today) {
    const runtime::CivilDate day = runtime::civilDate(date != 0 ? date : today);
    const int year = runtime::yearOf(today);
    const std::int32_t thisYear = runtime::makeDate(day.month, day.day, year);
    // For a date of 17 May, today being 16 May 2024 gives 17 May 2024, while 17 May 2024 itself
    // already gives 17 May 2025.
    return today >= thisYear ? runtime::makeDate(day.month, day.day, year + 1) : thisYear;
}

void BuildBirthdayTask(data::SCHEDULE& sch, std::string& message, const BirthdayInput& input, std::int32_t today) {
    runtime::setText(sch.Description, BirthdayDescription(input.occasion, input.name));
    message = BirthdayMessage(input);
    sch.Date = FirstBirthdayRun(input.date, today);
    sch.Time = BirthdayTime;
    // A warning taken back on page 1 leaves none behind.
    const bool warn = input.warn && input.days != 0;
    // Counts back from the run date set above, so it must follow it: 3 days of warning for 17 May
    // give 14 May.
    sch.AdvanceWarnDate = warn ? sch.Date - input.days : 0;
    sch.AdvanceWarnTime = warn ? sch.Time : 0;
}

} // namespace tasks

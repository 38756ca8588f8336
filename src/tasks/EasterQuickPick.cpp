/*
 * Works out the date a holiday takes from the coming Easter: a name in the table, compared in
 * upper case after clipping, gets its fixed offset whatever its old date was, and other names go
 * through a distance test.
 */
#include "tasks/EasterQuickPick.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "schedule/NextOccurrence.h"

#include <string>

namespace tasks {

namespace {

constexpr int NearDays = 30;

struct Named {
    std::string_view name; // upper case
    int offset;            // days from Easter Sunday
};
constexpr Named NamedHolidays[] = {
    {"EASTER", 0},
    {"GOOD FRIDAY", -2},
    {"EASTER MONDAY", 1},
    {"PALM SUNDAY", -7},
};

} // namespace

std::int32_t EasterQuickPick::ComingEaster(std::int32_t today) {
    const int year = runtime::yearOf(today);
    const std::int32_t easter = engine::EasterSunday(year);
    return easter < today ? engine::EasterSunday(year + 1) : easter;
}

std::int32_t EasterQuickPick::DateFor(std::string_view description, std::int32_t date, std::int32_t today) {
    const std::int32_t easter = ComingEaster(today);
    const std::string name = runtime::upper(runtime::clip(description));
    for (const Named& named : NamedHolidays)
        if (name == named.name)
            return easter + named.offset;
    // A date exactly 30 days before Easter stays and one 31 days before moves, as does a date of
    // 0. A date after Easter also stays.
    return date < easter - NearDays ? easter : date;
}

} // namespace tasks

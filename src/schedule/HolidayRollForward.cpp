/*
 * Moves past holidays to their next dates in one walk by date, after writing the default holidays
 * if that was never done. The dates come from HolidayRules; the rows are read and changed through
 * the store, whose put and erase act on the row read last.
 */
#include "schedule/HolidayRollForward.h"

#include "runtime/Date.h"
#include "runtime/FixedText.h"
#include "schedule/HolidayRules.h"

namespace engine {

namespace {

bool isKnownType(std::string_view type) {
    return type == data::HOLIDAYS::TypeAnnual || type == data::HOLIDAYS::TypeDayOfMonth ||
           type == data::HOLIDAYS::TypeEaster || type == data::HOLIDAYS::TypeOnce;
}

} // namespace

HolidayRollForward::HolidayRollForward(HolidayStore& store, const runtime::Clock& clock)
    : store_(store), clock_(clock) {}

void HolidayRollForward::CheckHolidays() {
    RollHolidaysForward();
}

void HolidayRollForward::RollHolidaysForward() {
    // Done before the walk, so defaults dated in past years are moved up in this same pass.
    if (!store_.defaultHolidaysWritten())
        AddDefaultHolidays();
    if (!store_.startHolidays())
        return;
    const std::int32_t today = clock_.today();
    data::HOLIDAYS row;
    for (std::size_t read = 0; read < kHolidayPassLimit && store_.nextHoliday(row); ++read) {
        // Rows come in date order, so the first one not in the past ends the walk.
        if (row.HolidayDate >= today)
            break;
        if (runtime::text(row.HolidayType) == data::HOLIDAYS::TypeOnce) {
            store_.eraseHoliday();
            continue;
        }
        const std::optional<std::int32_t> next = NextHolidayDate(row, today);
        // Without a further date the row stays as it is.
        if (!next)
            continue;
        row.HolidayDate = *next;
        // A row of unknown type was just moved as an annual one; naming it so makes the stored
        // type match.
        if (!isKnownType(runtime::text(row.HolidayType)))
            runtime::setText(row.HolidayType, data::HOLIDAYS::TypeAnnual);
        store_.putHoliday(row);
    }
    store_.endHolidays();
}

void HolidayRollForward::AddDefaultHolidays() {
    // The result is ignored: an entry whose date is taken is left out, and the defaults are still
    // noted as written.
    for (const data::HOLIDAYS& row : DefaultHolidays(runtime::yearOf(clock_.today())))
        AddHoliday(row.HolidayDate, runtime::text(row.Holiday), runtime::text(row.HolidayType));
    store_.noteDefaultHolidaysWritten();
}

bool HolidayRollForward::AddHoliday(std::int32_t date, std::string_view name, std::string_view type) {
    data::HOLIDAYS row;
    data::clearRecord(row);
    row.HolidayDate = date;
    runtime::setText(row.Holiday, name);
    runtime::setText(row.HolidayType, type);
    return store_.tryAddHoliday(row);
}

} // namespace engine

#pragma once
// The holiday roll-forward: once a day every holiday dated before today moves to its next date by its rule (see
// HolidayRules), a one-time holiday is deleted, and the first pass ever writes the default holidays. A holiday that
// lies years back moves straight to its first date from today on, so the exception rules of the tasks always see
// this year's holidays. A holiday whose next date is already taken by another keeps its date (the date key is
// unique) and is tried again on the next pass.

#include "runtime/Clock.h"
#include "schedule/HolidayStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr std::string_view kDefaultHolidaysSetting = "DEFHOL";
inline constexpr std::string_view kDefaultHolidaysWritten = "Y";
// Past holidays moved in one pass; any beyond wait for the next day's pass.
inline constexpr std::size_t kHolidayPassLimit = 10000;

class HolidayRollForward {
public:
    HolidayRollForward(HolidayStore& store, const runtime::Clock& clock);

    void CheckHolidays();
    void RollHolidaysForward();
    void AddDefaultHolidays();
    // Adds one holiday; false (and nothing reported) when its date is taken.
    bool AddHoliday(std::int32_t date, std::string_view name, std::string_view type);

private:
    HolidayStore& store_;
    const runtime::Clock& clock_;
};

} // namespace engine

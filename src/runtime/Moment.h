#pragma once
// Moments: a date and a time held as two numbers. NormalizeDateTime brings a time that ran past or before its day
// back into 1..8640000 by carrying whole days; a pair whose date is 0 is never borrowed from. CompareDateTime
// orders two moments after normalising copies of them (CompareDueTime is the same operation).

#include "runtime/Time.h"

#include <cstdint>

namespace runtime {

struct Moment {
    std::int32_t date = 0;
    std::int32_t time = 0;
    friend constexpr bool operator==(const Moment&, const Moment&) = default;
};

// Equal to stepping one day at a time while the time is above 8640000, then while it is 0 or below and the date is
// not 0, but computed by division. A date that would leave the 32-bit range stops at its limit.
constexpr void NormalizeDateTime(std::int32_t& date, std::int32_t& time) {
    std::int64_t d = date;
    std::int64_t t = time;
    if (t > kDay) {
        const std::int64_t days = (t - 1) / kDay;
        t -= days * kDay;
        d += days;
    }
    if (t <= 0 && d != 0) {
        std::int64_t days = (kDay - t) / kDay; // the days it takes to bring t above 0
        if (d > 0 && days > d)
            days = d;
        t += days * kDay;
        d -= days;
    }
    constexpr std::int64_t lo = INT32_MIN;
    constexpr std::int64_t hi = INT32_MAX;
    date = static_cast<std::int32_t>(d < lo ? lo : (d > hi ? hi : d));
    time = static_cast<std::int32_t>(t);
}

constexpr Moment normalized(Moment m) {
    NormalizeDateTime(m.date, m.time);
    return m;
}

constexpr int CompareDateTime(std::int32_t date1, std::int32_t time1, std::int32_t date2, std::int32_t time2) {
    NormalizeDateTime(date1, time1);
    NormalizeDateTime(date2, time2);
    if (date1 != date2)
        return date1 < date2 ? -1 : 1;
    if (time1 != time2)
        return time1 < time2 ? -1 : 1;
    return 0;
}

constexpr int CompareDueTime(std::int32_t date1, std::int32_t time1, std::int32_t date2, std::int32_t time2) {
    return CompareDateTime(date1, time1, date2, time2);
}

} // namespace runtime

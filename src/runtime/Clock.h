#pragma once
// "Today" and "now" for everything that reads the time. Both come from one sample of the clock, so a date and a
// time read together never straddle midnight. The program uses SystemClock; tests use FixedClock.

#include "runtime/Moment.h"

#include <cstdint>

namespace runtime {

class Clock {
public:
    virtual ~Clock() = default;

    // Today's day number and the time of day (1..8640000), taken from one reading.
    virtual Moment now() const = 0;

    std::int32_t today() const { return now().date; }
    std::int32_t timeOfDay() const { return now().time; }
};

} // namespace runtime

#pragma once
// A clock that stands still until it is set or advanced: tests move it to the moment they need instead of waiting.
// It may be read from other threads while a test moves it; a reading is always one whole moment.

#include "runtime/Clock.h"

#include <atomic>
#include <cstdint>

namespace runtime {

class FixedClock final : public Clock {
public:
    explicit FixedClock(Moment start = {}) { set(start); }
    FixedClock(std::int32_t date, std::int32_t time) { set({date, time}); }

    Moment now() const override;

    void set(Moment moment);
    void set(std::int32_t date, std::int32_t time) { set({date, time}); }
    // Moves the clock on (or back, for a negative count) by hundredths of a second, carrying whole days.
    void advance(std::int64_t hundredths);

private:
    std::atomic<std::uint64_t> packed_{0};
};

} // namespace runtime

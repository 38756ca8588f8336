/*
 * Keeps date and time packed in one 64-bit atomic, so threads read a matching pair without a lock,
 * and advance retries its sum if another write got in between.
 */
#include "runtime/FixedClock.h"

#include "runtime/Time.h"

namespace runtime {

namespace {

std::uint64_t pack(Moment m) {
    // The cast through uint32_t stops a negative time from sign-extending over the date half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(m.date)) << 32) | static_cast<std::uint32_t>(m.time);
}

Moment unpack(std::uint64_t v) {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(v))};
}

} // namespace

Moment FixedClock::now() const {
    return unpack(packed_.load());
}

void FixedClock::set(Moment moment) {
    packed_.store(pack(moment));
}

void FixedClock::advance(std::int64_t hundredths) {
    std::uint64_t old = packed_.load();
    std::uint64_t next;
    do {
        Moment m = unpack(old);
        // Whole days first so the time part stays within 32 bits whatever the count.
        std::int64_t days = hundredths / kDay;
        // The remainder has the sign of the count: -1 gives 0 days and a rest of -1, so time may
        // drop below zero before NormalizeDateTime.
        std::int64_t rest = hundredths % kDay;
        std::int64_t date = m.date + days;
        std::int32_t time = static_cast<std::int32_t>(m.time + rest);
        std::int32_t d =
            static_cast<std::int32_t>(date < INT32_MIN ? INT32_MIN : (date > INT32_MAX ? INT32_MAX : date));
        NormalizeDateTime(d, time);
        next = pack({d, time});
    } while (!packed_.compare_exchange_weak(old, next));
}

} // namespace runtime

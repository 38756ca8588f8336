#pragma once
// Times of day: hundredths of a second since midnight, counted from 1, so 00:00:00.00 is 1 and 23:59:59.99 is
// 8640000; 0 means "no time". Plain arithmetic, no allocation.

#include <cstdint>
#include <optional>

namespace runtime {

inline constexpr std::int32_t kSecond = 100;
inline constexpr std::int32_t kMinute = 6000;
inline constexpr std::int32_t kHour = 360000;
inline constexpr std::int32_t kDay = 8640000;

struct ClockTime {
    int hour = 0;      // 0..23
    int minute = 0;    // 0..59
    int second = 0;    // 0..59
    int hundredth = 0; // 0..99
    friend constexpr bool operator==(const ClockTime&, const ClockTime&) = default;
};

constexpr bool isValidTime(std::int32_t time) {
    return time >= 1 && time <= kDay;
}

// The time value of a time of day; 0 when a part is out of its range.
constexpr std::int32_t makeTime(int hour, int minute, int second = 0, int hundredth = 0) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hundredth < 0 ||
        hundredth > 99)
        return 0;
    return hour * kHour + minute * kMinute + second * kSecond + hundredth + 1;
}

// The time of day of a time value; empty outside 1..8640000.
constexpr std::optional<ClockTime> clockTime(std::int32_t time) {
    if (!isValidTime(time))
        return std::nullopt;
    const std::int32_t t = time - 1;
    return ClockTime{t / kHour, t / kMinute % 60, t / kSecond % 60, t % kSecond};
}

} // namespace runtime

#include "runtime/SystemClock.h"

#include "runtime/Date.h"
#include "runtime/Time.h"

#include <ctime>

namespace runtime {

Moment SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // A leap second shows as the last hundredth of the minute rather than as an invalid time.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    const int hundredth = local.tm_sec > 59 ? 99 : static_cast<int>(ts.tv_nsec / 10000000);
    return {makeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900),
            makeTime(local.tm_hour, local.tm_min, second, hundredth)};
}

const SystemClock& SystemClock::instance() {
    static const SystemClock clock;
    return clock;
}

} // namespace runtime

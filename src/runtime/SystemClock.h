#pragma once
// The local wall clock. On the day summer time ends the hour after the change is read twice, so a time in that
// hour comes round again; on the day it starts the skipped hour never comes.

#include "runtime/Clock.h"

namespace runtime {

class SystemClock final : public Clock {
public:
    Moment now() const override;

    // The clock the program runs on (one object for the whole run).
    static const SystemClock& instance();
};

} // namespace runtime

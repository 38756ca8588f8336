#pragma once
// The next-run and previous-run walks written the plain way: one interval per pass, as the rules read. Only the
// tests use it, to check that the engine's jumps land where stepping lands. Leaving the calendar, the invalid-unit
// message and the pass limit are handled with the engine's outcomes.

#include "data/QvRecords.h"
#include "schedule/NextOccurrence.h"

#include <cstdint>

namespace enginetest {

struct SteppedOutcome {
    engine::OccurrenceStatus status = engine::OccurrenceStatus::Ok;
    int invalidUnitMessages = 0;
};

SteppedOutcome steppedNext(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime);
SteppedOutcome steppedPrevious(data::SCHEDULE& sch, std::int32_t fromDate, std::int32_t fromTime);

} // namespace enginetest

#pragma once
// The history expiry: once a day the disabled rows whose date lies HistoryExpires days or more back are deleted
// (completed ones, and with RemoveUncompleted the others too), with their script steps, and the holidays are rolled
// forward.
//
// A day's pass is spread over calls so that no tick stalls on a large expiry: each call reads at most one batch of
// rows (kHistoryBatchRows) in one transaction, and the tick calls again on the next tick while the pass is active.
// The walk ends at the first row not yet old enough, as every row after it is younger. Rows without a date are
// never expired: they are tasks being created (their reserved row) or undated tasks, not history. Script steps are
// deleted with every expired row, so no steps are left behind under a number a new task may get again. The holiday
// roll-forward runs once a day even when history never expires, so the holidays the tasks skip stay current.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "data/QvGlobals.h"
#include "runtime/Clock.h"
#include "schedule/HistoryStore.h"
#include "schedule/HolidayRollForward.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr std::string_view kHistoryLabel = "History";
inline constexpr std::string_view kHistoryCheckedText = "Checked for tasks needing removal";
inline constexpr std::string_view kHistoryErrorSuffix = " error while removing history";
inline constexpr std::string_view kHistoryErrorTitle = "Cannot Remove History";
inline constexpr std::size_t kHistoryBatchRows = 500;

class HistoryExpiry {
public:
    HistoryExpiry(HistoryStore& store, HolidayRollForward& holidays, EventLogSink& log, MessageSink& messages,
                  const runtime::Clock& clock, data::QvGlobals& globals);

    // Offered by the tick every 30 ticks, and on every tick while HistoryPassActive. Starts the day's pass when it
    // has not run today (CheckedHistory) and runs one batch of it. True when this call deleted rows or ended the
    // pass: the tick then refreshes the open schedule lists.
    bool RemoveHistory();
    bool HistoryPassActive() const { return active_; }

private:
    enum class BatchEnd { More, PassDone };
    BatchEnd runBatch(std::int64_t& deleted);
    void finishPass();
    void report(std::string_view errorText);

    HistoryStore& store_;
    HolidayRollForward& holidays_;
    EventLogSink& log_;
    MessageSink& messages_;
    const runtime::Clock& clock_;
    data::QvGlobals& globals_;
    bool active_ = false;
    std::int32_t passDay_ = 0;
};

} // namespace engine

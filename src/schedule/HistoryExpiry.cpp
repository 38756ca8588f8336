/*
 * Deletes expired history in batches, one per call of RemoveHistory, and rolls the holidays
 * forward once the day's pass is over. CheckedHistory in the shared globals admits one pass a day,
 * while active_ and passDay_ carry a pass from call to call. runBatch does the deleting inside a
 * transaction and tells RemoveHistory whether finishPass is due.
 */
#include "schedule/HistoryExpiry.h"

#include <string>
#include <vector>

namespace engine {

HistoryExpiry::HistoryExpiry(HistoryStore& store, HolidayRollForward& holidays, EventLogSink& log,
                             MessageSink& messages, const runtime::Clock& clock, data::QvGlobals& globals)
    : store_(store), holidays_(holidays), log_(log), messages_(messages), clock_(clock), globals_(globals) {}

bool HistoryExpiry::RemoveHistory() {
    if (!active_) {
        const std::int32_t today = clock_.today();
        if (globals_.CheckedHistory >= today)
            return false;
        // Noted before the work starts, so a pass that ends on an error is not begun again the
        // same day.
        globals_.CheckedHistory = today;
        if (globals_.HistoryExpires <= 0) {
            holidays_.CheckHolidays();
            return false;
        }
        active_ = true;
        // Kept for the whole pass, so batches that run past midnight still measure age from the
        // day it began.
        passDay_ = today;
        store_.startHistory();
    }
    std::int64_t deleted = 0;
    if (runBatch(deleted) == BatchEnd::More)
        return deleted > 0;
    finishPass();
    return true;
}

HistoryExpiry::BatchEnd HistoryExpiry::runBatch(std::int64_t& deleted) {
    if (!store_.beginHistoryBatch())
        return BatchEnd::More; // busy: the next tick tries again
    const std::int64_t expires = globals_.HistoryExpires;
    std::vector<std::string> failures;
    BatchEnd end = BatchEnd::More;
    data::SCHEDULE row;
    for (std::size_t read = 0; read < kHistoryBatchRows; ++read) {
        const HistoryRead result = store_.nextHistory(row);
        if (result != HistoryRead::Row) {
            if (result == HistoryRead::Failed)
                failures.push_back(store_.historyErrorText());
            end = BatchEnd::PassDone;
            break;
        }
        // A skipped row still counts towards the batch limit.
        if (row.Date == 0)
            continue;
        // With HistoryExpires = 30, a row dated day 1000 stays on day 1029 (1029 < 1030) and goes
        // on day 1030. The sum is 64-bit, so a large setting cannot overflow it.
        if (passDay_ < row.Date + expires) {
            end = BatchEnd::PassDone;
            break;
        }
        if (!row.Completed && !globals_.RemoveUncompleted)
            continue;
        if (!store_.eraseHistory()) {
            failures.push_back(store_.historyErrorText());
            continue;
        }
        // Counted before the script steps are deleted: if those fail, the row is still gone and
        // the lists need a refresh.
        ++deleted;
        if (!store_.deleteHistoryScript(row.ID))
            failures.push_back(store_.historyErrorText());
    }
    // A failed commit undoes the batch, so nothing counts as deleted, and the pass ends rather
    // than repeating the failure on each tick.
    if (!store_.endHistoryBatch()) {
        failures.push_back(store_.historyErrorText());
        deleted = 0;
        end = BatchEnd::PassDone;
    }
    // Shown after the commit, so no message box waits with the files locked.
    for (const std::string& failure : failures)
        report(failure);
    return end;
}

void HistoryExpiry::finishPass() {
    active_ = false;
    log_.WriteLog(kHistoryCheckedText, kHistoryLabel);
    holidays_.CheckHolidays();
}

void HistoryExpiry::report(std::string_view errorText) {
    messages_.show(std::string(errorText) + std::string(kHistoryErrorSuffix), kHistoryErrorTitle);
}

} // namespace engine

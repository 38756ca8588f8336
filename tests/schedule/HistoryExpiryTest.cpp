/*
 * Tests the daily removal of expired history rows, with in-memory stores, a recording log and
 * message box, and a fixed clock. The fixture imitates the scheduler: it offers the work every
 * thirtieth tick, and on each tick while a pass is under way, so a large file is worked off in
 * batches. A pass belongs to a day, so a test that wants a second one must move the clock to the
 * next date. The same daily step also rolls the holidays forward, whether or not rows expire.
 */
#include "ChoreFakes.h"
#include "support/EngineFakes.h"

#include "data/QvGlobals.h"
#include "runtime/FixedClock.h"
#include "schedule/HistoryExpiry.h"
#include "schedule/HolidayRollForward.h"

#include <gtest/gtest.h>

namespace {

using enginetest::FakeHistoryStore;
using enginetest::FakeHolidayStore;
using enginetest::hm;
using enginetest::RecordingLog;
using enginetest::RecordingSink;
using enginetest::ymd;

// History is a row that is both completed and disabled, so disabled defaults to true and a test
// names it only for a live task.
data::SCHEDULE row(std::int32_t id, std::int32_t date, bool completed, bool disabled = true) {
    data::SCHEDULE sch = enginetest::task("Once", date, hm(10, 0));
    sch.ID = id;
    sch.Completed = completed;
    sch.Disabled = disabled;
    return sch;
}

class HistoryExpiryTest : public testing::Test {
protected:
    HistoryExpiryTest() {
        globals.HistoryExpires = 30;
        holidayStore.defaultsWritten = true;
    }

    // The tick's offer: every 30 ticks (counter B back at 1), and on every tick while a pass is under way. Answers
    // whether the open schedule lists were refreshed.
    bool tick() {
        // The counter runs from 1 to 30 and starts at 0, so offers fall on ticks 1, 31, 61 and so
        // on. Setting it to 0 in a test makes the very next tick an offer.
        counterB = counterB % 30 + 1;
        if (counterB == 1 || history.HistoryPassActive()) {
            ++calls;
            return history.RemoveHistory();
        }
        return false;
    }
    // Ticks until the day's pass is over; answers the ticks it took.
    int runPass() {
        // The tick comes before the question because no pass is active until an offer has started
        // one. If that tick makes no offer, the loop ends after it with nothing done, so callers
        // set the counter to 0 first.
        int ticks = 0;
        do {
            tick();
            ++ticks;
        } while (history.HistoryPassActive());
        return ticks;
    }

    FakeHistoryStore store;
    FakeHolidayStore holidayStore;
    RecordingLog log;
    RecordingSink box;
    runtime::FixedClock clock{ymd(2026, 3, 9), hm(8, 0)};
    data::QvGlobals globals;
    engine::HolidayRollForward holidays{holidayStore, clock};
    // Declared after the holidays, log, box, clock and globals it is built from, since members are
    // constructed in this order.
    engine::HistoryExpiry history{store, holidays, log, box, clock, globals};
    int counterB = 0;
    int calls = 0;
};

TEST_F(HistoryExpiryTest, CompletedRowsThirtyDaysOldGoWithTheirScriptsOnTheFirstTickOfTheDay) {
    const std::int32_t today = ymd(2026, 3, 9);
    // Ages of 31, 30 and 29 days around the limit of 30: a row goes on the day it reaches the
    // limit, so 1 and 2 go and 3 stays.
    store.add(row(1, today - 31, true));
    store.add(row(2, today - 30, true));
    store.add(row(3, today - 29, true));
    store.add(row(4, today - 40, false));       // not completed: kept
    store.add(row(5, 0, false));                // a task being created (its reserved row): kept
    store.add(row(6, today - 90, true, false)); // enabled: not history
    // Script steps per task ID. Those of the deleted tasks 1 and 2 go with them, while 3 and 4
    // keep theirs.
    store.steps = {{1, 3}, {2, 1}, {3, 2}, {4, 5}};

    EXPECT_TRUE(tick());
    EXPECT_EQ(store.deleted, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(store.steps, (std::map<std::int32_t, int>{{3, 2}, {4, 5}}));
    EXPECT_EQ(log.lines, (std::vector<enginetest::LogLine>{{"Checked for tasks needing removal", "History"}}));
    EXPECT_EQ(globals.CheckedHistory, today);
    EXPECT_EQ(holidayStore.passes, 1);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(HistoryExpiryTest, UncompletedRowsGoOnlyWithRemoveUncompleted) {
    const std::int32_t today = ymd(2026, 3, 9);
    store.add(row(1, today - 40, false));
    // A date of 0 lies before any cutoff, so a plain comparison of dates would remove this row
    // too. It has to stay even with RemoveUncompleted on.
    store.add(row(2, 0, false));
    globals.RemoveUncompleted = 1;
    tick();
    EXPECT_EQ(store.deleted, std::vector<std::int32_t>{1});
}

TEST_F(HistoryExpiryTest, OncePerDayThoughOfferedEveryThirtyTicks) {
    const std::int32_t today = ymd(2026, 3, 9);
    store.add(row(1, today - 30, true));
    int worked = 0;
    // 300 ticks bring 10 offers, at ticks 1, 31 and on to 271, and only the first does any work.
    // At a second each they take five minutes, so the date does not change.
    for (int i = 0; i < 300; ++i) {
        worked += tick();
        clock.advance(100);
    }
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(log.lines.size(), 1u);

    store.add(row(2, today - 29, true)); // 30 days old tomorrow
    // One second into the new day the cutoff has moved by one, which brings row 2 to 30 days.
    // Thirty ticks contain exactly one offer.
    clock.set(today + 1, hm(0, 0, 1));
    for (int i = 0; i < 30; ++i)
        worked += tick();
    EXPECT_EQ(worked, 2);
    EXPECT_EQ(store.deleted, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(HistoryExpiryTest, AHundredThousandRowsAreSpreadOverTicksOneBatchAtATime) {
    const std::int32_t today = ymd(2026, 3, 9);
    constexpr int kRows = 100000;
    // Ages run from 31 to 430 days, so completion alone decides: 90,000 rows go, and 10,000 stay
    // along with the 50 young ones, 10,050 in total.
    for (int id = 1; id <= kRows; ++id)
        store.add(row(id, today - 31 - id % 400, id % 10 != 0)); // one in ten not completed: kept
    for (int id = kRows + 1; id <= kRows + 50; ++id)
        store.add(row(id, today - 5, true)); // young: kept

    counterB = 0;
    const int ticks = runPass();
    EXPECT_EQ(store.deleted.size(), 90000u);
    EXPECT_EQ(store.rows.size(), 10050u);
    EXPECT_GE(ticks, static_cast<int>(kRows / engine::kHistoryBatchRows));
    // One batch per tick: no tick was left idle and none ran two.
    EXPECT_EQ(store.batches, ticks);
    // No call read more than a batch, nor deleted more than it read.
    EXPECT_EQ(store.mostRead, static_cast<std::int64_t>(engine::kHistoryBatchRows));
    EXPECT_LE(store.mostTouched, static_cast<std::int64_t>(2 * engine::kHistoryBatchRows));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(holidayStore.passes, 1);
}

TEST_F(HistoryExpiryTest, BatchesReadAtMostABatchOfRows) {
    const std::int32_t today = ymd(2026, 3, 9);
    // Uncompleted rows are kept, so the walk has to move on by position. If it read from the start
    // again, it would meet the same rows each time and never finish.
    for (int id = 1; id <= 2000; ++id)
        store.add(row(id, today - 40, false)); // all kept: every batch reads only
    counterB = 0;
    const int ticks = runPass();
    EXPECT_EQ(store.mostRead, static_cast<std::int64_t>(engine::kHistoryBatchRows));
    // The one tick more is the batch that finds fewer rows than it asked for, or none, and so ends
    // the pass.
    EXPECT_EQ(ticks, 2000 / static_cast<int>(engine::kHistoryBatchRows) + 1);
    EXPECT_TRUE(store.deleted.empty());
}

TEST_F(HistoryExpiryTest, ABusyFileDelaysTheBatchToTheNextTick) {
    store.add(row(1, ymd(2026, 1, 1), true));
    store.busy = true;
    counterB = 0;
    EXPECT_FALSE(tick());
    // The pass stays active although nothing was done, and that brings the retry on the next tick;
    // otherwise it would wait for the next offer, 30 ticks on.
    EXPECT_TRUE(history.HistoryPassActive());
    store.busy = false;
    EXPECT_TRUE(tick());
    EXPECT_EQ(store.deleted, std::vector<std::int32_t>{1});
}

TEST_F(HistoryExpiryTest, FailuresAreShownAndTheWalkGoesOnPastAFailedDelete) {
    store.add(row(1, ymd(2026, 1, 1), true));
    store.add(row(2, ymd(2026, 1, 2), true));
    // The delete of row 1 fails. The walk must still reach row 2, and the failure is kept until
    // the batch is over, so that no message box is open while the file is held.
    store.failErase = {1};
    tick();
    EXPECT_EQ(store.deleted, std::vector<std::int32_t>{2});
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Access Denied error while removing history");
    EXPECT_EQ(box.shown[0].title, "Cannot Remove History");
    EXPECT_FALSE(store.inBatch); // shown after the batch ended

    // Today's pass is finished, so a new date is needed to start another. This time reading itself
    // fails, which gives one more message and ends the pass instead of trying again on each tick.
    clock.set(ymd(2026, 3, 10), 1);
    store.failReads = true;
    counterB = 0;
    tick();
    EXPECT_FALSE(history.HistoryPassActive());
    EXPECT_EQ(box.shown.size(), 2u);
}

TEST_F(HistoryExpiryTest, WithoutExpiryNothingIsDeletedButTheHolidaysStillRollOnceADay) {
    // Zero switches expiry off, so even a row from 2020 stays and no batch is opened. The 90 ticks
    // hold three offers, yet the holidays roll once: the daily mark is set without expiry as well.
    globals.HistoryExpires = 0;
    store.add(row(1, ymd(2020, 1, 1), true));
    for (int i = 0; i < 90; ++i)
        EXPECT_FALSE(tick());
    EXPECT_TRUE(store.deleted.empty());
    EXPECT_EQ(store.batches, 0);
    EXPECT_EQ(holidayStore.passes, 1);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace

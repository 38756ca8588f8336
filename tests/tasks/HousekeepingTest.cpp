/*
 * Checks the housekeeping actions: rescheduling tasks past a given moment, clearing tasks by flag,
 * removing steps without a task, assigning a user to tasks and emptying the to-do list. Rules for
 * a single task run on records in memory, with a store that knows no holidays and a sink that
 * collects messages. Actions on whole tables run on rows written beforehand and are judged by
 * reading the tables back. Days are whole numbers; times are hundredths of a second counted from 1
 * at midnight, and 0 means no time.
 */
#include "tasks/HousekeepingActions.h"
#include "tasks/RescheduleAllTasks.h"

#include "TaskEditorFixture.h"
#include "runtime/Date.h"
#include "runtime/SqliteFile.h"
#include "runtime/Transaction.h"
#include "schedule/NextOccurrence.h"
#include "schedule/TaskWords.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>

using testsupport::byValue;

namespace {

// Twelve hours of 360000 hundredths each, plus 1 because midnight itself is 1.
constexpr std::int32_t Noon = 12 * 360000 + 1;

// Keeps each message as "title: text", so a test can require silence or print whatever came up
// unexpectedly.
class Messages final : public engine::MessageSink {
public:
    void show(std::string_view text, std::string_view title) override {
        shown.push_back(std::string(title) + ": " + std::string(text));
    }
    std::vector<std::string> shown;
};

// No holidays, no other rows: enough for rules without shifted copies.
class NoStore final : public engine::ScheduleStore {
public:
    bool isHoliday(std::int32_t) override { return false; }
    bool fetchSchedule(std::int32_t, data::SCHEDULE&) override { return false; }
    bool deleteSchedule(std::int32_t) override { return false; }
    // Stores nothing and answers 0, which is no task's number. A rule that moves a run to another
    // day by means of a copy needs a real store instead.
    std::int32_t insertSchedule(data::SCHEDULE&, std::int32_t) override { return 0; }
    void deleteScriptSteps(std::int32_t) override {}
    void copyScriptSteps(std::int32_t, std::int32_t) override {}
};

// Builds a task with every field not set here zero or empty: not completed, not disabled, no
// expiry and no weekdays chosen. Rules that need weekdays get them from the caller.
data::SCHEDULE task(std::string_view rule, std::int32_t date, std::int32_t time) {
    data::SCHEDULE sch{};
    runtime::setText(sch.TaskType, "Display Message");
    runtime::setText(sch.ScheduleType, rule);
    sch.Date = date;
    sch.Time = time;
    sch.Every = 1;
    return sch;
}

// "Custom" is the rule that repeats by a count and a unit, so both are set here; the unit must be
// spelled as in "day(s)".
data::SCHEDULE every(int count, std::string_view unit, std::int32_t date, std::int32_t time) {
    data::SCHEDULE sch = task("Custom", date, time);
    sch.Every = count;
    runtime::setText(sch.EveryType, unit);
    return sch;
}

class HousekeepingTest : public taskstest::TaskEditorTest {
protected:
    // Writes the rows in one transaction and answers their numbers.
    std::vector<std::int32_t> store(std::vector<data::SCHEDULE> rows) {
        std::vector<std::int32_t> ids;
        auto& access = files.Access<data::SCHEDULE>();
        access.Open();
        runtime::DataFile& file = files.File<data::SCHEDULE>();
        runtime::Transaction transaction;
        // One commit covers the whole batch, which matters for the test that stores a hundred
        // thousand rows. The file is opened before the transaction begins and closed after the
        // commit.
        transaction.begin({&file}, 5);
        for (data::SCHEDULE& row : rows) {
            // The file adds from the shared record, so the new number appears there and not in the
            // caller's rows. Callers match rows to numbers by their index in the returned list.
            sch() = row;
            EXPECT_EQ(file.addAutoNumbered(data::SCHEDULE::KeyID), runtime::ErrorCode::NoError);
            ids.push_back(byValue(sch().ID));
        }
        transaction.commit();
        access.Close();
        return ids;
    }
    // Keyed by number, so a row can be found again even after its date, and with it its place in a
    // date order, has changed.
    std::map<std::int32_t, data::SCHEDULE> byId() {
        std::map<std::int32_t, data::SCHEDULE> found;
        for (const data::SCHEDULE& row : tasks())
            found[byValue(row.ID)] = row;
        return found;
    }
    Messages messages;
};

TEST_F(HousekeepingTest, RescheduleMovesRepeatingTasksAndLeavesTheRestAlone) {
    const runtime::Moment after{Today + 1, Noon}; // Thursday 23 March 2000
    NoStore none;
    struct Case {
        const char* name;
        data::SCHEDULE row;
        tasks::Rescheduled outcome;
        std::int32_t date, time;
    };
    data::SCHEDULE completed = task("Yearly", Today - 3, Now);
    completed.Completed = 1;
    data::SCHEDULE hotKey = task("Day of Week", Today, Now);
    runtime::setText(hotKey.TaskType, "Hot Key");
    data::SCHEDULE expired = every(1, "day(s)", Today - 10, Now);
    expired.ExpiryDate = Today;
    expired.ExpiryTime = Now;
    // Ten weeks back from Today + 70 is Today, which is before the moment, so the first weekly run
    // after it is Today + 7.
    data::SCHEDULE weekly = every(1, "week(s)", Today + 70, Now); // far ahead: walked back first
    // The moment is noon on Today + 1. A daily run at Now has already passed that day and goes to
    // Today + 2, while one two minutes after noon still fits on Today + 1. Untouched and ended
    // tasks keep their date and time; the expired one ran out on Today, before the moment.
    const Case cases[] = {
        {"daily, behind", every(1, "day(s)", Today - 5, Now), tasks::Rescheduled::Moved, Today + 2, Now},
        {"daily, after noon", every(1, "day(s)", Today - 5, Noon + 12000), tasks::Rescheduled::Moved, Today + 1,
         Noon + 12000},
        {"weekly, ahead", weekly, tasks::Rescheduled::Moved, Today + 7, Now},
        // A run every minute 400 days ahead: 576000 steps back, no guard stops it.
        {"every minute", every(1, "minute(s)", Today + 400, Noon + 100), tasks::Rescheduled::Moved, Today + 1,
         Noon + 100},
        {"once", task("Once", Today - 1, Now), tasks::Rescheduled::Untouched, Today - 1, Now},
        {"no time", task("Yearly", Today, 0), tasks::Rescheduled::Untouched, Today, 0},
        {"completed", completed, tasks::Rescheduled::Untouched, Today - 3, Now},
        {"hot key", hotKey, tasks::Rescheduled::Untouched, Today, Now},
        {"expired", expired, tasks::Rescheduled::Ended, Today - 10, Now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RescheduleTask changes the record in place, so each case works on a copy.
        data::SCHEDULE row = c.row;
        const tasks::Rescheduled outcome = tasks::RescheduleTask(row, after, none, messages);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(byValue(row.Date), c.date);
        EXPECT_EQ(byValue(row.Time), c.time);
        // Nothing ends up done while the scheduler would still run it.
        EXPECT_TRUE(outcome == tasks::Rescheduled::Untouched || !row.Completed || row.Disabled);
    }
    // None of these rules should have anything to report, so each message collected becomes a
    // failure that shows its text.
    for (const std::string& shown : messages.shown)
        ADD_FAILURE() << shown;
}

TEST_F(HousekeepingTest, RescheduleRedoesTheRunsExceptionsWarningAndSkipMark) {
    NoStore none;
    data::SCHEDULE row = every(1, "day(s)", Today - 5, Now);
    row.SkipNextTime = 1; // belonged to the old run
    // The warning comes one day and one minute before the run (6000 hundredths are a minute). The
    // same lead must be kept when the run moves.
    row.AdvanceWarnDate = Today - 6;
    row.AdvanceWarnTime = Now - 6000;
    row.AdvanceWarned = 1;
    row.ExceptWeekends = 1;
    runtime::setText(row.ShiftType, "Skip (to next valid day)");
    // After Friday noon the next daily run is Saturday 25 March: a weekend day, so it is marked to skip.
    EXPECT_EQ(tasks::RescheduleTask(row, {Today + 2, Noon}, none, messages), tasks::Rescheduled::Moved);
    // Friday's run at Now is already past at noon, so the next is Saturday, Today + 3. The warning
    // follows to Today + 2 and counts as not yet given.
    EXPECT_EQ(byValue(row.Date), Today + 3);
    EXPECT_EQ(row.SkipNextTime, 1);
    EXPECT_EQ(byValue(row.AdvanceWarnDate), Today + 2);
    EXPECT_EQ(byValue(row.AdvanceWarnTime), Now - 6000);
    EXPECT_EQ(row.AdvanceWarned, 0);
    // On a weekday the skip mark is gone.
    EXPECT_EQ(tasks::RescheduleTask(row, {Today + 4, Noon}, none, messages), tasks::Rescheduled::Moved);
    // The same record goes in again, still marked to skip. From Sunday noon the next run is Monday
    // 27 March, Today + 5, and the mark has to be cleared.
    EXPECT_EQ(byValue(row.Date), Today + 5);
    EXPECT_EQ(row.SkipNextTime, 0);
}

// The limit is 6000 hundredths, one minute, and it must hold across midnight. In the last case
// 8639000 is about ten seconds before midnight, so the first instant of tomorrow is still too
// close although its date is later.
TEST_F(HousekeepingTest, TheDateWindowTakesOnlyAMomentAMinuteAhead) {
    const runtime::Moment now{Today, Now};
    EXPECT_FALSE(tasks::FarEnoughAhead({Today, Now + 3000}, now)); // thirty seconds
    EXPECT_TRUE(tasks::FarEnoughAhead({Today, Now + 12000}, now)); // two minutes
    EXPECT_TRUE(tasks::FarEnoughAhead({Today + 1, 1}, now));
    // Late yesterday evening is in the past: the date decides before the time of day does.
    EXPECT_FALSE(tasks::FarEnoughAhead({Today - 1, 8000000}, now));
    // Just before midnight a minute ahead is tomorrow.
    EXPECT_FALSE(tasks::FarEnoughAhead({Today + 1, 1}, {Today, 8639000}));
}

// 10^5 tasks of every rule, rescheduled in the file, against the next-run computation run on each by itself.
TEST_F(HousekeepingTest, RescheduleAllOverAHundredThousandTasksMatchesTheComputationTaskByTask) {
    constexpr int Count = 100000;
    // The fixed seed gives the same rows on every run, so a failure reported with its row number
    // can be repeated. Adding or removing a draw changes all rows after it.
    std::mt19937 random(29);
    // Gives a number from 0 to n - 1.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* units[] = {"minute(s)", "hour(s)", "day(s)", "week(s)", "month(s)", "year(s)"};
    std::vector<data::SCHEDULE> rows;
    rows.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        // Dates run from Today - 1000 to Today + 999, so many rows lie on either side of the
        // moment and both walking back and moving on are exercised.
        const std::int32_t date = Today - 1000 + pick(2000);
        // From 1 to 8640000, a full day. It is never 0, which would mean no time; that case is set
        // on purpose further down.
        const std::int32_t time = 1 + pick(8640000);
        data::SCHEDULE row;
        // Values 0 to 4 pick the named rules; 5 to 8, four in nine, fall to the custom rule with a
        // count of 1 to 5 and one of the six units.
        switch (pick(9)) {
        case 0:
            row = task("Once", date, time);
            break;
        case 1:
            row = task("Day of Week", date, time);
            // Monday is set in each such row, so the rule has at least one day to land on.
            row.Monday = 1;
            row.Friday = pick(2);
            break;
        case 2:
            row = task("Day of Month", date, time);
            row.Tuesday = 1;
            row.Every2nd = 1;
            row.LastDayofMonth = pick(4) == 0;
            break;
        case 3:
            row = task("Monthly", date, time);
            runtime::setText(row.MonthRepeat, pick(2) ? "Twice - 1st, 15th" : "Once");
            break;
        case 4:
            row = task("Yearly", date, time);
            break;
        default:
            row = every(1 + pick(5), units[pick(6)], date, time);
        }
        // One row in twenty gets each of the four special states; the other sixteen stay ordinary.
        switch (pick(20)) {
        case 0:
            row.Completed = 1;
            break;
        case 1:
            runtime::setText(row.TaskType, "Hot Key");
            break;
        case 2:
            row.Time = 0;
            break;
        case 3: // an expiry that falls before or after the moment
            // The expiry falls from Today to Today + 59, while the moment is Today + 30, so some
            // of these tasks end and others may still run.
            row.ExpiryDate = Today + pick(60);
            row.ExpiryTime = Now;
            break;
        default:
            break;
        }
        rows.push_back(row);
    }
    // The rows are passed by copy, so the local list keeps the state before the run for the
    // comparison below.
    const std::vector<std::int32_t> ids = store(rows);
    const runtime::Moment after{Today + 30, Noon};

    const tasks::RescheduleCount count = tasks::RescheduleAllTasks(files, after, driver.dialogs(), messages);
    EXPECT_EQ(count.read, Count);
    EXPECT_FALSE(count.failed);
    EXPECT_FALSE(count.cancelled);

    const std::map<std::int32_t, data::SCHEDULE> stored = byId();
    ASSERT_EQ(stored.size(), std::size_t(Count));
    // The comparison has its own sink, so its messages cannot mix with those of the real run,
    // which must have none.
    Messages alone;
    std::int64_t moved = 0, ended = 0;
    for (int i = 0; i < Count; ++i) {
        const data::SCHEDULE& before = rows[std::size_t(i)];
        data::SCHEDULE expected = before;
        expected.ID = ids[std::size_t(i)];
        // The same tasks that must stay untouched in the small test are left out here: no date or
        // time, completed, hot key or "Once".
        const bool repeats = before.Date != 0 && before.Time != 0 && !before.Completed &&
                             runtime::text(before.TaskType) != "Hot Key" &&
                             runtime::text(before.ScheduleType) != "Once";
        if (repeats) {
            // Going back comes first, as moving on alone would leave a task far ahead where it is.
            // There is no pass limit because a task running every minute and 969 days ahead needs
            // about 1.4 million steps.
            engine::PreviousOccurrence(expected, after.date, after.time, alone, engine::kNoPassLimit);
            engine::NextOccurrence(expected, after.date, after.time, alone);
            // The computation marks a task completed when no run is left. The file run then keeps
            // the old date and time and disables the task, so the expected row is set the same
            // way.
            if (expected.Completed) {
                expected.Date = before.Date;
                expected.Time = before.Time;
                expected.Disabled = 1;
                ++ended;
            } else {
                ++moved;
            }
        }
        const data::SCHEDULE& row = stored.at(expected.ID);
        SCOPED_TRACE(std::string(runtime::text(before.ScheduleType)) + " " +
                     std::string(runtime::text(before.EveryType)) + " #" + std::to_string(i));
        ASSERT_EQ(byValue(row.Date), byValue(expected.Date));
        ASSERT_EQ(byValue(row.Time), byValue(expected.Time));
        ASSERT_EQ(row.Completed, expected.Completed);
        ASSERT_EQ(row.Disabled, expected.Disabled);
        // A task completed by this run must also be disabled. Those that were completed beforehand
        // are exempt, since the run leaves them alone.
        ASSERT_FALSE(row.Completed && !row.Disabled && !before.Completed);
        if (repeats && !expected.Completed) {
            ASSERT_GT(runtime::CompareDateTime(row.Date, row.Time, after.date, after.time), 0);
        }
    }
    EXPECT_LE(count.moved, moved + ended); // a row already at its first run after the moment is not written
    // An ended task always changes, as its flags are set, so each one must be among the rows
    // written.
    EXPECT_GE(count.moved, ended);
    // Guards the test itself: about three rows in four repeat, so far fewer moved rows would mean
    // that the comparison had little to compare.
    EXPECT_GT(moved, Count / 2);
    EXPECT_GT(ended, 0);
    EXPECT_TRUE(messages.shown.empty());

    // The keys over the moved fields, set aside during the run, are all there again and in order.
    auto& access = files.Access<data::SCHEDULE>();
    access.Open();
    // The index count needs the SQLite connection itself. The cast to a reference throws if the
    // table is kept in another kind of file.
    auto& table = dynamic_cast<runtime::SqliteFile&>(files.File<data::SCHEDULE>());
    runtime::FileErrorState error;
    {
        runtime::SqliteStatement statement =
            table.connection()->prepare("SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name=?", error);
        ASSERT_TRUE(statement);
        statement.bind(1, std::string_view(table.schema()->table()));
        ASSERT_EQ(statement.step(), SQLITE_ROW);
        // One index per declared key: a lower count means that a key was not put back after the
        // run.
        EXPECT_EQ(statement.integer(0), std::int64_t(data::SCHEDULE::Declaration.keys.size()));
    }
    access.Close();
    // The local list named rows hides the fixture's method, hence this->. Reading along the date
    // key also shows that the rebuilt index holds every row.
    const std::vector<data::SCHEDULE> byDate = this->rows<data::SCHEDULE>(data::SCHEDULE::KeyDate);
    ASSERT_EQ(byDate.size(), std::size_t(Count));
    for (std::size_t i = 1; i < byDate.size(); ++i)
        ASSERT_LE(runtime::CompareDateTime(byDate[i - 1].Date, byDate[i - 1].Time, byDate[i].Date, byDate[i].Time), 0);
}

TEST_F(HousekeepingTest, CancelKeepsWhatWasRescheduled) {
    std::vector<data::SCHEDULE> rows(3000, every(1, "day(s)", Today - 5, Now));
    store(rows);
    // Must be set before the run, which asks the progress dialog on its way whether to stop.
    driver.dialogs().cancelProgressAt(40);
    const tasks::RescheduleCount count =
        tasks::RescheduleAllTasks(files, {Today + 1, Noon}, driver.dialogs(), messages);
    EXPECT_TRUE(count.cancelled);
    EXPECT_GT(count.moved, 0);
    EXPECT_LT(count.read, 3000);
    int movedRows = 0;
    // A moved row lands on Today + 2, since the run on Today + 1 is past at noon; the rest still
    // have Today - 5. The match with the count shows that work done before the cancel was stored.
    for (const data::SCHEDULE& row : tasks())
        movedRows += row.Date == Today + 2;
    EXPECT_EQ(movedRows, count.moved);
}

TEST_F(HousekeepingTest, ClearingTasksTakesTheirStepsAndNoOthers) {
    std::vector<data::SCHEDULE> rows = {every(1, "day(s)", Today, Now), every(1, "day(s)", Today, Now),
                                        every(1, "day(s)", Today, Now), every(1, "day(s)", Today, Now)};
    // The four tasks cover each combination: neither flag, completed only, disabled only and both.
    rows[1].Completed = 1;
    rows[2].Disabled = 1;
    rows[3].Completed = rows[3].Disabled = 1;
    const std::vector<std::int32_t> ids = store(rows);
    for (std::int32_t id : ids)
        for (int sequence = 1; sequence <= 3; ++sequence)
            addStep(id, sequence);

    // Takes the second and fourth tasks. The fourth goes although it is also disabled, and the six
    // steps of the two go with them.
    EXPECT_EQ(tasks::ClearTasks(files, tasks::TaskFlag::Completed, driver.dialogs()), 2);
    std::vector<std::int32_t> left;
    for (const data::SCHEDULE& row : tasks())
        left.push_back(byValue(row.ID));
    EXPECT_EQ(left, (std::vector<std::int32_t>{ids[0], ids[2]}));
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{ids[0], ids[0], ids[0], ids[2], ids[2], ids[2]}));

    // Only the third task is left with this flag, so the count is 1 and not 2.
    EXPECT_EQ(tasks::ClearTasks(files, tasks::TaskFlag::Disabled, driver.dialogs()), 1);
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{ids[0], ids[0], ids[0]}));
}

TEST_F(HousekeepingTest, VerifyLinksRemovesExactlyTheStepsOfTasksThatAreGone) {
    const std::vector<std::int32_t> ids = store({every(1, "day(s)", Today, Now), every(1, "day(s)", Today, Now)});
    // Of the six steps, two belong to a number above the last one given out and one to number 0;
    // those three have no task. The growing sequence number keeps the steps of one owner apart.
    for (std::int32_t owner : {ids[0], ids[1], ids[1], ids[1] + 7, ids[1] + 7, 0})
        addStep(owner, int(stepOwners().size()) + 1);
    EXPECT_EQ(tasks::VerifyLinks(files, driver.dialogs()), 3);
    EXPECT_EQ(stepOwners(), (std::vector<std::int32_t>{ids[0], ids[1], ids[1]}));
    // A second pass finds nothing, so the first removed all of them at once.
    EXPECT_EQ(tasks::VerifyLinks(files, driver.dialogs()), 0);
}

TEST_F(HousekeepingTest, AssigningTheUserTwiceAddsOneRowPerDatedTask) {
    data::SCHEDULE skipped = every(1, "day(s)", Today + 3, Now);
    skipped.SkipNextTime = 1;
    skipped.AdvanceWarnDate = Today + 2;
    skipped.Disabled = 1;
    // The third task has no date and gets no row, so each user gets two rows from three tasks.
    const std::vector<std::int32_t> ids = store({every(1, "day(s)", Today, Now), skipped, task("Yearly", 0, 0)});
    EXPECT_EQ(tasks::AssignCurrentUserToAllTasks(files, "anna", driver.dialogs()), 2);
    // Anna's rows exist already and must not be doubled, while a different user still gets a full
    // set.
    EXPECT_EQ(tasks::AssignCurrentUserToAllTasks(files, "anna", driver.dialogs()), 0);
    EXPECT_EQ(tasks::AssignCurrentUserToAllTasks(files, "ben", driver.dialogs()), 2);
    const std::vector<data::QVUSD> details = rows<data::QVUSD>(data::QVUSD::KeyID);
    ASSERT_EQ(details.size(), 4u);
    const data::QVUSD& anna = details[2]; // the second task, anna first by name
    EXPECT_EQ(byValue(anna.ID), ids[1]);
    EXPECT_EQ(runtime::text(anna.User), "anna");
    // The new row takes over the task's date, skip mark, warning date and disabled flag, but
    // starts without a last run.
    EXPECT_EQ(byValue(anna.Date), Today + 3);
    EXPECT_EQ(anna.SkipNextTime, 1);
    EXPECT_EQ(byValue(anna.AdvanceWarnDate), Today + 2);
    EXPECT_EQ(anna.Disabled, 1);
    EXPECT_EQ(byValue(anna.LastRunDate), 0);
}

TEST_F(HousekeepingTest, ClearingTheToDoListEmptiesIt) {
    auto& access = files.Access<data::TODO>();
    access.Open();
    for (const char* item : {"Paint the fence", "Call the plumber"}) {
        // Emptied for each item, so that nothing of the previous one is carried over.
        files.record<data::TODO>() = {};
        runtime::setText(files.record<data::TODO>().ToDo, item);
        files.File<data::TODO>().add();
    }
    access.Close();
    // The table is closed again at this point, so the action has to open it by itself.
    EXPECT_TRUE(tasks::ClearToDoList(files, driver.dialogs()));
    EXPECT_TRUE(rows<data::TODO>(data::TODO::KeyToDo).empty());
}

} // namespace

/*
 * Checks how PrepareScheduleRecord completes a task record: the command, description, category,
 * numbers and change stamp it fills in, and which values already set it leaves alone. Each test
 * builds a cleared record with task(), hands it by reference to prepare() and then reads the same
 * record. The clock stands still at 5 March 2025, 14:30, so dates and stamps can be compared
 * exactly. The store and the message sink are fakes, new for each test; the last test reads them
 * to find the copy made for a shifted run.
 */
#include "schedule/PrepareScheduleRecord.h"
#include "schedule/TaskReservations.h"
#include "schedule/TaskWords.h"

#include "support/EngineFakes.h"

#include "runtime/Date.h"
#include "runtime/FixedClock.h"
#include "runtime/FixedText.h"
#include "runtime/PictureSettings.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

using testsupport::byValue;

using namespace tasks;
using runtime::setText;
using runtime::text;

namespace {

const std::int32_t kToday = runtime::makeDate(3, 5, 2025);
const std::int32_t kNow = runtime::makeTime(14, 30);

class PrepareScheduleRecordTest : public ::testing::Test {
protected:
    // setCurrent is static, so picture settings left by another test would carry over; default
    // ones keep the date in a description in the form MAR 5,2025.
    PrepareScheduleRecordTest() { runtime::PictureSettings::setCurrent(runtime::PictureSettings()); }

    // The number 42 comes back in the checks, as the OriginalID of a task that had none and in the
    // description "Hot Key 42".
    data::SCHEDULE task(std::string_view type, std::string_view command = {}) {
        data::SCHEDULE sch{};
        data::clearRecord(sch);
        sch.ID = 42;
        setText(sch.TaskType, type);
        setText(sch.Command, command);
        return sch;
    }
    void prepare(data::SCHEDULE& sch, std::string_view message = {}, std::string_view user = "jsmith") {
        PrepareScheduleRecord(sch, message, {clock, user, "d3", store, messages});
    }

    runtime::FixedClock clock{kToday, kNow};
    enginetest::FakeScheduleStore store;
    enginetest::RecordingSink messages;
};

struct TypeCase {
    const char* type;
    const char* command;
    const char* message;
    const char* preparedCommand;
    const char* description;
};

TEST_F(PrepareScheduleRecordTest, EachTaskTypeGetsItsCommandAndDescription) {
    // Run Program, Both and Hot Key turn an empty command into N/A, the other types leave it
    // empty, and n/a in small letters counts as no command too. The long reminder ends at 40
    // characters, 10 of "Reminder: " and 30 of the message.
    const TypeCase cases[] = {
        {"Run Program", "", "", "N/A", "Script: MAR 5,2025"},
        {"Run Program", "n/a", "", "n/a", "Script: MAR 5,2025"},
        {"Run Program", "/usr/bin/backup --all", "", "/usr/bin/backup --all", "Run: /usr/bin/backup --all"},
        {"Both", "", "Take a break", "N/A", "Message/Run Program"},
        {"Both", "xclock", "", "xclock", "Message/Run Program"},
        {"Display Message", "", "Call the bank", "", "Message: Call the bank"},
        {"None", "", "Dentist at four", "", "Reminder: Dentist at four"},
        {"None", "", "Renew the car insurance before the end of the month", "",
         "Reminder: Renew the car insurance before"},
        {"None", "", "First line\r\nSecond line", "", "Reminder: First line"},
        {"Hot Key", "", "", "N/A", "Hot Key 42"},
        {"Something else", "", "", "", "Message/Run Program"},
    };
    for (const TypeCase& c : cases) {
        data::SCHEDULE sch = task(c.type, c.command);
        prepare(sch, c.message);
        EXPECT_EQ(text(sch.Command), c.preparedCommand) << c.type << " / " << c.command;
        EXPECT_EQ(text(sch.Description), c.description) << c.type << " / " << c.command;
        EXPECT_LE(text(sch.Description).size(), sizeof sch.Description);
    }
}

TEST_F(PrepareScheduleRecordTest, WhatIsSetIsKept) {
    data::SCHEDULE sch = task("Run Program", "backup");
    setText(sch.Description, "Nightly backup");
    setText(sch.Category, "Work");
    sch.OriginalID = 7;
    prepare(sch);
    EXPECT_EQ(text(sch.Description), "Nightly backup");
    EXPECT_EQ(text(sch.Category), "Work");
    EXPECT_EQ(byValue(sch.OriginalID), 7);
}

// A reservation row read back into a window and saved is a task of its own.
TEST_F(PrepareScheduleRecordTest, AReservationsMarkGivesWayToTheTasksNumber) {
    data::SCHEDULE sch = task("Run Program", "backup");
    sch.OriginalID = ReservedTaskMark;
    prepare(sch);
    EXPECT_EQ(byValue(sch.OriginalID), 42);
}

TEST_F(PrepareScheduleRecordTest, DefaultsAndTheChangeStamp) {
    data::SCHEDULE sch = task("Display Message");
    prepare(sch, "Hello", std::string(40, 'u'));
    EXPECT_EQ(text(sch.Category), DefaultCategory);
    EXPECT_EQ(byValue(sch.OriginalID), 42);
    // Of the 40 characters passed as the user, the first 30 are stored.
    EXPECT_EQ(text(sch.NetworkUser), std::string(30, 'u'));
    EXPECT_EQ(byValue(sch.LastChangeDate), kToday);
    EXPECT_EQ(byValue(sch.LastChangeTime), kNow);
}

TEST_F(PrepareScheduleRecordTest, TheNextRunIsMovedOffExceptionDays) {
    // A daily task whose next run falls on Saturday 8 March 2025, with weekends excepted and shifted to the next
    // valid day: the run is skipped and a one-time copy is stored for Monday.
    data::SCHEDULE sch = task("Display Message");
    setText(sch.ScheduleType, RuleCustom);
    sch.Every = 1;
    setText(sch.EveryType, UnitDays);
    sch.Date = runtime::makeDate(3, 8, 2025);
    sch.Time = kNow;
    sch.ExceptWeekends = 1;
    setText(sch.ShiftType, ShiftNextDay);
    store.put(sch);
    prepare(sch, "Stand-up");
    EXPECT_EQ(sch.SkipNextTime, 1);
    ASSERT_NE(byValue(sch.ExceptionLink), 0);
    // The assertion ends the test when the copy is missing, since operator[] below would add an
    // empty row and compare its date.
    ASSERT_EQ(store.rows.count(byValue(sch.ExceptionLink)), 1u);
    EXPECT_EQ(byValue(store.rows[byValue(sch.ExceptionLink)].Date), runtime::makeDate(3, 10, 2025));
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace

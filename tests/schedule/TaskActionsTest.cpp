/*
 * Checks what happens when a user runs or snoozes a task from a list. Each test adds a row through
 * the fixture, loads it into a second file set that plays the list, calls the action on that set,
 * and then looks at the recorded messages, sounds and programs and at the stored rows. Rows are
 * compared whole with a snapshot taken before the action, so a change to a field no test names
 * still fails. The last test goes on to a scheduler tick, to see a snoozed copy run.
 */
#include "TickFixture.h"
#include "support/PackedField.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::byValue;

using namespace enginetest;
using runtime::text;

namespace {

// Compares every byte, including what follows the text inside a fixed-size field, so an expected
// row has to start as a copy of a stored one.
bool sameRow(const data::SCHEDULE& a, const data::SCHEDULE& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The task actions as a schedule list calls them: on the task it loaded into its own files.
class TaskActionsTest : public TickTest {
protected:
    TaskActionsTest() {
        // The checks here are EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow.
        list.Init();
        EXPECT_EQ(list.Access<data::SCHEDULE>().Open(), runtime::Level::Benign);
        launcher.addProgram("report.sh", "/srv/bin/report.sh");
    }
    ~TaskActionsTest() override { list.Access<data::SCHEDULE>().Close(); }

    // The list's highlighted row, loaded.
    void load(std::int32_t id) {
        // The key goes into the record buffer before the fetch by ID. A failed ASSERT leaves only
        // this helper: the test is marked failed but its body runs on.
        list.record<data::SCHEDULE>().ID = id;
        ASSERT_EQ(list.Access<data::SCHEDULE>().Fetch(data::SCHEDULE::KeyID), runtime::Level::Benign);
    }

    data::QvFileSet list{errors, clock, *globals};
};

struct PerformCase {
    const char* name;
    const char* type;
    bool alarm;
    const char* alarmFile;
    bool message, program;
    // The sounds expected, in playing order; empty when the task must stay silent.
    std::vector<std::string> sounds;
};

// The fixture already derives from the gtest base class, so only the parameter interface is added.
class PerformTaskTest : public TaskActionsTest, public ::testing::WithParamInterface<PerformCase> {};

TEST_P(PerformTaskTest, RunsTheTaskByItsTypeAndLeavesItsScheduleAlone) {
    const PerformCase& c = GetParam();
    // First due tomorrow, so the task runs here because it was asked for and not because its time
    // has come.
    data::SCHEDULE t = make("Report", c.type, every(1, "day(s)", Today + 1, Now));
    runtime::setText(t.Command, "report.sh --week");
    runtime::setText(t.Path, "/srv/reports");
    t.Alarm = c.alarm;
    runtime::setText(t.AlarmFile, c.alarmFile);
    const std::int32_t id = add(t, "Weekly figures");
    // Taken after the add, so that it holds the row as stored, with its ID.
    const data::SCHEDULE before = *row(id);
    load(id);

    tick.PerformTask(list);

    EXPECT_EQ(sound.played, c.sounds);
    if (c.message) {
        ASSERT_EQ(display.shown.size(), 1u);
        EXPECT_EQ(display.shown[0].text, "Weekly figures");
        EXPECT_EQ(display.shown[0].title, "Report");
    } else {
        EXPECT_TRUE(display.shown.empty());
    }
    if (c.program) {
        ASSERT_EQ(launcher.spawned.size(), 1u);
        // The command's first word is replaced by the path registered for it in the fixture; the
        // rest follows as a separate argument.
        EXPECT_EQ(launcher.spawned[0].arguments, (std::vector<std::string>{"/srv/bin/report.sh", "--week"}));
        EXPECT_EQ(launcher.spawned[0].folder, std::filesystem::path("/srv/reports"));
        EXPECT_EQ(host.queued, (std::vector<std::int32_t>{id})); // the task's script steps follow
    } else {
        EXPECT_TRUE(launcher.spawned.empty());
        EXPECT_TRUE(host.queued.empty());
    }
    const auto after = rows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(sameRow(after[0], before));
}

// The last case names a sound file with Alarm off, which shows that the file name alone plays
// nothing. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Types, PerformTaskTest,
    ::testing::Values(PerformCase{"MessageOnly", "Display Message", false, "", true, false, {}},
                      PerformCase{"ProgramOnly", "Run Program", false, "", false, true, {}},
                      PerformCase{"Both", "Both", false, "", true, true, {}},
                      PerformCase{"SoundFile", "Display Message", true, "bell.oga", true, false, {"bell.oga"}},
                      PerformCase{"Beep", "Run Program", true, "beep", false, true, {"BEEP"}},
                      PerformCase{"SoundOff", "Both", false, "bell.oga", true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SnoozeCase {
    const char* name;
    int choice;        // the menu's answer: 1 to 6 the delays, 7 "Cancel", 0 none
    std::int32_t at;   // the time the menu is shown
    std::int32_t days; // days from today to the copy's date; -1: no copy
    std::int32_t due;  // the copy's time
};

class SnoozeTaskTest : public TaskActionsTest, public ::testing::WithParamInterface<SnoozeCase> {};

TEST_P(SnoozeTaskTest, StoresAOneTimeCopyDueAfterTheChosenDelay) {
    const SnoozeCase& c = GetParam();
    // A history row of a weekly task, snoozed to run once more.
    data::SCHEDULE t = make("Water plants", "Both", every(1, "week(s)", Today - 1, hm(8, 0)));
    runtime::setText(t.Command, "report.sh");
    // The warning, the four flags and the exception link are all set to something other than 0, so
    // that the copy shows whether each was cleared.
    t.AdvanceWarnDate = Today - 2;
    t.AdvanceWarnTime = hm(8, 0);
    t.Completed = 1;
    t.Disabled = 1;
    t.Skipped = 1;
    t.SkipNextTime = 1;
    t.ExceptionLink = 99;
    const std::int32_t id = add(t, "Water the plants");
    addStep(id, 1);
    addStep(id, 2);
    const data::SCHEDULE before = *row(id);
    clock.set(Today, c.at);
    popup.choices = {c.choice};
    load(id);

    tick.SnoozeTask(list);

    // The dash takes no number of its own: six delays come before it, and "Cancel" answers 7.
    EXPECT_EQ(popup.shown,
              (std::vector<std::string>{"5 minutes|10 minutes|30 minutes|1 hour|2 hours|3 hours|-|Cancel"}));
    EXPECT_TRUE(sameRow(*row(id), before));
    EXPECT_EQ(steps(id), (std::vector<std::int32_t>{1, 2}));
    const auto all = rows();
    if (c.days < 0) {
        EXPECT_EQ(all.size(), 1u);
        // Without a copy, the list's buffer must still hold the row it loaded.
        EXPECT_EQ(byValue(list.record<data::SCHEDULE>().ID), id);
        return;
    }
    ASSERT_EQ(all.size(), 2u);
    const data::SCHEDULE& copy = all[1];
    EXPECT_NE(byValue(copy.ID), id);
    EXPECT_EQ(byValue(copy.Date), Today + c.days);
    EXPECT_EQ(byValue(copy.Time), c.due);
    // Otherwise the task whole, made one-time, without a warning, and ready to run.
    data::SCHEDULE expected = before;
    expected.ID = copy.ID;
    expected.Date = copy.Date;
    expected.Time = copy.Time;
    runtime::setText(expected.ScheduleType, "Once");
    expected.AdvanceWarnDate = expected.AdvanceWarnTime = 0;
    expected.Disabled = expected.Completed = expected.Skipped = expected.SkipNextTime = 0;
    expected.ExceptionLink = 0;
    EXPECT_TRUE(sameRow(copy, expected));
    EXPECT_EQ(steps(copy.ID), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(byValue(list.record<data::SCHEDULE>().ID), byValue(copy.ID)); // the buffer holds the copy
}

// The due time is the delay plus one second: 10:00 and 5 minutes give 10:05:01. From 20:59:59,
// three hours and a second reach 0:00 exactly, which already belongs to the next day.
INSTANTIATE_TEST_SUITE_P(Choices, SnoozeTaskTest,
                         ::testing::Values(SnoozeCase{"FiveMinutes", 1, hm(10, 0), 0, hm(10, 5, 1)},
                                           SnoozeCase{"TenMinutes", 2, hm(10, 0), 0, hm(10, 10, 1)},
                                           SnoozeCase{"ThirtyMinutes", 3, hm(10, 0), 0, hm(10, 30, 1)},
                                           SnoozeCase{"OneHour", 4, hm(10, 0), 0, hm(11, 0, 1)},
                                           SnoozeCase{"OneHourAtHalfPastEleven", 4, hm(23, 30), 1, hm(0, 30, 1)},
                                           SnoozeCase{"TwoHours", 5, hm(10, 0), 0, hm(12, 0, 1)},
                                           SnoozeCase{"ThreeHours", 6, hm(10, 0), 0, hm(13, 0, 1)},
                                           SnoozeCase{"ThreeHoursToMidnightExactly", 6, hm(20, 59, 59), 1, hm(0, 0)},
                                           SnoozeCase{"Cancel", 7, hm(10, 0), -1, 0},
                                           SnoozeCase{"NoChoice", 0, hm(10, 0), -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame's data-folder watch, quiet: the tick scans only when the moment it waits for has come.
class QuietFolder final : public engine::ChangeNotification {
public:
    bool signalled() override { return false; }
};

TEST_F(TaskActionsTest, ASnoozedCopyRunsWhenDueThoughTheScanWaitedForALaterTask) {
    QuietFolder folderWatch;
    engine::SchedulerTick watched{{clock, files, store, runner, log, scripts, frame, messages, display, sound, poster,
                                   popup, nullptr, &folderWatch}};
    data::SCHEDULE t = make("Stretch", "Display Message", every(1, "day(s)", Today + 1, Now));
    t.SkipNextTime = 1; // the task's own next run is skipped, not its snoozed copy
    const std::int32_t id = add(t, "Stand up and stretch");
    watched.Tick();
    // Without this the test would prove little: the tick must be waiting for tomorrow before the
    // snooze, so that the copy runs only if the snooze makes it look sooner.
    ASSERT_EQ(watched.nextCheck(), (runtime::Moment{Today + 1, Now}));

    popup.choices = {1};
    load(id);
    watched.SnoozeTask(list);
    // Five minutes and a second on, the very moment the copy falls due.
    clock.set(Today, Now + 5 * runtime::kMinute + runtime::kSecond);
    watched.Tick();

    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].text, "Stand up and stretch");
    EXPECT_EQ(display.shown[0].title, "Stretch");
    // The original keeps its own date; only the copy ran.
    EXPECT_EQ(byValue(row(id)->Date), Today + 1);
}

} // namespace

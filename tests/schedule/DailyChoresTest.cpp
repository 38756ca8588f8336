// The chores as the scheduler tick drives them, over real data files.

#include "ChoreFakes.h"
#include "TickFixture.h"

#include "platform/FakeClipboard.h"
#include "platform/FakeWindowSystem.h"
#include "schedule/DailyChores.h"
#include "support/PackedField.h"
#include "ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

using namespace enginetest;

// Clock times count hundredths of a second: 60 times 100.
constexpr std::int32_t Minute = 6000;

// Hands the chores to a tick of its own as its last service, so that one Tick() both runs due
// tasks and offers the chores their work. The chores use their own file set, choreFiles, over the
// same data: rows added through the fixture's files are found and removed by them.
class DailyChoresTest : public TickTest {
protected:
    DailyChoresTest() {
        EXPECT_EQ(files.Access<data::CONFIGURATION>().Open(), runtime::Level::Benign);
        choreFiles.Init();
    }
    // The body runs before the members are destroyed, so the chores and the tick, declared after
    // choreFiles, still exist here and must not be used again.
    ~DailyChoresTest() override { choreFiles.Kill(); }

    data::QvFileSet choreFiles{errors, clock, *globals};
    ui::ScriptedDialogs dialogs;
    engine::ConfigurationStore configuration{folder.path(), dialogs, folder.path(), folder / "win.ini"};
    DateTranslator translator;
    RecordingSink boxes;
    RecordingViewer viewer;
    platform::FakeClipboard clipboard;
    platform::FakeWindowSystem windows;
    engine::DailyChores chores{{choreFiles, configuration, clock, log, translator, boxes, viewer, clipboard, windows}};
    engine::SchedulerTick ticker{
        {clock, files, store, runner, log, scripts, frame, messages, display, sound, poster, popup, &chores}};
};

TEST_F(DailyChoresTest, ADailyTasksWarningComesOnceADayAndItsHistoryRowsAreNeverWarned) {
    data::SCHEDULE backup = make("Backup", "Display Message", every(1, "day(s)", Today, runtime::makeTime(10, 0)));
    backup.AdvanceWarnDate = Today;
    backup.AdvanceWarnTime = runtime::makeTime(9, 0);
    const std::int32_t id = add(backup, "Insert the tape");

    clock.set(Today, runtime::makeTime(8, 0));
    // The 2880 ticks run from 8:00 today to 7:59 two days on. They pass 9:00 and 10:00 twice, so
    // there are two warnings and two runs, and the third warning, at 9:00, is just not reached.
    for (int minute = 0; minute < 2 * 24 * 60; ++minute) {
        ticker.Tick();
        clock.advance(Minute);
    }

    // Two days: two runs, each warned once an hour before.
    EXPECT_EQ(display.shown.size(), 2u);
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const ShownMessage& box : boxes.shown) {
        EXPECT_EQ(box.title, "Advanced Warning: Backup");
        EXPECT_NE(box.text.find("Insert the tape"), std::string::npos);
    }
    const std::vector<data::SCHEDULE> runs = history();
    ASSERT_EQ(runs.size(), 2u);
    for (const data::SCHEDULE& run : runs)
        EXPECT_EQ(+run.AdvanceWarned, 1); // put out of the scan without a warning
    // The second run moved the warning on to the next day and cleared its mark; without that the
    // warning would come only once in the task's life.
    EXPECT_EQ(+row(id)->AdvanceWarnDate, Today + 2);
    EXPECT_EQ(+row(id)->AdvanceWarned, 0);
}

TEST_F(DailyChoresTest, TheHistoryChoreExpiresOldRunsAndRollsTheHolidays) {
    globals->HistoryExpires = 30;
    // These runs are 40 days old, past the limit of 30, while the recent one, at 3 days, must
    // survive.
    for (int i = 0; i < 1200; ++i) {
        data::SCHEDULE run = make("Old run", "Display Message", task("Once", Today - 40, 100 + i));
        run.Completed = 1;
        run.Disabled = 1;
        add(run);
    }
    data::SCHEDULE recent = make("Recent run", "Display Message", task("Once", Today - 3, 100));
    recent.Completed = 1;
    recent.Disabled = 1;
    const std::int32_t kept = add(recent);

    // Three batches: offered on the first tick, then on every tick while the pass is under way (one offer every
    // thirtieth tick would leave rows behind after 33 ticks).
    for (int i = 0; i < 33; ++i)
        ticker.Tick();
    const std::vector<data::SCHEDULE> left = rows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(byValue(left[0].ID), kept);
    // The flag is what the holiday step leaves behind in the configuration, so it shows that the
    // step ran in the same pass.
    EXPECT_EQ(configuration.GetConfiguration("DEFHOL"), "Y");
    EXPECT_FALSE(chores.HistoryPassActive());
    EXPECT_EQ(globals->CheckedHistory, Today);
}

TEST_F(DailyChoresTest, TheClipboardIsCapturedWhileMonitoring) {
    windows.activate(windows.addWindow("Editor"));
    clipboard.set("Quarterly figures");
    // The text is already on the clipboard, so the empty file is due to the flag alone. Of the two
    // ticks after it is set, the second finds the same text and adds nothing.
    ticker.Tick();
    EXPECT_EQ(choreFiles.File<data::CLIPBOARD>().records(), 0); // monitoring is off
    globals->MonitorClipboard = 1;
    ticker.Tick();
    ticker.Tick();
    EXPECT_EQ(choreFiles.File<data::CLIPBOARD>().records(), 1);
    EXPECT_EQ(chores.clipboardSaver().lastText(), "Quarterly figures");
}

} // namespace

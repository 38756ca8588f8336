/*
 * Works reminder windows through the test driver as a user would and checks what they leave
 * behind: log lines, sounds, and rows in the schedule and to-do files. A window opens either
 * modally, through openModal(), or on a message thread, after which the test waits for the driver
 * to fall idle. Settings in globals, the clock and the message are set before the window opens. A
 * null window() afterwards is the sign that it has closed or never opened, and rows() then reads
 * the stored records back.
 */
#include "schedule/ReminderWindow.h"
#include "schedule/QtReminderWindows.h"

#include "data/QvFileSetFixture.h"
#include "platform/FakeSoundPlayer.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"
#include "ui/WindowTestDriver.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using testsupport::byValue;

namespace {

class ReminderWindowTest : public datatest::QvFileSetTest {
protected:
    // The message is captured through this and read when the window opens, so a test can change
    // its fields up to this call.
    void openModal() {
        driver.start([this] { windows.showModal(message); });
    }
    // Null both when no window is open and when the open one is of another kind, so tests assert
    // on it before using it.
    engine::ReminderWindow* window() { return dynamic_cast<engine::ReminderWindow*>(driver.window()); }

    // Returns the records in the order of the given key, each with its memo 0. Any error code ends
    // the loop, not just the end of the file, so a failed read shows up as missing rows.
    template <class Record> std::vector<std::pair<Record, std::string>> rows(int key) {
        std::vector<std::pair<Record, std::string>> found;
        auto& access = files.Access<Record>();
        access.Open();
        runtime::DataFile& file = files.File<Record>();
        file.set(key);
        while (file.next() == runtime::ErrorCode::NoError)
            found.emplace_back(files.record<Record>(), file.memo(0));
        access.Close();
        return found;
    }

    // The log and the sound outlive the driver, which closes a window still open (its closing is logged).
    enginetest::RecordingLog log;
    platform::FakeSoundPlayer sound;
    ui::WindowTestDriver driver{folder.path()};
    engine::QtReminderWindows windows{log, sound};
    // The two spaces after the file name matter: the log keeps them, while the sound player must
    // get the name without them.
    engine::ReminderMessage message{"Call Anna", "Ring about the quarterly report", "bell.oga  "};
};

TEST_F(ReminderWindowTest, ShowsTheTitleAndMessageTopmostAndCloses) {
    openModal();
    ASSERT_NE(window(), nullptr) << driver.problem();
    EXPECT_EQ(window()->ProcedureName(), "ShowModalMessage");
    EXPECT_EQ(window()->Window()->windowTitle().toStdString(), "Message");
    EXPECT_TRUE(window()->Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(driver.shows("TitleText"), "Call Anna");
    EXPECT_EQ(driver.shows("MessageText"), "Ring about the quarterly report");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], (enginetest::LogLine{"Call Anna bell.oga  ", "Message"}));
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(ReminderWindowTest, ItsClosingIsLoggedWithWhatClosedIt) {
    const std::vector<std::pair<std::string, std::function<bool()>>> closings = {
        {"Close", [&] { return driver.press("CloseButton"); }},
        {"Snooze", [&] { return driver.press("SnoozeButton"); }},
        {"close box", [&] { return driver.closeWindow(); }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        log.lines.clear();
        openModal();
        ASSERT_NE(window(), nullptr) << driver.problem();
        ASSERT_TRUE(close()) << driver.problem();
        EXPECT_EQ(window(), nullptr);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[1], (enginetest::LogLine{"Call Anna (" + how + ")", "Message Closed"}));
    }
}

TEST_F(ReminderWindowTest, TheAlarmRepeatsOnItsTimerUntilItsTimeLimit) {
    struct Case {
        int interval, maxMinutes;
        std::string alarm;
        std::vector<std::string> played; // over three simulated minutes
    };
    // The sound comes once more than the interval has passed. At 60 seconds that is at 61 and 122,
    // and the next, at 183, lies beyond the loop. At 30 seconds a fourth would come at 124, past
    // the limit of 120. Opening the window plays nothing itself, as the case without repeats
    // shows.
    const Case cases[] = {
        {30, 2, "bell.oga  ", {"bell.oga", "bell.oga", "bell.oga"}}, // at 31, 62 and 93 seconds; none past two minutes
        {60, 0, "BEEP", {"BEEP", "BEEP"}},                           // no limit
        {0, 2, "bell.oga", {}},                                      // no repeats
        {30, 2, "", {}},                                             // no sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alarm + " every " + std::to_string(c.interval));
        globals->RepeatAlarmInterval = c.interval;
        globals->MaxAlarmTime = c.maxMinutes;
        message.alarmFile = c.alarm;
        sound.played.clear();
        // The case before left the clock 1180 seconds ahead, 180 from the loop and 1000 after
        // closing.
        clock.set(Today, Now);
        openModal();
        ASSERT_NE(window(), nullptr) << driver.problem();
        // RepeatAlarm is called by hand once for each simulated second and decides from the clock
        // whether to play, so the test need not wait in real time.
        for (int second = 0; second < 180; ++second) {
            clock.advance(100);
            window()->RepeatAlarm();
        }
        EXPECT_EQ(sound.played, c.played);
        EXPECT_NE(window(), nullptr); // the window stays after the repeats end
        ASSERT_TRUE(driver.press("CloseButton"));
        // A jump of 1000 seconds is longer than any interval above, so an alarm still alive would
        // sound while the driver empties its events.
        clock.advance(100000);
        driver.waitIdle();
        EXPECT_EQ(sound.played, c.played); // closed: no more sound
    }
}

TEST_F(ReminderWindowTest, SnoozeAddsAOneTimeTaskAndCloses) {
    // An interval of 0 stands for ten minutes: 10 * 60 * 100 is 60000 hundredths of a second.
    // Fifteen minutes give 90000.
    for (const auto& [minutes, hundredths] : {std::pair{0, 60000}, std::pair{15, 90000}}) {
        globals->SnoozeInterval = minutes;
        openModal();
        ASSERT_TRUE(driver.press("SnoozeButton")) << driver.problem();
        EXPECT_EQ(window(), nullptr);
        const auto tasks = rows<data::SCHEDULE>(data::SCHEDULE::KeyCategory);
        ASSERT_FALSE(tasks.empty());
        // The second pass finds two snoozed tasks and relies on the key placing the newer one
        // last.
        const auto& [task, text] = tasks.back();
        EXPECT_EQ(runtime::text(task.TaskType), "Display Message");
        EXPECT_EQ(runtime::text(task.Category), "Snooze");
        EXPECT_EQ(runtime::text(task.Description), "Call Anna");
        EXPECT_EQ(runtime::text(task.ScheduleType), "Once");
        EXPECT_EQ(byValue(task.Date), Today);
        EXPECT_EQ(byValue(task.Time), Now + hundredths);
        EXPECT_EQ(task.SkipIfMissed, 1);
        EXPECT_EQ(task.Alarm, 1);
        EXPECT_EQ(text, "Ring about the quarterly report");
    }
    EXPECT_EQ(rows<data::SCHEDULE>(data::SCHEDULE::KeyCategory).size(), 2u);
}

TEST_F(ReminderWindowTest, SnoozeLateInTheDayFallsOnTomorrow) {
    // One second before midnight plus ten minutes is 8699900, past the 8640000 of a day. The day
    // is taken off the time, leaving 59900, and added to the date.
    clock.set(Today, 8640000 - 100);
    openModal();
    ASSERT_TRUE(driver.press("SnoozeButton")) << driver.problem();
    const auto tasks = rows<data::SCHEDULE>(data::SCHEDULE::KeyCategory);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(byValue(tasks[0].first.Date), Today + 1);
    EXPECT_EQ(byValue(tasks[0].first.Time), 60000 - 100);
}

TEST_F(ReminderWindowTest, ToDoAddsTheMessageAndTheWindowStays) {
    openModal();
    // The answers are queued before the press because both boxes open while the button is being
    // handled. They are used in this order, and each names the text its box must show.
    driver.answerMessage(ui::button::Ok, "Added to To Do List:\rCall Anna");
    driver.answerMessage(ui::button::Ok, "Added to To Do List");
    ASSERT_TRUE(driver.press("ToDoButton")) << driver.problem();
    EXPECT_TRUE(driver.dialogs().unexpected().empty());
    EXPECT_EQ(driver.dialogs().pending(), 0u);
    const auto shown = driver.dialogs().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Saved");
    EXPECT_EQ(shown[1].title, "Status");
    const auto items = rows<data::TODO>(data::TODO::KeyToDo);
    ASSERT_EQ(items.size(), 1u);
    const auto& [item, notes] = items[0];
    EXPECT_EQ(runtime::text(item.ToDo), "Call Anna");
    EXPECT_EQ(runtime::text(item.Category), "General");
    EXPECT_EQ(item.Priority, 5);
    EXPECT_EQ(item.Done, 0);
    EXPECT_EQ(notes, "Ring about the quarterly report");
    EXPECT_NE(window(), nullptr);
}

TEST_F(ReminderWindowTest, AMessageThreadShowsItsWindowAndIsCounted) {
    globals->UseModalMessage = 0;
    windows.startMessageThread(message);
    driver.waitIdle();
    ASSERT_NE(window(), nullptr) << driver.problem();
    EXPECT_EQ(window()->ProcedureName(), "ShowMessageNormal");
    EXPECT_FALSE(window()->Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Counted while the window is open and taken off again when it closes, as the last check
    // shows.
    EXPECT_EQ(globals->ThreadCount, 1);
    // Its own data files: the to-do row is written from the thread.
    driver.answerMessage(ui::button::Ok);
    driver.answerMessage(ui::button::Ok);
    ASSERT_TRUE(driver.press("ToDoButton")) << driver.problem();
    EXPECT_EQ(rows<data::TODO>(data::TODO::KeyToDo).size(), 1u);
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(globals->ThreadCount, 0);
}

// Reminders due close together open one below and right of the other, as cascaded windows do, not on one spot.
TEST_F(ReminderWindowTest, RemindersDueTogetherCascade) {
    globals->UseModalMessage = 0;
    for (int shown = 0; shown < 3; ++shown)
        windows.startMessageThread(message);
    driver.waitIdle();
    std::vector<QPoint> places;
    // The comparison below needs the windows in the order they were opened, oldest first.
    for (const ui::WindowManager* open : ui::WindowManager::OpenWindows())
        if (open->ProcedureName() == "ShowMessageNormal")
            places.push_back(open->Window()->pos());
    ASSERT_EQ(places.size(), 3u);
    for (std::size_t i = 1; i < places.size(); ++i) {
        EXPECT_GT(places[i].x(), places[i - 1].x());
        EXPECT_GT(places[i].y(), places[i - 1].y());
    }
    // A failed press leaves the test through the assertion, so a window that will not close cannot
    // keep this loop going.
    while (driver.window())
        ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ReminderWindowTest, AMessageThreadTriesTheViewerThenAMessageBox) {
    std::vector<std::string> viewed;
    bool viewerStarts = true;
    // The viewer holds references to the two locals above, while windows outlives them; it must
    // not be called once the test body has ended.
    windows.setViewer([&](const engine::ReminderMessage& m) {
        viewed.push_back(m.title);
        return viewerStarts;
    });
    globals->UseExternalMessage = 1;
    windows.startMessageThread(message);
    driver.waitIdle();
    EXPECT_EQ(viewed.size(), 1u);
    EXPECT_EQ(window(), nullptr);

    // The external viewer stays switched on, so it is asked again. Its false is what lets the
    // message box appear; after a true nothing else is shown.
    viewerStarts = false;
    globals->UseWinMessage = 1;
    driver.answerMessage(ui::button::Ok, "Ring about the quarterly report");
    windows.startMessageThread(message);
    driver.waitIdle();
    EXPECT_EQ(viewed.size(), 2u);
    EXPECT_EQ(driver.dialogs().pending(), 0u);
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "Call Anna");
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(globals->ThreadCount, 0);
}

} // namespace

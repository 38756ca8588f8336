// A CSV import beside the real scheduler on the frame's thread: while the import's file is read through and checked
// (on a worker), the frame's tick runs a task that falls due, before the import's window opens; while the import's
// transaction holds the files, a due task waits without a word and runs on the first tick after the commit.

#include "FrameFixture.h"

#include "app/ResidentScheduler.h"
#include "common/LogicalThreadCall.h"
#include "reports/CsvFieldTable.h"
#include "reports/CsvImportWindow.h"
#include "schedule/SchedulerTick.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>

using namespace frametest;

namespace {

class ImportWhileDueTest : public ::testing::Test, protected FrameFixture {
protected:
    void addDueTask(std::string_view description, std::int32_t time) {
        data::SCHEDULE& sch = files.record<data::SCHEDULE>();
        files.Access<data::SCHEDULE>().Open();
        files.File<data::SCHEDULE>().clear();
        runtime::setText(sch.Description, description);
        runtime::setText(sch.TaskType, "Run Program");
        launcher.addProgram(std::string(description));
        runtime::setText(sch.Command, description);
        runtime::setText(sch.ScheduleType, "Once");
        sch.Date = Wednesday;
        sch.Time = time;
        ASSERT_EQ(files.Access<data::SCHEDULE>().TryInsert(), runtime::Level::Benign);
        files.Access<data::SCHEDULE>().Close();
    }
    // The programs started so far, by the name of their task.
    std::vector<std::string> started() const {
        std::vector<std::string> names;
        for (const platform::SpawnRequest& spawn : launcher.spawned)
            names.push_back(std::filesystem::path(spawn.arguments.front()).filename().string());
        return names;
    }
    void startScheduler() {
        engine::MainServices withScheduler{files,   configuration, log,   registry,  tray,
                                           hotKeys, launcher,      clock, procedures};
        withScheduler.scheduler = [this](engine::Main& frame) {
            scheduler = std::make_unique<engine::ResidentScheduler>(
                frame,
                engine::ResidentDesktop{files, configuration, log, launcher, clock, nullptr, "no X session here"});
            return scheduler.get();
        };
        data::globals().StartUpActive = 1;
        frameThread = driver.start([withScheduler] { ui::CallProcedure<engine::Main>(withScheduler); });
        ASSERT_TRUE(scheduler);
        // Each tick notes whether the import's window was open when it ran and which task it started. The test
        // counts what the ticks did, not how many there were.
        auto tick = engine::frameHooks().SchedulerTick;
        engine::frameHooks().SchedulerTick = [this, tick] {
            // The test drives the ticks: one for each it asked for, whichever timer event brings it.
            if (ticksAsked == 0)
                return;
            --ticksAsked;
            const bool importOpen = driver.window(reports::ImportScheduleCSVProcedure) != nullptr;
            const std::size_t before = launcher.spawned.size();
            scheduler->tick().clearNextCheck();
            tick();
            const std::vector<std::string> now = started();
            ticks.push_back({importOpen, now.size() > before ? now.back() : std::string()});
            const std::lock_guard lock(tickMutex);
            ++ticksRun;
            tickRan.notify_all();
        };
    }
    // Holds the import's check of its file on its worker until the frame has ticked: the tick comes while the file
    // is checked whatever the machine's load.
    void holdWorkersUntilATick() {
        engine::OffLogicalThreadHold() = [this] {
            std::unique_lock lock(tickMutex);
            tickRan.wait_for(lock, std::chrono::seconds(60), [this] { return ticksRun > 0; });
        };
    }
    ~ImportWhileDueTest() override {
        engine::OffLogicalThreadHold() = nullptr;
        ui::LogicalThreads::instance().closeDown();
        driver.waitIdle();
        scheduler.reset();
    }

    struct Tick {
        bool importOpen;
        std::string started; // the task the tick ran, if any
    };
    // The tick that started the task; none: the end.
    std::vector<Tick>::const_iterator tickThatStarted(std::string_view task) const {
        return std::find_if(ticks.begin(), ticks.end(), [task](const Tick& tick) { return tick.started == task; });
    }

    void askTick() {
        ++ticksAsked;
        frame()->Post(ui::event::Timer);
    }

    std::unique_ptr<engine::ResidentScheduler> scheduler;
    std::vector<Tick> ticks;
    int ticksAsked = 0;
    std::mutex tickMutex;
    std::condition_variable tickRan;
    int ticksRun = 0;
};

} // namespace

TEST_F(ImportWhileDueTest, DueTasksRunWhileTheFileIsCheckedAndWhenTheTransactionEnds) {
    addDueTask("during-check", Noon);
    addDueTask("during-import", Noon + 6000);
    {
        std::ofstream csv(folder / "tasks.csv", std::ios::binary);
        csv << "\"SCH:Description\",\"SCH:Date\"\r\n";
        // No date: the tasks wait for none.
        for (int i = 0; i < 20000; ++i)
            csv << "\"Imported " << i << "\",\"\"\r\n";
    }
    // Nothing is due yet while the frame starts: a tick of its own then runs nothing before the test's ticks.
    clock.set(Wednesday, Noon - 6000);
    startScheduler();
    clock.set(Wednesday, Noon + 100);

    // The import starts and reads its file through; the frame's timer fires meanwhile.
    holdWorkersUntilATick();
    driver.dialogs().answerFile((folder / "tasks.csv").string());
    ui::LogicalThreads::instance().start([] { reports::CsvImportWindow::Procedure(reports::CsvFile::Schedule); });
    askTick();
    ASSERT_TRUE(driver.waitIdle()) << driver.problem();
    ASSERT_NE(driver.window(reports::ImportScheduleCSVProcedure), nullptr) << driver.problem();
    EXPECT_EQ(started(), std::vector<std::string>{"during-check"});
    const auto duringCheck = tickThatStarted("during-check");
    ASSERT_NE(duringCheck, ticks.end());
    EXPECT_FALSE(duringCheck->importOpen) << "the task ran only once the file had been checked";
    engine::OffLogicalThreadHold() = nullptr;
    const std::size_t beforeImport = ticks.size();

    // OK: the import's transaction runs, letting the frame's thread run as its progress moves; the next task falls
    // due and the timer fires meanwhile.
    clock.set(Wednesday, Noon + 6100);
    driver.window(reports::ImportScheduleCSVProcedure)->Post(ui::event::Accepted, driver.control("OkButton"));
    askTick();
    ASSERT_TRUE(driver.waitIdle()) << driver.problem();
    EXPECT_EQ(driver.window(reports::ImportScheduleCSVProcedure), nullptr);
    const auto importTicks = std::count_if(ticks.begin() + std::ptrdiff_t(beforeImport), ticks.end(),
                                           [](const Tick& tick) { return tick.importOpen; });
    EXPECT_GE(importTicks, 1) << "the tick ran during the import";
    for (auto tick = ticks.begin() + std::ptrdiff_t(beforeImport); tick != ticks.end(); ++tick) {
        if (tick->importOpen) {
            EXPECT_EQ(tick->started, "") << "nothing runs inside the import's transaction";
        }
    }
    EXPECT_TRUE(driver.dialogs().unexpected().empty());

    // The first tick after the commit runs it.
    askTick();
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(started(), (std::vector<std::string>{"during-check", "during-import"}));
    const auto firstAfter = std::find_if(ticks.begin() + std::ptrdiff_t(beforeImport), ticks.end(),
                                         [](const Tick& tick) { return !tick.importOpen; });
    ASSERT_NE(firstAfter, ticks.end());
    EXPECT_EQ(firstAfter->started, "during-import");
    files.Access<data::SCHEDULE>().Open();
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 20000 + 2);
    files.Access<data::SCHEDULE>().Close();
}

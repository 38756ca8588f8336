// A CSV import beside the real scheduler on the frame's thread: while the import's file is read through and checked
// (on a worker), the frame's tick runs a task that falls due, before the import's window opens; while the import's
// transaction holds the files, a due task waits without a word and runs on the first tick after the commit.

#include "FrameFixture.h"

#include "app/ResidentScheduler.h"
#include "reports/CsvFieldTable.h"
#include "reports/CsvImportWindow.h"
#include "schedule/SchedulerTick.h"

#include <fstream>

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
        // Each tick notes whether the import's window was open when it ran.
        auto tick = engine::frameHooks().SchedulerTick;
        engine::frameHooks().SchedulerTick = [this, tick] {
            windowAtTick.push_back(driver.window(reports::ImportScheduleCSVProcedure) != nullptr);
            scheduler->tick().clearNextCheck();
            tick();
        };
    }
    ~ImportWhileDueTest() override {
        ui::LogicalThreads::instance().closeDown();
        driver.waitIdle();
        scheduler.reset();
    }

    std::unique_ptr<engine::ResidentScheduler> scheduler;
    std::vector<bool> windowAtTick;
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
    startScheduler();
    clock.set(Wednesday, Noon + 100);

    // The import starts and reads its file through; the frame's timer fires meanwhile.
    driver.dialogs().answerFile((folder / "tasks.csv").string());
    ui::LogicalThreads::instance().start([] { reports::CsvImportWindow::Procedure(reports::CsvFile::Schedule); });
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle()) << driver.problem();
    ASSERT_EQ(windowAtTick.size(), 1u);
    EXPECT_FALSE(windowAtTick[0]) << "the tick ran while the file was being checked";
    EXPECT_EQ(started(), std::vector<std::string>{"during-check"});
    ASSERT_NE(driver.window(reports::ImportScheduleCSVProcedure), nullptr) << driver.problem();

    // OK: the import's transaction runs, letting the frame's thread run as its progress moves; the next task falls
    // due and the timer fires meanwhile.
    clock.set(Wednesday, Noon + 6100);
    driver.window(reports::ImportScheduleCSVProcedure)->Post(ui::event::Accepted, driver.control("OkButton"));
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle()) << driver.problem();
    EXPECT_EQ(driver.window(reports::ImportScheduleCSVProcedure), nullptr);
    ASSERT_EQ(windowAtTick.size(), 2u);
    EXPECT_TRUE(windowAtTick[1]) << "the tick ran during the import";
    EXPECT_EQ(started(), std::vector<std::string>{"during-check"}) << "nothing runs inside the import's transaction";
    EXPECT_TRUE(driver.dialogs().unexpected().empty());

    // The first tick after the commit runs it.
    frame()->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(started(), (std::vector<std::string>{"during-check", "during-import"}));
    files.Access<data::SCHEDULE>().Open();
    EXPECT_EQ(files.File<data::SCHEDULE>().records(), 20000 + 2);
    files.Access<data::SCHEDULE>().Close();
}

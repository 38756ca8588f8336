// The resident program left idle for a long time: the real frame with its scheduler, the tray animation, the status
// bar and a due scan on every tick, over two tasks that lie ahead. Its memory must not creep up tick by tick.

#include "FrameFixture.h"

#include "app/ResidentScheduler.h"
#include "desktop/QtTrayIcon.h"
#include "schedule/SchedulerTick.h"

#include <fstream>

using namespace frametest;

// Not in the address checker's build: it holds freed blocks back and maps shadow memory, so the resident size says
// nothing there; its leak checker watches that build instead.
#ifndef __SANITIZE_ADDRESS__

namespace {

// The process's resident memory that no file backs, in kilobytes.
long anonymousKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0, shared = 0;
    statm >> size >> resident >> shared;
    return (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024);
}

class IdleMemoryTest : public ::testing::Test, protected FrameFixture {};

} // namespace

TEST_F(IdleMemoryTest, AHundredThousandIdleTicksLeaveTheMemoryAsItWas) {
    for (std::int32_t day : {1, 2}) {
        data::SCHEDULE& sch = files.record<data::SCHEDULE>();
        files.Access<data::SCHEDULE>().Open();
        files.File<data::SCHEDULE>().clear();
        runtime::setText(sch.Description, "Ahead " + std::to_string(day));
        runtime::setText(sch.TaskType, "Display Message");
        runtime::setText(sch.ScheduleType, "Once");
        sch.Date = Wednesday + day;
        sch.Time = Noon;
        ASSERT_EQ(files.Access<data::SCHEDULE>().TryInsert(), runtime::Level::Benign);
        files.Access<data::SCHEDULE>().Close();
    }
    desktop::QtTrayIcon realTray;
    std::unique_ptr<engine::ResidentScheduler> scheduler;
    engine::MainServices withScheduler{files,   configuration, log,   registry,  realTray,
                                       hotKeys, launcher,      clock, procedures};
    withScheduler.scheduler = [&](engine::Main& frame) {
        scheduler = std::make_unique<engine::ResidentScheduler>(
            frame, engine::ResidentDesktop{files, configuration, log, launcher, clock, nullptr, "no X session here"});
        return scheduler.get();
    };
    data::globals().StartUpActive = 1;
    frameThread = driver.start([&] { ui::CallProcedure<engine::Main>(withScheduler); });
    ASSERT_TRUE(scheduler);

    auto ticks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scheduler->tick().clearNextCheck(); // every tick scans
            engine::frameHooks().SchedulerTick();
        }
    };
    ticks(5000); // caches, pools and pages settle
    const long before = anonymousKb();
    ticks(100000);
    const long grown = anonymousKb() - before;
    EXPECT_EQ(scheduler->tick().statusText(), "Next: Ahead 1");
    EXPECT_LT(grown, 100) << "kilobytes grown over 10^5 ticks";
    RecordProperty("grown_kb", std::to_string(grown));

    ui::LogicalThreads::instance().closeDown();
    driver.waitIdle();
    scheduler.reset();
}
#endif

/*
 * Checks that procedures registered under a name can be called on the running logical thread or
 * started on a new one, and that a name nobody registered is passed to a handler, which these
 * tests replace to record what it is told.
 */
#include "ui/ProcedureRegistry.h"
#include "support/TempDir.h"
#include "ui/WindowTestDriver.h"

#include <gtest/gtest.h>

namespace {
class ProcedureRegistryTest : public ::testing::Test {
protected:
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    ui::ProcedureRegistry& registry = ui::ProcedureRegistry::global();
};
} // namespace

TEST_F(ProcedureRegistryTest, NamesAreMatchedWithoutRegardToCase) {
    int ran = 0;
    registry.add("Process:CountRuns", [&] { ++ran; });
    EXPECT_TRUE(registry.has("PROCESS:COUNTRUNS"));
    EXPECT_TRUE(registry.call("process:countruns"));
    EXPECT_EQ(ran, 1);
}

TEST_F(ProcedureRegistryTest, CallRunsOnTheCallersThreadAndStartOnANewOne) {
    int threadSeen = -1;
    registry.add("Process:WhereAmI", [&] { threadSeen = ui::LogicalThreads::instance().current().number(); });
    driver.start([&] { registry.call("Process:WhereAmI"); });
    EXPECT_EQ(threadSeen, 1);
    // The first thread has already ended, yet the next one is numbered 2.
    EXPECT_EQ(driver.start("Process:WhereAmI"), 2);
    EXPECT_EQ(threadSeen, 2);
}

TEST_F(ProcedureRegistryTest, ANameNotDefinedGoesToTheHandler) {
    std::vector<std::pair<std::string, int>> reported; // name and the thread that told it
    registry.setNotDefinedHandler(
        [&](std::string_view name) { reported.emplace_back(name, ui::LogicalThreads::instance().current().number()); });
    int startedBefore = -1;
    driver.start([&] {
        EXPECT_FALSE(registry.call("Nowhere"));
        // A start is told on a thread of its own, so the starter is not held by the message.
        EXPECT_EQ(registry.start("Elsewhere"), 0);
        startedBefore = int(reported.size());
    });
    // The handler refers to the local list, so the standard one is put back before that list goes.
    registry.setNotDefinedHandler(&ui::ProcedureRegistry::ShowNotDefined);
    // Only "Nowhere" had been told when start() returned; "Elsewhere" came later, on thread 2.
    EXPECT_EQ(startedBefore, 1);
    EXPECT_EQ(reported, (std::vector<std::pair<std::string, int>>{{"Nowhere", 1}, {"Elsewhere", 2}}));
    EXPECT_TRUE(driver.dialogs().shown().empty());
}

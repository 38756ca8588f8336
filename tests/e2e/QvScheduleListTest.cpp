// The program started as a user starts it opens the schedule list (StartUpSchedule is on unless the settings turn
// it off): the list's window comes up and keeps its place in POSITION.INI.

#include "QvProgram.h"

#include "support/ChildProcess.h"
#include "support/FakePrograms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

TEST(QvScheduleListTest, TheProgramOpensTheScheduleListAtStart) {
    e2etest::QvDataFolder folder;
    // The folder's settings keep lists closed for the other tests; this one asks for the list (stored as 1 - on).
    std::ofstream(folder / "qv98.INI") << "[Settings]\nStartUpSchedule=0\n";
    auto qv = folder.startQv();
    ASSERT_TRUE(qv->started());
    auto listed = [&] {
        return testsupport::readFile(folder / "POSITION.INI").find("[BrowseSchedule]") != std::string::npos;
    };
    const bool opened = folder.waitFor(listed, std::chrono::seconds(30));
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    std::string output;
    for (const std::string& line : qv->lines())
        output += line + "\n";
    output += testsupport::readFile(folder / "POSITION.INI");
    output += testsupport::readFile(folder / "QV98Evnt.LOG");
    EXPECT_TRUE(opened || listed()) << output;
    EXPECT_EQ(output.find("Procedure not defined"), std::string::npos) << output;
}

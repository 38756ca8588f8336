#include "QvProgram.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"

#include <chrono>
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using e2etest::integrity;
using e2etest::logLabels;
using e2etest::setting;

} // namespace

// The program as the desktop runs it, on a data folder of its own, ended by the session's end signal while it
// runs with the option that would otherwise keep it in the tray.
TEST(QvEndSignalTest, TheEndSignalClosesTheProgramCleanlyAndLosesNothing) {
    e2etest::QvDataFolder data("LogEvents=1\nMinimizeOnCloseRequest=1\n");
    const auto qv = data.startQv();
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(data.waitFor([&] { return logLabels(data.path()) == std::vector<std::string>{"Started"}; }));

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(logLabels(data.path()), (std::vector<std::string>{"Started", "Exit Velmora"}));
    EXPECT_EQ(integrity(data.path()), "intact");
    EXPECT_EQ(setting(data.path(), "QVV"), "QV");
    EXPECT_FALSE(std::filesystem::exists(data / "QV97.TPS-wal") && std::filesystem::file_size(data / "QV97.TPS-wal"));
}

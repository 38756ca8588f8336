// The real qv on a data folder that the upgrade program rebuilt with rows lost: its next start says so once, in a box
// on the screen and in the event log, and the start after says nothing more. The box only informs: it comes up as
// the boxes the program raises by itself do, and the due tasks run while it stands.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "common/RowsLostNotice.h"
#include "runtime/UpgradeLayer.h"
#include "support/FakePrograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

using QvRowsLostNoticeX11Test = e2etest::QvX11Test;

} // namespace

TEST_F(QvRowsLostNoticeX11Test, TheNextStartSaysOnceThatTheFolderWasRebuiltWithRowsLostAndRunsItsTasksMeanwhile) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    const std::filesystem::path mark = folder / "ran.txt";
    const std::filesystem::path program = testsupport::writeProgram(folder / "mark", "echo \"$1\" >> \"$2\"");
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        e2etest::addTask(files, e2etest::markingTask("overdue", program, mark));
        files.Access<data::SCHEDULE>().Close();
    });
    const std::filesystem::path notice = folder / std::string(runtime::UpgradeLayer::RowsLostNotice);
    std::ofstream(notice) << "QV97.TPS was damaged and has been rebuilt from the rows that could still be read:\n"
                             "s: 268 rows kept, 32 could not be read and are lost.\n"
                             "The damaged file is kept as "
                          << (folder / "QV97.TPS.damaged").string() << ".\n";

    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    platform::WindowId box = 0;
    ASSERT_TRUE(
        watch->until([&] { return (box = shown(engine::RowsLostCaption, true)) != 0; }, std::chrono::seconds(60)))
        << "no box";
    EXPECT_TRUE(e2etest::logged(folder.path(), engine::RowsLostLabel, "s: 268 rows kept, 32 could not be read"));
    // Nobody answers it: the overdue task runs all the same.
    EXPECT_TRUE(folder.waitFor([&] { return e2etest::linesOf(mark) == std::vector<std::string>{"overdue"}; }))
        << "the task did not run while the box stood";
    EXPECT_NE(shown(engine::RowsLostCaption, true), 0U) << "the box went by itself";
    EXPECT_TRUE(watch->until([&] { return (frame = shown(FrameTitle)) != 0; })) << "no frame beside the box";

    // Answered on purpose, it goes.
    bool firstIgnored = false;
    ASSERT_TRUE(returnOnceSettled(box, engine::RowsLostCaption, firstIgnored)) << keyboardReport();
    EXPECT_FALSE(std::filesystem::exists(notice));
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);

    // The next start: the frame comes, and no box with it.
    auto again = startQv(folder);
    EXPECT_EQ(shown(engine::RowsLostCaption, true), 0U);
    again->signal(SIGTERM);
    EXPECT_EQ(again->waitForExit(std::chrono::seconds(30)), 0);
}

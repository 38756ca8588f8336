// The real qv on a data folder that the upgrade program rebuilt with rows lost: its next start says so once, in a box
// on the screen and in the event log, and the start after says nothing more.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "common/RowsLostNotice.h"
#include "runtime/UpgradeLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

using QvRowsLostNoticeX11Test = e2etest::QvX11Test;

} // namespace

TEST_F(QvRowsLostNoticeX11Test, TheNextStartSaysOnceThatTheFolderWasRebuiltWithRowsLost) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    folder.withFiles([](data::QvFileSet&) {});
    const std::filesystem::path notice = folder / std::string(runtime::UpgradeLayer::RowsLostNotice);
    std::ofstream(notice) << "QV97.TPS was damaged and has been rebuilt from the rows that could still be read:\n"
                             "s: 268 rows kept, 32 could not be read and are lost.\n"
                             "The damaged file is kept as "
                          << (folder / "QV97.TPS.damaged").string() << ".\n";

    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    const platform::WindowId box = opened(engine::RowsLostCaption, true, std::chrono::seconds(60));
    ASSERT_NE(box, 0U) << keyboardReport();
    EXPECT_TRUE(e2etest::logged(folder.path(), engine::RowsLostLabel, "s: 268 rows kept, 32 could not be read"));
    ASSERT_TRUE(keys(box, {"Return"}));
    EXPECT_TRUE(watch->until([&] { return shown(engine::RowsLostCaption, true) == 0; }));
    EXPECT_FALSE(std::filesystem::exists(notice));
    EXPECT_TRUE(watch->until([&] { return (frame = shown(FrameTitle)) != 0; })) << "no frame after the box";
    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);

    // The next start: the frame comes, and no box with it.
    auto again = startQv(folder);
    EXPECT_EQ(shown(engine::RowsLostCaption, true), 0U);
    again->signal(SIGTERM);
    EXPECT_EQ(again->waitForExit(std::chrono::seconds(30)), 0);
}

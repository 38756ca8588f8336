// The frame as a person keeps it while scripts run, under a real window manager (openbox): a step whose description
// is wider than the screen shows cut in the status bar, and the frame keeps the width it had before, during and
// after the script, and keeps that width for the next start; a width kept from an earlier run that is larger than
// the screen comes back inside it.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>

namespace {

constexpr std::string_view LongScriptTask = "Long names";
constexpr int ScreenWidth = 1280; // the test server's

class QvFrameWidthX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    int widthOf(platform::WindowId window) {
        const std::optional<platform::ScreenRect> place = windows->screenRect(window);
        return place ? place->width : 0;
    }
    // The frame's width kept in the folder's POSITION.INI; 0 when none is kept.
    static int keptWidth(const e2etest::QvDataFolder& folder) {
        std::ifstream ini(folder / "POSITION.INI");
        bool main = false;
        for (std::string line; std::getline(ini, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with("["))
                main = line == "[Main]";
            else if (main && line.starts_with("Width="))
                return std::stoi(line.substr(6));
        }
        return 0;
    }
};

TEST_F(QvFrameWidthX11Test, ALongScriptStepLeavesTheFrameTheWidthItHadAndAKeptWidthPastTheScreenComesBackInside) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    // Kept by an earlier run in which the frame had grown past the screen.
    std::ofstream(folder / "POSITION.INI") << "[Main]\r\nXPos=20\r\nYPos=20\r\nWidth=1790\r\nHeight=420\r\n"
                                              "Maximized=0\r\n";
    const std::string script = "SET LONGNAME " + std::string(120, 'W') + "\r\nWAIT 4\r\n";
    std::int32_t id = 0;
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        // Due tomorrow: the test makes it due once the frame's width is known.
        data::SCHEDULE task = e2etest::dailyTask(LongScriptTask, "Run Program", 8640000);
        runtime::setText(task.Command, "N/A"); // the script alone
        id = e2etest::addScriptTask(files, task, script);
        files.Access<data::SCHEDULE>().Close();
    });

    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    // Placed inside the screen, as the window manager has framed it.
    ASSERT_TRUE(watch->until([&] { return widthOf(frame) > 0 && widthOf(frame) <= ScreenWidth; }))
        << "the kept width of 1790 stayed: " << widthOf(frame);
    const int before = widthOf(frame);

    // Due now: the program sees the change in its folder and runs the script.
    bool due = false;
    for (int attempt = 0; attempt < 100 && !due; ++attempt)
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::SCHEDULE>().Open();
            data::SCHEDULE& task = files.record<data::SCHEDULE>();
            task.ID = id;
            if (files.Access<data::SCHEDULE>().TryFetch(data::SCHEDULE::KeyID) == runtime::Level::Benign) {
                const data::SCHEDULE now = e2etest::dailyTask(LongScriptTask, "Run Program");
                task.Date = now.Date;
                task.Time = now.Time;
                due = files.Access<data::SCHEDULE>().TryUpdate() == runtime::Level::Benign;
            }
            files.Access<data::SCHEDULE>().Close();
        });
    ASSERT_TRUE(due) << "the task could not be made due";

    // Watched all through the script: from its first step to its end.
    int widest = before;
    const auto ended = [&] {
        widest = std::max(widest, widthOf(frame));
        return e2etest::logged(folder.path(), "Script", "**End**");
    };
    ASSERT_TRUE(watch->until(ended, std::chrono::seconds(60))) << "the script did not run to its end";
    EXPECT_TRUE(e2etest::logged(folder.path(), "Script", "Set Value")) << "the long step did not run";
    EXPECT_EQ(widest, before) << "the frame grew while the script ran";
    EXPECT_EQ(widthOf(frame), before) << "the frame did not keep its width after the script";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(keptWidth(folder), before) << "the width kept for the next start";
}

} // namespace

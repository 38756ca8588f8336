// The frame's menu walked from the keyboard as a person tries out the program, on a real X server with a window
// manager: every item but Exit opened in turn by its menu's Alt key and its own letters, the window it opens closed
// by Escape, then the next item. A task falls due during the walk and must run once, so no window may hold the
// scheduler after it has gone; after the walk the menu still opens windows, and no reserved task row is left blank.

#include "QvMenu.h"
#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "support/FakePrograms.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

using e2etest::Menu;
using e2etest::MenuItem;

constexpr std::string_view TaskProgram = "/bin/true";
constexpr std::string_view TaskLabel = "Run Program";
constexpr std::string_view TaskDescription = "Touch base";

class QvMenuWalkX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // The shown top-level windows other than the frame, topmost first, with their titles.
    std::vector<platform::WindowEntry> others() {
        std::vector<platform::WindowEntry> found;
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible && entry.id != frame)
                found.push_back(entry);
        return found;
    }
    static std::string titles(const std::vector<platform::WindowEntry>& entries) {
        std::string text;
        for (const platform::WindowEntry& entry : entries)
            text += " [" + entry.text + "]";
        return text;
    }
    // Opens the item from the frame and closes its window with Escape; empty when that went as it should, else what
    // went wrong. A window that shows on the way is passed over; what is left at the end is closed as its close box
    // would close it, so the walk can go on.
    std::string openAndEscape(const MenuItem& item) {
        std::string fault = escapeFrom(item);
        if (std::vector<platform::WindowEntry> left = others(); !left.empty()) {
            for (const platform::WindowEntry& entry : left)
                windows->close(entry.id);
            watch->until([&] { return others().empty(); }, std::chrono::seconds(10));
        }
        return fault;
    }
    std::string escapeFrom(const MenuItem& item) {
        if (!keys(frame, item.keys))
            return "the frame could not be brought forward (" + keyboardReport() + ")";
        std::vector<platform::WindowEntry> opened;
        platform::WindowId window = 0;
        const auto found = [&] {
            opened = others();
            const auto it = std::find_if(opened.begin(), opened.end(), [&](const platform::WindowEntry& entry) {
                return entry.text.starts_with(item.window);
            });
            window = it == opened.end() ? 0 : it->id;
            return window != 0;
        };
        if (!watch->until(found, std::chrono::seconds(10)))
            return "no window [" + std::string(item.window) + "] opened; shown:" + titles(opened);
        if (!keys(window, {"Escape"}))
            return "its window could not be brought forward (" + keyboardReport() + ")";
        if (!watch->until([&] { return (opened = others()).empty(); }, std::chrono::seconds(10)))
            return "Escape left" + titles(opened) + " (" + keyboardReport() + ")";
        return {};
    }
    // The lines the task's runs left in the event log.
    int taskRuns(const e2etest::QvDataFolder& folder) {
        const std::vector<e2etest::LogLine> lines = e2etest::logLines(folder.path());
        return int(std::count_if(lines.begin(), lines.end(), [](const e2etest::LogLine& line) {
            return line.label == TaskLabel && line.text.find(TaskProgram) != std::string::npos;
        }));
    }
};

TEST_F(QvMenuWalkX11Test, EveryMenuItemOpensAWindowThatEscapeClosesAndATaskDueMeanwhileRunsOnce) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    // The web and mail items hand their address to the desktop's opener: here one that finds no program for it
    // (as on a desktop without a browser), so they say so in a message of their own on any machine.
    const testsupport::ScopedEnvironment path("PATH", testsupport::pathWithFirst(folder / "bin"));
    testsupport::writeProgram(folder / "bin" / "xdg-open", "exit 3");
    // Due well into the walk, which takes half a minute and more.
    constexpr std::int32_t DueIn = 30 * 100;
    const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(DueIn / 100);
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        data::SCHEDULE task = e2etest::dailyTask(TaskDescription, TaskLabel, DueIn);
        runtime::setText(task.Command, TaskProgram);
        runtime::setText(task.Path, folder.path().string());
        e2etest::addTask(files, task);
        files.Access<data::SCHEDULE>().Close();
    });

    // The walk begins once the splash has gone.
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(watch->until([&] { return others().empty(); })) << "windows at start:" << titles(others());

    int missedInARow = 0;
    for (const MenuItem& item : Menu) {
        const std::string fault = openAndEscape(item);
        EXPECT_EQ(fault, "") << item.item;
        // A menu that has stopped opening windows would only fail the same way for every item left.
        missedInARow = fault.starts_with("no window") ? missedInARow + 1 : 0;
        ASSERT_LT(missedInARow, 3) << "the menu no longer opens windows; the walk ends here";
    }
    const auto walkEnd = std::chrono::steady_clock::now();
    // The scheduler looks every second; a run is logged within a few of its due moment.
    const auto runWait =
        std::chrono::duration_cast<std::chrono::seconds>(std::max(due - walkEnd, {})) + std::chrono::seconds(10);
    EXPECT_TRUE(folder.waitFor([&] { return taskRuns(folder) > 0; }, runWait))
        << "the task due during the walk did not run";
    EXPECT_TRUE(walkEnd > due) << "the walk ended before the task was due: it no longer tests the scheduler";
    // The frame's items still open their windows.
    EXPECT_EQ(openAndEscape(Menu.front()), "") << Menu.front().item << ", again after the walk";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(taskRuns(folder), 1);
    // The task and the history row of its run; the new-task windows closed by Escape left no reserved row.
    const std::vector<data::SCHEDULE> rows = e2etest::taskRows(folder);
    EXPECT_EQ(rows.size(), 2u);
    for (const data::SCHEDULE& row : rows)
        EXPECT_EQ(runtime::text(row.Description), TaskDescription) << "task row " << row.ID;
}

} // namespace

// The program as a new user meets it, drawn on a real X server: a start with the default settings shows the frame
// and no message box, and a message task on a fresh data folder shows its reminder, without the outside message
// viewer (which is not there) and without an error box.

#include "QvProgram.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "support/X11Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace {

// The frame's title: the product and version, or the product alone once the scheduler runs.
constexpr std::string_view FrameTitle = "Velmora 2000";
constexpr std::string_view SplashTitle = "Velmora";
constexpr std::string_view ScheduleListTitle = "Scheduled Tasks"; // opened at start by default

class QvFrameX11Test : public testsupport::X11DesktopTest {
protected:
    // The titles of the shown top-level windows.
    std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        for (const platform::WindowEntry& entry : windows->topWindows())
            if (entry.visible && !entry.text.empty())
                titles.push_back(entry.text);
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    bool shows(std::string_view title) {
        const std::vector<std::string> titles = shownTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    static bool frameTitle(std::string_view title) { return title.substr(0, FrameTitle.size()) == FrameTitle; }
    bool showsFrame() {
        const std::vector<std::string> titles = shownTitles();
        return std::any_of(titles.begin(), titles.end(), [](const std::string& title) { return frameTitle(title); });
    }
    // A data folder with nothing set: only the event log is switched on, to read what happened.
    static void defaultSettings(e2etest::QvDataFolder& folder) {
        std::ofstream(folder / "qv98.INI") << "[Settings]\nLogEvents=1\n";
    }
};

TEST_F(QvFrameX11Test, AStartWithTheDefaultSettingsShowsTheFrameAndNoMessageBox) {
    e2etest::QvDataFolder folder;
    defaultSettings(folder);
    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(watch->until([&] { return showsFrame(); })) << "no frame";
    // The splash comes and goes on its timer; what stays is the frame and the schedule list.
    ASSERT_TRUE(watch->until([&] { return shows(SplashTitle); })) << "no splash";
    ASSERT_TRUE(watch->until([&] { return !shows(SplashTitle); }, std::chrono::seconds(20)));
    ASSERT_TRUE(watch->until([&] { return shows(ScheduleListTitle); })) << "no schedule list";
    const std::vector<std::string> titles = shownTitles();
    ASSERT_EQ(titles.size(), 2u) << titles.back();
    for (const std::string& title : titles)
        EXPECT_TRUE(title == ScheduleListTitle || frameTitle(title)) << title;
    const std::vector<std::string> labels = e2etest::logLabels(folder.path());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Started"), labels.end());

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvFrameX11Test, AMessageTaskOnAFreshFolderShowsItsReminderAndNoErrorBox) {
    e2etest::QvDataFolder folder;
    defaultSettings(folder);
    folder.withFiles([](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.File<data::SCHEDULE>().clear();
        data::SCHEDULE& task = files.record<data::SCHEDULE>();
        const runtime::Moment now = runtime::SystemClock::instance().now();
        runtime::setText(task.Description, "Call Anna");
        runtime::setText(task.TaskType, "Display Message");
        runtime::setText(task.ScheduleType, "Once");
        task.Date = now.date;
        task.Time = std::max(now.time - 100, 1);
        files.File<data::SCHEDULE>().setMemo(0, "About the quarterly report");
        EXPECT_EQ(files.Access<data::SCHEDULE>().TryInsert(), runtime::Level::Benign);
        files.Access<data::SCHEDULE>().Close();
    });
    auto qv = folder.startQv(server->display(), "xcb");
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(watch->until([&] { return shows("Message"); }, std::chrono::seconds(40))) << "no reminder";
    for (const std::string& title : shownTitles())
        EXPECT_TRUE(title == "Message" || title == SplashTitle || title == ScheduleListTitle || frameTitle(title))
            << title;
    const std::vector<std::string> labels = e2etest::logLabels(folder.path());
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Message"), 1) << "one line: the reminder's";
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Run Program"), 0) << "no viewer was started";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

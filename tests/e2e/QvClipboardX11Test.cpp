// The clipboard saver against real X clients: texts another program (xclip) puts on the X clipboard are saved
// while clipboard monitoring is on, show in the clipboard list (also in a list that is open when they come), and
// an older one copied back from the list is what the next program reading the clipboard gets. Run on an entry
// naming a program that is not there says so and writes it to the event log; Alt+R is Run's, also once a query
// has enabled Reset.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "runtime/SystemClock.h"
#include "schedule/ClipHashKey.h"
#include "support/X11WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>

namespace {

constexpr std::string_view ListTitle = "Clipboard Manager";

class QvClipboardX11Test : public e2etest::QvX11TestOn<testsupport::X11WindowManagerTest> {
protected:
    // Every saved text, as the data file holds them.
    static std::vector<std::string> savedTexts(e2etest::QvDataFolder& folder) {
        std::vector<std::string> texts;
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::CLIPBOARD>().Open();
            runtime::DataFile& file = files.File<data::CLIPBOARD>();
            const auto memo = std::size_t(file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name));
            file.set(data::CLIPBOARD::KeyClipDate);
            while (file.next() == runtime::ErrorCode::NoError)
                texts.push_back(file.memo(memo));
            files.Access<data::CLIPBOARD>().Close();
        });
        return texts;
    }
    // xclip owning the clipboard with the text until another program takes it.
    std::unique_ptr<testsupport::ChildProcess> copyWithXclip(e2etest::QvDataFolder& folder, const std::string& text) {
        const std::filesystem::path file = folder / ("copied-" + std::to_string(++copies));
        std::ofstream(file) << text;
        auto xclip = std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-i", file.string()},
            std::vector<std::pair<std::string, std::string>>{{"DISPLAY", server->display()}});
        EXPECT_TRUE(xclip->started()) << "xclip cannot be started (is it installed?)";
        return xclip;
    }
    // What a program reading the clipboard gets (its lines, each ended).
    std::string pasteWithXclip() {
        return testsupport::RunAndRead({"xclip", "-o", "-selection", "clipboard"}, {{"DISPLAY", server->display()}});
    }

    // Lists > Clipboard Saver from the frame's menu; answers the list's window.
    platform::WindowId openList(platform::WindowId frame) {
        platform::WindowId list = 0;
        if (!keys(frame, {"alt+l", "b"}) || !watch->until([&] { return (list = shown(ListTitle, true)) != 0; }))
            return 0;
        return list;
    }

    // qv started on the folder with the clipboard list open: the list's window, 0 when it did not come.
    platform::WindowId startWithList(e2etest::QvDataFolder& folder, std::unique_ptr<testsupport::ChildProcess>& qv) {
        qv = startQv(folder);
        return frame ? openList(frame) : 0;
    }
    // A saved entry of today in the category General.
    static void addEntry(e2etest::QvDataFolder& folder, const std::string& text) {
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::CLIPBOARD>().Open();
            data::CLIPBOARD& entry = files.record<data::CLIPBOARD>();
            files.File<data::CLIPBOARD>().clear();
            runtime::setText(entry.ClipHashKey, engine::ClipHashKey(text));
            runtime::setText(entry.Category, "General");
            entry.ClipDate = runtime::SystemClock::instance().now().date;
            files.File<data::CLIPBOARD>().setMemo(0, text);
            EXPECT_EQ(files.Access<data::CLIPBOARD>().Insert(), runtime::Level::Benign);
            files.Access<data::CLIPBOARD>().Close();
        });
    }

    int copies = 0;
};

TEST_F(QvClipboardX11Test, TextsOtherProgramsCopyAreSavedListedAndCopiedBackToThem) {
    e2etest::QvDataFolder folder("MonitorClipboard=1\n");
    auto qv = startQv(folder);
    ASSERT_FALSE(HasFailure());

    const std::string first = "Meeting moved to Thursday, room 4";
    const std::string second = "https://intranet.example/minutes";
    auto firstCopy = copyWithXclip(folder, first);
    ASSERT_TRUE(folder.waitFor([&] { return savedTexts(folder) == std::vector<std::string>{first}; }))
        << "the first text was not saved";
    auto secondCopy = copyWithXclip(folder, second);
    ASSERT_TRUE(folder.waitFor([&] {
        return savedTexts(folder) == std::vector<std::string>{second, first};
    })) << "the second text was not saved";

    // The list, from the frame's menu: newest first, so the first text is on the second row.
    ASSERT_TRUE(keys(frame, {"alt+l", "b"}));
    platform::WindowId list = 0;
    ASSERT_TRUE(watch->until([&] { return (list = shown(ListTitle, true)) != 0; })) << "no clipboard list";
    ASSERT_TRUE(keys(list, {"Down", "alt+c", "alt+o"}));
    // Closed once it has done what the keys before asked.
    ASSERT_TRUE(watch->until([&] { return shown(ListTitle, true) == 0; })) << "the list did not close";
    EXPECT_EQ(pasteWithXclip(), first + "\n");
    EXPECT_EQ(secondCopy->waitForExit(), 0) << "xclip lost the clipboard to the list";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

// The list open before anything was saved has nothing to view; once the text copied meanwhile shows there, View
// opens it.
TEST_F(QvClipboardX11Test, ATextCopiedWhileTheListIsOpenShowsThere) {
    e2etest::QvDataFolder folder("MonitorClipboard=1\n");
    auto qv = startQv(folder);
    ASSERT_NE(frame, 0u) << "no frame";
    const platform::WindowId list = openList(frame);
    ASSERT_NE(list, 0u) << "no clipboard list";

    const std::string text = "Call the plumber on Monday";
    auto copy = copyWithXclip(folder, text);
    ASSERT_TRUE(folder.waitFor([&] { return savedTexts(folder) == std::vector<std::string>{text}; }))
        << "the text was not saved";
    constexpr std::string_view ViewTitle = "View clipboard entry";
    const auto viewed = [&] { return shown(ViewTitle, true) != 0; };
    EXPECT_TRUE(watch->until([&] { return viewed() || (keys(list, {"alt+v"}) && viewed()); }))
        << "the open list never showed the text";
    if (const platform::WindowId view = shown(ViewTitle, true))
        keys(view, {"Escape"});
    EXPECT_TRUE(watch->until([&] { return shown(ViewTitle, true) == 0; }));

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvClipboardX11Test, RunOnAProgramThatIsNotThereSaysSoAndLogsIt) {
    e2etest::QvDataFolder folder("LogEvents=1\n");
    const std::string missing = (folder / "tools" / "cleanup.exe").string();
    addEntry(folder, "run \"" + missing + "\" tonight");
    std::unique_ptr<testsupport::ChildProcess> qv;
    const platform::WindowId list = startWithList(folder, qv);
    ASSERT_NE(list, 0u) << "no clipboard list";

    ASSERT_TRUE(keys(list, {"alt+r"}));
    platform::WindowId ask = 0;
    ASSERT_TRUE(watch->until([&] { return (ask = shown("Run", true)) != 0; }))
        << "Run did not ask before starting a program";
    ASSERT_TRUE(keys(ask, {"alt+y"}));
    constexpr std::string_view FailedTitle = "Error Code 2";
    platform::WindowId failed = 0;
    ASSERT_TRUE(watch->until([&] { return (failed = shown(FailedTitle, true)) != 0; }))
        << "the failed start was not told";
    EXPECT_TRUE(e2etest::logged(folder.path(), "Error \"FILE NOT FOUND\" starting", missing + ", error code 2"));
    ASSERT_TRUE(keys(failed, {"Return"}));
    EXPECT_TRUE(watch->until([&] { return shown(FailedTitle, true) == 0; }));

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

// Once a query has enabled Reset, Alt+R is still Run's alone: it runs, and Reset keeps the query.
TEST_F(QvClipboardX11Test, AltRRunsWhileResetIsEnabled) {
    e2etest::QvDataFolder folder;
    const std::string missing = (folder / "tools" / "cleanup.exe").string();
    addEntry(folder, "run \"" + missing + "\" tonight");
    std::unique_ptr<testsupport::ChildProcess> qv;
    const platform::WindowId list = startWithList(folder, qv);
    ASSERT_NE(list, 0u) << "no clipboard list";

    // A query typed by hand that keeps the entry.
    ASSERT_TRUE(keys(list, {"alt+q"}));
    const platform::WindowId query = opened("Query Wizard", true);
    ASSERT_NE(query, 0u) << "no query wizard";
    ASSERT_TRUE(keys(query, {"alt+m"}));
    xdotool({"type", "--delay", "40", "CLI:Category = 'General'"});
    ASSERT_TRUE(keys(query, {"alt+f"}));
    ASSERT_TRUE(watch->until([&] { return shown("Query Wizard", true) == 0; })) << "the query was not taken";

    ASSERT_TRUE(keys(list, {"alt+r"}));
    platform::WindowId ask = 0;
    ASSERT_TRUE(watch->until([&] { return (ask = shown("Run", true)) != 0; })) << "Alt+R did not run";
    ASSERT_TRUE(keys(ask, {"alt+n"}));
    EXPECT_TRUE(watch->until([&] { return shown("Run", true) == 0; }));

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

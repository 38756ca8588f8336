// Texts inside other programs' windows in the real program, on a real X server: a script waits for a toolkit's
// window (a label and an "OK" button) by its button, tests it for a text it holds and one it lacks, closes it by its
// button, and waits on a bare X window that shows no texts (the script stops there, saying so). The session's
// bus is the test's own: qv asks it for the accessibility bus at the first look for a text, never before.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "support/FakePrograms.h"
#include "support/SessionBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
namespace action = scripts::action;
using e2etest::logged;
using runtime::setText;

constexpr std::string_view DialogTitle = "Reminders Due";
constexpr std::string_view DialogLabel = "Three reminders are due";
constexpr std::string_view BareTitle = "Bare Window";

class QvControlTextsX11Test : public e2etest::QvX11Test {
protected:
    static data::SCRIPTING step(std::string_view name) {
        data::SCRIPTING s{};
        data::clearRecord(s);
        setText(s.Action, name);
        return s;
    }
    static data::SCRIPTING ifWindow(std::string_view title, std::string_view text) {
        data::SCRIPTING s = step(action::IfWindow);
        setText(s.WindowTitleToCheckFor, title);
        setText(s.FocusOnWindow, text);
        setText(s.WindowExistance, "Exists");
        return s;
    }
    static data::SCRIPTING waitBoth(std::string_view title, std::string_view text) {
        data::SCRIPTING s = step(action::Wait);
        setText(s.WaitForWindow, title);
        setText(s.FocusOnWindow, text);
        setText(s.DDEApplicationName, "Both");
        return s;
    }
    data::SCRIPTING mark(const std::string& name) const {
        data::SCRIPTING s = step(action::FileActions);
        setText(s.DDEType, "Copy");
        setText(s.Command, (folder / "mark.txt").string());
        setText(s.Path, (folder / name).string());
        return s;
    }
    std::string whatHappened() {
        std::string out = "event log:\n" + testsupport::readFile(folder / "QV98Evnt.LOG") + "\noutput:\n";
        for (const std::string& line : qv->lines())
            out += line + "\n";
        return out;
    }

    e2etest::QvDataFolder folder{"LogEvents=1\n"};
    std::unique_ptr<testsupport::ChildProcess> qv;
};

TEST_F(QvControlTextsX11Test, ContainingMatchesTheTextsOfAToolkitWindowAndAWindowWithoutTextsIsNamedNotWaitedOn) {
    testsupport::SessionBus bus(server->display());
    ASSERT_TRUE(bus.started());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    auto bare = startWindow({"--title", std::string(BareTitle)});
    ASSERT_TRUE(bare->ready());
    testsupport::writeProgram(folder / "mark.txt", "mark");
    folder.withFiles([&](data::QvFileSet& files) {
        files.Access<data::SCHEDULE>().Open();
        files.Access<data::SCRIPTING>().Open();
        data::SCHEDULE task = e2etest::dailyTask("Answer the reminders", "Run Program");
        setText(task.Command, "N/A");
        const std::int32_t id = e2etest::addTask(files, task);
        data::SCRIPTING close = step(action::CloseProgram);
        setText(close.Command, DialogTitle);
        setText(close.Path, "OK");
        data::LONG sequence = 0;
        for (data::SCRIPTING s : {ifWindow(BareTitle, "OK"), mark("bare.txt"), step(action::EndIf),
                                  waitBoth(DialogTitle, "OK"), ifWindow(DialogTitle, "ok"), mark("holds-ok.txt"),
                                  step(action::EndIf), ifWindow(DialogTitle, "Not in this window"), mark("wrong.txt"),
                                  step(action::EndIf), close, waitBoth(BareTitle, "OK"), mark("after-bare.txt")}) {
            s.ID = id;
            s.Sequence = ++sequence;
            files.record<data::SCRIPTING>() = s;
            EXPECT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
        }
        files.Access<data::SCRIPTING>().Close();
        files.Access<data::SCHEDULE>().Close();
    });

    qv = startQv(folder);
    ASSERT_TRUE(qv->started());
    // The first step's look for a text finds the bus and says a reader wants texts; Qt programs started from then
    // on join it.
    ASSERT_TRUE(watch->until([&] { return bus.accessibilityEnabled(); }, std::chrono::seconds(60))) << whatHappened();
    testsupport::ChildProcess dialog({VELMORA_ACCESSIBLE_WINDOW, std::string(DialogTitle), std::string(DialogLabel)},
                                     {{"DISPLAY", server->display()}, {"QT_QPA_PLATFORM", "xcb"}});
    ASSERT_TRUE(dialog.waitForLineStartingWith("window 0x")) << "the toolkit window did not come up";

    EXPECT_TRUE(folder.waitFor([&] { return logged(folder.path(), "Script", "**End**"); }, std::chrono::seconds(120)))
        << whatHappened();
    EXPECT_TRUE(fs::exists(folder / "holds-ok.txt")) << "If Window containing OK did not find the button";
    EXPECT_FALSE(fs::exists(folder / "wrong.txt")) << "If Window found a text the window lacks";
    EXPECT_FALSE(fs::exists(folder / "bare.txt"));
    EXPECT_TRUE(logged(folder.path(), "Script",
                       "Wait ended: the window \"Bare Window\" shows no texts, so \"OK\" cannot be found in it; the "
                       "script stops here"))
        << whatHappened();
    EXPECT_FALSE(fs::exists(folder / "after-bare.txt")) << "the script went on after a wait that cannot see";
    const std::vector<e2etest::LogLine> lines = e2etest::logLines(folder.path());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const e2etest::LogLine& line) {
                                return line.label == "Window Steps" &&
                                       line.text.find("The window \"Bare Window\" shows no texts") == 0;
                            }),
              1)
        << whatHappened();
    // Closed by its button's text, as a person's click on its close box would.
    EXPECT_TRUE(dialog.waitForExit(std::chrono::seconds(30)).has_value()) << whatHappened();

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

} // namespace

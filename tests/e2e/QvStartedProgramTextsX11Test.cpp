// A script that starts a Qt program and waits for a text in its window, in the real program on a real X server. On
// a desktop with a session bus the program qv started shows its texts, the wait sees them and the script goes on.
// Without one, qv's own accessibility bus serves no Qt program: the window shows no texts, and the script stops at
// the wait instead of going on blind. qv's bus and its registry end with qv.

#include "QvProgram.h"
#include "QvX11Test.h"

#include "data/QvRecords.h"
#include "runtime/FixedText.h"
#include "scripting/ScriptWords.h"
#include "support/FakePrograms.h"
#include "support/SessionBus.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
namespace action = scripts::action;
using e2etest::logged;
using runtime::setText;

constexpr std::string_view TargetTitle = "Qt Target";
constexpr std::string_view TargetText = "Hello";
constexpr std::string_view BlindWaitLine =
    "Wait ended: the window \"Qt Target\" shows no texts, so \"Hello\" cannot be found in it; the script stops here";

class QvStartedProgramTextsX11Test : public e2etest::QvX11Test {
protected:
    void TearDown() override {
        // The window qv started outlives qv, as any program it starts.
        if (const platform::WindowId target = shown(TargetTitle, true))
            if (const int pid = windows->processId(target); pid > 0)
                ::kill(pid, SIGTERM);
        e2etest::QvX11Test::TearDown();
    }

    static data::SCRIPTING step(std::string_view name) {
        data::SCRIPTING s{};
        data::clearRecord(s);
        setText(s.Action, name);
        return s;
    }
    data::SCRIPTING start(const std::string& command) const {
        data::SCRIPTING s = step(action::StartProgram);
        setText(s.Command, command);
        setText(s.Path, folder.path().string());
        setText(s.DDEApplicationName, "0210");
        return s;
    }
    // Start the Qt window, wait for its text, then make "qt-found".
    void addScript() {
        data::SCRIPTING wait = step(action::Wait);
        wait.SecondsToWait = 1;
        setText(wait.DDEApplicationName, "Both");
        setText(wait.WaitForWindow, TargetTitle);
        setText(wait.FocusOnWindow, TargetText);
        folder.withFiles([&](data::QvFileSet& files) {
            files.Access<data::SCHEDULE>().Open();
            files.Access<data::SCRIPTING>().Open();
            data::SCHEDULE task = e2etest::dailyTask("Greet the target", "Run Program");
            setText(task.Command, "N/A");
            const std::int32_t id = e2etest::addTask(files, task);
            data::LONG sequence = 0;
            for (data::SCRIPTING s : {start("\"" VELMORA_ACCESSIBLE_WINDOW "\" \"" + std::string(TargetTitle) + "\" " +
                                            std::string(TargetText)),
                                      wait, start("touch qt-found")}) {
                s.ID = id;
                s.Sequence = ++sequence;
                files.record<data::SCRIPTING>() = s;
                EXPECT_EQ(files.File<data::SCRIPTING>().add(), runtime::ErrorCode::NoError);
            }
            files.Access<data::SCRIPTING>().Close();
            files.Access<data::SCHEDULE>().Close();
        });
    }
    // A process's environment, each variable between NUL characters.
    static std::string environmentOf(int pid) {
        std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
        return '\0' + std::string((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
    }
    // The registries of accessibility buses running for programs on the test's display.
    std::vector<int> registries() const {
        std::vector<int> found;
        const std::string onDisplay = "DISPLAY=" + server->display();
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream comm(entry.path() / "comm");
            std::string command;
            std::getline(comm, command);
            if (command.rfind("at-spi2-registr", 0) != 0)
                continue;
            if (environmentOf(std::stoi(name)).find('\0' + onDisplay + '\0') != std::string::npos)
                found.push_back(std::stoi(name));
        }
        return found;
    }
    std::string whatHappened() {
        std::string out = "event log:\n" + testsupport::readFile(folder / "QV98Evnt.LOG") + "\noutput:\n";
        for (const std::string& line : qv->lines())
            out += line + "\n";
        return out;
    }

    e2etest::QvDataFolder folder{"LogEvents=1\n"};
    std::unique_ptr<testsupport::ChildProcess> qv;
    // Nothing of the test's own environment tells the programs to answer: qv does.
    testsupport::ScopedEnvironment notTold{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", std::nullopt};
    testsupport::ScopedEnvironment noBridge{"NO_AT_BRIDGE", std::nullopt};
    testsupport::ScopedEnvironment noBus{"AT_SPI_BUS_ADDRESS", std::nullopt};
};

TEST_F(QvStartedProgramTextsX11Test, AQtWindowStartedByAStepShowsItsTextsOnTheSessionBus) {
    testsupport::SessionBus bus(server->display());
    ASSERT_TRUE(bus.started());
    const testsupport::ScopedEnvironment session("DBUS_SESSION_BUS_ADDRESS", bus.address());
    addScript();
    qv = startQv(folder);
    ASSERT_TRUE(qv->started());
    EXPECT_TRUE(folder.waitFor([&] { return fs::exists(folder / "qt-found"); }, std::chrono::seconds(120)))
        << whatHappened();
    EXPECT_FALSE(logged(folder.path(), "Script", "Wait ended")) << whatHappened();
    const platform::WindowId target = shown(TargetTitle, true);
    ASSERT_NE(target, 0u);
    EXPECT_NE(environmentOf(windows->processId(target)).find(std::string("\0QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1\0", 36)),
              std::string::npos);

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
}

TEST_F(QvStartedProgramTextsX11Test, WithoutASessionBusTheWaitForAQtWindowsTextStopsTheScript) {
    const testsupport::ScopedEnvironment noSession("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    addScript();
    qv = startQv(folder);
    ASSERT_TRUE(qv->started());
    ASSERT_TRUE(watch->until([&] { return shown(TargetTitle, true) != 0; }, std::chrono::seconds(60)))
        << whatHappened();
    // Its program shows nothing for ten seconds before it is taken to show nothing at all.
    EXPECT_TRUE(folder.waitFor([&] { return logged(folder.path(), "Script", "**End**"); }, std::chrono::seconds(120)))
        << whatHappened();
    EXPECT_TRUE(logged(folder.path(), "Script", BlindWaitLine)) << whatHappened();
    EXPECT_FALSE(fs::exists(folder / "qt-found")) << "the script went on blind";
    EXPECT_FALSE(registries().empty()) << "qv's own bus runs no registry";

    qv->signal(SIGTERM);
    EXPECT_EQ(qv->waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_TRUE(watch->until([&] { return registries().empty(); })) << "the registry of qv's bus outlived qv";
}

} // namespace

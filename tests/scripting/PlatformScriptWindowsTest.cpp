// The script steps' desktop over the platform's window finder and keystroke engine, with the platform's fakes.

#include "scripting/PlatformScriptWindows.h"

#include "platform/FakeInput.h"
#include "platform/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class PlatformScriptWindowsTest : public ::testing::Test {
protected:
    platform::FakeWindowSystem desktop;
    platform::FakeInput input;
    platform::WindowFinder finder{desktop};
    platform::KeystrokeEngine keys{input, &finder};
    std::vector<int> pauses;
    engine::PlatformScriptWindows windows{finder, keys, [this](int hundredths) { pauses.push_back(hundredths); }};
};

TEST_F(PlatformScriptWindowsTest, WindowsAreFoundByPatternAndChildTextBroughtForwardAndClosed) {
    desktop.addWindow("Notes - Editor");
    const platform::WindowId mail = desktop.addWindow("Mail - Editor");
    desktop.addChild(mail, "OK");
    EXPECT_EQ(windows.MatchWindowTitle("~*editor", "ok"), mail);
    EXPECT_EQ(windows.MatchWindowTitle("editor", ""), 0u);
    EXPECT_TRUE(windows.SetForegroundWindow(mail));
    EXPECT_EQ(windows.ForegroundWindow(), mail);
    EXPECT_TRUE(windows.CloseWindow(mail));
    EXPECT_EQ(desktop.closed(), std::vector<platform::WindowId>{mail});
}

TEST_F(PlatformScriptWindowsTest, TheWindowOfAProcessIsTheFirstOfItsProgram) {
    desktop.addWindow("Other");
    const platform::WindowId own = desktop.addWindow("Own");
    desktop.setProgram(own, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(windows.WindowOfProcess(static_cast<int>(::getpid())), own);
    EXPECT_EQ(windows.WindowOfProcess(0), 0u);
}

TEST_F(PlatformScriptWindowsTest, KeysGoOutInPassesEachAfterItsPause) {
    int passes = 0;
    windows.SendKeys("abcd[ENTER]", 3, 25, [&] { ++passes; });
    // "abc", "d", "[ENTER]": three passes, each after a pause of the delay.
    EXPECT_EQ(pauses, (std::vector<int>{25, 25, 25}));
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(input.log(), "d65 u65 d66 u66 d67 u67 d68 u68 d13 u13");

    // Outside a step the engine pauses as before, without the step's pictures.
    keys.SendKeys("x", 3, 10);
    EXPECT_EQ(pauses.back(), 10);
    EXPECT_EQ(passes, 3);
}

} // namespace

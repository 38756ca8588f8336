// A hot key on a real X server, end to end: the frame grabs the key of a stored row, xdotool presses it, and the
// row's text is typed into another program's window through the desktop's own keystroke engine.

#include "FrameX11Fixture.h"
#include "scripting/ScriptFixture.h"

#include "app/HotKeyActions.h"
#include "app/MainTickFrame.h"
#include "platform/FakeClipboard.h"
#include "scripting/PlatformScriptWindows.h"

using namespace frametest;

namespace {

class HotKeyActionsX11Test : public FrameX11Test {
protected:
    void SetUp() override {
        FrameX11Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        desktop = std::make_unique<engine::PlatformScriptWindows>(*finder, *engine, [](int) {});
        bench = std::make_unique<enginetest::ScriptBench>(desktop.get());
        host.interpreter = &bench->interpreter;
        runner = std::make_unique<engine::TaskRunner>(bench->launcher, bench->log, host);
    }

    // The frame runs with the hot-key actions on its hook, as the program wires them.
    void startFrame() {
        fixture->startFrame();
        ASSERT_NE(fixture->frame(), nullptr);
        frame = std::make_unique<engine::MainTickFrame>(*fixture->frame());
        actions = std::make_unique<engine::HotKeyActions>(
            engine::HotKeyServices{fixture->files, clipboard, *input, bench->interpreter, *runner, *frame, [](int) {}});
        onHotKey([this] { actions->TakeHotKey(); });
    }

    std::unique_ptr<engine::PlatformScriptWindows> desktop;
    std::unique_ptr<enginetest::ScriptBench> bench;
    enginetest::QueueingHost host;
    std::unique_ptr<engine::TaskRunner> runner;
    platform::FakeClipboard clipboard;
    std::unique_ptr<engine::MainTickFrame> frame;
    std::unique_ptr<engine::HotKeyActions> actions;
};

} // namespace

TEST_F(HotKeyActionsX11Test, AHotKeyTypesItsTextIntoTheProgramInFront) {
    auto target = startWindow({"--title", "Notes"});
    ASSERT_TRUE(target->ready());
    ASSERT_TRUE(windows->activate(target->window()));
    enginetest::storeHotKey(fixture->files,
                            {.key = "Ctrl-Alt-T", .textType = "Type", .text = "Dear Sir,\r\nyours[ENTER]"});
    startFrame();

    pressKeys("ctrl+alt+t");
    ASSERT_TRUE(keyActedOn());
    // One Enter for the line break, none of the hot key's modifiers on the letters.
    EXPECT_EQ(target->typedText(16), "Dear Sir,\ryours\r");
}

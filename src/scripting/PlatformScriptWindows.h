#pragma once
// The script steps' desktop over the platform's window service and keystroke engine: windows found by title
// pattern through the window finder (which keeps the hidden-window setting), brought forward and asked to close
// through the window service, keystroke strings played by the keystroke engine.

#include "platform/KeystrokeEngine.h"
#include "platform/WindowFinder.h"
#include "scripting/ScriptWindows.h"

namespace engine {

class PlatformScriptWindows final : public ScriptWindows {
public:
    // pause: how the keystroke engine waits between passes (the program sleeps); it stays the engine's pause.
    PlatformScriptWindows(platform::WindowFinder& finder, platform::KeystrokeEngine& keys,
                          platform::KeystrokeEngine::Pause pause);

    ScriptWindowId MatchWindowTitle(std::string_view pattern, std::string_view childText) override;
    ScriptWindowId TextlessMatch() override { return finder_.textlessMatch(); }
    bool SetForegroundWindow(ScriptWindowId window) override;
    ScriptWindowId ForegroundWindow() override;
    bool CloseWindow(ScriptWindowId window) override;
    // The first listed window of the program the process runs (the windows name their program, not their process).
    ScriptWindowId WindowOfProcess(int processId) override;
    void SendKeys(std::string_view keystrokes, int burstSize, int globalDelay,
                  const std::function<void()>& eachPass) override;

private:
    platform::WindowFinder& finder_;
    platform::KeystrokeEngine& keys_;
    platform::KeystrokeEngine::Pause pause_;
};

} // namespace engine

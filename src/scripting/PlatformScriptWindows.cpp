/*
 * Carries a script's desktop calls to the window finder, its window service and the keystroke
 * engine, with 0 standing for no window. The finder and the engine are held by reference and must
 * outlive this object. The engine's pause is swapped for the length of one keystroke string and
 * then put back.
 */
#include "scripting/PlatformScriptWindows.h"

#include <filesystem>
#include <string>

namespace engine {

PlatformScriptWindows::PlatformScriptWindows(platform::WindowFinder& finder, platform::KeystrokeEngine& keys,
                                             platform::KeystrokeEngine::Pause pause)
    : finder_(finder), keys_(keys), pause_(std::move(pause)) {
    keys_.setPause(pause_);
}

ScriptWindowId PlatformScriptWindows::MatchWindowTitle(std::string_view pattern, std::string_view childText) {
    return finder_.MatchWindowTitle(pattern, childText);
}

bool PlatformScriptWindows::SetForegroundWindow(ScriptWindowId window) {
    return finder_.windows().activate(static_cast<platform::WindowId>(window));
}

ScriptWindowId PlatformScriptWindows::ForegroundWindow() {
    return finder_.windows().foreground();
}

bool PlatformScriptWindows::CloseWindow(ScriptWindowId window) {
    return finder_.windows().close(static_cast<platform::WindowId>(window));
}

ScriptWindowId PlatformScriptWindows::WindowOfProcess(int processId) {
    if (processId <= 0)
        return 0;
    // With an error code, a process that has ended or whose link cannot be read gives 0 instead of
    // an exception.
    std::error_code error;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/" + std::to_string(processId) + "/exe", error);
    if (error)
        return 0;
    // Listed anew first, so that the loop does not search the result of an earlier listing.
    finder_.ListTopWindows();
    for (const platform::WindowEntry& entry : finder_.WindowList)
        if (finder_.windows().programOf(entry.id) == program.string())
            return entry.id;
    return 0;
}

void PlatformScriptWindows::SendKeys(std::string_view keystrokes, int burstSize, int globalDelay,
                                     const std::function<void()>& eachPass) {
    // Each pass begins with its pause; the busy picture changes after it.
    keys_.setPause([&](int hundredths) {
        pause_(hundredths);
        eachPass();
    });
    keys_.SendKeys(keystrokes, burstSize, globalDelay);
    // The temporary pause refers to eachPass, which is only sure to live for this call, so the
    // constructor's pause goes back before returning.
    keys_.setPause(pause_);
}

} // namespace engine

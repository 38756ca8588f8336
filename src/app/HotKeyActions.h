#pragma once
// What a pressed hot key does with its SYSHOTKEYS row, which the frame has fetched into its file set: a "Text" row
// types its text, puts it on the clipboard, or puts it there and pastes it into the window that has the focus; a
// "Task" row runs its task's script. A row switched off does nothing.
//
// Before keys are sent the modifier keys still held from the hot key are let go, the Windows keys among them (a held
// Windows key would turn the typed letters into desktop shortcuts), and a moment passes for the user to let go too.

#include "data/QvFileSet.h"
#include "platform/Clipboard.h"
#include "platform/InputSystem.h"
#include "platform/KeystrokeEngine.h"
#include "schedule/TickFrame.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TaskRunner.h"

#include <string>
#include <string_view>

namespace engine {

// Messages of the hot-key actions.
inline constexpr std::string_view kUnknownAction = "Unknown Action:  ";
inline constexpr std::string_view kUnknownTextAutomation = "Unknown Text Automation:  ";
inline constexpr std::string_view kTaskNotRetrieved = "Unable to retrieve associated task.";
// What "Paste" sends once the text is on the clipboard.
inline constexpr std::string_view kPasteKeystroke = "[CtrlV]";
// Hundredths of a second given to the user to let go of the hot key's keys.
inline constexpr int kKeyReleaseWait = 20;

struct HotKeyServices {
    data::QvFileSet& files; // the frame's: its SYSHOTKEYS record holds the pressed key's row
    platform::Clipboard& clipboard;
    platform::InputSystem& input;           // the held keys are let go through it
    ScriptInterpreter& interpreter;         // plays the text as the Send Keys step does
    TaskRunner& runner;                     // starts a task's script
    TickFrame& frame;                       // raised for the error messages, which it shows
    platform::KeystrokeEngine::Pause pause; // waits without holding up the other windows
};

class HotKeyActions {
public:
    explicit HotKeyActions(HotKeyServices services);

    // Acts on the SYSHOTKEYS record as it stands.
    void TakeHotKey();
    // The "Text" action, by the row's text type.
    void HotKeyTextAutomation();
    // The "Task" action: the linked task's steps are queued.
    void HotKeyRunTask();

private:
    std::string text();
    void releaseKeys();
    void report(std::string_view message);

    HotKeyServices services_;
};

} // namespace engine

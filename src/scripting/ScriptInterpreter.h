#pragma once
// The script interpreter: queues a task's script steps with the moments from which they may run
// (QueueTaskSteps), and on each tick of the scheduler runs the first step of the running-script queue once its
// moment has passed (RunActiveScripts, ExecuteScriptStep). A step that has to be looked at again (a wait, a program
// still running) stays in the queue; any other is logged and removed; a test that fails removes the steps of its
// block (SkipToEndIf).
//
// Where the behaviour differs on purpose from a literal reading: a "Start Script" step whose file rebuilt the queue
// always leaves the rebuilt queue to run as it stands (its first step is never dropped unrun, whatever its
// action); the steps of "Start Program" are expanded once even when both of their expansion settings are on; a
// "Close Program" without a title, while this program is in front, closes a window of the program started last
// (not the shell's number); the password of a transfer never reaches the log; an empty queue is simply left alone
// (another thread may have emptied it since the tick looked); and a "Wait" for a text in a window that shows no
// texts at all stops its script there, saying so in the log, rather than wait for ever or go on as though it had
// seen the text (an "Either"/"Or" wait waits out its time, as for a window that does not come).

#include "common/EventLogSink.h"
#include "mail/SendEmail.h"
#include "runtime/Clock.h"
#include "scripting/FileActions.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptQueue.h"
#include "scripting/ScriptSteps.h"
#include "scripting/ScriptVariables.h"
#include "scripting/ScriptWindows.h"
#include "scripting/TaskRunner.h"
#include "ui/Dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

// Result variables of the steps.
inline constexpr std::string_view kVarExitCode = "ExitCode";
inline constexpr std::string_view kVarResponse = "RESPONSE";
inline constexpr std::string_view kVarEmailExitCode = "EmailExitCode";

// Log labels and texts of the interpreter.
inline constexpr std::string_view kScriptLabel = "Script";
inline constexpr std::string_view kSetErrorText = "Set Error: ";
inline constexpr std::string_view kTestFailedLabel = "Test failed";
inline constexpr std::string_view kRemovingItemsText = "Removing task items.";
inline constexpr std::string_view kTestPassedLabel = "Test Passed";
inline constexpr std::string_view kNextItemText = "Next item will be processed.";
inline constexpr std::string_view kTrueMark = " *TRUE*";
inline constexpr std::string_view kFalseMark = " *FALSE* ";
inline constexpr std::string_view kForegroundWindowLabel = "Foreground Window";
inline constexpr std::string_view kDebugLabel = "Debug";
inline constexpr std::string_view kFailedSetFocusText = " Failed Set Focus";
inline constexpr std::string_view kSwitchedToWindowText = "Switched to window:";
inline constexpr std::string_view kCompletedWaitText = "Completed wait at ";
inline constexpr std::string_view kTranslatedLabel = "Translated";
inline constexpr std::string_view kSimpleRunLabel = "Debug - Simple Run";
inline constexpr std::string_view kNoOperationLabel = "Debug - No Operation Sent";
inline constexpr std::string_view kFullCommandLabel = "Debug - Full Command Sent";

// Messages of the interpreter.
inline constexpr std::string_view kScriptErrorTitle = "Script Error";
inline constexpr std::string_view kInvalidScriptOption = "Invalid script option:  ";
inline constexpr std::string_view kErrorExecutingScript = "Error executing script: ";

// The tray icon's pictures while keys are sent, in the order shown.
inline constexpr std::array<std::string_view, 8> kBusyKeyIcons{"busykey.ico",  "busykey2.ico", "busykey3.ico",
                                                               "busykey4.ico", "busykey2.ico", "busykey4.ico",
                                                               "busykey.ico",  "busykey3.ico"};
// Characters of literal text per pass when the setting is 0.
inline constexpr int kDefaultBurstSize = 7;

// The settings the interpreter reads as it runs.
struct ScriptSettings {
    std::int32_t GlobalDelay = 10; // hundredths of a second between steps
    int BurstSize = 0;
    bool DebugMode = false;
    bool TranslateFilenames = false; // "Start Program" expands its program and folder
    EmailSettings Email;
};

struct ScriptServices {
    ScriptQueue& queue;
    scripts::ScriptSteps& steps;     // the SCRIPTING rows of the tasks
    scripts::ScriptFile& scriptFile; // the script files "Start Script" plays
    TaskRunner& runner;
    platform::ProcessLauncher& launcher; // the process of the program started last
    ScriptVariables& variables;
    FileActions& files;
    MailEnvironment& mail;
    ScriptWindows& windows;
    ScriptHost& host;
    ui::Dialogs& dialogs;
    EventLogSink& log;
    const runtime::Clock& clock;
    // The INI file a "Set Value" step names (blank: the system's own).
    std::function<std::filesystem::path(std::string_view)> iniPath;
};

class ScriptInterpreter {
public:
    explicit ScriptInterpreter(ScriptServices services);

    ScriptSettings& settings() { return settings_; }

    // Appends the task's steps to the queue and, when the task has any row, an end marker.
    void QueueTaskSteps(std::int32_t taskId);
    // Runs the first entry when the current moment is strictly later than its due moment.
    void RunActiveScripts();
    // Runs the first entry now.
    void ExecuteScriptStep();
    // Removes the steps of a failed test's block; the "...End If" that ends it becomes the current entry.
    void SkipToEndIf();
    // Empties the queue.
    void StopScripts();
    // Plays a keystroke string as the Send Keys step does: cut to the step's keystroke buffer, literal text in
    // bursts with the global delay before each pass, the tray showing the keyboard pictures meanwhile.
    void SendKeys(std::string_view keystrokes);

    bool waitingForWindow() const { return waitingForWindow_; }

private:
    using Action = void (ScriptInterpreter::*)(ScriptQueueEntry&);
    static Action actionOf(std::string_view action);

    void displayMessage(ScriptQueueEntry& entry);
    void exitScript(ScriptQueueEntry& entry);
    void closeProgram(ScriptQueueEntry& entry);
    void startProgram(ScriptQueueEntry& entry);
    void sendKeys(ScriptQueueEntry& entry);
    void dde(ScriptQueueEntry& entry);
    void setFocus(ScriptQueueEntry& entry);
    void fileActions(ScriptQueueEntry& entry);
    void sendEmail(ScriptQueueEntry& entry);
    void setValue(ScriptQueueEntry& entry);
    void ifValue(ScriptQueueEntry& entry);
    void startScript(ScriptQueueEntry& entry);
    void wait(ScriptQueueEntry& entry);
    void waitForProgramEnd(ScriptQueueEntry& entry);
    void ifWindow(ScriptQueueEntry& entry);
    void ifTimeElapsed(ScriptQueueEntry& entry);
    void nothing(ScriptQueueEntry& entry);

    void failTest(std::string_view text);
    void passTest(std::string_view text);
    void debugLog(std::string_view text, std::string_view label);
    // Moves on to the queue's new first entry after removing the current one; false when the queue ran out.
    bool dropCurrent();

    ScriptServices services_;
    ScriptSettings settings_;
    std::uint64_t current_ = 0; // serial of the current entry
    bool keep_ = false;
    bool waitingForWindow_ = false;
    std::int32_t waitLimit_ = 0; // seconds, of the "Start Program" step prepared last
    std::size_t busyIcon_ = 0;
};

} // namespace engine

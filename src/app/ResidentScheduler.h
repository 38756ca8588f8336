#pragma once
// The scheduler as the running program has it: the tick, the task runner, the running-script queue and its
// interpreter, the message display with the reminder windows, the daily chores and the hot-key actions, all on the
// real desktop (the X11 window and input services when the session offers them) and on the data files. Made when the
// main frame's files are open, it fills the frame's hooks until the frame detaches it as it closes; it goes itself
// once every other thread has ended.

#include "app/ResidentServices.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace platform {
class ControlTexts;
class KeystrokeEngine;
class ProcessLauncher;
class ShellFileOperations;
class WindowFinder;
class X11Session;
class AbsentDesktopNotice;
class CanberraSoundPlayer;
class QtClipboard;
class InputSystem;
} // namespace platform

namespace ui {
class QtPopupMenu;
}

namespace reports {
class ForwardMailer;
}

namespace scripts {
class ScriptSteps;
class ScriptFile;
} // namespace scripts

namespace engine {

class ConfigurationStore;
class DailyChores;
class EventLog;
class FileActions;
class HotKeyActions;
class Main;
class MainTickFrame;
class MessageDisplay;
class PlatformScriptWindows;
class QtReminderWindows;
class QvScheduleStore;
class SchedulerTick;
class ScriptInterpreter;
class ScriptQueue;
class TaskRunner;

// What the program hands the scheduler besides the frame.
struct ResidentDesktop {
    data::QvFileSet& files; // the frame's data files, its thread's
    ConfigurationStore& configuration;
    EventLog& log;
    platform::ProcessLauncher& launcher;
    const runtime::Clock& clock;
    std::shared_ptr<platform::X11Session> session; // none: windows, keys and clicks are not available
    std::string sessionProblem;                    // why there is no session
};

class ResidentScheduler {
public:
    ResidentScheduler(Main& frame, ResidentDesktop desktop);
    ~ResidentScheduler();
    // The frame closes: its hooks are emptied and the running scripts stopped.
    void Detach();
    ResidentScheduler(const ResidentScheduler&) = delete;
    ResidentScheduler& operator=(const ResidentScheduler&) = delete;

    SchedulerTick& tick() { return *tick_; }
    TaskRunner& runner() { return *runner_; }
    ScriptInterpreter& interpreter() { return *interpreter_; }
    ScriptQueue& queue() { return *queue_; }
    ScriptVariables& variables() { return *variables_; }
    PlatformScriptWindows& scriptWindows() { return *scriptWindows_; }
    platform::Clipboard& clipboard();
    platform::InputSystem& input() { return *input_; }

private:
    // The settings the user can change while the program runs are read again before each tick.
    void takeSettings();
    void takeEmailSettings();
    void fillFrameHooks();
    std::filesystem::path iniPath(std::string_view name) const;

    ResidentDesktop desktop_;
    std::unique_ptr<platform::AbsentDesktopNotice> absent_;
    std::unique_ptr<platform::WindowSystem> windowSystem_;
    std::unique_ptr<platform::ControlTexts> controlTexts_;
    std::unique_ptr<platform::InputSystem> input_;
    std::unique_ptr<platform::WindowFinder> finder_;
    std::unique_ptr<platform::KeystrokeEngine> keys_;
    std::unique_ptr<PlatformScriptWindows> scriptWindows_;
    std::unique_ptr<platform::QtClipboard> clipboard_;
    std::unique_ptr<platform::CanberraSoundPlayer> sound_;
    std::unique_ptr<platform::ShellFileOperations> shell_;

    std::unique_ptr<data::QvFileSet> scriptFiles_; // the interpreter's own: steps, script files, messages
    std::unique_ptr<data::QvFileSet> choreFiles_;  // the daily chores' own

    std::unique_ptr<QvScheduleStore> store_;
    std::unique_ptr<ScriptQueue> queue_;
    std::unique_ptr<FrameTaskRunnerHost> runnerHost_;
    std::unique_ptr<TaskRunner> runner_;
    std::unique_ptr<DesktopVariableEnvironment> variableEnvironment_;
    std::unique_ptr<ScriptVariables> variables_;
    std::unique_ptr<DesktopWindowList> windowList_;
    std::unique_ptr<FileActions> fileActions_;
    std::unique_ptr<StoredMailEnvironment> mail_;
    std::vector<std::pair<std::int32_t, int>> pendingSends_; // queued by a message list: message, its thread
    std::unique_ptr<scripts::ScriptSteps> steps_;
    std::unique_ptr<scripts::ScriptFile> scriptFile_;
    std::unique_ptr<DialogMessageSink> messages_;
    std::unique_ptr<reports::ForwardMailer> forwarder_;
    std::unique_ptr<QtReminderWindows> reminders_;
    std::unique_ptr<MessageDisplay> display_;
    std::unique_ptr<FrameScriptHost> scriptHost_;
    std::unique_ptr<ScriptInterpreter> interpreter_;
    std::unique_ptr<DailyChores> chores_;
    std::unique_ptr<MainTickFrame> tickFrame_;
    std::unique_ptr<PlayerAlarmSound> alarm_;
    std::unique_ptr<LogicalThreadPoster> poster_;
    std::unique_ptr<ui::QtPopupMenu> popup_;
    std::unique_ptr<SchedulerTick> tick_;
    std::unique_ptr<HotKeyActions> hotKeys_;
    std::unique_ptr<QObject> clipboardWake_; // the clipboard's changes wake a waiting tick while it lives
};

} // namespace engine

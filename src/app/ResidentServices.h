#pragma once
// The running program's side of the services the scheduler's logic is written against: message boxes, events
// posted to logical threads, the alarm sound, the main frame as host of the task runner and the script
// interpreter, the desktop the script variables read (clipboard, focus, contacts), the stored messages that e-mail
// steps send, and the window list of "Log Windows".

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "data/QvFileSet.h"
#include "mail/SendEmail.h"
#include "platform/Clipboard.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowFinder.h"
#include "platform/WindowSystem.h"
#include "runtime/Clock.h"
#include "schedule/TickServices.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptVariables.h"
#include "scripting/TaskRunnerHost.h"
#include "scripting/WindowListSource.h"

#include <functional>
#include <mutex>
#include <string>

namespace engine {

class TaskMessageDisplay;

// A message box with the exclamation icon and an OK button.
class DialogMessageSink final : public MessageSink {
public:
    void show(std::string_view text, std::string_view title) override;
};

// A box with the exclamation icon that nobody waits for: the tick and the window that met the cause go on.
class DialogNoticeSink final : public MessageSink {
public:
    void show(std::string_view text, std::string_view title) override;
};

class LogicalThreadPoster final : public EventPoster {
public:
    void post(std::int32_t thread, int event) override;
};

class PlayerAlarmSound final : public AlarmSound {
public:
    explicit PlayerAlarmSound(platform::SoundPlayer& player) : player_(player) {}
    void beep() override { player_.beep(); }
    void play(std::string_view file) override { player_.play(file); }

private:
    platform::SoundPlayer& player_;
};

// The task runner's host: steps are queued by the interpreter, boxes are message boxes, a chaining command closes
// the program as its Exit does.
class FrameTaskRunnerHost final : public TaskRunnerHost {
public:
    explicit FrameTaskRunnerHost(std::function<void(std::int32_t)> queueTaskSteps)
        : queueTaskSteps_(std::move(queueTaskSteps)) {}
    void QueueTaskSteps(std::int32_t taskId) override { queueTaskSteps_(taskId); }
    void showMessage(std::string_view text, std::string_view caption) override;
    void postCloseDown() override;
    void setBusyCursor(bool busy) override;

private:
    std::function<void(std::int32_t)> queueTaskSteps_;
};

// The interpreter's host: a step's message goes through the message display as a task's message with no sound,
// questions are message boxes with the step's own buttons, the frame is the running main frame.
class FrameScriptHost final : public ScriptHost {
public:
    explicit FrameScriptHost(TaskMessageDisplay& display) : display_(display) {}
    void DisplayTaskMessage(const ScriptMessage& message) override;
    int AskWithButtons(std::string_view text, std::string_view caption, std::string_view buttons) override;
    ScriptWindowId FrameWindow() override;
    void ChangeIcon(std::string_view icon) override;

private:
    TaskMessageDisplay& display_;
};

// What the script variables read of the desktop and the data files.
class DesktopVariableEnvironment final : public VariableEnvironment {
public:
    DesktopVariableEnvironment(data::QvFileSet& files, platform::Clipboard& clipboard, platform::WindowSystem& windows)
        : files_(files), clipboard_(clipboard), windows_(windows) {}
    std::string ClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    std::string FocusText() override;
    bool FetchContact(std::int32_t clientId, data::CONTACT& row) override;
    std::string DateFormat() override;
    bool DebugMode() override;

private:
    data::QvFileSet& files_;
    platform::Clipboard& clipboard_;
    platform::WindowSystem& windows_;
};

// E-mail steps: variables and log of the scheduler, MESSAGES rows of the data files, the exchange on a worker
// while the frame's events go on.
class StoredMailEnvironment final : public MailEnvironment {
public:
    StoredMailEnvironment(data::QvFileSet& files, ScriptVariables& variables, EventLogSink& log,
                          const runtime::Clock& clock)
        : files_(files), variables_(variables), log_(log), clock_(clock) {}
    std::string TranslateText(std::string_view text) override { return variables_.TranslateText(text); }
    void SetVariable(std::string_view name, std::string_view value) override { variables_.SetVariable(name, value); }
    void WriteLog(std::string_view label, std::string_view text) override { log_.WriteLog(text, label); }
    void ShowMessage(std::string_view text, std::string_view caption) override;
    void SetMailProgressText(std::string_view text) override;
    bool FetchMessage(std::int32_t emailId, EmailMessageRow& row) override;
    void UpdateMessage(const EmailMessageRow& row) override;
    std::int32_t Today() override { return clock_.now().date; }
    int Exchange(const MailParams& params) override;
    void StepSent(std::int32_t emailId, int result) override {
        if (stepSent)
            stepSent(emailId, result);
    }

    // Told of every Send Email step that has run.
    std::function<void(std::int32_t emailId, int result)> stepSent;

private:
    data::QvFileSet& files_;
    ScriptVariables& variables_;
    EventLogSink& log_;
    const runtime::Clock& clock_;
};

// The window service's windows, for "Log Windows".
class DesktopWindowList final : public WindowListSource {
public:
    explicit DesktopWindowList(platform::WindowFinder& finder) : finder_(finder) {}
    std::vector<WindowListEntry> ListTopWindows() override;
    std::vector<WindowListEntry> ListChildWindows(std::uint64_t window) override;

private:
    platform::WindowFinder& finder_;
};

} // namespace engine

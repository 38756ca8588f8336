/*
 * Builds everything the scheduler needs to run tasks and scripts inside the main frame, and
 * connects it to the rest of the program. The constructor makes the desktop services, then the
 * script and message objects, then the tick, and last fills process-wide hooks with lambdas that
 * call back into this object. From then on the frame drives the work through those hooks: a tick
 * takes the current settings and may run queued script steps. Detach empties the hooks again and
 * must come before the members go, which the destructor sees to.
 */
#include "app/ResidentScheduler.h"

#include "app/FrameHooks.h"
#include "app/HotKeyActions.h"
#include "app/Main.h"
#include "app/MainOptions.h"
#include "app/MainTickFrame.h"
#include "app/PasswordValidation.h"
#include "common/ConfigurationStore.h"
#include "common/EventLog.h"
#include "common/FrameEvents.h"
#include "data/ThreadFiles.h"
#include "mail/MailError.h"
#include "organiser/BrowseMessages.h"
#include "organiser/UpdateMessages.h"
#include "platform/AbsentDesktop.h"
#include "platform/AtspiControlTexts.h"
#include "platform/CanberraSoundPlayer.h"
#include "platform/KeystrokeEngine.h"
#include "platform/PosixShellFileOperations.h"
#include "platform/QtClipboard.h"
#include "platform/WindowFinder.h"
#include "platform/X11Input.h"
#include "platform/X11WindowSystem.h"
#include "reports/BugReport.h"
#include "reports/ForwardMailer.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "schedule/DailyChores.h"
#include "schedule/MessageDisplay.h"
#include "schedule/QtReminderWindows.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/SchedulerTick.h"
#include "scripting/CompanionPrograms.h"
#include "scripting/FileActions.h"
#include "scripting/PlatformScriptWindows.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptQueue.h"
#include "scripting/ScriptWords.h"
#include "scripting/StoredScriptSteps.h"
#include "scripting/TaskRunner.h"
#include "scripts/ScriptWindowServices.h"
#include "tasks/Calendar.h"
#include "tasks/ScheduleListServices.h"
#include "ui/LogicalThreads.h"
#include "ui/QtPopupMenu.h"
#include "ui/RaisedWindows.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace engine {

namespace {

constexpr std::string_view kNoDesktopLabel = "Window Steps";
// Ends in a colon and a blank because the reason from sessionProblem is put straight after it.
constexpr std::string_view kNoDesktopText =
    "Window, keystroke and mouse steps need an X11 session (an X11 desktop or XWayland); none is available: ";

// Said once for each window a step looked for a text in and found showing none.
std::string TextlessWindowText(std::string_view title) {
    return "The window \"" + std::string(title) +
           "\" shows no texts: its program tells nothing of its buttons, labels and fields on the accessibility bus";
}

// The waits of keystrokes and hot keys: the frame's thread sleeps while the other windows go on.
void pauseHundredths(int hundredths) {
    // Zero or a negative count returns at once, without giving other threads a turn.
    if (hundredths <= 0)
        return;
    // One hundredth is 10 ms, so 25 hundredths wait 250 ms.
    const std::chrono::milliseconds time(hundredths * 10);
    // Number 0 is the thread the logical threads are started from, so it blocks outright; on a
    // numbered thread sleepFor lets the others run meanwhile.
    if (ui::LogicalThreads::instance().current().number() == 0)
        std::this_thread::sleep_for(time);
    else
        ui::LogicalThreads::instance().sleepFor(time);
}

// The interpreter and the chores keep their record buffers apart from the frame's, on the frame's thread.
std::unique_ptr<data::QvFileSet> ownFiles() {
    // The source is the calling thread's current one, so this has to be called on the thread that
    // will use the files.
    return data::ThreadFileSource::current().make();
}

} // namespace

// Most objects here take references to ones made above them, so the order of creation matters:
// moving one up would dereference a pointer that is still empty. Where two objects need each
// other, one of them gets a lambda that looks the member up when it is called.
ResidentScheduler::ResidentScheduler(Main& frame, ResidentDesktop desktop) : desktop_(std::move(desktop)) {
    data::QvFileSet& files = desktop_.files;
    EventLog& log = desktop_.log;

    // The desktop: X11 when the session has it, otherwise services that find and press nothing, and say so once.
    absent_ = std::make_unique<platform::AbsentDesktopNotice>([this] {
        // The reason is read when the notice is given, not when it is made, so a problem found
        // further down in the constructor still reaches the text.
        const std::string text = std::string(kNoDesktopText) + desktop_.sessionProblem;
        desktop_.log.WriteLog(text, kNoDesktopLabel);
        std::cerr << "velmora: " << text << '\n';
    });
    if (desktop_.session) {
        windowSystem_ = std::make_unique<platform::X11WindowSystem>(desktop_.session);
        controlTexts_ = std::make_unique<platform::AtspiControlTexts>(desktop_.session);
        std::string problem;
        input_ = platform::X11Input::Create(desktop_.session, &problem);
        // A session alone is not enough for keys and clicks. When input can't be had, its own
        // problem replaces the session's for the notice, while window finding and control texts
        // stay on X11.
        if (!input_) {
            desktop_.sessionProblem = problem;
            input_ = std::make_unique<platform::AbsentInput>(*absent_);
        }
    } else {
        windowSystem_ = std::make_unique<platform::AbsentWindowSystem>(*absent_);
        input_ = std::make_unique<platform::AbsentInput>(*absent_);
    }
    // controlTexts_ is null without a session; the finder is then made with no source of control
    // texts.
    finder_ = std::make_unique<platform::WindowFinder>(*windowSystem_, controlTexts_.get());
    finder_->setTextlessReport([this](const platform::WindowEntry& window) {
        desktop_.log.WriteLog(TextlessWindowText(window.text), kNoDesktopLabel);
    });
    keys_ = std::make_unique<platform::KeystrokeEngine>(*input_, finder_.get());
    scriptWindows_ = std::make_unique<PlatformScriptWindows>(*finder_, *keys_, pauseHundredths);
    clipboard_ = std::make_unique<platform::QtClipboard>();
    sound_ = std::make_unique<platform::CanberraSoundPlayer>();
    shell_ = std::make_unique<platform::PosixShellFileOperations>();

    // Two sets, so that a script step and a chore don't move each other's records or the frame's.
    // The destructor closes both.
    scriptFiles_ = ownFiles();
    choreFiles_ = ownFiles();

    store_ = std::make_unique<QvScheduleStore>(files);
    queue_ = std::make_unique<ScriptQueue>();
    // The runner needs this host and the interpreter needs the runner, so interpreter_ is still
    // empty here. The lambda reads it at the call, which must not come before the constructor has
    // made it.
    runnerHost_ = std::make_unique<FrameTaskRunnerHost>([this](std::int32_t id) { interpreter_->QueueTaskSteps(id); });
    runner_ = std::make_unique<TaskRunner>(desktop_.launcher, log, *runnerHost_);
    variableEnvironment_ = std::make_unique<DesktopVariableEnvironment>(*scriptFiles_, *clipboard_, *windowSystem_);
    // The variable list is the one in the frame's globals, while the environment behind it reads
    // through the script's own files.
    variables_ = std::make_unique<ScriptVariables>(files.globals().VarQ, *variableEnvironment_, log, desktop_.clock);
    // Set afterwards because the variables depend on the window system and clipboard, and the key
    // engine is already in use by scriptWindows_.
    keys_->setVariableTranslator([this](std::string_view name) { return variables_->TranslateVariable(name); });
    windowList_ = std::make_unique<DesktopWindowList>(*finder_);
    fileActions_ = std::make_unique<FileActions>(
        FileActionServices{*shell_, *variables_, variables_.get(), &log, windowList_.get(), {}});
    mail_ = std::make_unique<StoredMailEnvironment>(*scriptFiles_, *variables_, log, desktop_.clock);
    steps_ = std::make_unique<scripts::TaskScriptSteps>(*scriptFiles_);
    scriptFile_ = std::make_unique<scripts::StoredScriptFile>(*scriptFiles_);

    messages_ = std::make_unique<DialogMessageSink>();
    // Forwarded mail goes out through the same mail environment as the script's mail steps.
    forwarder_ =
        std::make_unique<reports::ForwardMailer>([this](const MailParams& params) { return mail_->Exchange(params); });
    reminders_ = std::make_unique<QtReminderWindows>(log, *sound_, forwarder_.get());
    display_ = std::make_unique<MessageDisplay>(files, *runner_, log, *variables_, *messages_, *reminders_);
    // The display takes the reminders at construction, so the way back, from a reminder to the
    // message viewer, can only be joined once both exist.
    reminders_->setViewer([this](const ReminderMessage& message) {
        return display_->LaunchMessageViewer(message.title, message.text, message.alarmFile);
    });
    scriptHost_ = std::make_unique<FrameScriptHost>(*display_);
    interpreter_ = std::make_unique<ScriptInterpreter>(
        ScriptServices{*queue_, *steps_, *scriptFile_, *runner_, desktop_.launcher, *variables_, *fileActions_, *mail_,
                       *scriptWindows_, *scriptHost_, ui::dialogs(), log, desktop_.clock,
                       [this](std::string_view name) { return iniPath(name); }});

    chores_ =
        std::make_unique<DailyChores>(ChoreServices{*choreFiles_, desktop_.configuration, desktop_.clock, log,
                                                    *variables_, *messages_, *display_, *clipboard_, *windowSystem_});
    tickFrame_ = std::make_unique<MainTickFrame>(frame);
    alarm_ = std::make_unique<PlayerAlarmSound>(*sound_);
    poster_ = std::make_unique<LogicalThreadPoster>();

    // The current folder is the data folder by now, as ProgramMain has settled it before the frame
    // runs.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    popup_ = std::make_unique<ui::QtPopupMenu>();
    SchedulerServices services{desktop_.clock, files,      *store_,   *runner_, log,      *queue_,
                               *tickFrame_,    *messages_, *display_, *alarm_,  *poster_, *popup_};
    services.chores = chores_.get();
    // The same object serves the tick twice: as its frame and as its watch on the data folder.
    services.notification = tickFrame_.get();
    services.runActiveScripts = [this] { interpreter_->RunActiveScripts(); };
    // Looked at once, at start-up; the error overload makes a missing file or folder answer false
    // instead of throwing.
    services.companionExisted =
        std::filesystem::is_regular_file(runtime::resolveNoCase(folder, kServiceCompanionProgram), error);
    services.companionIni = runtime::resolveNoCase(folder, kCompanionIni);
    // Taken once here, unlike the settings that takeSettings copies again on each tick.
    services.closeHandles = mainOptions().CloseHandle != 0;
    tick_ = std::make_unique<SchedulerTick>(std::move(services));

    hotKeys_ = std::make_unique<HotKeyActions>(
        HotKeyServices{files, *clipboard_, *input_, *interpreter_, *runner_, *tickFrame_, pauseHundredths});

    // Settings go in before the hooks are filled, so the first call through a hook finds the
    // runner and interpreter ready. The hooks come last because they lead to tick_ and hotKeys_.
    takeSettings();
    takeEmailSettings();
    fillFrameHooks();

    // A tick that waits (the frame put away) is woken by steps queued elsewhere and by a clipboard to capture.
    const int frameThread = frame.Thread();
    // Serves as the connection's context: Qt drops the clipboard connection when this object is
    // destroyed. Both lambdas hold the thread number by value and touch neither the frame nor this
    // object.
    clipboardWake_ = std::make_unique<QObject>();
    queue_->SetOnSteps([frameThread] { ui::LogicalThreads::instance().post(EVENT::TickWanted, frameThread); });
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, clipboardWake_.get(),
                     [frameThread] { ui::LogicalThreads::instance().post(EVENT::TickWanted, frameThread); });

    // The schedule lists run tasks now and snooze them through the running tick.
    tasks::ScheduleListServices& lists = tasks::scheduleListServices();
    // These lambdas hold this object's address in a process-wide place, so Detach has to empty
    // them before the object goes.
    lists.performTask = [this](data::QvFileSet& taskFiles) { tick_->PerformTask(taskFiles); };
    lists.snoozeTask = [this](data::QvFileSet& taskFiles) { tick_->SnoozeTask(taskFiles); };
    lists.windows = windowSystem_.get();
    lists.stopScripts = [this] { queue_->StopScripts(); };
}

// Hooks are emptied first so that nothing outside can start work on files being closed. The
// members that refer to the two file sets are destroyed after this body has ended.
ResidentScheduler::~ResidentScheduler() {
    Detach();
    choreFiles_->Kill();
    scriptFiles_->Kill();
}

// Takes back each process-wide hook and pointer that the constructor set to lead into this object.
// A second call does no harm to them, since it assigns the same empty values; the destructor calls
// it whether or not it was called before.
void ResidentScheduler::Detach() {
    frameHooks() = FrameHooks{};
    organiser::MessageSending() = organiser::MessageSender{};
    organiser::MessageQueuing() = organiser::MessageQueuer{};
    // From here a finished send reports to no list, and the pairs waiting for an answer can be
    // dropped.
    if (mail_)
        mail_->stepSent = {};
    pendingSends_.clear();
    reports::BugReportVariables() = nullptr;
    scripts::scriptWindowServices() = scripts::ScriptWindowServices{};
    tasks::scheduleListServices() = tasks::ScheduleListServices{};
    // Comes last, when no hook is left through which a window could queue more steps.
    queue_->StopScripts();
}

platform::Clipboard& ResidentScheduler::clipboard() {
    return *clipboard_;
}

// Copies the globals into the runner and interpreter, which work from their own settings. A
// changed global therefore takes effect at the next tick or Send Now, not in the middle of a step.
// Number flags become true for any value but zero.
void ResidentScheduler::takeSettings() {
    const data::QvGlobals& g = desktop_.files.globals();
    TaskRunnerSettings& run = runner_->settings();
    run.UseLog = g.GLO.UseLog != 0;
    run.LogExitCodes = g.GLO.LogExitCodes != 0;
    run.NTService = g.NTService != 0;
    run.NewProc16 = g.NewProc16 != 0;

    ScriptSettings& script = interpreter_->settings();
    script.GlobalDelay = g.GlobalDelay;
    script.BurstSize = g.BurstSize;
    script.DebugMode = g.DebugMode != 0;
    script.TranslateFilenames = g.TranslateFilenames != 0;
}

// Kept apart from takeSettings because it builds five strings each time. They are matched to
// EmailSettings by position, so their order must follow that type's fields.
void ResidentScheduler::takeEmailSettings() {
    const data::QvGlobals& g = desktop_.files.globals();
    interpreter_->settings().Email =
        EmailSettings{std::string(runtime::text(g.Email.Host)), std::string(runtime::text(g.Email.Sender)),
                      std::string(runtime::text(g.Email.SenderName)), std::string(runtime::text(g.Email.Organization)),
                      std::string(runtime::text(g.ProductName))};
}

void ResidentScheduler::fillFrameHooks() {
    FrameHooks& hooks = frameHooks();
    hooks.SchedulerTick = [this] {
        takeSettings();
        // Only a script step sends mail: an idle tick builds no texts.
        if (!queue_->empty())
            takeEmailSettings();
        // What a task falling due shows comes up on top without taking the keyboard from where the user types.
        const ui::RaisedByProgram raised;
        // The raised object above lives to the end of the lambda and so covers the whole tick,
        // including script steps run from it.
        tick_->Tick();
    };
    hooks.ForgetNextCheck = [this] { tick_->clearNextCheck(); };
    hooks.TickSeconds = [this] { return tick_->SecondsUntilNeeded(); };
    hooks.AnimationAhead = [this] { return tick_->AnimationAhead(); };
    // The message form's Send Now: the message as the form holds it, with the settings of the moment.
    organiser::MessageSending() = [this](EmailMessageRow& row) {
        // The form can send while no script is queued, when ticks leave the mail settings alone,
        // so both sets are taken afresh here.
        takeSettings();
        takeEmailSettings();
        return SendEmailMessage(row.EmailID, true, false, row, interpreter_->settings().Email, *mail_);
    };
    // The message list's Send E-mail: a script of one Send Email step, due now, run by the tick.
    organiser::MessageQueuing() = [this](std::int32_t emailId, int thread) {
        // Noted before the steps are queued, so that the answer finds its pair however soon the
        // step runs. Message 42 from thread 3 is kept as (42, 3); once it is sent, thread 3 gets
        // MessageSentEvent with 42 and the pair is removed.
        pendingSends_.emplace_back(emailId, thread);
        const runtime::Moment now = desktop_.clock.now();
        // Both entries carry the same handle, date and time, which marks the send and its end as
        // one script.
        const std::uint64_t handle = runner_->ActiveQueue().PrgHandle;
        ScriptQueueEntry send{BlankStep(scripts::action::SendEmail), now.date, now.time, handle, 0};
        send.step.EmailID = emailId;
        queue_->append(send);
        // The end entry closes the script; without it the send step would have no end of its own
        // in the queue.
        queue_->append(ScriptQueueEntry{BlankStep(kEndOfScript), now.date, now.time, handle, 0});
    };
    // The list that queued a message hears when it has gone, or not.
    mail_->stepSent = [this](std::int32_t emailId, int result) {
        // The oldest pair with this id is taken, so a message queued twice gets one answer for
        // each send, in the order of queuing.
        const auto pending = std::find_if(pendingSends_.begin(), pendingSends_.end(),
                                          [emailId](const auto& send) { return send.first == emailId; });
        // Mail steps of ordinary scripts report here too; no list waits for them.
        if (pending == pendingSends_.end())
            return;
        ui::LogicalThreads::instance().post(result == MailSent ? organiser::MessageSentEvent
                                                               : organiser::MessageNotSentEvent,
                                            pending->second, emailId);
        // Removed only after the post, which still reads the thread number from the pair.
        pendingSends_.erase(pending);
    };
    reports::BugReportVariables() = variables_.get();
    // These are plain pointers to members, valid until Detach puts an empty set in their place.
    scripts::scriptWindowServices() = scripts::ScriptWindowServices{queue_.get(), finder_.get()};
    hooks.ScriptsQueued = [this] { return !queue_->empty(); };
    hooks.StopScripts = [this] { interpreter_->StopScripts(); };
    hooks.RefreshScheduleBrowses = [this] { tick_->RefreshScheduleBrowses(); };
    hooks.TakeHotKey = [this] { hotKeys_->TakeHotKey(); };
}

// A "Set Value" step's INI file: the system's own when blank, a bare name beside it, a path as it stands.
std::filesystem::path ResidentScheduler::iniPath(std::string_view name) const {
    const std::string file(runtime::clip(name));
    if (file.empty())
        return SystemIniPath();
    const std::filesystem::path path(file);
    // A path counts as such when it has a folder part: My.ini goes beside the system's file, while
    // sub/My.ini is returned unchanged and is therefore relative to the current folder.
    return path.has_parent_path() ? path : SystemIniPath().parent_path() / path;
}

} // namespace engine

/*
 * Runs script steps from a queue, one per pass. QueueTaskSteps turns a task's stored steps into
 * entries with due moments and closes them with an end marker; RunActiveScripts runs the head once
 * it is due, and ExecuteScriptStep picks the method by action name. Methods steer the queue
 * through two shared members: keep_ leaves the step in place to run again, and current_ is the
 * serial of the entry to log and remove afterwards. Tests and exits move current_ forward by
 * dropping entries. Steps that wait store their limit in the queued entry and return instead of
 * blocking.
 */
#include "scripting/ScriptInterpreter.h"

#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "scripting/CompanionPrograms.h"
#include "scripting/ScriptWords.h"
#include "scripting/StartOptions.h"
#include "scripting/StartScript.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

namespace action = scripts::action;
namespace setvalue = scripts::setvalue;
using runtime::text;

constexpr std::string_view kConditionOr = "or";
constexpr std::string_view kConditionEither = "either";
constexpr std::string_view kNotThere = "~";
constexpr std::string_view kTextlessWaitText = "Wait ended: the window \"";
constexpr std::string_view kExistsWord = "exists";
constexpr std::string_view kGreaterWord = "greater";
constexpr std::string_view kEndPrefix = "end";
constexpr std::string_view kEndIfLower = "...end if";
constexpr std::string_view kIfPrefix = "if ";
constexpr std::string_view kCompletedDatePicture = "@d17";
constexpr std::string_view kCompletedTimePicture = "@t7";
constexpr std::size_t kDescriptionSize = sizeof data::SCHEDULE::Description;
constexpr std::size_t kMessageSize = data::SCHEDULE::MessageMemo.size;
constexpr std::size_t kKeystrokeBufferSize = 10000;
constexpr char kOptionOn = '1';

// Only '1' and '3' change the priority; any other character, an unset option included, means
// normal.
int priorityOption(char option) {
    if (option == '1')
        return kPriorityIdle;
    if (option == '3')
        return kPriorityHigh;
    return kPriorityNormal;
}

// A field as it is stored, its trailing blanks kept.
std::string whole(std::string_view value, std::size_t size) {
    // Fitting comes first and padding second: a value of 3 bytes in a field of 5 gets 2 blanks,
    // and a longer one is cut to the field.
    std::string padded(runtime::fitUtf8(value, size));
    padded.resize(std::max(padded.size(), size), ' ');
    return padded;
}

std::string lowerStart(std::string_view value, std::size_t count) {
    return runtime::lower(value.substr(0, count));
}

bool endsBlock(std::string_view action) {
    // Any action starting with "end" closes a block, in any case, as does the exact wording with
    // leading dots, which the prefix test would miss.
    return lowerStart(action, kEndPrefix.size()) == kEndPrefix || runtime::lower(action) == kEndIfLower;
}

bool opensBlock(std::string_view action) {
    // The blank belongs to the prefix, so that a word merely beginning with "if" opens no block.
    return lowerStart(action, kIfPrefix.size()) == kIfPrefix;
}

bool isLater(runtime::Moment a, runtime::Moment b) {
    // Strictly later: two equal moments give false, so a step due exactly now is not yet run and a
    // limit reached exactly now has not yet passed.
    return runtime::CompareDateTime(a.date, a.time, b.date, b.time) > 0;
}

} // namespace

ScriptInterpreter::ScriptInterpreter(ScriptServices services) : services_(std::move(services)) {}

ScriptInterpreter::Action ScriptInterpreter::actionOf(std::string_view name) {
    // Names are compared exactly, case included. Old and current names of an action lead to the
    // same method, and an empty name counts as a step that does nothing rather than an invalid
    // one.
    static const std::pair<std::string_view, Action> actions[] = {
        {action::DisplayMessage, &ScriptInterpreter::displayMessage},
        {action::ExitScript, &ScriptInterpreter::exitScript},
        {action::CloseProgram, &ScriptInterpreter::closeProgram},
        {action::StartProgram, &ScriptInterpreter::startProgram},
        {action::SendKeystrokes, &ScriptInterpreter::sendKeys},
        {action::SendKeys, &ScriptInterpreter::sendKeys},
        {action::DdeLong, &ScriptInterpreter::dde},
        {action::Dde, &ScriptInterpreter::dde},
        {action::SetFocus, &ScriptInterpreter::setFocus},
        {action::FileActions, &ScriptInterpreter::fileActions},
        {action::SendEmail, &ScriptInterpreter::sendEmail},
        {action::SetValue, &ScriptInterpreter::setValue},
        {action::IfValue, &ScriptInterpreter::ifValue},
        {action::StartScript, &ScriptInterpreter::startScript},
        {action::Wait, &ScriptInterpreter::wait},
        {action::WaitForProgramEnd, &ScriptInterpreter::waitForProgramEnd},
        {action::IfWindow, &ScriptInterpreter::ifWindow},
        {action::IfTimeElapsed, &ScriptInterpreter::ifTimeElapsed},
        {action::EndIf, &ScriptInterpreter::nothing},
        {kEndOfScript, &ScriptInterpreter::nothing},
        {action::Comment, &ScriptInterpreter::nothing},
        {std::string_view(), &ScriptInterpreter::nothing},
    };
    for (const auto& [known, run] : actions)
        if (known == name)
            return run;
    // Null tells ExecuteScriptStep to report the name as invalid.
    return nullptr;
}

void ScriptInterpreter::QueueTaskSteps(std::int32_t taskId) {
    const std::int32_t delay = settings_.GlobalDelay;
    runtime::Moment start = services_.clock.now();
    // A script starts two delays from now, or one delay after the last queued entry if that is
    // later. With a delay of 50 and the time at 1000 the start is 1100; if the last entry is due
    // at 1300 the same day, it becomes 1350. Scripts thus follow one another instead of mixing.
    start.time += 2 * delay;
    if (const std::optional<ScriptQueueEntry> last = services_.queue.last(); last && isLater(last->due(), start))
        start = {last->DueDate, last->DueTime + delay};
    // The additions may run past the end of the day, so date and time are brought back into range
    // before other moments are built on them.
    start = runtime::normalized(start);

    std::vector<data::SCRIPTING> rows;
    // A failed read does not end the method: with no rows it is only logged, otherwise the user is
    // told and the rows that were read are still queued.
    if (const scripts::StoreError failed = services_.steps.read(taskId, rows)) {
        if (rows.empty())
            services_.log.WriteLog(std::string(kSetErrorText) + *failed, kScriptLabel);
        else
            services_.dialogs.message(std::string(kErrorExecutingScript) + *failed, "");
    }

    // Every entry carries the handle of the program active at this time; a later "Close Program"
    // step uses it to find that program's window.
    const std::uint64_t handle = services_.runner.ActiveQueue().PrgHandle;
    runtime::Moment running = start;
    std::vector<ScriptQueueEntry> added;
    for (data::SCRIPTING& step : rows) {
        const std::string_view name = text(step.Action);
        // Comments and empty steps take no place in the queue and do not advance the running
        // moment.
        if (name.empty() || name == action::Comment)
            continue;
        AdvanceRunningMoment(step, running, delay);
        // The reference is the start of the whole script, not the running moment of this step.
        SetElapsedReference(step, start);
        ConvertTransferStep(step);
        added.push_back({step, running.date, running.time, handle, 0});
    }
    // The marker shows exitScript where this script ends and the next begins. A script of comments
    // alone still gets one; a task without rows adds nothing.
    if (!rows.empty())
        added.push_back({BlankStep(kEndOfScript), running.date, running.time, handle, 0});
    services_.queue.with([&](std::vector<ScriptQueueEntry>& entries) {
        for (ScriptQueueEntry& entry : added) {
            // Stamped just before it is appended, because the interpreter tracks entries by
            // serial, not by position.
            services_.queue.stamp(entry);
            entries.push_back(std::move(entry));
        }
    });
}

void ScriptInterpreter::RunActiveScripts() {
    // Only the head is looked at, and one call runs at most one step. An entry further back waits
    // its turn even when its own moment has passed.
    const std::optional<ScriptQueueEntry> first = services_.queue.first();
    if (first && isLater(services_.clock.now(), first->due()))
        ExecuteScriptStep();
}

void ScriptInterpreter::ExecuteScriptStep() {
    keep_ = false;
    // This is a copy of the queued entry: it stays valid when the method removes the original, but
    // changes made to it are lost unless the method calls replace.
    std::optional<ScriptQueueEntry> entry = services_.queue.first();
    if (!entry)
        return;
    // Set before the method runs, since dropCurrent removes by this serial.
    current_ = entry->serial;
    const std::string name(text(entry->step.Action));
    // An invalid action is reported once and then logged and removed like a step that ran, so it
    // cannot block the queue.
    if (const Action run = actionOf(name))
        (this->*run)(*entry);
    else
        services_.dialogs.message(std::string(kInvalidScriptOption) + name, kScriptErrorTitle);

    if (keep_) {
        keep_ = false;
        return;
    }
    // The step run, or the entry a skip or an exit stopped at.
    if (const std::optional<ScriptQueueEntry> done = services_.queue.find(current_)) {
        services_.log.WriteLog(std::string(text(done->step.Action)) + "  " + DescribeScriptStep(done->step),
                               kScriptLabel);
        services_.queue.remove(current_);
    }
}

// Removes the current entry and makes the new head current. On false the queue is empty, and
// callers must stop before they read its head.
bool ScriptInterpreter::dropCurrent() {
    services_.queue.remove(current_);
    const std::optional<ScriptQueueEntry> head = services_.queue.first();
    if (!head) {
        keep_ = true; // nothing is left to log or remove
        return false;
    }
    current_ = head->serial;
    return true;
}

void ScriptInterpreter::SkipToEndIf() {
    debugLog(kRemovingItemsText, kTestFailedLabel);
    // Nested blocks are skipped whole: each "If ..." met opens one more level that its own end closes.
    std::size_t nested = 0;
    for (;;) {
        // A failed test must not hold its step in the queue; only dropCurrent sets this again,
        // when nothing is left.
        keep_ = false;
        if (!dropCurrent())
            return;
        const std::string head(text(services_.queue.first()->step.Action));
        if (endsBlock(head)) {
            // The closing entry itself stays current, so ExecuteScriptStep logs and removes it and
            // the next pass goes on behind it.
            if (nested == 0)
                return;
            --nested;
        } else if (opensBlock(head)) {
            // For a failed test followed by "If B", a step, "End If", "End If", the level goes to
            // 1, back to 0 at the first end, and the second end stops the skip.
            ++nested;
        }
    }
}

void ScriptInterpreter::StopScripts() {
    services_.queue.StopScripts();
    // The flags belong to a step that no longer exists; left set, the waiting flag would make a
    // later wait log a completion it did not earn.
    keep_ = false;
    waitingForWindow_ = false;
}

void ScriptInterpreter::debugLog(std::string_view text, std::string_view label) {
    if (settings_.DebugMode)
        services_.log.WriteLog(text, label);
}

void ScriptInterpreter::failTest(std::string_view text) {
    // The failed step is logged here because the skip removes it: ExecuteScriptStep afterwards
    // logs only the entry where the skip stopped.
    services_.log.WriteLog(text, kScriptLabel);
    SkipToEndIf();
}

void ScriptInterpreter::passTest(std::string_view text) {
    debugLog(text, kTestPassedLabel);
}

void ScriptInterpreter::nothing(ScriptQueueEntry&) {}

void ScriptInterpreter::displayMessage(ScriptQueueEntry& entry) {
    const data::SCRIPTING& step = entry.step;
    std::string message = services_.variables.TranslateText(text(step.DDEApplicationName));
    std::string title = services_.variables.TranslateText(text(step.DDEApplicationTopic));
    // Zero means do not wait: the message goes to the task message display, and any buttons of the
    // step are ignored.
    if (step.SecondsToWait == 0) {
        // Both texts are fitted after translation, as filling in variables can make them longer
        // than a task's own fields.
        services_.host.DisplayTaskMessage({std::string(runtime::fitUtf8(title, kDescriptionSize)),
                                           std::string(runtime::fitUtf8(message, kMessageSize))});
        return;
    }
    const std::string_view buttons = text(step.FocusOnWindow);
    if (buttons.empty()) {
        services_.dialogs.message(message, title);
        return;
    }
    const int pressed = services_.host.AskWithButtons(message, title, buttons);
    // The button number, counted from 1, is stored as text, so that a later "If Value" step can
    // branch on it.
    services_.variables.SetVariable(kVarResponse, std::to_string(pressed));
}

void ScriptInterpreter::exitScript(ScriptQueueEntry&) {
    // Everything up to the script's end marker goes; the marker itself is logged and removed as the step done.
    while (dropCurrent())
        if (text(services_.queue.first()->step.Action) == kEndOfScript)
            return;
}

void ScriptInterpreter::closeProgram(ScriptQueueEntry& entry) {
    const std::string_view title = text(entry.step.Command);
    if (!title.empty()) {
        // A title that matches no window is handed to the command that ends a program by name; a
        // window that is found is only asked to close.
        const ScriptWindowId window = services_.windows.MatchWindowTitle(title, text(entry.step.Path));
        if (window == 0)
            services_.runner.RunWithoutWaiting(KillProcCommand(title));
        else
            services_.windows.CloseWindow(window);
        return;
    }
    // Without a title the step closes whatever window is in front.
    ScriptWindowId window = services_.windows.ForegroundWindow();
    if (window == 0)
        return;
    if (window == services_.host.FrameWindow()) {
        // Not this program: the one started last, when its window can be found.
        const int processId = entry.HandleWord == 0 ? 0 : services_.launcher.processId(entry.HandleWord);
        window = processId == 0 ? 0 : services_.windows.WindowOfProcess(processId);
        if (window == 0)
            return;
    }
    services_.windows.CloseWindow(window);
}

void ScriptInterpreter::startProgram(ScriptQueueEntry& entry) {
    data::SCRIPTING& step = entry.step;
    // The step's own option or the general setting is enough to translate; only the step's option
    // also writes the result to the debug log.
    const bool translateOption = StartOptionAt(step, StartOptionTranslate) == kOptionOn;
    if (translateOption || settings_.TranslateFilenames) {
        runtime::setText(step.Command, services_.variables.TranslateText(text(step.Command)));
        runtime::setText(step.Path, services_.variables.TranslateText(text(step.Path)));
        if (translateOption)
            debugLog(CommandForLog(text(step.Command)), kTranslatedLabel);
    }
    // Kept in a member because TimeElapsed is overwritten below with the time of day of the limit;
    // waitForProgramEnd needs to know whether there was a limit at all.
    waitLimit_ = step.TimeElapsed;

    const bool waitForEnd = StartOptionAt(step, StartOptionWait) == kOptionOn;
    const int priority = priorityOption(StartOptionAt(step, StartOptionPriority));
    const int show = StartModeOf(StartOptionAt(step, StartOptionMode)).show;
    const std::string_view command = text(step.Command);
    const std::string_view folder = text(step.Path);
    const std::string_view verb = text(step.DDEApplicationTopic);
    // Passed by address to the runner, so the debug line below shows its value after the call.
    std::int32_t waitFlag = waitForEnd ? 1 : 0;
    std::string_view label;
    TaskRunner& runner = services_.runner;
    // The simple run is for a step that asks for nothing special: no wait, normal priority, a show
    // mode of at most 1 and no verb.
    if (!waitForEnd && priority == kPriorityNormal && show <= 1 && verb.empty()) {
        label = kSimpleRunLabel;
        runner.RunProgram(0, nullptr, 0, true, true, true, priority, command, folder, "");
    } else if (verb.empty() || waitForEnd) {
        label = kNoOperationLabel;
        // A step that waits comes here even with a verb, and the verb is then not passed on.
        runner.RunProgram(0, &waitFlag, show, false, true, false, priority, command, folder, "");
    } else {
        label = kFullCommandLabel;
        runner.RunProgram(0, &waitFlag, show, false, false, false, priority, command, folder, verb);
    }
    if (settings_.DebugMode) {
        const std::string cr = "\r";
        // The fields are written at full width, parted by carriage returns, so trailing blanks in
        // the log are padding.
        services_.log.WriteLog(whole(CommandForLog(command), sizeof step.Command) + cr +
                                   whole(folder, sizeof step.Path) + cr + "0" + cr + std::to_string(waitFlag) + cr +
                                   std::to_string(show) + cr + std::to_string(priority) + cr + "0" + cr +
                                   whole(verb, sizeof step.DDEApplicationTopic),
                               label);
    }
    if (!waitForEnd)
        return;
    if (waitLimit_ != 0) {
        const runtime::Moment limit = MomentAfter(services_.clock.now(), std::int64_t{waitLimit_} * runtime::kSecond);
        // The limit is stored in the step as date and time, reusing two fields; a limit of 0
        // leaves them alone and the wait is open-ended.
        step.NextTaskID = limit.date;
        step.TimeElapsed = limit.time;
    }
    // The step turns into a wait under another action name, so the next pass checks the program
    // instead of starting it a second time.
    runtime::setText(step.Action, action::WaitForProgramEnd);
    // Without this the queue would keep the old action and the limit would be lost with the copy.
    services_.queue.replace(entry);
    keep_ = true;
}

void ScriptInterpreter::waitForProgramEnd(ScriptQueueEntry& entry) {
    const std::optional<std::uint32_t> code = services_.runner.LastProcessExitCode();
    if (!code) {
        // With no exit code to ask for there is nothing to wait for: the variable gets -1 and the
        // step ends.
        services_.variables.SetVariable(kVarExitCode, "-1");
        return;
    }
    // Set on every pass, so while the program runs, and after a wait that timed out, the variable
    // holds the still-active code.
    services_.variables.SetVariable(kVarExitCode, std::to_string(*code));
    if (*code != platform::kStillActive)
        return;
    const runtime::Moment limit{entry.step.NextTaskID, entry.step.TimeElapsed};
    // Returning without keep_ ends the wait only; nothing here stops the program.
    if (waitLimit_ != 0 && isLater(services_.clock.now(), limit))
        return;
    keep_ = true; // without a limit the step waits for the program without end
}

void ScriptInterpreter::sendKeys(ScriptQueueEntry& entry) {
    SendKeys(text(entry.step.Keystrokes));
}

void ScriptInterpreter::SendKeys(std::string_view keystrokes) {
    keystrokes = runtime::fitUtf8(keystrokes, kKeystrokeBufferSize);
    // A burst size of zero or less is replaced by the default before it reaches the keystroke
    // engine.
    const int burst = settings_.BurstSize > 0 ? settings_.BurstSize : kDefaultBurstSize;
    services_.windows.SendKeys(keystrokes, burst, settings_.GlobalDelay, [this] {
        services_.host.ChangeIcon(kBusyKeyIcons[busyIcon_]);
        // The index is a member and wraps at the end of the list, so the pictures go on from where
        // the previous keystroke step left them.
        busyIcon_ = (busyIcon_ + 1) % kBusyKeyIcons.size();
    });
}

void ScriptInterpreter::dde(ScriptQueueEntry&) {
    // No program on Linux serves a DDE conversation: the client finds no server, and a step without a server does
    // nothing.
}

void ScriptInterpreter::setFocus(ScriptQueueEntry& entry) {
    const data::SCRIPTING& step = entry.step;
    const ScriptWindowId window =
        services_.windows.MatchWindowTitle(text(step.FocusOnWindow), text(step.WaitForWindow));
    // A window that is not found does not hold up the script: the step ends, with a note only in
    // debug mode.
    if (window == 0) {
        debugLog(whole(text(step.FocusOnWindow), sizeof step.FocusOnWindow) + std::string(kFailedSetFocusText),
                 kDebugLabel);
        return;
    }
    if (services_.windows.SetForegroundWindow(window))
        debugLog(std::to_string(window), kForegroundWindowLabel);
}

void ScriptInterpreter::fileActions(ScriptQueueEntry& entry) {
    const data::SCRIPTING& step = entry.step;
    services_.files.DoFileAction(text(step.DDEType), text(step.Command), text(step.Path), text(step.DDEApplicationName),
                                 text(step.DDEApplicationTopic));
}

void ScriptInterpreter::sendEmail(ScriptQueueEntry& entry) {
    EmailMessageRow row;
    const int result = SendEmailForScript(entry.step.EmailID, row, settings_.Email, services_.mail);
    // The result is stored for later steps before the mail service is told that the step was sent.
    services_.variables.SetVariable(kVarEmailExitCode, std::to_string(result));
    services_.mail.StepSent(entry.step.EmailID, result);
}

void ScriptInterpreter::setValue(ScriptQueueEntry& entry) {
    data::SCRIPTING& step = entry.step;
    const std::string_view mode = text(step.DDEType);
    // A step without a known mode is treated as a plain assignment, and its INI file and section
    // are blanked so that leftover text there has no effect.
    if (mode != setvalue::SetValue && mode != setvalue::SetReservedValue && mode != setvalue::FromIni &&
        mode != setvalue::IniFromValue) {
        runtime::setText(step.DDEType, setvalue::SetValue);
        runtime::setText(step.DDEApplicationName, "");
        runtime::setText(step.DDEApplicationTopic, "");
    }
    const std::string name(text(step.Path));
    const std::string_view section = text(step.DDEApplicationTopic);
    // The field is read again because the correction above may have rewritten it since mode was
    // taken.
    if (text(step.DDEType) == setvalue::FromIni) {
        const runtime::IniFile ini(services_.iniPath(text(step.DDEApplicationName)));
        // The value passes through the Command field, so it is limited to that field's size; a
        // missing key gives an empty value.
        runtime::setText(step.Command, ini.get(section, name, ""));
        services_.variables.SetVariable(name, text(step.Command));
    } else if (text(step.DDEType) == setvalue::IniFromValue) {
        // The variable gets the text as written, while the INI file gets it translated. The
        // variable is set first, so the translation already sees its new value.
        services_.variables.SetVariable(name, text(step.Command));
        runtime::IniFile ini(services_.iniPath(text(step.DDEApplicationName)));
        ini.put(section, name, services_.variables.TranslateText(text(step.Command)));
    } else {
        services_.variables.SetVariable(name, text(step.Command));
    }
}

void ScriptInterpreter::ifValue(ScriptQueueEntry& entry) {
    const data::SCRIPTING& step = entry.step;
    // Name and description are taken before the test, so both outcomes are logged with the same
    // text. Unlike the other tests, a passed one is logged outside debug mode too.
    const std::string name(text(step.Action));
    const std::string description = DescribeScriptStep(step);
    if (services_.variables.TestValue(text(step.Command), text(step.WindowTitleToCheckFor), text(step.WaitForWindow))) {
        services_.log.WriteLog(name + std::string(kTrueMark) + description, kScriptLabel);
        return;
    }
    services_.log.WriteLog(name + std::string(kFalseMark) + description, kScriptLabel);
    SkipToEndIf();
}

void ScriptInterpreter::startScript(ScriptQueueEntry& entry) {
    const StartScriptContext context{services_.queue, services_.scriptFile,  services_.dialogs,
                                     services_.clock, settings_.GlobalDelay, services_.runner.ActiveQueue().PrgHandle,
                                     entry.step.ID};
    // A rebuilt queue no longer holds this step: its first entry waits for its own moment, whatever its action.
    if (StartScript(context, text(entry.step.Command), text(entry.step.Path)))
        keep_ = true;
}

void ScriptInterpreter::wait(ScriptQueueEntry& entry) {
    data::SCRIPTING& step = entry.step;
    const runtime::Moment now = services_.clock.now();
    // Compared in lower case. Only "or" and "either" make the step keep a time limit of its own;
    // with any other condition the window alone decides here.
    const std::string condition = runtime::lower(text(step.DDEApplicationName));
    const bool timeLimited = condition == kConditionOr || condition == kConditionEither;
    bool done = false;
    if (timeLimited) {
        // Zero marks a limit not yet worked out, so it is fixed on the first pass and not pushed
        // back by each later one.
        if (step.TimeElapsed == 0) {
            // For 10 seconds the limit is now plus 10 seconds less one general delay.
            const runtime::Moment limit =
                MomentAfter(now, std::int64_t{step.SecondsToWait} * runtime::kSecond - settings_.GlobalDelay);
            // Today and the limit's time, normalised: a limit past midnight falls on the next day.
            step.NextTaskID = limit.date;
            step.TimeElapsed = limit.time;
            // The limit must outlive this pass, and only the queued entry does.
            services_.queue.replace(entry);
        }
        // Once the limit has passed the window is no longer looked for, and the step ends whether
        // or not it appeared.
        done = isLater(now, {step.NextTaskID, step.TimeElapsed});
    }
    const std::string_view pattern = text(step.WaitForWindow);
    if (!done && !pattern.empty()) {
        waitingForWindow_ = true;
        // A leading "~" turns the wait round: the step lasts while the window is there and ends
        // when it is gone.
        const bool untilGone = pattern.substr(0, kNotThere.size()) == kNotThere;
        const ScriptWindowId window = services_.windows.MatchWindowTitle(pattern, text(step.FocusOnWindow));
        if (window == 0 && services_.windows.TextlessMatch() != 0) {
            // The window shows no texts, so its text counts neither as there nor as gone: a wait with a time limit
            // waits it out, any other would wait for ever or go on blind, so its script stops here.
            if (timeLimited) {
                // Kept for another pass; the limit above will end it.
                keep_ = true;
            } else {
                services_.log.WriteLog(std::string(kTextlessWaitText) +
                                           std::string(untilGone ? pattern.substr(kNotThere.size()) : pattern) +
                                           "\" shows no texts, so \"" + std::string(text(step.FocusOnWindow)) +
                                           "\" cannot be found in it; the script stops here",
                                       kScriptLabel);
                // Cleared first, so the block below does not log this stop as a completed wait.
                waitingForWindow_ = false;
                exitScript(entry);
            }
        } else if (untilGone) {
            // The step stays for as long as a match is found, and no window is brought forward.
            keep_ = window != 0;
        } else if (window != 0) {
            // The window waited for is brought to the front, so that following steps such as
            // keystrokes find it there.
            services_.windows.SetForegroundWindow(window);
            debugLog(std::string(kSwitchedToWindowText) + "\r" + std::string(pattern), kDebugLabel);
        } else {
            keep_ = true;
        }
    }
    // The flag survives from pass to pass while the step is kept, so a wait that ended by its
    // limit is reported here as well as one that ended by its window.
    if (waitingForWindow_ && !keep_) {
        if (settings_.DebugMode) {
            services_.log.WriteLog(std::string(kCompletedWaitText) +
                                       runtime::formatPicture(now.date, kCompletedDatePicture) + " " +
                                       runtime::formatPicture(now.time, kCompletedTimePicture),
                                   kDebugLabel);
        }
        waitingForWindow_ = false;
    }
}

void ScriptInterpreter::ifWindow(ScriptQueueEntry& entry) {
    const data::SCRIPTING& step = entry.step;
    const ScriptWindowId window =
        services_.windows.MatchWindowTitle(text(step.WindowTitleToCheckFor), text(step.FocusOnWindow));
    // "Does not exist" lacks the final s and so gives false: that test passes only when no window
    // matches.
    const bool wanted = runtime::lower(text(step.WindowExistance)).find(kExistsWord) != std::string::npos;
    // Built before the test is settled, as failTest drops entries from the queue.
    const std::string description = DescribeScriptStep(step);
    if ((window != 0) != wanted)
        failTest(std::string(text(step.Action)) + " " + description);
    else
        passTest(std::string(kNextItemText) + "  " + description);
}

void ScriptInterpreter::ifTimeElapsed(ScriptQueueEntry& entry) {
    const data::SCRIPTING& step = entry.step;
    // By this point SecondsToWait and TimeElapsed hold a date and a time, not durations; notYet
    // means that moment still lies ahead.
    const bool notYet = isLater({step.SecondsToWait, step.TimeElapsed}, services_.clock.now());
    const bool greater = runtime::lower(text(step.IfTimeElapsed)).find(kGreaterWord) != std::string::npos;
    // The test passes when both are true or both are false: "Greater than" goes with a moment
    // still ahead, any other wording with one that has been reached.
    if (notYet != greater)
        failTest(std::string(text(step.Action)) + " " + DescribeScriptStep(step));
    else
        passTest(kNextItemText);
}

} // namespace engine

/*
 * Drives the task schedule from a periodic tick that finds the next due row, decides whether it
 * runs, stores its next occurrence and then performs it. Tick reads the clock and moves the
 * counters first, scans when the cached moment nextCheck_ has come or was emptied, and afterwards
 * brings the script marker, status text, tray tip and animation up to date. A due row goes from
 * RunDueTasks through RunScheduledTask to claimRun, and its message or program starts once the
 * claim is committed. The record buffer of the SCHEDULE file is shared along that path, so code
 * that reads another row saves the buffer and puts it back. A failed claim leaves the row due, and
 * decided_ carries the user's answer over to the retry.
 */
#include "schedule/SchedulerTick.h"

#include "common/DamageNotice.h"
#include "common/FileWriteFailure.h"
#include "common/FormatDate.h"
#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "runtime/Transaction.h"
#include "schedule/AdjustNextOccurrence.h"
#include "schedule/NextOccurrence.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/ScheduleWords.h"
#include "scripting/CompanionPrograms.h"

#include <algorithm>
#include <ranges>

namespace engine {

namespace {

using runtime::CompareDateTime;
using runtime::CompareDueTime;
using runtime::text;

constexpr std::string_view kTimePicture = "@t7";
constexpr std::string_view kJumpDatePicture = "@d17";
constexpr std::size_t kStatusSize = 40;
constexpr std::size_t kDescriptionSize = sizeof(data::SCHEDULE::Description);

// The size is counted in bytes, while the cut point comes from fitUtf8, so the result may be
// shorter than the size asked for.
std::string cut(std::string value, std::size_t size) {
    value.resize(runtime::fitUtf8(value, size).size());
    return value;
}

std::string timeText(std::int32_t time) {
    return runtime::formatPicture(double(time), kTimePicture);
}

bool isType(const data::SCHEDULE& task, std::string_view type) {
    return runtime::equalNoCase(text(task.TaskType), type);
}

// A task of type kTypeBoth passes this test and runsProgram as well, which is how performByType
// comes to do both parts for it.
bool showsMessage(const data::SCHEDULE& task) {
    return isType(task, kTypeDisplayMessage) || isType(task, kTypeBoth);
}

bool runsProgram(const data::SCHEDULE& task) {
    return isType(task, kTypeRunProgram) || isType(task, kTypeBoth);
}

// The busy picture for counter A: "~wrka.ico" .. "~wrkg.ico", with "s" before the dot while a script runs.
std::string animationIcon(int counterA, bool script) {
    // Counter A runs from 1 to 7, so 1 gives the letter a and 7 gives g. Counter 3 while a script
    // runs gives "~wrkcs.ico".
    std::string icon = "~wrk";
    icon += char('a' + counterA - 1);
    return icon + (script ? "s.ico" : ".ico");
}

// The period of counter B in seconds. It also caps how far one late tick moves the counters and
// how long SecondsUntilNeeded lets the caller wait.
constexpr int CounterB = 30;

// The seconds from one moment to a later one, rounded; 0 when it is not later.
std::int64_t secondsBetween(runtime::Moment from, runtime::Moment to) {
    // The day difference is widened before the multiplication because a few hundred days in
    // hundredths no longer fit 32 bits. Half a second is added below before dividing, so 149
    // hundredths count as 1 second and 150 as 2.
    const std::int64_t hundredths = std::int64_t(to.date - from.date) * runtime::kDay + (to.time - from.time);
    return std::max<std::int64_t>(0, (hundredths + runtime::kSecond / 2) / runtime::kSecond);
}

} // namespace

SchedulerTick::SchedulerTick(SchedulerServices services) : s_(std::move(services)) {}

std::string SchedulerTick::productName() const {
    return std::string(text(s_.files.globals().ProductName));
}

// The last tip is remembered, so callers may pass the same text on each tick and the frame hears
// of changes alone.
void SchedulerTick::setTrayTip(std::string_view tip) {
    if (tip == trayTip_)
        return;
    trayTip_ = tip;
    s_.frame.setTrayTip(tip);
}

void SchedulerTick::Tick() {
    data::QvGlobals& g = s_.files.globals();
    // The flag of the last tick is kept so that UpdateScriptIndicator can tell a script's start
    // and end from its going on. The new flag starts false and is set again there while steps are
    // queued.
    previousScriptActive_ = scriptActive_;
    scriptActive_ = false;
    now_ = s_.clock.now();
    // A tick that waited (the frame showing nothing of it) moves the counters on by the seconds that passed.
    const int steps =
        lastTick_.date == 0 ? 1 : int(std::clamp<std::int64_t>(secondsBetween(lastTick_, now_), 1, CounterB));
    lastTick_ = now_;
    // Keeps the counter in 1..7 for steps of more than one: from 6 with 3 steps it passes 7 and 1
    // and lands on 2, as (6 + 3 - 1) % 7 + 1 gives.
    counterA_ = (counterA_ + steps - 1) % 7 + 1;

    // A damaged container is written no more: nothing runs, and the chores that write into it wait with the tasks.
    const std::optional<runtime::FileErrorState> damage = runtime::KnownDamage(s_.files.File<data::SCHEDULE>());
    // Stands before the test of StartUpActive, so the clipboard is captured while the scheduler is
    // inactive too.
    if (g.MonitorClipboard && !g.GLO.UseExternalClipboardManager && s_.chores && !damage)
        s_.chores->CaptureClipboard();

    // Counter B comes round to 1 (at the first tick, and then every 30); it wraps from 30 to 1 every 30 after.
    const bool roundToOne = counterB_ == 0 || counterB_ + steps > CounterB;
    // Tested on the sum and not on the new value, because a late tick can jump past 1: from 29
    // with 3 steps the counter lands on 2 and has still come round. The first tick, with the
    // counter at 0, is no wrap.
    const bool wraps = counterB_ != 0 && counterB_ + steps > CounterB;
    counterB_ = (counterB_ + steps - 1) % CounterB + 1;
    if (wraps && g.NoTray <= 1)
        s_.frame.allowMinimize(g.NoTray == 1);

    // Built afresh on each tick, since the inactive and unlocked suffixes are appended to it
    // further on and would otherwise pile up.
    title_ = productName();
    if (g.StartUpActive) {
        UpdateFrameTitle();
        // A signal empties the cached moment, so the comparison below finds the scan due and the
        // change is picked up in this same tick.
        if (s_.notification && s_.notification->signalled())
            nextCheck_ = {};
        // Without a notification the file is polled on two counts out of three (1 and 2, not 3,
        // and so on). With one, the scan waits for the cached moment.
        const bool scan = (!s_.notification && counterB_ % 3 != 0) ||
                          CompareDueTime(now_.date, now_.time, nextCheck_.date, nextCheck_.time) >= 0;
        if (damage) {
            ScheduleDamaged(*damage);
        } else if (scan) {
            RunDueTasks();
            // The scan just made may itself have met damage, which damage, read at the start of
            // the tick, does not show; scheduleDamaged_ does.
            if (s_.chores && !scheduleDamaged_)
                s_.chores->CheckAdvancedWarnings(nextCheck_);
        }
        CheckDateJump();
        // A history pass starts when counter B comes round and is then carried on at each tick
        // while it says it is active. The lists are told when RemoveHistory answers true.
        if (s_.chores && !scheduleDamaged_ && (roundToOne || s_.chores->HistoryPassActive()) &&
            s_.chores->RemoveHistory())
            RefreshScheduleBrowses();
    } else {
        title_ += kInactiveTitle;
        UpdateFrameTitle();
        s_.frame.clearScriptMarker();
        s_.frame.setAnimation(kBlankIcon);
        if (s_.notification)
            s_.notification->signalled(); // re-armed; the cached moment stays
    }

    // Has to come before the tests of scriptActive_ below and before the animation is chosen,
    // because the flag for this tick is settled here.
    UpdateScriptIndicator();
    UpdateNextTaskTip();
    if (scriptActive_) {
        if (s_.runActiveScripts)
            s_.runActiveScripts();
        // Running the scripts may have changed the queue or left a mail progress text, so the
        // status is worked out a second time.
        UpdateNextTaskTip();
    }
    if (scriptActive_)
        s_.frame.showBusyIcon();
    else
        s_.frame.showIdleIcon();
}

// How many seconds may pass before the next Tick, from 1 to CounterB. It mirrors the conditions of
// Tick: work added there that must be looked at each second needs its own test here.
int SchedulerTick::SecondsUntilNeeded() const {
    const data::QvGlobals& g = s_.files.globals();
    const bool logsExits = g.GLO.UseLog && g.GLO.LogExitCodes && !s_.runner.ExitWatchQueue().empty();
    // These cases are polled: there is no change signal, scripts are queued or running, a decided
    // run waits for its claim, exit codes are awaited, a history pass is under way, or the
    // companion's INI file is read while the scheduler is inactive.
    if (!s_.notification || scriptActive_ || !s_.scripts.empty() || g.TempScriptingActive || decided_ || logsExits ||
        (s_.chores && s_.chores->HistoryPassActive()) || (s_.companionExisted && !g.StartUpActive))
        return 1;
    // The seconds until counter B wraps: at 28 it takes 3, since 28 + 3 is the first sum above 30.
    std::int64_t seconds = CounterB + 1 - counterB_;
    if (g.StartUpActive) {
        // An empty moment means that a scan is wanted at once.
        if (nextCheck_.date == 0 && nextCheck_.time == 0)
            return 1;
        const runtime::Moment now = s_.clock.now();
        // Up to the second the scan falls due in.
        const std::int64_t hundredths =
            std::int64_t(nextCheck_.date - now.date) * runtime::kDay + (nextCheck_.time - now.time);
        // Rounded up, so that the tick does not come before the task is due: 250 hundredths give 3
        // seconds. A moment already past gives 0 or less and is raised to 1 below.
        seconds = std::min(seconds, (hundredths + runtime::kSecond - 1) / runtime::kSecond);
    }
    return int(std::clamp<std::int64_t>(seconds, 1, CounterB));
}

// Looks for the first enabled row that has a due moment, and either notes that moment in
// nextCheck_ or runs the task. One call handles at most one due task; further ones follow on later
// scans.
void SchedulerTick::RunDueTasks() {
    data::QvGlobals& g = s_.files.globals();
    runtime::DataFile& file = s_.files.File<data::SCHEDULE>();
    auto& access = s_.files.Access<data::SCHEDULE>();
    data::SCHEDULE& sch = s_.files.record<data::SCHEDULE>();

    bool found = false;
    if (file.isOpen() && file.set(data::SCHEDULE::KeyDateEnabled) == runtime::ErrorCode::NoError) {
        for (int read = 0; read < kScanRowLimit; ++read) {
            // A failed read and the end of the file both leave the loop here; the test of
            // file.error() below tells damage from a schedule that has simply ended.
            if (access.TryNext() != runtime::Level::Benign || sch.Disabled)
                break;
            if (sch.Date == 0 && sch.Time == 0) // started by a hot key only
                continue;
            found = true;
            break;
        }
    } else {
        if (runtime::IsDamage(file.error()))
            ScheduleDamaged(file.error());
        // ScheduleDamaged sets the same wait, so damaged or not the file is tried again after
        // kIdleRecheck. Normalizing carries a time past midnight into the next day.
        nextCheck_ = runtime::normalized({now_.date, now_.time + kIdleRecheck});
        return;
    }
    // A row that cannot be read is no end of the schedule.
    if (!found && runtime::IsDamage(file.error())) {
        ScheduleDamaged(file.error());
        return;
    }

    if (!found) {
        statusText_ = kNoTasksPending;
        setTrayTip(productName());
        nextCheck_ = runtime::normalized({now_.date, now_.time + kIdleRecheck});
        return;
    }

    // Taken as stored, before the time is normalized below. stillDue compares the row in the file
    // with it, and when that update fails the file still holds these values.
    readDue_ = {sch.Date, sch.Time};
    // A time beyond one day is carried into the date: one hour more than kDay becomes one hour on
    // the following day. The date belongs to the scan's order, so after the update the scan starts
    // over instead of going on with this row. If the update fails, the task goes on with the
    // normalized moment in the buffer.
    if (sch.Time > runtime::kDay) {
        std::int32_t date = sch.Date;
        std::int32_t time = sch.Time;
        runtime::NormalizeDateTime(date, time);
        sch.Date = date;
        sch.Time = time;
        if (access.TryUpdate() == runtime::Level::Benign) {
            nextCheck_ = runtime::normalized({now_.date, now_.time + kMovedRecheck});
            return;
        }
    }

    const std::string description(text(sch.Description));
    statusText_ = cut(std::string(kNextPrefix) + description, kStatusSize);
    // While scripts are queued the status line shows their first step, so the next task's text
    // waits in statusText_.
    if (s_.scripts.empty() && s_.frame.statusText() != statusText_)
        s_.frame.setStatusText(statusText_);
    setTrayTip(productName() + " - " + description + " " + FormatDate(sch.Date, text(g.GLO.DateFormat)) + " " +
               timeText(sch.Time));
    // Saved before the run rewrites the buffer. claimRun reads SkipNextTime from working_ after
    // clearing it in the row, the message is shown from workingMessage_ after the claim, and
    // dueRow_ leads back to this row.
    working_ = sch;
    workingMessage_ = file.memo(0);
    dueRow_ = file.position();

    if (CompareDueTime(now_.date, now_.time, sch.Date, sch.Time) < 0) {
        nextCheck_ = {sch.Date, sch.Time};
        return;
    }
    RunScheduledTask();
    RefreshScheduleBrowses();
    // Emptied whether the run was claimed, failed or stayed unanswered, so the next tick scans
    // again and either finds the next due task or retries this one.
    nextCheck_ = {};
}

// The entries are copied out under the queue's guard and the posts made after it is released, as
// in PostScheduleChanged.
void SchedulerTick::RefreshScheduleBrowses() {
    std::vector<data::BrowseScheduleThreadEntry> threads = s_.files.globals().BrowseScheduleThreadQueue.with(
        [](const std::vector<data::BrowseScheduleThreadEntry>& entries) { return entries; });
    for (const data::BrowseScheduleThreadEntry& entry : threads)
        s_.poster.post(entry.BrowseScheduleThread, kEventScheduleChanged);
}

void SchedulerTick::playSound(const data::SCHEDULE& task) {
    if (!task.Alarm)
        return;
    const std::string_view file = text(task.AlarmFile);
    if (runtime::equalNoCase(file, "BEEP"))
        s_.sound.beep();
    else
        s_.sound.play(file);
}

// Shows the message before starting the program when the type asks for both. Answers RunProgram's
// result, which RunScheduledTask treats as an error when it is not 0; a task without a program
// gives 0.
std::int32_t SchedulerTick::performByType(const data::SCHEDULE& task, std::string_view message) {
    if (showsMessage(task))
        s_.display.DisplayTaskMessage(task, message);
    if (!runsProgram(task))
        return 0;
    return s_.runner.RunProgram(task.ID, nullptr, 0, true, true, true, kPriorityNormal, text(task.Command),
                                text(task.Path), "");
}

// Performs the current row of the given files at once, outside the schedule: its due moment stays,
// no history row is written and the program's result is dropped. The row is copied first, so the
// steps after that do not depend on the buffer.
void SchedulerTick::PerformTask(data::QvFileSet& files) {
    const data::SCHEDULE task = files.record<data::SCHEDULE>();
    const std::string message = files.File<data::SCHEDULE>().memo(0);
    playSound(task);
    performByType(task, message);
}

// Stores a one-time copy of the current row, due after the chosen delay, and leaves the original
// row as it is. The record buffer of the given files holds the copy afterwards, not the task it
// was made from.
void SchedulerTick::SnoozeTask(data::QvFileSet& files) {
    // "Cancel", or no choice, does nothing.
    const int choice = s_.popup.Popup(kSnoozeMenu);
    if (choice < 1 || choice > int(kSnoozeDelays.size()))
        return;
    QvScheduleStore store(files); // opens what the copy is written to, for as long as it takes
    if (!files.File<data::SCHEDULE>().isOpen())
        return;

    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    // The insert puts the copy's own ID into the buffer, and the script steps have to be copied
    // from the old one.
    const std::int32_t keptId = sch.ID;
    const runtime::Moment now = s_.clock.now();
    // The menu counts from 1 and the delays from 0. Normalizing matters late in the day: ten
    // minutes added at 23:55 fall on the next date.
    const runtime::Moment due =
        runtime::normalized({now.date, now.time + kSnoozeDelays[std::size_t(choice - 1)] + kSnoozeMargin});
    sch.Date = due.date;
    sch.Time = due.time;
    runtime::setText(sch.ScheduleType, words::Once);
    sch.AdvanceWarnDate = 0;
    sch.AdvanceWarnTime = 0;
    // A copy that stayed disabled would not be found, as the scan stops at a disabled row.
    sch.Disabled = 0;
    sch.Completed = 0;
    sch.Skipped = 0;
    // Kept, these would have the copy passed over when it falls due, or have it delete the task's own shifted copy.
    sch.SkipNextTime = 0;
    sch.ExceptionLink = 0;

    // The copy and its script steps belong together: steps are copied after a successful insert,
    // and a failed insert is rolled back.
    runtime::Transaction transaction;
    transaction.begin({&files.File<data::SCHEDULE>(), &files.File<data::SCRIPTING>()}, s_.lockWaitSeconds);
    const bool stored = files.Access<data::SCHEDULE>().Insert() == runtime::Level::Benign;
    if (stored)
        store.copyScriptSteps(keptId, sch.ID);
    if (transaction.active()) {
        if (stored)
            transaction.commit();
        else
            transaction.rollback();
    }
    if (stored)
        nextCheck_ = {}; // the copy may fall due before the task the scan waits for
}

// The condition comes down to this: MaximizeOnRun restores the frame for any task; without it, a
// task that shows a message does so when neither modal nor external messages are in use.
void SchedulerTick::RestoreFrameForTask(const data::SCHEDULE& task) {
    const data::QvGlobals& g = s_.files.globals();
    if (((!g.UseModalMessage && !g.UseExternalMessage) || g.MaximizeOnRun) && (showsMessage(task) || g.MaximizeOnRun))
        s_.frame.restore();
}

// Asks before a late run or before a task marked UserSkip, and answers Run without a question for
// the rest. Lateness is tested first, so a late task with both flags gets the missed-task question
// and its log label.
SchedulerTick::Confirmation SchedulerTick::ConfirmMissedTask(const data::SCHEDULE& task, runtime::Moment now) {
    const data::QvGlobals& g = s_.files.globals();
    const std::int32_t days = g.SkipIfDaysPassed;
    // With a day count the limit is exact to the time: due on day 100 at 9:00 with 2 days, it is
    // late after 9:00 on day 102. With 0 whole dates are compared, and the same task is late from
    // the start of day 102.
    const bool late =
        days != 0 ? CompareDateTime(now.date, now.time, task.Date + days, task.Time) > 0 : task.Date + 1 < now.date;
    const std::string description(text(task.Description));
    std::string question;
    std::string_view title;
    std::string_view label;
    if (task.Warn && !isType(task, kTypeDisplayMessage) && late) {
        question = description + " was not run.  Run it now?";
        title = kMissedTaskTitle;
        label = kMissedTaskSkipped;
    } else if (task.UserSkip) {
        question = description + " is due to run.  Run it now?";
        title = kConfirmTaskTitle;
        label = kTaskSkipped;
    } else {
        return Confirmation::Run;
    }
    s_.frame.bringToTop();
    if (s_.frame.askYesNo(question, title))
        return Confirmation::Run;
    // Closed by the program's end rather than answered No: the run stays due for the next start.
    if (s_.frame.closing())
        return Confirmation::Unanswered;
    s_.log.WriteLog(description, label);
    return Confirmation::Skip;
}

// Takes the due row in the buffer through decision, next occurrence, claim and performance, in
// that order. Storing the next occurrence before performing keeps a task whose row cannot be
// written from running again at each tick.
void SchedulerTick::RunScheduledTask() {
    const data::QvGlobals& g = s_.files.globals();
    data::SCHEDULE& sch = s_.files.record<data::SCHEDULE>();
    const std::int32_t firstId = sch.ID;
    // Such a task lets this occurrence pass silently: no sound, question, last-run stamp, program
    // or history row. Its row still moves on to the next occurrence.
    const bool skipNext = sch.SkipNextTime != 0;
    bool skip = false;

    if (decided_ && (decided_->id != firstId || decided_->due != readDue_))
        decided_.reset(); // another task, or another moment of this one
    if (decided_) {
        skip = decided_->skip; // decided before a claim failed: the retry asks and sounds nothing again
    } else if (!skipNext) {
        const runtime::Moment now = s_.clock.now();
        RestoreFrameForTask(sch);
        playSound(sch);
        const std::string description(text(sch.Description));
        // The tests that skip without asking come first, so the user is not questioned about a run
        // that would be dropped anyway.
        if (CompareDateTime(now.date, now.time - kOverdueLimit, sch.Date, sch.Time) > 0 && sch.SkipIfMissed) {
            s_.log.WriteLog(description, kOverdueSkipped);
            skip = true;
        } else if (sch.SkipIfScriptActive && !s_.scripts.empty()) {
            s_.log.WriteLog(description, kSkippedDuringScript);
            skip = true;
        } else {
            const Confirmation confirmation = ConfirmMissedTask(sch, now);
            if (confirmation == Confirmation::Unanswered)
                return;
            skip = confirmation == Confirmation::Skip;
        }
        // Set once there is an answer; an unanswered question has returned above, so the next
        // start asks again. ID and stored due moment together tie the decision to this one
        // occurrence.
        decided_ = Decision{firstId, readDue_, skip};
    }
    if (!skipNext) {
        // Read again because the question may have stood open for a long time. Skipped runs are
        // stamped too.
        const runtime::Moment now = s_.clock.now();
        sch.LastRunDate = now.date;
        sch.LastRunTime = now.time;
    }
    const data::SCHEDULE task = sch; // as it fell due, for the message and the program

    const runtime::Moment due{sch.Date, sch.Time};
    const runtime::Moment warn{sch.AdvanceWarnDate, sch.AdvanceWarnTime};
    // The warning is turned into a distance from the due moment, to be added to the next one in
    // claimRun: due on day 100 and warned on day 98 gives -2, and a next run on day 107 is warned
    // on day 105. The flags are needed because a warning on the due day itself has distance 0,
    // which would read as no warning.
    const bool relativeDate = sch.AdvanceWarnDate != 0;
    const bool relativeTime = sch.AdvanceWarnTime != 0;
    if (relativeDate)
        sch.AdvanceWarnDate = sch.AdvanceWarnDate - sch.Date;
    if (relativeTime)
        sch.AdvanceWarnTime = sch.AdvanceWarnTime - sch.Time;

    const runtime::Moment handled = s_.clock.now();
    // Cleared so that a set flag afterwards means the rule has no further occurrence.
    sch.Completed = 0;
    // A task from an earlier day that is skipped when missed looks for its next occurrence from
    // time 0 today instead of from now, so an occurrence earlier today is not ruled out.
    const OccurrenceStatus status = sch.Date < handled.date && sch.SkipIfMissed
                                        ? NextOccurrence(sch, handled.date, 0, s_.messages)
                                        : NextOccurrence(sch, handled.date, handled.time, s_.messages);

    std::optional<runtime::Position> history;
    const Claim claim = claimRun(sch, due, warn, relativeDate, relativeTime, skip, firstId, history);
    // After a failure decided_ stays for the retry. The buffer may hold half-made changes at this
    // point, which the next scan replaces by reading the row again.
    if (claim != Claim::Claimed) {
        if (claim == Claim::Lost)
            decided_.reset(); // run elsewhere, or gone: the next scan reads afresh
        return;
    }
    decided_.reset();
    writesFailing_ = false;
    // claimRun puts the row for the next run back into the buffer after writing history, so
    // Completed here speaks of the task and not of its history row.
    const bool dropSteps = sch.Completed && (sch.NoHistory || !g.SaveScripts);
    if (status == OccurrenceStatus::OutOfCalendar)
        s_.log.WriteLog(std::string(text(task.Description)), kOutOfCalendarLabel);

    if (!skipNext && !skip) {
        const std::int32_t error = performByType(task, workingMessage_);
        if (error != 0 && history)
            amendHistory(*history, error);
    }
    // Steps of a task that has ended go only now, once a script task has queued them.
    if (dropSteps)
        s_.store.deleteScriptSteps(firstId);
    RefreshScheduleBrowses();
}

// Compares the row in the file with what the scan read. Lost means it was deleted, disabled or
// moved to another moment in the meantime; Failed means it could not be read, and the run is tried
// again.
SchedulerTick::Claim SchedulerTick::stillDue(std::int32_t firstId) {
    runtime::DataFile& file = s_.files.File<data::SCHEDULE>();
    const auto kept = file.saveBuffer();
    // The reread overwrites the shared buffer, which already holds the next occurrence. The stored
    // row is therefore copied out and the buffer put back before any return.
    const runtime::ErrorCode code = file.reget(dueRow_);
    const data::SCHEDULE stored = s_.files.record<data::SCHEDULE>();
    file.restoreBuffer(kept); // the current row stays the due row
    if (code == runtime::ErrorCode::RecordNotFound)
        return Claim::Lost;
    if (code != runtime::ErrorCode::NoError) {
        writeFailed(file, file.error());
        return Claim::Failed;
    }
    // Compared with readDue_ and not with the buffer, whose date and time have moved on by now.
    const bool same =
        stored.ID == firstId && !stored.Disabled && stored.Date == readDue_.date && stored.Time == readDue_.time;
    return same ? Claim::Claimed : Claim::Lost;
}

// Moves the due row on to its next run, or ends it, and adds the history row and its script steps,
// all in one transaction. Claimed is answered after the commit alone, and the caller may then
// perform the task. Each other answer leaves before the commit or because it failed.
SchedulerTick::Claim SchedulerTick::claimRun(data::SCHEDULE& sch, runtime::Moment due, runtime::Moment warn,
                                             bool relativeDate, bool relativeTime, bool skip, std::int32_t firstId,
                                             std::optional<runtime::Position>& history) {
    runtime::DataFile& file = s_.files.File<data::SCHEDULE>();
    auto& access = s_.files.Access<data::SCHEDULE>();
    // The steps' file shares the task file's container, so the transaction covers its writes whether or not it is
    // open yet.
    std::vector<runtime::DataFile*> written{&file};
    if (s_.files.File<data::SCRIPTING>().isOpen())
        written.push_back(&s_.files.File<data::SCRIPTING>());
    runtime::Transaction transaction;
    if (transaction.begin(written, s_.lockWaitSeconds) != runtime::ErrorCode::NoError) {
        // A window's transaction (an import) ends by itself: the next tick tries again, and nobody is alarmed.
        if (!transaction.error().heldHere)
            writeFailed(transaction.failedFile() ? *transaction.failedFile() : file, transaction.error());
        return Claim::Failed;
    }
    // Only now, with the write lock held, is the stored row sure to stay as read until the commit.
    if (const Claim claim = stillDue(firstId); claim != Claim::Claimed)
        return claim;

    // Uses the moments saved before the next occurrence was worked out, so a completed row shows
    // when this run was due. It changes the buffer and writes nothing.
    auto markCompleted = [&] {
        sch.Completed = 1;
        sch.Disabled = 1;
        sch.Date = due.date;
        sch.Time = due.time;
        sch.AdvanceWarnDate = warn.date;
        sch.AdvanceWarnTime = warn.time;
    };
    // The exceptions may have read other rows: the due row is made current again before it is written.
    auto dueRowCurrent = [&] {
        // Rereading moves the file's position to the due row but also loads its old contents, so
        // the edited buffer is saved around it.
        const auto kept = file.saveBuffer();
        file.reget(dueRow_);
        file.restoreBuffer(kept);
    };
    auto stores = [&](bool ok) {
        if (!ok)
            writeFailed(file, file.error());
        return ok;
    };
    // The rule has run out: the row ends completed at its last run, or goes when it keeps no history.
    auto finishRule = [&] {
        dueRowCurrent();
        if (sch.NoHistory) {
            // The buffer is put back after the erase because RunScheduledTask still reads
            // Completed and NoHistory from it.
            const auto kept = file.saveBuffer();
            const bool erased = file.erase() == runtime::ErrorCode::NoError;
            if (!erased)
                writeFailed(file, file.error());
            file.restoreBuffer(kept);
            return erased;
        }
        markCompleted();
        return stores(access.TryUpdate() == runtime::Level::Benign);
    };

    bool stored = true;
    if (sch.Completed) {
        stored = finishRule();
    } else {
        // The flag holds for one occurrence. The test for the history row below therefore asks
        // working_, which still has the value as read.
        sch.SkipNextTime = 0;
        if (relativeDate)
            sch.AdvanceWarnDate = sch.AdvanceWarnDate + sch.Date;
        if (relativeTime)
            sch.AdvanceWarnTime = sch.AdvanceWarnTime + sch.Time;
        sch.AdvanceWarned = 0;
        AdjustNextOccurrence(sch, s_.store, s_.messages);
        if (sch.Completed) { // the exceptions ran the rule out
            stored = finishRule();
        } else {
            dueRowCurrent();
            stored = stores(access.TryUpdate() == runtime::Level::Benign);
            if (stored && !sch.NoHistory && !working_.SkipNextTime) {
                // The history row is made in the same buffer as the task, so the task's new state
                // is set aside here and returned after the insert.
                const data::SCHEDULE next = sch;
                markCompleted();
                sch.AdvanceWarned = 1; // the warning of this run was given or is past: the history row is not warned
                std::string description(text(sch.Description));
                if (skip) {
                    description = std::string(kSkippedPrefix) + description;
                    sch.Skipped = 1;
                }
                // The prefix lengthens the description, so its end may have to give way to fit the
                // field.
                runtime::setText(sch.Description, cut(description, kDescriptionSize));
                stored = stores(access.TryInsert() == runtime::Level::Benign);
                if (stored) {
                    history = file.position();
                    // Steps are copied when the insert gave the history row an ID of its own; with
                    // the same ID they would be added to the task's own steps.
                    if (sch.ID != firstId && s_.files.globals().SaveScripts)
                        s_.store.copyScriptSteps(firstId, sch.ID);
                }
                sch = next; // the buffer holds the task as stored for its next run
            }
        }
    }
    if (!stored)
        return Claim::Failed;
    if (transaction.commit() != runtime::ErrorCode::NoError) {
        writeFailed(file, transaction.error());
        // The position belongs to a row whose insert was not committed, so the caller must not get
        // it.
        history.reset();
        return Claim::Failed;
    }
    // A damage found after it tells that the file was written in this run.
    runtime::NoteRunStored(file, runtime::clip(text(sch.Description)));
    return Claim::Claimed;
}

// Marks the history row of a run whose program gave an error: error 2 turns "Backup" into "(Error
// 2!) Backup". It works after the claim's commit, because the result is known only once the
// program was started, and leaves the buffer as it found it.
void SchedulerTick::amendHistory(const runtime::Position& history, std::int32_t error) {
    runtime::DataFile& file = s_.files.File<data::SCHEDULE>();
    data::SCHEDULE& sch = s_.files.record<data::SCHEDULE>();
    const auto kept = file.saveBuffer();
    if (file.reget(history) == runtime::ErrorCode::NoError) {
        const std::string description = "(Error " + std::to_string(error) + "!) " + std::string(text(sch.Description));
        runtime::setText(sch.Description, cut(description, kDescriptionSize));
        sch.Skipped = 1;
        if (s_.files.Access<data::SCHEDULE>().TryUpdate() != runtime::Level::Benign)
            writeFailed(file, file.error());
    } else {
        writeFailed(file, file.error());
    }
    file.restoreBuffer(kept);
}

// Tick calls this again on each tick while the damage is known, so everything here can be
// repeated; the message box alone is held to the first time. A pending decision is dropped, since
// its run cannot be stored.
void SchedulerTick::ScheduleDamaged(const runtime::FileErrorState& damage) {
    const bool first = !scheduleDamaged_;
    scheduleDamaged_ = true;
    decided_.reset();
    statusText_ = kScheduleUnreadable;
    setTrayTip(productName() + " - " + statusText_);
    nextCheck_ = runtime::normalized({now_.date, now_.time + kIdleRecheck});
    // Told once for the file, here or by whichever window met the damage first.
    if (runtime::TellDamage(damage, false) && first)
        s_.messages.show(DamageNotice::text(damage), kDamagedFileTitle);
}

// Sorts failures into damage, which stops the scans, and others such as a locked file, which are
// retried. The latter are logged and notified once, until a successful claim in RunScheduledTask
// clears writesFailing_.
void SchedulerTick::writeFailed(const runtime::DataFile& file, const runtime::FileErrorState& error) {
    if (runtime::IsDamage(error)) {
        ScheduleDamaged(error);
        return;
    }
    if (writesFailing_)
        return; // told once; later ticks try again quietly
    writesFailing_ = true;
    const FileWriteFailure failure = FileWriteFailure::of(file, error);
    s_.log.WriteLog(failure.file + ": " + failure.cause, kWriteErrorLabel);
    s_.frame.notify(failure.message() + "  No task runs until it can be written again; they then go on by themselves.",
                    kWriteErrorTitle);
}

void SchedulerTick::UpdateScriptIndicator() {
    data::QvGlobals& g = s_.files.globals();
    if ((g.TempScriptingActive || g.StartUpActive) && !s_.scripts.empty())
        scriptActive_ = true;
    // The marker is touched when the state changes, not on each tick, by comparing with the flag
    // Tick kept.
    if (scriptActive_ && !previousScriptActive_)
        s_.frame.setScriptMarker(kScriptMarker, true);
    if (!scriptActive_ && previousScriptActive_)
        s_.frame.setScriptMarker("", false);
    // TempScriptingActive lets queued scripts run while the scheduler is inactive, and it ends by
    // itself once the queue is empty.
    if (!scriptActive_)
        g.TempScriptingActive = 0;
}

// Picks the status text by priority: the first queued script step, then the next task of an active
// scheduler, then the companion program's next task, then the inactive text. A mail progress text
// is shown over whichever was picked.
void SchedulerTick::UpdateNextTaskTip() {
    data::QvGlobals& g = s_.files.globals();
    auto show = [&](std::string_view status) {
        if (s_.frame.statusText() != status)
            s_.frame.setStatusText(status);
    };
    const std::optional<ScriptQueueEntry> first = s_.scripts.first();
    if (!first) {
        if (g.StartUpActive) {
            if (s_.frame.statusText() != statusText_) {
                s_.frame.setStatusText(statusText_);
                setTrayTip(productName() + " - " + statusText_);
            }
        } else if (s_.companionExisted) {
            runtime::IniFile ini(s_.companionIni);
            const std::string nextTask = ini.get("Main", "Next Task");
            if (nextTask.empty()) {
                show(kCompanionRunsTasks);
            } else if (nextTask != lastNextTask_) {
                // Remembered to notice when the companion moves on to another task, which is when
                // the lists refresh. It is also the text shown below while an end-of-script step
                // heads the queue.
                lastNextTask_ = nextTask;
                show(nextTask);
                setTrayTip(productName() + " - " + nextTask);
                RefreshScheduleBrowses();
            }
        } else {
            show(kInactiveStatus);
        }
    } else if (text(first->step.Action) != kEndOfScript || !s_.companionExisted) {
        const std::string action(text(first->step.Action));
        const std::string described = DescribeScriptStep(first->step);
        show(described.empty() ? action + " " + timeText(first->DueTime)
                               : action + " " + described + " " + timeText(first->DueTime));
    } else {
        show(lastNextTask_);
    }
    if (!text(g.MailProgressText).empty()) {
        show(std::string(text(g.MailProgressText)) + "...");
        // Emptied once shown, so the progress text lasts until the next call works out the status
        // anew.
        runtime::setText(g.MailProgressText, "");
    }
    showAnimation(counterA_);
}

// A running script decides the picture before StartUpActive is asked, so scripts are animated in
// an inactive scheduler too.
std::string SchedulerTick::animationPicture(int counterA) const {
    if (scriptActive_)
        return animationIcon(counterA, true);
    if (s_.files.globals().StartUpActive)
        return animationIcon(counterA, false);
    return std::string(kBlankIcon);
}

void SchedulerTick::showAnimation(int counterA) {
    s_.frame.setAnimation(animationPicture(counterA));
}

// The pictures of the next seven seconds, one full round, as long as the script and active states
// stay as they are. It steps counter A as Tick does for one second at a time: from 6 the third
// picture is that of 2. Before the first tick the list is empty.
std::vector<std::string> SchedulerTick::AnimationAhead() const {
    std::vector<std::string> pictures;
    if (lastTick_.date == 0)
        return pictures;
    for (int second = 1; second <= 7; ++second)
        pictures.push_back(animationPicture((counterA_ + second - 1) % 7 + 1));
    return pictures;
}

void SchedulerTick::UpdateFrameTitle() {
    // Done before the suffix is chosen, so a minimised frame loses its unlocked state and the mark
    // in the title in the same pass.
    if (s_.frame.minimised())
        s_.frame.endUnlocked();
    if (s_.frame.unlocked() && title_.find("(Unlocked)") == std::string::npos)
        title_ += kUnlockedTitle;
    if (s_.frame.title() != title_)
        s_.frame.setTitle(title_);
}

void SchedulerTick::CheckDateJump() {
    data::QvGlobals& g = s_.files.globals();
    const std::int32_t today = now_.date;
    std::int32_t& last = g.GLO.LastCheckDate;
    // A last date of 0 means there is nothing to compare with, so no jump is reported. The
    // difference is signed, and a clock set back does not count as a jump.
    if (last != 0 && today - last > kDateJumpDays) {
        s_.runner.RunProgram(0, nullptr, 0, true, true, true, kPriorityNormal, BackupCommand(), "", "");
        const std::string lastDate = runtime::formatPicture(double(last), kJumpDatePicture);
        s_.frame.warn(
            "Warning!\n\nYou have set the system date forward more than 3 days.\n\nTasks scheduled prior to " +
                runtime::formatPicture(double(today), kJumpDatePicture) + " " + timeText(now_.time) +
                " will be executed immediately.  We recommend that you make a backup or change the date "
                "back to " +
                lastDate + " before pressing OK (on this warning message).",
            kDateJumpTitle);
    }
    // Ordinary day changes (and a clock set back) move the reference along, so only a jump warns.
    last = today;

    // Ended programs are collected when their codes are logged or when closeHandles asks for it;
    // in the second case alone the collected entries are dropped without a log line.
    const bool logExits = g.GLO.UseLog && g.GLO.LogExitCodes;
    if (!logExits && !s_.closeHandles)
        return;
    std::vector<ExitWatchEntry> ended = s_.runner.CollectEndedPrograms();
    if (logExits)
        for (const ExitWatchEntry& entry : std::views::reverse(ended))
            s_.log.WriteLog("Code " + std::to_string(entry.ExitCode) + " for " + entry.PrgName, kProgramExitLabel);
}

} // namespace engine

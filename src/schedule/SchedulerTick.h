#pragma once
// The scheduler's tick: once a second, from the main frame's timer, it offers the clipboard a capture, runs at most
// one due task, scans the advance warnings, watches for a date jump and the ended programs, offers the history
// chore, keeps the frame's title, status bar, tray tip and busy pictures current and feeds the running script one
// step. A due task is claimed before it is performed: one transaction stores its next run, or its end, and the
// history row of the run, on the condition that the row still holds the due moment the scan read. A claim made
// elsewhere (another machine on a shared folder) or earlier makes it fail, so a run happens at most once, and a
// crash after the claim loses at most that one run with its history saying so. A claim that cannot be written
// (full disk, read-only or locked file) runs nothing: the user is told once, the log gets one line, and the claim
// is tried again quietly on later ticks. A container found damaged stops the runs for good (nothing more may be
// written into it, and a run that cannot be claimed could run again at every start). The schedule lists reach the two
// task actions, run now and snooze, through the running tick.

#include "common/EventLogSink.h"
#include "common/MessageSink.h"
#include "data/QvFileSet.h"
#include "runtime/Clock.h"
#include "schedule/ScheduleStore.h"
#include "schedule/TickFrame.h"
#include "schedule/TickServices.h"
#include "scripting/ScriptQueue.h"
#include "scripting/TaskRunner.h"
#include "ui/PopupMenu.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Posted to each open schedule list when the tasks changed.
inline constexpr int kEventScheduleChanged = 1346;

// Texts of the tick and of a run.
inline constexpr std::string_view kNextPrefix = "Next: ";
inline constexpr std::string_view kNoTasksPending = "No tasks pending";
inline constexpr std::string_view kScheduleUnreadable = "The schedule cannot be read";
inline constexpr std::string_view kInactiveTitle = " (Inactive)";
inline constexpr std::string_view kUnlockedTitle = " (Unlocked)";
inline constexpr std::string_view kInactiveStatus = "Inactive";
inline constexpr std::string_view kCompanionRunsTasks = "Tasks are run by the service companion";
inline constexpr std::string_view kBlankIcon = "~blank.ico";
inline constexpr std::string_view kScriptMarker = "*";
inline constexpr std::string_view kOverdueSkipped = "Overdue task skipped";
inline constexpr std::string_view kSkippedDuringScript = "Task skipped during script";
inline constexpr std::string_view kMissedTaskSkipped = "Missed task skipped";
inline constexpr std::string_view kTaskSkipped = "Task skipped";
inline constexpr std::string_view kMissedTaskTitle = "Missed Task";
inline constexpr std::string_view kConfirmTaskTitle = "Confirm Task";
inline constexpr std::string_view kSkippedPrefix = "(Skipped) ";
inline constexpr std::string_view kProgramExitLabel = "Program Exit";
inline constexpr std::string_view kDateJumpTitle = "Warning";
inline constexpr std::string_view kCompanionIni = "QVNT.INI";
inline constexpr std::string_view kWriteErrorTitle = "File Write Error";
inline constexpr std::string_view kWriteErrorLabel = "Write Error";
inline constexpr std::string_view kOutOfCalendarLabel = "Rule leaves the calendar";

// Task types.
inline constexpr std::string_view kTypeRunProgram = "Run Program";
inline constexpr std::string_view kTypeDisplayMessage = "Display Message";
inline constexpr std::string_view kTypeBoth = "Both";

// The snooze menu and the delays of its items; the copy falls due one second after its delay.
inline constexpr std::string_view kSnoozeMenu = "5 minutes|10 minutes|30 minutes|1 hour|2 hours|3 hours|-|Cancel";
inline constexpr std::array<std::int32_t, 6> kSnoozeDelays{5 * runtime::kMinute,  10 * runtime::kMinute,
                                                           30 * runtime::kMinute, runtime::kHour,
                                                           2 * runtime::kHour,    3 * runtime::kHour};
inline constexpr std::int32_t kSnoozeMargin = runtime::kSecond;

// Scan limits, in rows and hundredths of a second.
inline constexpr int kScanRowLimit = 1000;
inline constexpr std::int32_t kIdleRecheck = 6000;
inline constexpr std::int32_t kMovedRecheck = 1000;
inline constexpr std::int32_t kOverdueLimit = 60000;
inline constexpr std::int32_t kDateJumpDays = 3;

struct SchedulerServices {
    const runtime::Clock& clock;
    data::QvFileSet& files; // SCHEDULE is read and written through this set
    ScheduleStore& store;
    TaskRunner& runner;
    EventLogSink& log;
    ScriptQueue& scripts;
    TickFrame& frame;
    MessageSink& messages;
    TaskMessageDisplay& display;
    AlarmSound& sound;
    EventPoster& poster;
    ui::PopupMenu& popup;                       // the snooze menu, at the mouse
    TickChores* chores = nullptr;               // the daily chores, when the program has them
    ChangeNotification* notification = nullptr; // the data-folder watch, when it could be opened
    std::function<void()> runActiveScripts{};   // one step of the running script
    bool companionExisted = false;              // QVNT.EXE was there at start
    std::filesystem::path companionIni = std::string(kCompanionIni);
    bool closeHandles = true; // the frame's CloseHandle setting
    int lockWaitSeconds = 5;  // how long a run waits for another writer of the data files
};

class SchedulerTick {
public:
    explicit SchedulerTick(SchedulerServices services);

    void Tick(); // SchedulerTick
    void RunDueTasks();
    void RunScheduledTask();
    void RefreshScheduleBrowses();
    void UpdateNextTaskTip();
    void UpdateScriptIndicator();
    void UpdateFrameTitle();
    void CheckDateJump();

    // The task actions of the schedule lists, on the task in the SCHEDULE buffer of the caller's file set.
    // PerformTask runs it now by its type (sound, message, program) and leaves its schedule alone. SnoozeTask offers
    // the snooze menu and, when a delay is chosen, stores a one-time copy of the task due after it, with a copy of
    // its script steps; the buffer then holds the copy. A pending right-button key code is the caller's to discard.
    void PerformTask(data::QvFileSet& files);
    void SnoozeTask(data::QvFileSet& files);

    // How many seconds the tick may wait before it is needed again: 1 while a script runs, a scan is due, the history
    // chore or a run is in hand, ended programs are to be logged or there is no folder watch; otherwise until the next
    // scan is due or counter B comes round to 1 again. The counters move on by the seconds that passed, as if the tick
    // had come every second.
    int SecondsUntilNeeded() const;
    // Between two ticks that wait: the busy animation's pictures for the seconds after the last tick, one a second
    // from the first, as ticks in those seconds would have shown them; they come round again after the last. Nothing
    // else moves; the next tick moves the counters on by the seconds that passed.
    std::vector<std::string> AnimationAhead() const;

    // The moment the next scan is due; (0, 0): the next tick scans. The frame clears it on EVENT:ScheduleChanged.
    runtime::Moment nextCheck() const { return nextCheck_; }
    void clearNextCheck() { nextCheck_ = {}; }
    const std::string& statusText() const { return statusText_; }
    bool scriptActive() const { return scriptActive_; }
    int counterA() const { return counterA_; }
    int counterB() const { return counterB_; }

    // A claim could not be written since the last one that could (the user has been told).
    bool writesFailing() const { return writesFailing_; }
    // The data file that holds the schedule was found damaged: no task runs in this run of the program, the status
    // bar says the schedule cannot be read, and the user has been told once (runtime/DamagedFiles.h).
    bool scheduleDamaged() const { return scheduleDamaged_; }
    void ScheduleDamaged(const runtime::FileErrorState& damage);

private:
    std::string animationPicture(int counterA) const;
    void showAnimation(int counterA);
    enum class Confirmation { Run, Skip, Unanswered };
    enum class Claim { Claimed, Lost, Failed };
    // A run decided (asked, sounded, logged) whose claim could not be written yet.
    struct Decision {
        std::int32_t id = 0;
        runtime::Moment due{};
        bool skip = false;
    };

    Confirmation ConfirmMissedTask(const data::SCHEDULE& task, runtime::Moment now);
    void RestoreFrameForTask(const data::SCHEDULE& task);
    void playSound(const data::SCHEDULE& task);
    // Shows the task's message and starts its program, as its type says; answers the runner's error code.
    std::int32_t performByType(const data::SCHEDULE& task, std::string_view message);
    // The claim: the due row, still at the moment read, advanced or ended, with its history row, in one
    // transaction. history: where the history row went, when one was written.
    Claim claimRun(data::SCHEDULE& sch, runtime::Moment due, runtime::Moment warn, bool relativeDate, bool relativeTime,
                   bool skip, std::int32_t firstId, std::optional<runtime::Position>& history);
    // Whether the stored due row still holds the moment the scan read, with the buffer kept.
    Claim stillDue(std::int32_t firstId);
    // Marks the history row of a run whose program did not start.
    void amendHistory(const runtime::Position& history, std::int32_t error);
    void writeFailed(const runtime::DataFile& file, const runtime::FileErrorState& error);
    std::string productName() const;
    void setTrayTip(std::string_view tip);

    SchedulerServices s_;
    int counterA_ = 0;
    int counterB_ = 0;
    bool scriptActive_ = false;
    bool previousScriptActive_ = false;
    runtime::Moment nextCheck_{};
    runtime::Moment now_{};
    runtime::Moment lastTick_{}; // when the tick before ran
    std::string statusText_;
    std::string lastNextTask_;
    std::string title_;
    std::string trayTip_;
    data::SCHEDULE working_{}; // the due task as the scan found it
    std::string workingMessage_;
    runtime::Position dueRow_;
    runtime::Moment readDue_{}; // the due moment as stored when the scan read it
    std::optional<Decision> decided_;
    bool writesFailing_ = false;
    bool scheduleDamaged_ = false;
};

} // namespace engine

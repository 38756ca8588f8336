/*
 * Runs the reminder window for one message: it opens and logs it, repeats its sound and carries
 * out its buttons. Init puts the message in the thread's MSGLINK record, and snooze, to-do and
 * e-mail read it back from there, so FillMessageLink has to run before them. A timer event each
 * second drives RepeatAlarm. Button and close events note how the window was closed, and Kill
 * writes that to the log.
 */
#include "schedule/ReminderWindow.h"

#include "runtime/FixedText.h"
#include "schedule/ScheduleChanged.h"
#include "ui/Dialogs.h"
#include "ui/RaisedWindows.h"

namespace engine {

namespace {

constexpr std::int32_t kTimerHundredths = 100;
// Ten minutes, used when SnoozeInterval is 0.
constexpr std::int32_t kDefaultSnoozeHundredths = 60000;
// The window's smallest size in dialog units.
constexpr int kMinimumWidthUnits = 217;
constexpr int kMinimumHeightUnits = 126;

// Times are hundredths of a second, 8,640,000 to a day, so 8,590,000 plus 60,000 runs past
// midnight and needs normalizing to the next date. The sum is narrowed to 32 bits before that,
// which limits it to about 248 days.
runtime::Moment after(runtime::Moment from, std::int64_t hundredths) {
    from.time = static_cast<std::int32_t>(from.time + hundredths);
    return runtime::normalized(from);
}

// Strictly later: at the very moment of the mark the answer is still false.
bool past(runtime::Moment now, runtime::Moment mark) {
    return runtime::CompareDateTime(now.date, now.time, mark.date, mark.time) > 0;
}

// The alarm name is compared whole with "BEEP", so padding has to go; a name of spaces only
// becomes empty and means no sound.
std::string trimmedRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

void FillMessageLink(data::QvFileSet& files, const ReminderMessage& message) {
    data::MSGLINK& link = files.record<data::MSGLINK>();
    runtime::setText(link.Title, message.title);
    runtime::setText(link.Message, message.text);
    runtime::setText(link.AlarmFile, message.alarmFile);
}

// Snoozing stores the message as a new "Once" task that falls due after the snooze interval, with
// the title as its description. Nothing is written when SCHEDULE does not open.
void SnoozeMessage(data::QvFileSet& files) {
    auto& access = files.Access<data::SCHEDULE>();
    if (access.Open() != runtime::Level::Benign)
        return;
    const data::MSGLINK& link = files.record<data::MSGLINK>();
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    data::SCHEDULE& task = files.record<data::SCHEDULE>();
    // Drops whatever task the buffer last held, so it must come before the memo and fields are
    // set.
    file.clear();
    file.setMemo(0, std::string(runtime::text(link.Message)));
    runtime::setText(task.TaskType, "Display Message");
    runtime::setText(task.Category, kSnoozeCategory);
    runtime::setText(task.Description, runtime::text(link.Title));
    runtime::setText(task.ScheduleType, "Once");
    const std::int32_t snooze = files.globals().SnoozeInterval;
    // SnoozeInterval is in minutes: 5 gives 5 * 6000 = 30,000 hundredths.
    const runtime::Moment due =
        after(files.clock().now(), snooze ? std::int64_t(snooze) * 6000 : kDefaultSnoozeHundredths);
    task.Date = due.date;
    task.Time = due.time;
    task.SkipIfMissed = 1;
    runtime::setText(task.AlarmFile, runtime::text(link.AlarmFile));
    task.Alarm = runtime::text(link.AlarmFile).empty() ? 0 : 1;
    const bool added = access.Insert() == runtime::Level::Benign;
    access.Close();
    // The open schedule lists show the snoozed copy at once; the frame looks for its due moment.
    if (added)
        PostScheduleChanged(files.globals());
}

void AddMessageToToDo(data::QvFileSet& files) {
    auto& access = files.Access<data::TODO>();
    if (access.Open() != runtime::Level::Benign)
        return;
    const data::MSGLINK& link = files.record<data::MSGLINK>();
    runtime::DataFile& file = files.File<data::TODO>();
    data::TODO& item = files.record<data::TODO>();
    file.clear();
    runtime::setText(item.Category, kToDoCategory);
    file.setMemo(0, std::string(runtime::text(link.Message)));
    runtime::setText(item.ToDo, runtime::text(link.Title));
    item.Priority = kToDoPriority;
    item.Done = 0;
    const bool added = access.Insert() == runtime::Level::Benign;
    access.Close();
    if (added)
        ui::dialogs().message("Added to To Do List:\r" + std::string(runtime::text(link.Title)), "Saved");
}

ReminderWindow::ReminderWindow(std::string_view procedure, const ReminderMessage& message, EventLogSink& log,
                               platform::SoundPlayer& sound, MessageMailer* mailer)
    : WindowManager(std::string(procedure)), message_(message), files_(data::ThreadFiles()), log_(log), sound_(sound),
      mailer_(mailer) {}

ui::Level ReminderWindow::Init() {
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // Remembered so that Kill closes the relation only if it was opened here, also when Init
    // returned early.
    relateOpen_ = files_.Relate<data::SCHEDULE>().Open() == runtime::Level::Benign;
    FillMessageLink(files_, message_);
    OpenWithoutKeyboard();
    // The modal one stays above other programs' windows too.
    Open(form_, [this](QWidget& window) { window.setWindowFlag(Qt::WindowStaysOnTopHint, modal()); });
    SetCancelControl(form_.CloseButton);
    log_.WriteLog(message_.title + " " + message_.alarmFile, kMessageLabel);
    form_.TitleText->setText(qt(message_.title));
    form_.MessageText->setPlainText(qt(message_.text));
    form_.EmailButton->setEnabled(mailer_ != nullptr);
    alarm_ = trimmedRight(message_.alarmFile);

    const data::QvGlobals& g = files_.globals();
    const runtime::Moment now = files_.clock().now();
    // The interval is in seconds and the maximum in minutes: 30 and 5 put the first repeat 3,000
    // hundredths from now and the end 30,000 from now. A maximum of 0 sets no end.
    if (g.RepeatAlarmInterval > 0) {
        nextRepeat_ = after(now, std::int64_t(g.RepeatAlarmInterval) * 100);
        if (g.MaxAlarmTime > 0)
            endOfRepeats_ = after(now, std::int64_t(g.MaxAlarmTime) * 6000);
    }

    SetMinimumSize(kMinimumWidthUnits, kMinimumHeightUnits);
    SetTimer(kTimerHundredths);
    return ui::Level::Benign;
}

ui::Level ReminderWindow::Kill() {
    // Without a window nothing was shown, so no closing is logged. An empty closedBy_ means
    // neither a closing button nor the close box was noted.
    if (Window())
        log_.WriteLog(message_.title + " (" + std::string(closedBy_.empty() ? kClosedByProgramEnd : closedBy_) + ")" +
                          std::string(pressedBy_),
                      kMessageClosedLabel);
    if (relateOpen_) {
        files_.Relate<data::SCHEDULE>().Close();
        relateOpen_ = false;
    }
    return WindowManager::Kill();
}

void ReminderWindow::RepeatAlarm() {
    // Read again on each tick, so setting the interval to 0 silences a window that is already
    // open.
    if (files_.globals().RepeatAlarmInterval <= 0)
        return;
    const runtime::Moment now = files_.clock().now();
    if (!past(now, nextRepeat_))
        return;
    // Once the end has passed, the next repeat is reset to a zero date, which the test below takes
    // as no more repeats.
    if (endOfRepeats_.date > 0 && past(now, endOfRepeats_))
        nextRepeat_ = {};
    if (nextRepeat_.date <= 0)
        return;
    if (alarm_ == "BEEP")
        sound_.beep();
    else if (!alarm_.empty())
        sound_.play(alarm_);
    // Counted from now, not from the missed mark, so a late tick delays the following repeats and
    // does not cause a burst of sounds.
    nextRepeat_ = after(now, std::int64_t(files_.globals().RepeatAlarmInterval) * 100);
}

ui::Level ReminderWindow::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::Timer:
        RepeatAlarm();
        return ui::Level::Benign;
    case ui::event::CloseWindow:
        // Filled in only when no button was noted, so a close that follows a button press keeps
        // the button's name in the log.
        if (closedBy_.empty())
            closedBy_ = kClosedByCloseBox;
        break;
    default:
        break;
    }
    return WindowManager::TakeWindowEvent();
}

void ReminderWindow::notePress(std::string_view button) {
    closedBy_ = button;
    // With no known last input pressedBy_ stays as it was, and the log line then names the button
    // alone.
    switch (Window() ? ui::LastInputOf(*Window()) : ui::LastInput::None) {
    case ui::LastInput::Key:
        pressedBy_ = kPressedByKey;
        break;
    case ui::LastInput::Click:
        pressedBy_ = kPressedByClick;
        break;
    case ui::LastInput::None:
        break;
    }
}

ui::Level ReminderWindow::TakeAccepted() {
    // Only the press is noted here; the event goes on to the base class, which was given this
    // button as its cancel control in Init.
    if (Field() == form_.CloseButton) {
        notePress(kClosedByClose);
    } else if (Field() == form_.SnoozeButton) {
        SnoozeMessage(files_);
        notePress(kClosedBySnooze);
        Close();
    } else if (Field() == form_.ToDoButton) {
        // Unlike snoozing, this does not close the window or touch closedBy_, so the user can
        // still snooze or e-mail the message afterwards.
        AddMessageToToDo(files_);
        ui::dialogs().message("Added to To Do List", "Status");
    } else if (Field() == form_.EmailButton && mailer_) {
        const data::MSGLINK& link = files_.record<data::MSGLINK>();
        mailer_->GenerateEmail(runtime::text(link.Title), runtime::text(link.Message));
    }
    return WindowManager::TakeAccepted();
}

} // namespace engine

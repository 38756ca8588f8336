/*
 * Collects a name, a date and an occasion and turns them into a yearly reminder task. Init fills
 * the thread's SCHEDULE buffer with defaults and reserves a task number before the window opens.
 * The first page's answers are kept in members, and build() translates them into the task and its
 * message, which the later pages then edit directly. TakeCompleted writes the finished task, while
 * Kill gives an unsaved number back, closes the files and announces a saved change.
 */
#include "tasks/WizardNewBirthdays.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "schedule/PrepareScheduleRecord.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/ScheduleChanged.h"
#include "schedule/TaskWords.h"
#include "tasks/Calendar.h"
#include "tasks/TaskEditorRules.h"
#include "tasks/TaskFormControls.h"
#include "tasks/TaskFormHelpers.h"
#include "ui/Dialogs.h"
#include "ui/LayoutMinimum.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(WizardNewBirthdaysProcedure, &ui::WindowProcedure<WizardNewBirthdays>);

constexpr int MinimumWidth = 300; // dialog units
constexpr int MinimumHeight = 150;
constexpr int HistoryKey = 734;
constexpr std::size_t NameSize = 40; // who is celebrated
constexpr std::string_view SelectDateTitle = "Select Date";

} // namespace

WizardNewBirthdays::WizardNewBirthdays() : TaskRecordForm(std::string(WizardNewBirthdaysProcedure)) {}

WizardNewBirthdays::~WizardNewBirthdays() = default;

ui::Level WizardNewBirthdays::Init() {
    // The caller's request must be read before it is overwritten with InsertRecord below. View and
    // delete therefore change only the title, the locked controls and the first focus; the record
    // itself is still primed as a new one.
    viewOnly_ = ui::GlobalRequest() == ui::SelectRecord;
    delete_ = ui::GlobalRequest() == ui::DeleteRecord;
    ui::GlobalRequest() = ui::InsertRecord;
    if (!engine::PasswordGranted())
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (!OpenTaskFiles())
        return ui::Level::Fatal;

    // The defaults, then the number reserved by a disabled row, so the scheduler never runs a half-made task.
    data::SCHEDULE& task = sch();
    task = {};
    message_.clear();
    const runtime::Moment now = files.clock().now();
    task.Date = now.date;
    task.Time = BirthdayTime;
    runtime::setText(task.ScheduleType, RuleYearly);
    task.EveryLast = 1;
    task.Warn = 1;
    runtime::setText(task.TaskType, TaskDisplayMessage);
    task.Every = 1;
    runtime::setText(task.EveryType, UnitYears);
    runtime::setText(task.Category, RemindersCategory);
    EnsureCategory(files, RemindersCategory);
    task.Disabled = 0;
    // The result is kept rather than acted on here, because the message about a failed reservation
    // is shown once the window is open.
    const bool primed = ReserveTaskNumber();

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    const std::string datePicture = "@" + engine::DatePicture(runtime::text(files.globals().GLO.DateFormat)) + "b";
    // The name, accuracy, date, warning and occasion are bound to members, since the task has no
    // direct place for them until build() runs. The description, message and alarm are bound to
    // the task's own data, so edits there need no translation.
    Bind(form_.NameEntry, ui::TextField(name_, NameSize));
    Bind(form_.AccuracyGroup, ui::TextField(accuracy_));
    Bind(form_.DateEntry, ui::PictureField(date_, runtime::Picture::parse(datePicture)));
    Bind(form_.WarnCheck, ui::NumberField(warn_));
    Bind(form_.DaysEntry, ui::NumberField(days_));
    Bind(form_.OccasionGroup, ui::TextField(occasion_));
    Bind(form_.DescriptionEntry, ui::TextField(task.Description));
    Bind(form_.MessageText, ui::TextField(message_, data::SCHEDULE::MessageMemo.size));
    Bind(form_.AlarmCheck, ui::NumberField(task.Alarm));
    Bind(form_.AlarmFileEntry, ui::TextField(task.AlarmFile, sizeof task.AlarmFile - 1));
    SetHistory(HistoryKey, {form_.DescriptionEntry, form_.MessageText, form_.AlarmCheck, form_.AlarmFileEntry});
    wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, 1, false, false, true, form_.CancelButton,
                 form_.OkButton);
    RequireTaskFields(required_,
                      {
                          {form_.NameEntry, "Birthday celebrant's name"},
                          {form_.DescriptionEntry, "Description or Title of Task"},
                          {form_.MessageText, "Message to display"},
                          {form_.AlarmFileEntry, "WAV file to play as an alarm"},
                      },
                      form_.Sheet);
    applyAlarm();
    form_.DaysEntry->setEnabled(false); // until a warning is asked for
    // A missing number is reported but does not stop Init; the window goes on opening.
    if (!primed || task.ID == 0)
        ui::dialogs().message(AutoIncrementErrorText, InternalErrorTitle, ui::Icon::Hand);
    if (viewOnly_) {
        // Everything from the second word on is kept, so a title such as "Add Birthday Wizard"
        // would become "View Birthday Wizard".
        Window()->setWindowTitle("View " + Window()->windowTitle().section(' ', 1));
        SetViewOnly();
    }
    if (delete_) {
        SetViewOnly(true);
        Select(form_.CancelButton);
    }
    return ui::Level::Benign;
}

// Runs again when the first page is left with Next or the occasion changes, so whatever the
// builder sets replaces the earlier text. Today's date comes from the file set's clock, the same
// source Init uses.
void WizardNewBirthdays::build() {
    const BirthdayInput input{occasion_, name_, accuracy_, date_, warn_ != 0, days_};
    BuildBirthdayTask(sch(), message_, input, data::ThreadFiles().clock().now().date);
    Display();
}

void WizardNewBirthdays::applyAlarm() {
    ShowAlarm(form_, sch(), ViewOnly());
    Display(form_.AlarmFileEntry);
}

// Applies the rule for the days entry again after the base class has reset the window: usable only
// with the warning ticked and the form not view-only. The window test covers a reset without a
// window.
void WizardNewBirthdays::Reset(bool force) {
    WindowManager::Reset(force);
    if (Window())
        form_.DaysEntry->setEnabled(warn_ != 0 && !ViewOnly());
}

ui::Level WizardNewBirthdays::TakeAccepted() {
    QObject* control = Field();
    data::SCHEDULE& task = sch();
    if (control == form_.NextButton) {
        // CurTab() is still the page being left, because the base call at the end has yet to
        // handle the button. Building here means the second page already has its text when it
        // appears.
        if (wizard_.CurTab() == 1 && required_.Incomplete(true))
            return ui::Level::Notify; // the page stays until its name is given
        if (wizard_.CurTab() == 1)
            build();
        else if (wizard_.CurTab() == 2)
            applyAlarm();
    } else if (control == form_.OccasionGroup && !AcceptAllPass()) {
        // Skipped while all fields are being accepted in one pass; building then would put the
        // generated text back over changes made on the later pages.
        build();
    } else if (control == form_.DateButton) {
        date_ = Calendar(date_, SelectDateTitle, "");
        Display(form_.DateEntry);
    } else if (control == form_.WarnCheck) {
        form_.DaysEntry->setEnabled(warn_ != 0);
    } else if (control == form_.AlarmCheck) {
        applyAlarm();
    } else if (control == form_.AlarmFileEntry) {
        SettleAlarmFile(task.Alarm != 0, task.AlarmFile);
        Display(form_.AlarmFileEntry);
    } else if (control == form_.AlarmBrowseButton) {
        if (ChooseAlarmFile(task.AlarmFile))
            Display(form_.AlarmFileEntry);
    } else if (control == form_.PlayButton) {
        // When the file cannot be played, focus goes to the browse button so that another can be
        // chosen.
        if (!PlayAlarmFile(runtime::text(task.AlarmFile)))
            Select(form_.AlarmBrowseButton);
    }
    return WindowManager::TakeAccepted();
}

ui::Level WizardNewBirthdays::TakeCompleted() {
    // Returning here leaves the task unwritten, with only its reserved row in the file.
    if (required_.Incomplete(false))
        return ui::Level::Notify;
    data::SCHEDULE& task = sch();
    PrepareTask();
    // The number was reserved by a disabled row, so the flag is cleared again before writing to
    // make the finished reminder active.
    task.Disabled = 0;
    task.Completed = 0;
    const ui::Level level = WriteTask();
    // Entries are remembered for next time only when the response after the write is Completed.
    if (Response() == ui::RequestCompleted)
        SaveHistory();
    return level;
}

ui::Level WizardNewBirthdays::Kill() {
    // Must come before the files are closed below, since giving the number back concerns a row in
    // them.
    if (Unsaved())
        FreeTaskNumber(); // no steps were made under its number
    required_.Kill();
    const ui::Level level = WindowManager::Kill();
    // CloseTaskFiles() stands first in the condition so that it runs whatever the response; with
    // the tests swapped, a cancel would leave the files open.
    if (CloseTaskFiles() && Response() == ui::RequestCompleted)
        engine::PostScheduleChanged(data::ThreadGlobals());
    return level;
}

} // namespace tasks

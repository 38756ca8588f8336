/*
 * Carries a task from its reserved number to the written record, working on the thread's one
 * SCHEDULE buffer that sch() returns. OpenTaskFiles must have succeeded first, since primary_ and
 * store_ are made there. ReserveTaskNumber writes a marked row, CheckStartDate warns while the
 * user edits, PrepareTask settles the buffer, and WriteTask hands it to the window manager. A
 * cancelled new task goes through FreeTaskNumber instead. The field list kept by BindTaskField
 * lets a form show again just what its own reactions changed.
 */
#include "tasks/TaskRecordForm.h"

#include "common/FormatDate.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "schedule/NextOccurrence.h"
#include "schedule/PrepareScheduleRecord.h"
#include "schedule/TaskReservations.h"
#include "schedule/TaskWords.h"
#include "tasks/TaskEditorRules.h"
#include "tasks/TaskFormHelpers.h"
#include "tasks/TaskWindowServices.h"
#include "ui/Dialogs.h"

#include <cstring>

namespace tasks {

namespace {
constexpr std::string_view WarningSection = "Warning";
constexpr char FirstRunTimePicture[] = "@t1";
constexpr char TimePicture[] = "@t4";
constexpr char OptionalTimePicture[] = "@t4b";

// Lets the schedule routines, which report through a MessageSink, show their messages as dialog
// boxes.
class BoxMessages final : public engine::MessageSink {
public:
    void show(std::string_view text, std::string_view title) override {
        ui::dialogs().message(text, title, ui::Icon::Exclamation);
    }
};

// The start and everything of the rule that decides its run days, as bytes: equal keys warn once.
std::string startAndRule(const data::SCHEDULE& task) {
    // The raw bytes are only compared within this window, never stored. The same rule at another
    // time gives another key, so moving a start from 9:00 to 10:00 can warn again.
    std::string key(reinterpret_cast<const char*>(&task.Date), sizeof task.Date);
    key.append(reinterpret_cast<const char*>(&task.Time), sizeof task.Time);
    key.append(task.ScheduleType, sizeof task.ScheduleType);
    for (const data::BYTE flag :
         {task.Every1st, task.Every2nd, task.Every3rd, task.Every4th, task.EveryLast, task.LastDayofMonth, task.Sunday,
          task.Monday, task.Tuesday, task.Wednesday, task.Thursday, task.Friday, task.Saturday})
        key.push_back(char(flag));
    key.append(task.MonthRepeat, sizeof task.MonthRepeat);
    key.append(reinterpret_cast<const char*>(&task.Offset), sizeof task.Offset);
    return key;
}
} // namespace

bool TaskRecordForm::ReserveTaskNumber() {
    data::SCHEDULE& task = sch();
    const data::BYTE disabled = task.Disabled;
    const data::LONG original = task.OriginalID;
    // Marked, so that a row left by a program killed before the task was saved is known at the next start.
    task.Disabled = 1;
    // The mark and the disabled flag belong to the reserving row alone. The buffer gets its own
    // values back whether or not the row was written, so the saved task does not inherit them.
    task.OriginalID = ReservedTaskMark;
    const bool primed = primary_->PrimeRecord(true) == ui::Level::Benign;
    task.Disabled = disabled;
    task.OriginalID = original;
    // A failed later attempt must not forget a number reserved earlier, hence the or.
    reserved_ = reserved_ || primed;
    return primed;
}

void TaskRecordForm::FreeTaskNumber() {
    // The flag is cleared as it is read, so a second call does nothing and a row is not given back
    // twice.
    if (std::exchange(reserved_, false))
        FreeReservedTask(*primary_, data::ThreadGlobals());
}

void TaskRecordForm::RequireTaskFields(desktop::ReqFldClass& required,
                                       std::initializer_list<std::pair<QWidget*, const char*>> fields,
                                       QTabWidget* wizardSheet) {
    required.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    for (const auto& [control, prompt] : fields)
        required.AddField(control, prompt, {}, {}, {}, true);
    if (wizardSheet)
        required.RegisterWizard(wizardSheet);
}

void TaskRecordForm::CheckStartDate(bool activeWhenNonZero) {
    data::SCHEDULE& task = sch();
    // No date yet, or a valid run day, ends the check without touching the remembered key.
    if (task.Date == 0 || engine::IsRunDay(task, task.Date))
        return;
    std::string key = startAndRule(task);
    if (key == warned_)
        return;
    // Remembered before the box is shown, so checking the same start and rule again stays silent.
    warned_ = std::move(key);
    data::QvFileSet& files = data::ThreadFiles();
    BoxMessages messages;
    const runtime::Moment first = FirstRunOf(task, *store_, messages);
    std::string text(NotARunDayText);
    // A first run date of 0 means none was found, and the sentence naming it is left out.
    if (first.date != 0)
        text += "\n\n" + std::string(FirstRunText) +
                engine::FormatDate(first.date, runtime::text(files.globals().GLO.DateFormat)) + " at " +
                runtime::Picture::parse(FirstRunTimePicture).format(double(first.time)) + ".";
    ui::dialogs().message(text, WarningTitle, ui::Icon::Exclamation);
    const runtime::IniFile ini(TaskProgramIni());
    // The two readings differ for the text 0: getLong gives 0 and counts as off, while the plain
    // text is not blank and counts as on. A missing key is off either way.
    const bool active = activeWhenNonZero ? ini.getLong(WarningSection, "Active", 0) != 0
                                          : !runtime::clip(ini.get(WarningSection, "Active")).empty();
    if (active)
        DefaultAdvanceWarning(task, std::int32_t(ini.getLong(WarningSection, "Date", 0)),
                              std::int32_t(ini.getLong(WarningSection, "Time", 0)));
}

void TaskRecordForm::PrepareTask() {
    data::QvFileSet& files = data::ThreadFiles();
    data::SCHEDULE& task = sch();
    BoxMessages messages;
    // The rule is settled before the first run day is sought, because that day depends on it. The
    // record routine comes last and so sees the final start date.
    SettleMonthEnd(task);
    MoveToFirstRunDay(task, messages);
    const ScheduleRecordContext context{files.clock(), runtime::text(files.globals().UserID),
                                        runtime::text(files.globals().GLO.DateFormat), *store_, messages};
    PrepareScheduleRecord(task, message_, context);
}

ui::Level TaskRecordForm::WriteTask() {
    data::QvFileSet& files = data::ThreadFiles();
    SignalServiceProgram(files.clock());
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    // The memo has to be set before TakeCompleted, which completes the request with the record as
    // it then stands.
    if (file.memoCount())
        file.setMemo(0, message_);
    return WindowManager::TakeCompleted();
}

TaskRecordForm::TaskPictures TaskRecordForm::Pictures() {
    const std::string datePicture = "@" + engine::DatePicture(runtime::text(data::ThreadGlobals().GLO.DateFormat));
    return {runtime::Picture::parse(datePicture), runtime::Picture::parse(datePicture + "b"),
            runtime::Picture::parse(TimePicture), runtime::Picture::parse(OptionalTimePicture)};
}

void TaskRecordForm::BindTaskField(QWidget* control, ui::Field field) {
    // The list takes its copy before the field is moved into Bind; the other way round it would
    // keep a moved-from field.
    fields_.emplace_back(control, field);
    Bind(control, std::move(field));
}

std::vector<std::string> TaskRecordForm::FieldValues() const {
    std::vector<std::string> values;
    for (const auto& [control, field] : fields_)
        values.push_back(field.get());
    return values;
}

void TaskRecordForm::ShowChangedFields(const std::vector<std::string>& before) {
    // Values are matched to fields by position, so no control may be bound between the two calls
    // in a way that shifts them. Fields added after the snapshot lie beyond its end and are passed
    // over.
    for (std::size_t i = 0; i < fields_.size() && i < before.size(); ++i)
        if (fields_[i].second.get() != before[i])
            Display(fields_[i].first);
}

void TaskRecordForm::RememberWavFile() {
    // Without installed services the entry stays as it is. Unlike SettleAlarmFile this does not
    // look at the alarm flag, and it goes through the configuration store.
    TaskWindowServices* services = TaskWindowServices::current();
    if (!services)
        return;
    data::SCHEDULE& task = sch();
    const std::string_view ini = runtime::text(data::ThreadGlobals().ININame);
    if (word(task.AlarmFile).empty())
        runtime::setCText(task.AlarmFile, services->configuration().GetConfiguration(LastWavFileKey, {}, ini));
    else
        services->configuration().PutConfiguration(LastWavFileKey, word(task.AlarmFile), ini);
}

} // namespace tasks

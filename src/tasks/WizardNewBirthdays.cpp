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

class BoxMessages final : public engine::MessageSink {
public:
    void show(std::string_view text, std::string_view title) override {
        ui::dialogs().message(text, title, ui::Icon::Exclamation);
    }
};

} // namespace

WizardNewBirthdays::WizardNewBirthdays() : WindowManager(std::string(WizardNewBirthdaysProcedure)) {}

WizardNewBirthdays::~WizardNewBirthdays() = default;

data::SCHEDULE& WizardNewBirthdays::sch() {
    return data::ThreadFiles().record<data::SCHEDULE>();
}

ui::Level WizardNewBirthdays::Init() {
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
    if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign ||
        files.Access<data::CATEGORIES>().Open() != runtime::Level::Benign ||
        files.Access<data::HOLIDAYS>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    filesOpen_ = true;
    ++files.globals().WizardThreadCount;
    primary_ = std::make_unique<ui::RelationPrimaryFile>(files.Relate<data::SCHEDULE>());
    store_ = std::make_unique<engine::QvScheduleStore>(files);
    SetPrimary(primary_.get());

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
    task.Disabled = 1;
    primed_ = primary_->PrimeRecord(true) == ui::Level::Benign;
    task.Disabled = 0;

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    const std::string datePicture = "@" + engine::DatePicture(runtime::text(files.globals().GLO.DateFormat)) + "b";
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
    required_.Init(*this, std::string(desktop::ReqFldTitle), std::string(desktop::ReqFldTemplate));
    const std::pair<QWidget*, const char*> required[] = {
        {form_.NameEntry, "Birthday celebrant's name"},
        {form_.DescriptionEntry, "Description or Title of Task"},
        {form_.MessageText, "Message to display"},
        {form_.AlarmFileEntry, "WAV file to play as an alarm"},
    };
    for (const auto& [control, prompt] : required)
        required_.AddField(control, prompt, {}, {}, {}, true);
    required_.RegisterWizard(form_.Sheet);
    applyAlarm();
    form_.DaysEntry->setEnabled(false); // until a warning is asked for
    if (!primed_ || task.ID == 0)
        ui::dialogs().message(AutoIncrementErrorText, InternalErrorTitle, ui::Icon::Hand);
    if (viewOnly_) {
        Window()->setWindowTitle("View " + Window()->windowTitle().section(' ', 1));
        SetViewOnly();
    }
    if (delete_) {
        SetViewOnly(true);
        Select(form_.CancelButton);
    }
    return ui::Level::Benign;
}

void WizardNewBirthdays::build() {
    const BirthdayInput input{occasion_, name_, accuracy_, date_, warn_ != 0, days_};
    BuildBirthdayTask(sch(), message_, input, data::ThreadFiles().clock().now().date);
    Display();
}

void WizardNewBirthdays::applyAlarm() {
    ShowAlarm(form_, sch(), ViewOnly());
    Display(form_.AlarmFileEntry);
}

void WizardNewBirthdays::Reset(bool force) {
    WindowManager::Reset(force);
    if (Window())
        form_.DaysEntry->setEnabled(warn_ != 0 && !ViewOnly());
}

ui::Level WizardNewBirthdays::TakeAccepted() {
    QObject* control = Field();
    data::SCHEDULE& task = sch();
    if (control == form_.NextButton) {
        if (wizard_.CurTab() == 1 && required_.Incomplete(true))
            return ui::Level::Notify; // the page stays until its name is given
        if (wizard_.CurTab() == 1)
            build();
        else if (wizard_.CurTab() == 2)
            applyAlarm();
    } else if (control == form_.OccasionGroup && !AcceptAllPass()) {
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
        if (!PlayAlarmFile(runtime::text(task.AlarmFile)))
            Select(form_.AlarmBrowseButton);
    }
    return WindowManager::TakeAccepted();
}

ui::Level WizardNewBirthdays::TakeCompleted() {
    if (required_.Incomplete(false))
        return ui::Level::Notify;
    data::QvFileSet& files = data::ThreadFiles();
    data::SCHEDULE& task = sch();
    BoxMessages messages;
    const ScheduleRecordContext context{files.clock(), runtime::text(files.globals().UserID),
                                        runtime::text(files.globals().GLO.DateFormat), *store_, messages};
    PrepareScheduleRecord(task, message_, context);
    task.Disabled = 0;
    task.Completed = 0;
    SignalServiceProgram(files.clock());
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    if (file.memoCount())
        file.setMemo(0, message_);
    const ui::Level level = WindowManager::TakeCompleted();
    if (Response() == ui::RequestCompleted)
        SaveHistory();
    return level;
}

ui::Level WizardNewBirthdays::TakeWindowEvent() {
    if (Event() == ui::event::Moved || Event() == ui::event::Sized)
        SaveWindowState();
    return WindowManager::TakeWindowEvent();
}

ui::Level WizardNewBirthdays::Kill() {
    data::QvFileSet& files = data::ThreadFiles();
    if (primed_ && Response() != ui::RequestCompleted)
        FreeReservedTask(*primary_, files.globals()); // no steps were made under its number
    primed_ = false;
    required_.Kill();
    const ui::Level level = WindowManager::Kill();
    store_.reset();
    if (filesOpen_) {
        if (Response() == ui::RequestCompleted)
            engine::PostScheduleChanged(files.globals());
        files.Access<data::HOLIDAYS>().Close();
        files.Access<data::CATEGORIES>().Close();
        files.Relate<data::SCHEDULE>().Close();
        --files.globals().WizardThreadCount;
    }
    filesOpen_ = false;
    return level;
}

} // namespace tasks

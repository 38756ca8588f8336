/*
 * Runs the form for one schedule task, whose entries are bound to the thread's SCHEDULE buffer
 * while the message text lives in message_. Init settles the mode from the global request and the
 * preset type, primes the record, then opens the window and sets up tabs, wizard and user lists.
 * TakeAccepted changes the buffer according to the control just used and then shows the fields
 * that differ. TakeCompleted prepares and writes the record, and Kill removes what an unsaved new
 * task left behind. Code that reads another task through the shared buffer has to put the edited
 * one back, as markOriginalSkipped does.
 */
#include "tasks/UpdateSchedule.h"

#include "common/FormatDate.h"
#include "common/ProgramPicker.h"
#include "common/ProgramPickerDialog.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "runtime/FileNames.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "runtime/SqliteFile.h"
#include "schedule/NextOccurrence.h"
#include "schedule/PrepareScheduleRecord.h"
#include "schedule/ScheduleChanged.h"
#include "schedule/TaskWords.h"
#include "tasks/Calendar.h"
#include "tasks/ScheduleListServices.h"
#include "tasks/TaskFormControls.h"
#include "tasks/TaskFormHelpers.h"
#include "tasks/TaskWindowServices.h"
#include "tasks/UpdateScheduleExceptionsWindow.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>

#include <algorithm>
#include <filesystem>

namespace tasks {

namespace {
ui::ProcedureRegistration registration(UpdateScheduleProcedure, &ui::WindowProcedure<UpdateSchedule>);

constexpr int MinimumWidth = 365; // dialog units
constexpr int MinimumHeight = 178;
constexpr int ShrunkSheetUnits = 12; // dialog units the hidden tab headers leave in a wizard
constexpr std::string_view BrowseContactsProcedure = "BrowseContacts";
constexpr std::string_view UpdateUserDetailsProcedure = "UpdateQVUSD";
constexpr std::string_view SelectStartTitle = "Select Starting Date";
constexpr std::string_view SelectExpiryTitle = "Select Expiry Date";
constexpr std::string_view SelectWarningTitle = "Select Advanced Warning Date";
constexpr std::string_view RescheduleTitle = "Reschedule for...";
constexpr std::string_view ProgramBasicsHeading = "Program Task Basics...";
constexpr std::string_view MessageBasicsHeading = "Message Task Basics...";
constexpr char ProgramWizardPicture[] = ":/velmora/images/3startprg.jpg";
constexpr char MessageWizardPicture[] = ":/velmora/images/3dispmsg.jpg";

// A tab out of use is hidden and disabled, so Ctrl+Tab passes over it too.
void showTab(QWidget* page, bool shown) {
    // A QTabWidget keeps its pages in an inner stacked widget, so the sheet is the page's
    // grandparent, not its parent. The page must already sit on a sheet, because the result of the
    // cast is used at once.
    auto* sheet = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    const int index = sheet->indexOf(page);
    sheet->setTabVisible(index, shown);
    sheet->setTabEnabled(index, shown);
}

// The picture beside a wizard's Task Basics page, from the program's resources.
void showBasicsPicture(QLabel& label, const char* resource) {
    label.setPixmap(QPixmap(QString::fromLatin1(resource)));
    label.show();
}

// Only reports and returns nothing, so copySteps has to test the numbers again before it copies.
// Numbers 7 and 7 give the first message alone; 0 and 0 give the second and the third.
void checkIds(std::int32_t original, std::int32_t copy) {
    if (original != 0 && copy != 0 && original == copy)
        ui::dialogs().message(IdsMatchText, InternalErrorTitle, ui::Icon::Hand);
    if (copy == 0)
        ui::dialogs().message(NewIdUnassignedText, InternalErrorTitle, ui::Icon::Hand);
    if (original == 0)
        ui::dialogs().message(OriginalIdUnassignedText, InternalErrorTitle, ui::Icon::Hand);
}
} // namespace

UpdateSchedule::UpdateSchedule() : TaskRecordForm(std::string(UpdateScheduleProcedure)) {}

UpdateSchedule::~UpdateSchedule() = default;

// Expects the source task's number in GLO.SCHID and the new number already in the buffer. Steps
// are copied only when both are set and differ, since otherwise they would go to no task or back
// onto their own. The stepsCopied_ flag lets Kill delete the copies if the new task is never
// saved.
void UpdateSchedule::copySteps() {
    const std::int32_t original = data::ThreadGlobals().GLO.SCHID;
    checkIds(original, sch().ID);
    if (original != 0 && sch().ID != 0 && original != sch().ID) {
        store_->copyScriptSteps(original, sch().ID);
        stepsCopied_ = true;
    }
}

// Everything that can refuse the form comes before the window is opened: the lock, the base class,
// the files and the reserving of a number. The steps after that set up controls and return no
// failure.
ui::Level UpdateSchedule::Init() {
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& globals = files.globals();
    if (ui::GlobalRequest() == 0)
        ui::GlobalRequest() = ui::InsertRecord;
    // The preset type is handed over once: it is read and cleared at once, so the next form opened
    // on this thread does not inherit it. The reschedule type turns the form into a special event,
    // a one-time copy of an existing task.
    presetType_ = runtime::clip(runtime::text(globals.GLO.PrimeTaskType));
    runtime::setText(globals.GLO.PrimeTaskType, "");
    preset_ = !presetType_.empty();
    special_ = presetType_ == RescheduleTaskType;
    // A select request means viewing here. It becomes a change request before the base class is
    // initialised, so the form works on the existing record, and viewOnly_ remembers the
    // difference.
    if (ui::GlobalRequest() == ui::SelectRecord) {
        viewOnly_ = true;
        ui::GlobalRequest() = ui::ChangeRecord;
    }
    delete_ = ui::GlobalRequest() == ui::DeleteRecord;
    // Asked before a file is opened or a task number is reserved, so a refusal leaves nothing to
    // take back.
    if (!engine::PasswordGranted())
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    // From here on the form relies on Request(). The globals are zeroed so that this form's
    // request does not leak into procedures it calls later.
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;

    runtime::DataFile& file = files.File<data::SCHEDULE>();
    // The memo is copied into message_, which both message boxes edit; a file without memos gives
    // an empty text.
    message_ = file.memoCount() ? file.memo(0) : std::string();
    if (!OpenTaskFiles<data::USERS, data::QVUSD>())
        return ui::Level::Fatal;

    if (special_) {
        // A one-time copy of the task in the buffer under a number of its own, with its steps.
        saved_ = sch();
        // The original is set aside before a number is reserved, because that replaces the ID in
        // the buffer. GLO.SCHID carries the old number to copySteps, and markOriginalSkipped needs
        // it again on saving.
        globals.GLO.SCHID = saved_.ID;
        if (!ReserveTaskNumber())
            return ui::Level::Fatal;
        copySteps();
    }
    if (PrimeUpdate() != ui::Level::Benign)
        return ui::Level::Fatal;

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    FillTaskChoices(form_, files);
    bindFields();

    const bool insert = Request() == ui::InsertRecord;
    // With a preset type there is nothing left to choose, so the type group gives way to the
    // headings.
    form_.TaskTypeGroup->setVisible(!preset_);
    SetControlsVisible({form_.SchedulingHeading, form_.OptionsHeading, form_.BasicsHeading}, preset_);
    form_.BasicsPicture->hide();
    if (presetType_ == TaskRunProgram) {
        form_.BasicsHeading->setText(QString::fromUtf8(ProgramBasicsHeading.data()));
        showBasicsPicture(*form_.BasicsPicture, ProgramWizardPicture);
    } else if (presetType_ == TaskDisplayMessage) {
        form_.BasicsHeading->setText(QString::fromUtf8(MessageBasicsHeading.data()));
        showBasicsPicture(*form_.BasicsPicture, MessageWizardPicture);
    }
    // The Special and Scheduling tabs edit the same date, time, skip and warning fields, so just
    // one of the two is shown.
    showTab(form_.SpecialTab, special_);
    showTab(form_.SchedulingTab, !special_);
    form_.Sheet->setCurrentIndex(form_.Sheet->indexOf(special_ ? form_.SpecialTab : form_.BasicsTab));
    SetControlsVisible({form_.LastRunPrompt, form_.LastRunDateEntry, form_.LastRunTimeEntry}, !insert);
    applyAlarm();
    applyRepeatRule();
    applyTaskType();
    // Pages one at a time for a new task of a preset type; plain tabs otherwise.
    wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, preset_ && insert ? 1 : 0, false, false, true,
                 form_.CancelButton, form_.OkButton);
    // A field with a control on two pages is listed once for each control, as the message is. The
    // sheet is passed only while the wizard is active, where Next checks the required fields
    // before it leaves a page.
    RequireTaskFields(required_,
                      {
                          {form_.SpecialDateEntry, "Next Date to Perform Task"},
                          {form_.SpecialTimeEntry, "Next Time to Perform Task"},
                          {form_.BasicsMessageText, "Message to display"},
                          {form_.MessageText, "Message to display"},
                          {form_.EveryEntry, "Repeat Task Every..."},
                          {form_.StartDateEntry, "Start Date"},
                          {form_.StartTimeEntry, "Start Time"},
                          {form_.AlarmFileEntry, "WAV file to play as an alarm"},
                      },
                      wizard_.WizardActive() ? form_.Sheet : nullptr);
    // The height of a line of text counts as 8 dialog units. A font 16 pixels high gives 16 * 12 /
    // 8 = 24 pixels. Multiplying first matters in integer arithmetic: 12 / 8 alone would be cut to
    // 1.
    if (preset_ && insert)
        wizard_.ShrinkSheet(QFontMetrics(Window()->font()).height() * ShrunkSheetUnits / 8);
    // Set by PrimeUpdate when the buffer held a task to copy; the caller must have left that
    // task's number in GLO.SCHID. A special event copied its steps before priming and leaves the
    // flag unset, so they are not copied twice.
    if (copyScript_)
        copySteps();
    // Steps and users are tied to a task by its number, so a missing one is reported, though the
    // form still opens.
    if (sch().ID == 0)
        ui::dialogs().message(AutoIncrementErrorText, InternalErrorTitle, ui::Icon::Hand);

    taskId_ = sch().ID;
    allUsers_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::USERS>()), *form_.AllUsersList,
                   form_.AllUsersList);
    if (form_.AllUsersList->Attach(*this, allUsers_)) {
        allUsers_.AddField("U_:User");
        allUsers_.AddSortOrder(data::USERS::KeyUser, ui::StepKind::String);
    }
    // The format is put together at run time because its date column follows the user's date
    // format.
    form_.TaskUsersList->setProperty(ui::ListView::FormatProperty,
                                     QString::fromStdString("100L(2)|M~Users for this Task~@s40@50L(2)|M~Date~@" +
                                                            engine::DatePicture(runtime::text(globals.GLO.DateFormat)) +
                                                            "@30L(2)|M~Time~@t3@"));
    taskUsers_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::QVUSD>()), *form_.TaskUsersList,
                    form_.TaskUsersList);
    // The view is given the address of taskId_, not a number, so this member has to outlive the
    // list's use of it. Reset refreshes it when the number in the buffer changes.
    taskUsers_.Bindings().bind("Task:ID", &taskId_);
    if (form_.TaskUsersList->Attach(*this, taskUsers_)) {
        for (const char* field : {"US:User", "US:Date", "US:Time"})
            taskUsers_.AddField(field);
        taskUsers_.AddSortOrder(data::QVUSD::KeyID, ui::StepKind::Long);
        taskUsers_.AddRange("US:ID", "Task:ID");
    }

    // The wording is kept in action_ because showTitle builds the title again whenever the
    // description may have changed.
    action_ = ActionText(insert, presetType_, viewOnly_);
    if (delete_)
        action_ = "Delete Task";
    showTitle();
    if (viewOnly_)
        SetViewOnly();
    if (delete_) {
        SetViewOnly(true);
        Select(form_.CancelButton);
    }
    // A new task's category is filled in already: typing starts one field on, in the description.
    if (insert && !special_ && !word(sch().Category).empty())
        Select(form_.DescriptionEntry);
    return ui::Level::Benign;
}

// Acts on inserts only and tells three cases apart. A special event was prepared in Init. A buffer
// with a schedule type and no preset is a task to copy, so its contents stay and its steps are
// marked for copying. Anything else is a new task that gets defaults. In the last two a number is
// reserved only if the buffer has none: an ID of 0 gets one, an ID of 12 is kept.
ui::Level UpdateSchedule::PrimeUpdate() {
    if (Request() != ui::InsertRecord)
        return ui::Level::Benign;
    data::QvFileSet& files = data::ThreadFiles();
    data::SCHEDULE& task = sch();
    if (special_) {
        // Primed and its steps copied on opening.
    } else if (!word(task.ScheduleType).empty() && !preset_) {
        copyScript_ = true; // a copy of the task in the buffer
        if (task.ID == 0 && !ReserveTaskNumber())
            return ui::Level::Fatal;
    } else {
        // A preset type keeps what the caller put in the buffer (a to-do item handed over); the fields it left
        // empty get a new task's defaults.
        if (task.ID == 0 && !ReserveTaskNumber())
            return ui::Level::Fatal;
        runtime::setText(task.TaskType, preset_ ? std::string_view(presetType_) : TaskBoth);
        const std::int32_t chosenDay = DateToUse(runtime::text(files.globals().GLO.DateToUse));
        // The last category is remembered separately for each task type, under a key ending in the
        // type, and TakeCompleted writes it. Without window services the result is empty and the
        // first category in the file is tried instead.
        const std::string remembered = [&] {
            if (TaskWindowServices* services = TaskWindowServices::current())
                return services->configuration().GetConfiguration(std::string(CategoryMemoryKey) +
                                                                      std::string(word(task.TaskType)),
                                                                  {}, runtime::text(files.globals().ININame));
            return std::string();
        }();
        std::string category = remembered;
        if (category.empty()) {
            runtime::DataFile& categories = files.File<data::CATEGORIES>();
            // Reading the first category overwrites this thread's category buffer, so its contents
            // are put aside and restored afterwards. With an empty file the category simply stays
            // empty.
            const data::CATEGORIES kept = files.record<data::CATEGORIES>();
            categories.set(runtime::FileOrder);
            if (categories.next() == runtime::ErrorCode::NoError)
                category = runtime::text(files.record<data::CATEGORIES>().Category);
            files.record<data::CATEGORIES>() = kept;
        }
        // A chosen day of 0 means that none was given, so today is used. The time is the present
        // one in both cases.
        const runtime::Moment now = files.clock().now();
        PrimeNewTask(task, chosenDay ? chosenDay : now.date, now.time, category);
    }
    // A copy may come from a task that has run, has given its warning or is disabled. Clearing the
    // marks lets the new task start afresh.
    task.Completed = task.AdvanceWarned = task.Disabled = 0;
    return ui::Level::Benign;
}

// Several fields are bound to two controls: date, time, skip and warning on the Special and
// Scheduling tabs, and message_ on the Basics and Message tabs. A value changed in code therefore
// has to be displayed in both. The optional pictures go to the expiry, warning and last run
// fields, which may stay at 0, and the memo's size limits the message.
void UpdateSchedule::bindFields() {
    data::SCHEDULE& task = sch();
    const auto [date, optionalDate, time, optionalTime] = Pictures();
    const auto bind = [this](QWidget* control, ui::Field field) { BindTaskField(control, std::move(field)); };
    bind(form_.SpecialDateEntry, ui::PictureField(task.Date, date));
    bind(form_.SpecialTimeEntry, ui::PictureField(task.Time, time));
    bind(form_.SpecialSkipCheck, ui::NumberField(task.SkipNextTime));
    bind(form_.SpecialWarnDateEntry, ui::PictureField(task.AdvanceWarnDate, optionalDate));
    bind(form_.SpecialWarnTimeEntry, ui::PictureField(task.AdvanceWarnTime, optionalTime));
    bind(form_.TaskTypeGroup, ui::TextField(task.TaskType));
    bind(form_.CategoryCombo, ui::TextField(task.Category));
    bind(form_.DescriptionEntry, ui::TextField(task.Description));
    bind(form_.BasicsMessageText, ui::TextField(message_, data::SCHEDULE::MessageMemo.size));
    bind(form_.CommandEntry, ui::TextField(task.Command));
    bind(form_.PathEntry, ui::TextField(task.Path));
    bind(form_.MessageText, ui::TextField(message_, data::SCHEDULE::MessageMemo.size));
    BindRepeatRule(form_, task, bind);
    bind(form_.StartDateEntry, ui::PictureField(task.Date, date));
    bind(form_.StartTimeEntry, ui::PictureField(task.Time, time));
    bind(form_.SkipCheck, ui::NumberField(task.SkipNextTime));
    bind(form_.EndDateEntry, ui::PictureField(task.ExpiryDate, optionalDate));
    bind(form_.EndTimeEntry, ui::PictureField(task.ExpiryTime, optionalTime));
    bind(form_.WarnDateEntry, ui::PictureField(task.AdvanceWarnDate, optionalDate));
    bind(form_.WarnTimeEntry, ui::PictureField(task.AdvanceWarnTime, optionalTime));
    bind(form_.LastRunDateEntry, ui::PictureField(task.LastRunDate, optionalDate));
    bind(form_.LastRunTimeEntry, ui::PictureField(task.LastRunTime, optionalTime));
    BindTaskOptions(form_, task, bind);
    bind(form_.DisableCheck, ui::NumberField(task.Disabled));
}

void UpdateSchedule::applyTaskType() {
    // A type without a known layout leaves the tabs and the time as they are.
    const auto layout = TaskTypeLayoutOf(word(sch().TaskType), preset_);
    if (!layout)
        return;
    SetControlsVisible({form_.StartTimePrompt, form_.StartTimeEntry, form_.SpecialTimePrompt, form_.SpecialTimeEntry},
                       layout->time);
    // A type without a time of day gets the fixed reminder time. This overwrites the time in the
    // buffer, so switching back to a timed type does not bring the earlier one back.
    if (!layout->time)
        sch().Time = ReminderTime;
    showTab(form_.ProgramTab, layout->programTab);
    showTab(form_.MessageTab, layout->messageTab);
    SetControlsVisible({form_.BasicsMessagePrompt, form_.BasicsMessageText}, layout->basicsMessage);
}

void UpdateSchedule::applyRepeatRule() {
    ShowRepeatRule(form_, sch());
}

void UpdateSchedule::applyMonthRepeat() {
    ShowMonthRepeat(form_, sch());
}

void UpdateSchedule::applyAlarm() {
    ShowAlarm(form_, sch(), false);
}

void UpdateSchedule::checkEnd() {
    if (RefuseEndBeforeStart(sch()))
        ui::dialogs().message(EndBeforeStartText, WarningTitle, ui::Icon::Exclamation);
}

// Accepting a warning field by itself clears the mark that the warning was given, so a changed
// warning counts as still to come; the pass over all fields leaves the mark alone. A warning later
// than its task is erased on an ordinary task, with a message. A special event keeps it and shows
// the message outside that pass only.
void UpdateSchedule::checkWarning(bool) {
    data::SCHEDULE& task = sch();
    if (!AcceptAllPass())
        task.AdvanceWarned = 0;
    if (!WarningAfterTask(task))
        return;
    if (!special_) {
        task.AdvanceWarnDate = task.AdvanceWarnTime = 0;
        ui::dialogs().message(WarningAfterTaskText, WarningTitle, ui::Icon::Exclamation);
    } else if (!AcceptAllPass()) {
        ui::dialogs().message(WarningAfterTaskText, WarningTitle, ui::Icon::Exclamation);
    }
}

// Writes straight into the referenced buffer field and displays nothing; the comparison at the end
// of TakeAccepted does that. The title has to end in a null character, which the callers' literals
// do.
void UpdateSchedule::pickDate(std::int32_t& field, const char* title, std::string_view mode) {
    field = Calendar(field, title, mode);
}

// When the file cannot be played, the focus moves to the browse button. If no file is named at
// all, that button is also accepted through a posted event, which opens the file choice as a click
// would. A named file that fails only moves the focus.
void UpdateSchedule::playAlarm() {
    if (!PlayAlarmFile(runtime::text(sch().AlarmFile))) {
        Select(form_.AlarmBrowseButton);
        if (word(sch().AlarmFile).empty())
            Post(ui::event::Accepted, form_.AlarmBrowseButton);
    }
}

void UpdateSchedule::pickContact() {
    ui::ProcedureRegistry& procedures = ui::ProcedureRegistry::global();
    ui::GlobalRequest() = ui::SelectRecord;
    if (!procedures.call(BrowseContactsProcedure))
        return;
    // The choice comes back through the thread's CONTACT buffer, so it is read after the call. It
    // counts only with a completed response and a number above 0; otherwise the message is
    // unchanged.
    const std::int32_t contact = data::ThreadFiles().record<data::CONTACT>().ClientID;
    if (ui::GlobalResponse() == ui::RequestCompleted && contact > 0)
        message_ = WithContactTag(message_, contact);
}

void UpdateSchedule::showTitle() {
    if (Window())
        Window()->setWindowTitle(QString::fromStdString(EditorTitle(action_, word(sch().Description), viewOnly_)));
}

void UpdateSchedule::Reset(bool force) {
    WindowManager::Reset(force);
    // Keeps the limit of the task's user list in step with the record. Only a new task is
    // followed; an existing one keeps the number read in Init.
    if (taskId_ != sch().ID && Request() == ui::InsertRecord)
        taskId_ = sch().ID;
}

ui::Level UpdateSchedule::TakeAccepted() {
    QObject* control = Field();
    data::SCHEDULE& task = sch();
    const bool pass = AcceptAllPass();
    // Taken before any branch runs. ShowChangedFields compares against it at the end, so the
    // branches can change the buffer without displaying each field themselves.
    const std::vector<std::string> before = FieldValues();
    if (control == form_.TaskTypeGroup) {
        applyTaskType();
    } else if (control == form_.ScheduleTypeGroup || control == form_.MonthEndCheck) {
        applyRepeatRule();
    } else if (control == form_.MonthRepeatCombo) {
        applyMonthRepeat();
    } else if (control == form_.AlarmCheck) {
        applyAlarm();
    } else if (control == form_.AlarmFileEntry) {
        RememberWavFile();
    } else if (control == form_.MessageText || control == form_.BasicsMessageText) {
        // The description is derived from the message only while it is empty, so a text that the
        // user entered is not replaced.
        if (word(task.Description).empty())
            runtime::setText(task.Description, DescriptionFromMessage(message_));
    } else if (control == form_.CommandEntry) {
        // Left empty, the command names nothing: the description stays free for the message.
        if (word(task.Description).empty() && !word(task.Command).empty())
            runtime::setText(task.Description, DescriptionFromCommand(runtime::text(task.Command)));
    } else if (control == form_.EveryEntry || control == form_.EveryTypeCombo) {
        // Ticked only when the user accepts the interval itself. During the pass over all fields
        // it would tick the box again after the user had cleared it.
        if (!pass && TicksNoHistory(task.Every, word(task.EveryType)))
            task.NoHistory = 1;
    } else if (control == form_.TipsButton) {
        ui::dialogs().message(OffsetTipsText, OffsetTipsTitle, ui::Icon::Information);
    } else if (control == form_.StartDateEntry && !special_) {
        CheckStartDate(true);
    } else if (control == form_.EndDateEntry || control == form_.EndTimeEntry) {
        checkEnd();
    } else if (control == form_.EndDateButton) {
        pickDate(task.ExpiryDate, SelectExpiryTitle.data(), "");
        checkEnd();
    } else if (control == form_.StartDateButton) {
        pickDate(task.Date, SelectStartTitle.data(), "");
        if (!special_)
            CheckStartDate(true);
    } else if (control == form_.WarnDateButton) {
        pickDate(task.AdvanceWarnDate, SelectWarningTitle.data(), CalendarNoMode);
        checkWarning(false);
    } else if (control == form_.WarnDateEntry || control == form_.WarnTimeEntry) {
        checkWarning(false);
    } else if (control == form_.SpecialWarnDateEntry || control == form_.SpecialWarnTimeEntry) {
        checkWarning(true);
    } else if (control == form_.SpecialDateButton) {
        // A special event moves the task to any day, not only to a run day of its rule.
        pickDate(task.Date, RescheduleTitle.data(), CalendarNoMode);
    } else if (control == form_.SpecialWarnDateButton) {
        pickDate(task.AdvanceWarnDate, RescheduleTitle.data(), CalendarNoMode);
        checkWarning(true);
    } else if (control == form_.CommandButton) {
        engine::ProgramPickerDialog dialog;
        engine::ProgramPicker(dialog).ChooseProgramToStart(task);
    } else if (control == form_.PathButton) {
        ui::FileRequest request{std::string(SelectFolderTitle), std::string(word(task.Path)), "All Files|*.*",
                                ui::FileMode::Folder};
        request.keepFolder = true;
        if (const auto folder = ui::dialogs().chooseFile(request))
            runtime::setText(task.Path, *folder);
    } else if (control == form_.ScriptingButton) {
        // The called procedure takes no argument, so the number of the task whose steps are wanted
        // travels in GLO.SCHID.
        data::ThreadGlobals().GLO.SCHID = task.ID;
        ui::ProcedureRegistry::global().call(BrowseScriptingProcedure);
    } else if (control == form_.ContactButton) {
        pickContact();
    } else if (control == form_.ExceptButton) {
        ui::CallProcedure<UpdateScheduleExceptionsWindow>();
    } else if (control == form_.RemoveUserButton) {
        // The highlighted row has to be loaded into the buffer before the erase, which acts on the
        // record there. An empty list or a failed load erases nothing, and the list is read again
        // in either case.
        if (taskUsers_.Records() > 0 && taskUsers_.UpdateViewRecord() == runtime::ErrorCode::NoError)
            data::ThreadFiles().File<data::QVUSD>().erase();
        taskUsers_.ResetFromFile();
    } else if (control == form_.UserEditButton) {
        if (taskUsers_.Records() > 0 && taskUsers_.UpdateViewRecord() == runtime::ErrorCode::NoError) {
            ui::GlobalRequest() = ui::ChangeRecord;
            ui::ProcedureRegistry::global().call(UpdateUserDetailsProcedure);
        }
        taskUsers_.ResetFromFile();
    } else if (control == form_.AddAllUsersButton || control == form_.AddUserButton ||
               control == form_.RemoveAllUsersButton) {
        allUsers_.ResetFromFile();
        taskUsers_.ResetFromFile();
    } else if (control == form_.AlarmBrowseButton) {
        ChooseAlarmFile(sch().AlarmFile);
    } else if (control == form_.PlayButton) {
        playAlarm();
    } else if (control == form_.NextButton && wizard_.WizardActive() && required_.Incomplete(true)) {
        return ui::Level::Notify; // the page stays until its required fields are filled
    }
    const ui::Level level = WindowManager::TakeAccepted();
    // After OK, Cancel or the closing of the window there are no fields left to refresh, so the
    // result goes straight back.
    if (!Window() || control == form_.OkButton || control == form_.CancelButton)
        return level;
    ShowChangedFields(before);
    // The title includes the description, which a branch may just have filled in. During the pass
    // over all fields it is left alone.
    if (!pass)
        showTitle();
    return level;
}

ui::Level UpdateSchedule::TakeSelected() {
    QObject* control = Field();
    // Only while the box is still empty: what the user typed meanwhile stays.
    if ((control == form_.MessageText || control == form_.BasicsMessageText) && runtime::clip(message_).empty() &&
        ui::ControlValue(static_cast<QWidget*>(control)).empty() && !word(sch().Description).empty()) {
        // Both boxes show message_, so both are displayed again after the copy.
        message_ = word(sch().Description);
        Display(form_.MessageText);
        Display(form_.BasicsMessageText);
        // Selected, so what the user types replaces the copy and what the user keeps is there as it was.
        static_cast<QPlainTextEdit*>(control)->selectAll();
    } else if (control == form_.AlarmFileEntry && form_.AlarmFileEntry->isEnabled() &&
               ui::ControlValue(form_.AlarmFileEntry) == std::string(word(sch().AlarmFile))) {
        // Runs only while the entry still shows the stored name. Otherwise the display that
        // follows would overwrite a name that has been typed but not yet accepted.
        RememberWavFile();
        Display(form_.AlarmFileEntry);
    }
    return WindowManager::TakeSelected();
}

ui::Level UpdateSchedule::TakeNewSelection() {
    if (Field() == form_.Sheet) {
        // Both user lists are read again on a change of tab, so they show what was added or
        // removed meanwhile.
        allUsers_.ResetFromFile();
        taskUsers_.ResetFromFile();
    }
    return WindowManager::TakeNewSelection();
}

// Sets the skip mark on the original of a special event. The original is read into the same buffer
// that holds the new copy, so the copy and its message are set aside first and restored on every
// path. A failed read or update is reported but does not stop the copy from being saved.
void UpdateSchedule::markOriginalSkipped() {
    data::QvFileSet& files = data::ThreadFiles();
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    const data::SCHEDULE copy = sch();
    const std::string copyMessage = message_;
    data::SCHEDULE& task = sch();
    // The fetch by key takes the number from the buffer, so the original's ID goes in first.
    task.ID = saved_.ID;
    const runtime::ErrorCode fetched = file.get(data::SCHEDULE::KeyID);
    if (fetched != runtime::ErrorCode::NoError) {
        ui::dialogs().message(std::string(SkipFetchFailedText) + std::to_string(saved_.ID) +
                                  "Error:" + std::string(runtime::errorText(fetched)),
                              WarningTitle, ui::Icon::Exclamation);
    } else {
        task.SkipNextTime = 1;
        if (const runtime::ErrorCode updated = file.put(); updated != runtime::ErrorCode::NoError)
            ui::dialogs().message(std::string(SkipUpdateFailedText) + std::string(runtime::errorText(updated)),
                                  WarningTitle, ui::Icon::Exclamation);
    }
    // The new copy as the user left it, message included.
    task = copy;
    message_ = copyMessage;
}

// The order matters: required fields are checked before anything is prepared, the rule is settled
// before PrepareTask uses it, and the write comes last. A missing field returns Notify with
// nothing written. A delete skips the checks and the preparation.
ui::Level UpdateSchedule::TakeCompleted() {
    data::QvFileSet& files = data::ThreadFiles();
    data::SCHEDULE& task = sch();
    // Filled in before the checks and the preparation, so the later steps find a command in the
    // field.
    if (word(task.Command).empty())
        runtime::setText(task.Command, ScriptOnlyCommand);
    if (!delete_) {
        if (required_.Incomplete(false))
            return ui::Level::Notify;
        // Changing a task that has already run makes it pending again by clearing Completed. If it
        // is disabled as well, the mark stays and the user only gets a message.
        if (Request() == ui::ChangeRecord && task.Completed && task.Disabled)
            ui::dialogs().message(ExecutedAndDisabledText, WarningTitle, ui::Icon::Exclamation);
        else if (Request() == ui::ChangeRecord && task.Completed && !task.Disabled)
            task.Completed = 0;
        // A special event is a one-time task before it is prepared, so the old rule's exceptions do not move it.
        const bool skipOriginal = special_ && task.SkipNextTime;
        // The skip tick was read into skipOriginal just before, because it is cleared here. It is
        // meant for the original's next run; left on the copy, it would skip the very run the user
        // asked for.
        if (special_) {
            runtime::setText(task.ScheduleType, RuleOnce);
            task.SkipNextTime = 0;
        }
        PrepareTask();
        // Runs after PrepareTask, so what it sets aside and restores is the prepared copy.
        if (skipOriginal)
            markOriginalSkipped();
    }
    // PrimeUpdate offers this category for the next new task of the same type.
    if (TaskWindowServices* services = TaskWindowServices::current())
        services->configuration().PutConfiguration(std::string(CategoryMemoryKey) + std::string(word(task.TaskType)),
                                                   word(task.Category), runtime::text(files.globals().ININame));
    const ui::Level level = WriteTask();
    // The open schedule lists show the task at once, not at their next tab change.
    if (Response() == ui::RequestCompleted)
        engine::PostScheduleChanged(files.globals());
    return level;
}

ui::Level UpdateSchedule::Kill() {
    // Has to come before the base class shuts down and the files are closed, because the clean-up
    // still needs the number in the buffer and the open tables. The store is tested because Kill
    // can follow an Init that stopped early.
    if (Unsaved()) {
        // Nothing of a cancelled new task stays behind: neither the steps copied to its number nor the row that
        // reserved it, which the next new task would otherwise take over with those steps.
        if (stepsCopied_ && store_)
            store_->deleteScriptSteps(sch().ID);
        FreeTaskNumber();
    }
    required_.Kill();
    const ui::Level level = WindowManager::Kill();
    // The user files are closed after the base class has finished, in the reverse of the order in
    // which Init opened them.
    CloseTaskFiles<data::QVUSD, data::USERS>();
    return level;
}

} // namespace tasks

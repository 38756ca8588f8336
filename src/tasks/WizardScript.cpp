/*
 * Builds or edits a task whose work is a list of script steps, either on a schedule or behind a
 * hot key. The request decides the mode: zero means a new scheduled task, anything else means the
 * hot-key form, which hides the time pages. The task lives in the thread's SCHEDULE buffer, but
 * its steps are rows written as they are edited, tied to the task by its number, so a new task
 * needs its number before a step can be added. Button presses arrive in TakeAccepted, which
 * changes the task or steps and then refreshes what is shown. Kill removes the steps and number of
 * an unsaved new task, closes the files and posts the change.
 */
#include "tasks/WizardScript.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "platform/AbsentDesktop.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "runtime/Picture.h"
#include "schedule/NextOccurrence.h"
#include "schedule/PrepareScheduleRecord.h"
#include "schedule/QvScheduleStore.h"
#include "schedule/ScheduleChanged.h"
#include "schedule/TaskWords.h"
#include "scripting/DescribeScriptItem.h"
#include "scripting/StoredScriptSteps.h"
#include "scripts/CopyScriptTemplateToScript.h"
#include "scripts/MoveScriptStep.h"
#include "scripts/ScriptEditAsText.h"
#include "scripts/ScriptFileTransfer.h"
#include "scripts/TemplateTokenWindows.h"
#include "scripts/TokenQueueAnswers.h"
#include "tasks/Calendar.h"
#include "tasks/ScheduleListServices.h"
#include "tasks/TaskEditorRules.h"
#include "tasks/TaskFormControls.h"
#include "tasks/TaskFormHelpers.h"
#include "tasks/TaskWindowServices.h"
#include "tasks/UpdateScheduleExceptionsWindow.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/ProcedureRegistry.h"
#include "ui/QtTreeMenu.h"

#include <QAbstractButton>
#include <QComboBox>

#include <cstring>

namespace tasks {

namespace {
ui::ProcedureRegistration registration(WizardScriptProcedure, &ui::WindowProcedure<WizardScript>);
// The hot-key definitions call the hot-key mode by name: the answer is in GlobalResponse.
ui::ProcedureRegistration hotKeyRegistration("WizardScriptForHotKey", [] {
    ui::GlobalResponse() = WizardScriptForHotKey() ? ui::RequestCompleted : ui::RequestCancelled;
});

constexpr int MinimumWidth = 400; // dialog units
constexpr int MinimumHeight = 190;
constexpr int StepFormNumber = 1;
constexpr int StepMenuKey = 2; // the right mouse button, as the list's pop-up key
constexpr std::string_view SelectDateTitle = "Select Date";
constexpr std::string_view HotKeyTitle = "Hot Key Script Wizard";
constexpr std::size_t DetailsWidth = 60;

// Compared with wizard_.CurTab(), so the values must follow the order of the sheet's tabs, counted
// from 1.
enum Page { CommandPage = 1, WhenPage, CategoryPage, AdvancedPage };

// The page must already be on the sheet, because indexOf gives -1 for another widget. Hiding also
// disables the tab, so the two states never differ.
void showTab(QTabWidget* sheet, QWidget* page, bool shown) {
    const int index = sheet->indexOf(page);
    sheet->setTabVisible(index, shown);
    sheet->setTabEnabled(index, shown);
}

} // namespace

// The task's steps: the action and what the step does.
class WizardScript::StepBrowse final : public ui::BrowseClass {
protected:
    // The base class fills the row first, then the second field is replaced with a description of
    // the step. The other way round, the base would put the action back into both columns. The
    // description is made from the SCRIPTING buffer, which must hold this row's step at that
    // moment.
    void SetQueueRecord(ui::ListRow& row) override {
        BrowseClass::SetQueueRecord(row);
        std::string details = scripts::DescribeScriptItem(data::ThreadFiles().record<data::SCRIPTING>());
        // A longer description is cut to fit the column: of 75 characters the first 60 remain.
        if (details.size() > DetailsWidth)
            details.resize(DetailsWidth);
        row.setField(2, ui::ListValue::Text(details));
    }
};

// Works on the SYSHOTKEYS record in the thread's buffer and changes only its ID there; saving that
// record is left to the caller. With ID 12 and a matching task the wizard opens for a change. If
// task 12 is gone, the buffer is cleared, the ID becomes 0 and a new task is made. After a
// completed wizard the ID is the task's number.
bool WizardScriptForHotKey() {
    data::QvFileSet& files = data::ThreadFiles();
    data::SYSHOTKEYS& hot = files.record<data::SYSHOTKEYS>();
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    auto& access = files.Access<data::SCHEDULE>();
    access.Open();
    int request = ui::InsertRecord;
    sch = {};
    if (hot.ID != 0) {
        sch.ID = hot.ID;
        if (files.File<data::SCHEDULE>().get(data::SCHEDULE::KeyID) == runtime::ErrorCode::NoError)
            request = ui::ChangeRecord;
        else
            sch = {};
    }
    // Cleared before the wizard opens, so that a cancel leaves the hot key with no task instead of
    // a number that has no row.
    if (request == ui::InsertRecord)
        hot.ID = 0;
    // The non-zero request is also what tells Init that this is the hot-key form.
    const int response = ui::CallForm<WizardScript>(request);
    if (response == ui::RequestCompleted)
        hot.ID = sch.ID;
    access.Close();
    return response == ui::RequestCompleted;
}

WizardScript::WizardScript() : TaskRecordForm(std::string(WizardScriptProcedure)) {}

WizardScript::~WizardScript() = default;

// Removes what would give the task a time of its own: the days, the date and time, and the
// exceptions. It runs at the start and again just before saving, because the form and PrepareTask
// work on the same record in between.
void WizardScript::clearHotKeyRule() {
    data::SCHEDULE& task = sch();
    runtime::setText(task.TaskType, TaskHotKey);
    task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = task.Saturday = 0;
    task.Date = task.Time = 0;
    std::memset(static_cast<void*>(&task.Exceptions), 0, sizeof task.Exceptions);
}

// Fills the buffer and the message for a new task and returns whether a number could be reserved.
// In hot-key mode the type set here is only a first value, since Init calls clearHotKeyRule()
// straight afterwards.
bool WizardScript::primeNewTask() {
    data::QvFileSet& files = data::ThreadFiles();
    data::SCHEDULE& task = sch();
    task = {};
    message_.clear();
    if (hotKey_) {
        runtime::setText(task.TaskType, TaskRunProgram);
        runtime::setText(task.Command, ScriptOnlyCommand);
        runtime::setText(task.Category, HotKeyCategory);
        // The hot key's text becomes part of the description, so the SYSHOTKEYS buffer must hold
        // the right record when the wizard is started.
        runtime::setText(task.Description, std::string(DescribeHotKey) +
                                               std::string(runtime::text(files.record<data::SYSHOTKEYS>().HotKey)));
    } else {
        const runtime::Moment now = files.clock().now();
        task.Date = now.date;
        task.Time = now.time;
        runtime::setText(task.ScheduleType, RuleDayOfWeek);
        // Together with the day-of-week rule and the repeat of 1 hour below, this gives an hourly
        // task on all seven days, dated from the moment the wizard opened.
        task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = task.Saturday = 1;
        task.EveryLast = 1;
        task.Warn = 1;
        runtime::setText(task.TaskType, TaskRunProgram);
        task.Every = 1;
        runtime::setText(task.EveryType, UnitHours);
        runtime::setText(task.Category, DefaultCategory);
        EnsureCategory(files, DefaultCategory);
        runtime::setText(task.Command, ScriptOnlyCommand);
    }
    task.Completed = 0;
    task.Disabled = 0;
    return ReserveTaskNumber();
}

ui::Level WizardScript::Init() {
    int request = ui::GlobalRequest();
    // Must be taken before a zero request is replaced by InsertRecord, or a plain start would also
    // look like a hot key.
    hotKey_ = request != 0;
    if (request == 0)
        request = ui::InsertRecord;
    // Viewing is handled as a change with locked controls. The flag is kept separately because
    // from here on the request no longer tells the two apart.
    viewOnly_ = request == ui::SelectRecord;
    if (viewOnly_)
        request = ui::ChangeRecord;
    delete_ = request == ui::DeleteRecord;
    // Written back so that the base Init sees the adjusted request; the tests of Request() further
    // down depend on it.
    ui::GlobalRequest() = request;
    if (!engine::PasswordGranted())
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    runtime::DataFile& file = files.File<data::SCHEDULE>();
    // Kill names the same two extra files when closing, so a file added here must be added there
    // too.
    if (!OpenTaskFiles<data::SCRIPTTEMPLATES, data::SCRIPTING>())
        return ui::Level::Fatal;
    // Answers left in the queue by an earlier run would otherwise be there for the templates added
    // in this one.
    files.globals().TokenQueue.with([](std::vector<data::TokenQueueEntry>& entries) { entries.clear(); });

    bool primed = false;
    // An existing task is taken as the caller left it in the buffer, with no read here; only its
    // message is fetched separately, as the file's first memo.
    if (Request() == ui::InsertRecord)
        primed = primeNewTask();
    else
        message_ = file.memoCount() ? file.memo(0) : std::string();
    if (hotKey_)
        clearHotKeyRule();
    // The step list is bound to the address of this copy, so it must hold the number before the
    // list is set up and stay unchanged while the list exists.
    taskId_ = sch().ID;

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    SetOkControl(form_.OkButton);
    SetCancelControl(form_.CancelButton);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    FillTaskChoices(form_, files);
    bindFields();

    templates_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::SCRIPTTEMPLATES>()), *form_.TemplateList,
                    form_.TemplateList);
    if (form_.TemplateList->Attach(*this, templates_)) {
        templates_.AddField("QVT:Description");
        templates_.AddSortOrder(data::SCRIPTTEMPLATES::K_Description, ui::StepKind::String);
        templates_.AddLocator(ui::LocatorKind::Incremental);
    }
    steps_ = std::make_unique<StepBrowse>();
    steps_->Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::SCRIPTING>()), *form_.StepList, form_.StepList);
    steps_->Bindings().bind("Task:ID", &taskId_);
    if (form_.StepList->Attach(*this, *steps_)) {
        steps_->AddField("SCR:Action");
        steps_->AddField("SCR:Action"); // the details, filled per row
        steps_->AddSortOrder(data::SCRIPTING::KeyID, ui::StepKind::Long);
        // Limits the list to the steps whose ID equals the bound task number; without it the steps
        // of other tasks would show as well.
        steps_->AddRange("SCR:ID", "Task:ID");
        // Links the list to Run(): Ask() on the browse comes back there with this number.
        steps_->SetAskProcedure(StepFormNumber);
        steps_->SetUpdateControls(nullptr, form_.EditStepButton, nullptr); // Add and Delete place and renumber
        steps_->AddRowControl(form_.DeleteStepButton);
    }
    // A right click on the steps opens their pop-up menu in the window's own loop.
    form_.StepList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is also the connection's context, so Qt drops the lambda, and the this it captured,
    // when the list is destroyed.
    QObject::connect(form_.StepList, &QWidget::customContextMenuRequested, form_.StepList,
                     [this] { Post(ui::event::AlertKey, form_.StepList, StepMenuKey); });

    if (hotKey_) {
        // A hot key's script: its steps and its category; it has no time of its own, so no When or Advanced page.
        showTab(form_.Sheet, form_.WhenTab, false);
        showTab(form_.Sheet, form_.AdvancedTab, false);
    }
    applyRepeatRule();
    applyAlarm();
    wizard_.Init(*this, form_.Sheet, form_.BackButton, form_.NextButton, 1, false, hotKey_, true, form_.CancelButton,
                 form_.OkButton);
    // The picture's room stays while it is hidden, so the pages keep their size from page to page.
    QSizePolicy pictureRoom = form_.ScriptingPicture->sizePolicy();
    pictureRoom.setRetainSizeWhenHidden(true);
    form_.ScriptingPicture->setSizePolicy(pictureRoom);
    // Comes after the wizard has taken over the buttons, so that the rule for OK on the first page
    // has the last word.
    pageShown();
    RequireTaskFields(required_,
                      {
                          {form_.EveryEntry, "Repeat Task Every..."},
                          {form_.DateEntry, "Next Date to Perform Task"},
                          {form_.TimeEntry, "Next Time to Perform Task"},
                          {form_.AlarmFileEntry, "WAV file to play as an alarm"},
                      },
                      form_.Sheet);
    if (Request() == ui::InsertRecord && (!primed || sch().ID == 0))
        ui::dialogs().message(AutoIncrementErrorText, InternalErrorTitle, ui::Icon::Hand);
    showTitle();
    if (viewOnly_)
        SetViewOnly();
    if (delete_) {
        SetViewOnly(true);
        Select(form_.CancelButton);
    }
    // Depends on ViewOnly() and on the loaded steps, so it comes after both have been settled.
    enableCopy();
    return ui::Level::Benign;
}

// Binds the controls to the buffer itself, so typing changes the task at once. The lambda lets the
// shared helpers bind through this form's BindTaskField. The warning date and time use the
// optional pictures because zero there means that no warning is set.
void WizardScript::bindFields() {
    data::SCHEDULE& task = sch();
    const auto [date, optionalDate, time, optionalTime] = Pictures();
    const auto bind = [this](QWidget* control, ui::Field field) { BindTaskField(control, std::move(field)); };
    BindRepeatRule(form_, task, bind);
    bind(form_.DateEntry, ui::PictureField(task.Date, date));
    bind(form_.TimeEntry, ui::PictureField(task.Time, time));
    bind(form_.WarnDateEntry, ui::PictureField(task.AdvanceWarnDate, optionalDate));
    bind(form_.WarnTimeEntry, ui::PictureField(task.AdvanceWarnTime, optionalTime));
    bind(form_.CategoryCombo, ui::TextField(task.Category));
    bind(form_.DescriptionEntry, ui::TextField(task.Description));
    BindTaskOptions(form_, task, bind);
}

void WizardScript::applyRepeatRule() {
    ShowRepeatRule(form_, sch());
}

void WizardScript::applyMonthRepeat() {
    ShowMonthRepeat(form_, sch());
}

void WizardScript::applyAlarm() {
    ShowAlarm(form_, sch(), ViewOnly());
}

// Drops a warning that would come after the task itself. Date and time are cleared together, so
// that no half of a warning remains.
void WizardScript::checkWarning() {
    data::SCHEDULE& task = sch();
    if (!WarningAfterTask(task))
        return;
    task.AdvanceWarnDate = task.AdvanceWarnTime = 0;
    ui::dialogs().message(WarningAfterTaskText, "");
}

void WizardScript::showTitle() {
    if (!Window())
        return;
    // Viewing is tested before the hot-key title and so wins over it. For a view the request is
    // ChangeRecord, so "Edit Script Task Wizard" loses its first word and becomes "View Script
    // Task Wizard".
    std::string title = Request() == ui::ChangeRecord ? "Edit Script Task Wizard" : "New Script Task Wizard";
    if (viewOnly_)
        title = "View" + title.substr(title.find(' '));
    else if (hotKey_)
        title = HotKeyTitle;
    Window()->setWindowTitle(QString::fromStdString(title));
}

// A script task is saved from its last page; a hot key's script from any page.
void WizardScript::pageShown() {
    enableOk();
    QWidget* page = form_.Sheet->currentWidget();
    form_.ScriptingPicture->setVisible(page == form_.CategoryTab || page == form_.AdvancedTab);
}

// A hot key's script can be saved on its first page, while a scheduled task on the category page
// still has OK disabled. View-only switches it off in both modes.
void WizardScript::enableOk() {
    const bool ok = !ViewOnly() && (hotKey_ || form_.Sheet->currentWidget() == form_.AdvancedTab);
    form_.OkButton->setEnabled(ok);
    if (ok)
        form_.OkButton->setDefault(true);
}

// The test of steps_ covers calls made while the browse does not exist, before Init has created it
// or after Kill has dropped it.
void WizardScript::enableCopy() {
    form_.CopyStepButton->setEnabled(steps_ && steps_->Records() > 0 && !ViewOnly());
}

// Besides the base reset, looks up the row for the task's category so that the CATEGORIES buffer
// goes with the task. It is skipped without a window and while all fields are being accepted in
// one pass. The result of the lookup is not tested.
void WizardScript::Reset(bool force) {
    WindowManager::Reset(force);
    if (!Window() || AcceptAllPass())
        return;
    data::QvFileSet& files = data::ThreadFiles();
    data::CATEGORIES& category = files.record<data::CATEGORIES>();
    runtime::setText(category.Category, runtime::text(sch().Category));
    files.File<data::CATEGORIES>().get(data::CATEGORIES::KeyCategory);
    enableCopy();
}

// Needed after the stored steps may have changed; the copy button follows because its state
// depends on whether steps are left.
void WizardScript::refreshSteps() {
    steps_->ResetFromFile();
    enableCopy();
}

// Returns the sequence of the chosen step, or 0 when the list is empty or the row cannot be read.
// It also loads that step into the SCRIPTING buffer, and copying a step relies on this.
std::int32_t WizardScript::highlightedStep() {
    if (steps_->Records() == 0 || steps_->UpdateViewRecord() != runtime::ErrorCode::NoError)
        return 0;
    return data::ThreadFiles().record<data::SCRIPTING>().Sequence;
}

// Answers Ask() from the step list by calling the step editor on the shared SCRIPTING buffer. A
// plain insert starts from an empty record, while a copy keeps the values of the highlighted step;
// both get this task's number.
int WizardScript::Run(int number, int request) {
    if (number != StepFormNumber)
        return ui::RequestCancelled;
    data::QvFileSet& files = data::ThreadFiles();
    data::SCRIPTING& step = files.record<data::SCRIPTING>();
    if (request == ui::InsertRecord && !copy_)
        step = {};
    if (request == ui::InsertRecord)
        step.ID = sch().ID;
    files.globals().GLO.CopyMode = copy_ ? 1 : 0;
    ui::GlobalRequest() = request;
    // Set to Cancelled beforehand, so that an editor that ends without giving an answer counts as
    // a cancel.
    ui::GlobalResponse() = ui::RequestCancelled;
    ui::ProcedureRegistry::global().call(UpdateScriptingProcedure);
    files.globals().GLO.CopyMode = 0;
    return ui::GlobalResponse();
}

// Opens the editor for a new or copied step and then puts the result in place. With step 2
// highlighted and the new one stored as 6, it is moved to follow step 2. With step 5 highlighted,
// 6 is already 5 + 1 and nothing moves.
void WizardScript::addStep(bool copy) {
    const std::int32_t mark = highlightedStep();
    // Copying needs a highlighted step as its source; without one the request falls back to an
    // empty new step.
    copy_ = copy && mark != 0;
    const int response = steps_->Ask(ui::InsertRecord);
    copy_ = false;
    // Read before the list is refreshed, while the buffer still holds the step the editor worked
    // on.
    const std::int32_t added = data::ThreadFiles().record<data::SCRIPTING>().Sequence;
    // The new step goes right after the step that was highlighted; with none it stays where the editor put it.
    if (response == ui::RequestCompleted && mark != 0 && added != mark + 1) {
        scripts::TaskScriptSteps steps(data::ThreadFiles());
        scripts::MoveScriptStep(steps, ui::dialogs(), sch().ID, added, scripts::MoveMode::AfterInsert, mark);
    }
    refreshSteps();
}

void WizardScript::deleteStep() {
    // Remembered before the deletion, because afterwards the row that gave the number is gone.
    const std::int32_t removed = highlightedStep();
    if (removed == 0)
        return;
    if (steps_->Ask(ui::DeleteRecord) == ui::RequestCompleted) {
        scripts::TaskScriptSteps steps(data::ThreadFiles());
        // Renumbering starts at the step before the removed one, but not below 1: deleting step 4
        // gives 3, deleting step 1 gives 1.
        scripts::RenumberScriptSteps(steps, ui::dialogs(), sch().ID, std::max(removed - 1, 1));
    }
    refreshSteps();
}

// Moves the highlighted step and keeps the highlight on it. If step 3 goes up and lands at 2, the
// record for this task with sequence 2 is read and the list is placed from that buffer, so
// pressing the button again moves the same step.
void WizardScript::moveStep(int mode) {
    const std::int32_t sequence = highlightedStep();
    if (sequence == 0)
        return;
    data::QvFileSet& files = data::ThreadFiles();
    scripts::TaskScriptSteps steps(files);
    const data::LONG landed =
        scripts::MoveScriptStep(steps, ui::dialogs(), sch().ID, sequence, static_cast<scripts::MoveMode>(mode));
    data::SCRIPTING& step = files.record<data::SCRIPTING>();
    step.ID = sch().ID;
    step.Sequence = landed;
    files.File<data::SCRIPTING>().get(data::SCRIPTING::KeyID);
    steps_->ResetFromBuffer();
    Select(form_.StepList);
}

void WizardScript::addTemplate() {
    if (templates_.Records() == 0 || templates_.UpdateViewRecord() != runtime::ErrorCode::NoError)
        return;
    data::QvFileSet& files = data::ThreadFiles();
    scripts::TaskScriptSteps taskSteps(files);
    scripts::TemplateScriptSteps templateSteps(files);
    platform::AbsentDesktopNotice unnoticed({});
    // Stands in when the services offer no window system, so that the prompt below still gets a
    // valid reference. It is declared before the prompt and therefore outlives it.
    platform::AbsentWindowSystem noWindows(unnoticed);
    platform::WindowSystem* windows = scheduleListServices().windows;
    scripts::TemplateTokenWindows prompt(windows ? *windows : noWindows, files.errors(), files.globals());
    scripts::TokenQueueAnswers answers(files.globals().TokenQueue);
    // Appends to the task with the reserved number, taking the template from the record that
    // UpdateViewRecord() loaded above.
    scripts::CopyScriptTemplateToScript(taskSteps, templateSteps, prompt, answers, ui::dialogs(), sch().ID,
                                        files.record<data::SCRIPTTEMPLATES>().Wiz_ID);
    refreshSteps();
}

// The step list's pop-up menu: each item presses the button that does the same, and is offered only while that
// button is enabled (Copy: while there are steps).
void WizardScript::stepMenu() {
    // The menu items are built in this same order, and the loop at the end uses one index for both
    // lists. An entry without a button is a separator.
    const std::pair<const char*, QAbstractButton*> commands[] = {
        {"&Add template to script", form_.AddTemplateButton},
        {"-", nullptr},
        {"Edit as &Text", form_.EditTextButton},
        {"-", nullptr},
        {"Import", form_.ImportButton},
        {"E&xport", form_.ExportButton},
        {"Cop&y", form_.CopyStepButton},
    };
    std::vector<ui::MenuItem> items;
    for (const auto& [text, button] : commands) {
        ui::MenuItem item;
        item.text = text;
        if (button) {
            // The button's object name identifies the item, since the menu returns the chosen
            // name. A result that matches no enabled item presses nothing.
            item.name = button->objectName().toStdString();
            item.enabled = button->isEnabled();
        }
        items.push_back(std::move(item));
    }
    // A menu supplied by the services is preferred; otherwise the local one is used, which has to
    // live until Show() returns.
    ui::TreeMenu* menu = scheduleListServices().popup;
    ui::QtTreeMenu own;
    if (!menu)
        menu = &own;
    const std::string chosen = menu->Show(items);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (commands[i].second && items[i].enabled && items[i].name == chosen)
            commands[i].second->click(); // heard as the button's Accepted
}

ui::Level WizardScript::TakeFieldEvent() {
    // Picks out the key code posted by the right-click connection made in Init; other field events
    // go on to the base class.
    if (Event() == ui::event::AlertKey && Field() == form_.StepList && Keycode() == StepMenuKey) {
        stepMenu();
        return ui::Level::Benign;
    }
    return WindowManager::TakeFieldEvent();
}

// Works in three steps: the control's own action on the task or its steps, then the base class,
// which handles the wizard buttons, and finally a redisplay of the fields that changed. Code that
// must run before a page is left belongs ahead of the base call.
ui::Level WizardScript::TakeAccepted() {
    QObject* control = Field();
    data::QvFileSet& files = data::ThreadFiles();
    data::SCHEDULE& task = sch();
    const bool pass = AcceptAllPass();
    // Taken before an action changes the task, to be compared at the end so that fields altered by
    // code are shown again.
    const std::vector<std::string> before = FieldValues();
    if (control == form_.NextButton || control == form_.BackButton) {
        // Only Next insists on the required fields, so Back still works from a page that is not
        // filled in.
        if (control == form_.NextButton && required_.Incomplete(true))
            return ui::Level::Notify; // the page stays until its required fields are filled
        // CurTab() is the page being left here, so this prepares the repeat controls for the When
        // page that follows.
        if (control == form_.NextButton && wizard_.CurTab() == CommandPage)
            applyRepeatRule();
        if (control == form_.NextButton && wizard_.CurTab() == CategoryPage)
            applyAlarm();
    } else if (control == form_.ScheduleTypeGroup) {
        applyRepeatRule();
        // A task that runs once has no use for an expiry, so a date and time entered under another
        // rule are removed.
        if (word(task.ScheduleType) == RuleOnce)
            task.ExpiryDate = task.ExpiryTime = 0;
    } else if (control == form_.MonthEndCheck) {
        applyRepeatRule();
    } else if (control == form_.MonthRepeatCombo) {
        applyMonthRepeat();
    } else if (control == form_.EveryEntry || control == form_.EveryTypeCombo) {
        // Only a change made by the user sets the flag. In the pass that accepts all fields,
        // setting it again would undo a choice made afterwards.
        if (!pass && TicksNoHistory(task.Every, word(task.EveryType)))
            task.NoHistory = 1;
    } else if (control == form_.TipsButton) {
        ui::dialogs().message(OffsetTipsText, OffsetTipsTitle, ui::Icon::Information);
    } else if (control == form_.ExceptButton) {
        // The exceptions window edits the same SCHEDULE buffer, so there is nothing to copy back
        // when it returns.
        ui::CallProcedure<UpdateScheduleExceptionsWindow>();
    } else if (control == form_.DateEntry) {
        CheckStartDate(false);
    } else if (control == form_.DateButton) {
        task.Date = Calendar(task.Date, SelectDateTitle, "");
        CheckStartDate(false);
    } else if (control == form_.WarnDateEntry || control == form_.WarnTimeEntry) {
        checkWarning();
    } else if (control == form_.WarnDateButton) {
        task.AdvanceWarnDate = Calendar(task.AdvanceWarnDate, SelectDateTitle, CalendarNoMode);
        checkWarning();
    } else if (control == form_.AlarmCheck) {
        applyAlarm();
    } else if (control == form_.AlarmFileEntry) {
        RememberWavFile();
    } else if (control == form_.AlarmBrowseButton) {
        ChooseAlarmFile(task.AlarmFile);
    } else if (control == form_.PlayButton) {
        if (!PlayAlarmFile(runtime::text(task.AlarmFile)))
            Select(form_.AlarmBrowseButton);
    } else if (control == form_.AddStepButton) {
        addStep(false);
    } else if (control == form_.CopyStepButton) {
        addStep(true);
    } else if (control == form_.DeleteStepButton) {
        deleteStep();
    } else if (control == form_.MoveUpButton || control == form_.MoveDownButton || control == form_.MoveTopButton ||
               control == form_.MoveBottomButton) {
        moveStep(control == form_.MoveUpButton     ? int(scripts::MoveMode::Up)
                 : control == form_.MoveDownButton ? int(scripts::MoveMode::Down)
                 : control == form_.MoveTopButton  ? int(scripts::MoveMode::Top)
                                                   : int(scripts::MoveMode::Bottom));
    } else if (control == form_.AddTemplateButton || control == form_.TemplateList) {
        addTemplate(); // the button, or a double click (or Enter) on a template
    } else if (control == form_.ImportButton || control == form_.ExportButton) {
        scripts::TaskScriptSteps steps(files);
        scripts::StoredScriptFile scriptFile(files);
        // The name is handed over as a string that the transfer may alter and is then stored in
        // the thread's globals, so the next import or export starts from it.
        std::string exportName(runtime::text(files.globals().GLO.ExportName));
        if (control == form_.ImportButton)
            scripts::ImportScript(steps, scriptFile, ui::dialogs(), task.ID, exportName);
        else
            scripts::ExportScript(steps, scriptFile, ui::dialogs(), task.ID, exportName);
        runtime::setText(files.globals().GLO.ExportName, exportName);
        refreshSteps();
    } else if (control == form_.ClearButton) {
        scripts::TaskScriptSteps steps(files);
        scripts::ClearScript(steps, ui::dialogs(), scripts::ScriptOwner::Task, task.ID);
        refreshSteps();
    } else if (control == form_.EditTextButton) {
        // The text editor is called by name and takes its request from the global, so that must be
        // set first. It may rewrite the steps, hence the refresh.
        ui::GlobalRequest() = ui::ChangeRecord;
        ui::ProcedureRegistry::global().call(scripts::ScriptEditAsTextProcedure);
        refreshSteps();
    }
    const ui::Level level = WindowManager::TakeAccepted();
    // The base call may have ended the window, so the page and field updates below are left out in
    // that case and for OK and Cancel.
    if (!Window() || control == form_.OkButton || control == form_.CancelButton)
        return level;
    // Runs after the base call, because the sheet has to be on its new page before the OK button
    // and the picture are set.
    if (control == form_.NextButton || control == form_.BackButton)
        pageShown();
    ShowChangedFields(before);
    return level;
}

ui::Level WizardScript::TakeNewSelection() {
    // The base class handles the new selection first; a tab picked directly then gets the same
    // page setup as one reached with Next or Back.
    const ui::Level level = WindowManager::TakeNewSelection();
    if (Field() == form_.Sheet)
        pageShown();
    return level;
}

ui::Level WizardScript::TakeCompleted() {
    // A deletion needs neither complete fields nor a prepared record, so it goes straight to
    // WriteTask().
    if (!delete_) {
        if (required_.Incomplete(false))
            return ui::Level::Notify;
        PrepareTask();
        // Has to follow PrepareTask(), so that no date or type set there is saved with a hot key's
        // script.
        if (hotKey_)
            clearHotKeyRule();
    }
    return WriteTask();
}

ui::Level WizardScript::Kill() {
    data::QvFileSet& files = data::ThreadFiles();
    // Taken before the base Kill, so that the messages below rest on the answer the window was
    // closed with.
    const bool saved = Response() == ui::RequestCompleted;
    if (Unsaved()) {
        // Nothing of a cancelled new task stays: neither the steps made under its number nor the reserving row.
        // An existing task's steps are written as they are edited and stay.
        if (store_)
            engine::DeleteTaskScript(*store_, sch(), 0, true);
        FreeTaskNumber();
    }
    required_.Kill();
    const ui::Level level = WindowManager::Kill();
    // The list goes after the window that shows it and before the SCRIPTING file it reads is
    // closed.
    steps_.reset();
    if (CloseTaskFiles<data::SCRIPTING, data::SCRIPTTEMPLATES>()) {
        // A saved hot-key script is announced to the frame alone, a saved scheduled task to the
        // lists as well. If CloseTaskFiles() returns false, neither message is posted.
        if (saved)
            engine::PostScheduleChanged(files.globals(), hotKey_ ? engine::ScheduleChangedTo::Frame
                                                                 : engine::ScheduleChangedTo::FrameAndLists);
        engine::PostScheduleChanged(
            files.globals(), engine::ScheduleChangedTo::Frame); // the frame forgets its next check on every close
    }
    return level;
}

} // namespace tasks

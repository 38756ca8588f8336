/*
 * Shows two linked lists, the categories and the enabled tasks of the highlighted one. The link is
 * shownCategory_: Reset copies it from the CATEGORIES record, and the task list reads it by name
 * as range value and reset field. TakeEvent calls Reset after the opening event and whenever the
 * category list may have moved. The lists' update buttons arrive in Run, which prepares the record
 * and calls the form that belongs to the number. Init and Kill open and close the two files as a
 * pair, with opened_ as the mark between them.
 */
#include "tasks/BrowseScheduleCategories.h"

#include "common/FormatDate.h"
#include "data/ThreadFiles.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "tasks/UpdateCategories.h"
#include "tasks/UpdateSchedule.h"
#include "ui/ButtonMenuItems.h"
#include "ui/ProcedureRegistry.h"

namespace tasks {

namespace {
ui::ProcedureRegistration registration(BrowseScheduleCategoriesProcedure,
                                       &ui::WindowProcedure<BrowseScheduleCategories>);

constexpr int MinimumWidth = 318; // dialog units
constexpr int MinimumHeight = 144;

// The name shownCategory_ is bound under. The binding, range, owner and reset field all use this
// constant, so they cannot drift apart.
constexpr std::string_view ShownCategory = "Shown:Category";

// A column of the task list; those of few values are offered as a bar graph.
lists::XploreField column(const char* field, const char* description, bool graph) {
    lists::XploreField made{field, description, true, ui::LocatorKind::Step};
    made.graph = graph;
    return made;
}

// The date column takes the user's picture, the other columns fixed ones. The four columns stand
// in the sequence of the first four AddField calls in Init; keep the two in step.
std::string taskListFormat(std::string_view dateFormat) {
    return "60L(2)|M~Date~@" + engine::DatePicture(dateFormat) +
           "@42L(2)|M~Time~@t3@110L(2)|M~Description~@s40@60L(2)|M~Task Type~@s20@";
}
} // namespace

// The lambda puts off reading form_.TaskCopyButton, since the form's controls do not exist until
// Init has opened it.
BrowseScheduleCategories::BrowseScheduleCategories()
    : WindowManager(std::string(BrowseScheduleCategoriesProcedure)),
      xplore_([this] { return ui::ButtonMenuItems({form_.TaskCopyButton}); }) {}

ui::Level BrowseScheduleCategories::Init() {
    // A caller that wants a category picked gets a window of its own, even if one is open already.
    // The request has to be read here, before it is cleared below.
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    if (files.Relate<data::CATEGORIES>().Open() != runtime::Level::Benign ||
        files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign)
        return ui::Level::Fatal;
    // Kill closes the files only when this is set, so it comes after both have been opened.
    opened_ = true;
    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);

    categories_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::CATEGORIES>()), *form_.CategoryList,
                     form_.CategoryList);
    if (!form_.CategoryList->Attach(*this, categories_))
        return ui::Level::Fatal;
    categories_.AddField("CAT:Category");
    categories_.AddSortOrder(data::CATEGORIES::KeyCategory, ui::StepKind::String);
    categories_.AddLocator(ui::LocatorKind::Step);
    categories_.SetAskProcedure(UpdateCategoriesNumber);
    categories_.SetUpdateControls(form_.CategoryNewButton, form_.CategoryEditButton, form_.CategoryDeleteButton);

    form_.List->setProperty(ui::ListView::FormatProperty,
                            QString::fromStdString(taskListFormat(runtime::text(files.globals().GLO.DateFormat))));
    tasks_.Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::SCHEDULE>()), *form_.List, form_.List);
    // Bound before the range and the reset fields that refer to the name are added.
    tasks_.Bindings().bind(ShownCategory, &shownCategory_);
    if (!form_.List->Attach(*this, tasks_))
        return ui::Level::Fatal;
    xplore_.Init(*this, tasks_, *form_.List, lists::SortMark::Underline);
    xplore_.KeepToOwner("SCH:Category", std::string(ShownCategory));
    xplore_.AddField(column("SCH:Date", "Date of the task", true));
    xplore_.AddField(column("SCH:Time", "Time of the task", true));
    xplore_.AddField(column("SCH:Description", "Description of the task", false));
    xplore_.AddField(column("SCH:TaskType", "Type of task", true));
    xplore_.AddField({"SCH:ID", "Unique internal system ID", false});
    xplore_.AddField({"SCH:Category", "Category of the task", false});
    // Added first and so order 1, the one the list starts in.
    tasks_.AddSortOrder(data::SCHEDULE::KeyCategoryDate, ui::StepKind::Long);
    tasks_.AddRange("SCH:Category", ShownCategory);
    tasks_.AddLocator(ui::LocatorKind::Step);
    if (!xplore_.AddAllColumnSortOrders())
        return ui::Level::Fatal;
    xplore_.KeepFileSequenceToOwner();
    // Whatever the order, only the enabled tasks of the highlighted category show.
    for (int order = tasks_.Orders(); order >= 1; --order) {
        // SetFilter and AddResetField act on the current order, so each order is made current in
        // turn. Counting down ends on order 1, which leaves the category and date key in use.
        tasks_.SetSort(order);
        tasks_.SetFilter(EnabledTasksFilter);
        // Makes a changed shownCategory_ count as a reason to reload, whichever order is in use.
        tasks_.AddResetField(ShownCategory);
    }
    tasks_.SetAskProcedure(UpdateScheduleNumber);
    tasks_.SetUpdateControls(form_.TaskNewButton, form_.TaskEditButton, form_.TaskDeleteButton);
    tasks_.SetCopyControl(form_.TaskCopyButton);
    // The first Reset waits for this event, so it finds both lists fully set up.
    Post(BrowseOpenedEvent);
    return ui::Level::Benign;
}

// Number 1 calls the category form and 2 the task form; another number is answered as cancelled.
// Only an insert touches the record beforehand: edit and delete hand the form the record as it
// stands.
int BrowseScheduleCategories::Run(int number, int request) {
    data::QvFileSet& files = data::ThreadFiles();
    if (number == UpdateCategoriesNumber) {
        if (request == ui::InsertRecord)
            files.record<data::CATEGORIES>() = {};
        return ui::CallForm<UpdateCategories>(request);
    }
    if (number != UpdateScheduleNumber)
        return ui::RequestCancelled;
    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    if (request == ui::InsertRecord) {
        if (ui::GlobalCopy()) {
            // The highlighted task, under a number of its own; the editor copies its steps.
            files.globals().GLO.SCHID = sch.ID;
            // The old number must be saved before this. Copying task 57 leaves 57 in GLO.SCHID and
            // passes the form a record with ID 0 and its other fields unchanged.
            sch.ID = 0;
        } else {
            sch = {};
            // A new task starts empty except for the category whose tasks are on show.
            runtime::setText(sch.Category, shownCategory_);
        }
    }
    return ui::CallForm<UpdateSchedule>(request);
}

void BrowseScheduleCategories::Reset(bool force) {
    // The task list follows the highlighted category, also when the category list changed under it: a category
    // deleted leaves another one highlighted, which a click on it then does not select anew.
    if (categories_.Records() > 0 && !AcceptAllPass())
        categories_.UpdateViewRecord();
    shownCategory_ = runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category);
    // Comes last, so that the lists are reset with the new category. With no categories, or during
    // the accept-all pass, the category is taken from the record as it was.
    WindowManager::Reset(force);
}

ui::Level BrowseScheduleCategories::TakeAccepted() {
    if (Field() == form_.CloseButton)
        Close();
    return WindowManager::TakeAccepted();
}

ui::Level BrowseScheduleCategories::TakeEvent() {
    if (Event() == BrowseOpenedEvent)
        Reset(true);
    // The window manager goes first: the highlight has moved, or the category form has ended,
    // before the task list is made to follow.
    const ui::Level level = WindowManager::TakeEvent();
    // Once the category list has moved (a row picked, or a category added, changed or deleted), the task list
    // follows the highlighted category.
    const QObject* control = Field();
    const bool moved =
        (Event() == ui::event::NewSelection && control == form_.CategoryList) ||
        (Event() == ui::event::Accepted && (control == form_.CategoryNewButton || control == form_.CategoryEditButton ||
                                            control == form_.CategoryDeleteButton));
    // Handling the event may have closed the window, in which case there is nothing left to reset.
    if (moved && Window())
        Reset();
    return level;
}

ui::Level BrowseScheduleCategories::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::GainFocus: // the window manager brings it forward
        Select(form_.CategoryList);
        break;
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        break;
    default:
        break;
    }
    return WindowManager::TakeWindowEvent();
}

// The files are closed after the window manager's own ending, in the reverse of the order they
// were opened in. Clearing opened_ keeps a second call from closing them twice.
ui::Level BrowseScheduleCategories::Kill() {
    const ui::Level level = WindowManager::Kill();
    if (opened_) {
        data::QvFileSet& files = data::ThreadFiles();
        files.Relate<data::SCHEDULE>().Close();
        files.Relate<data::CATEGORIES>().Close();
    }
    opened_ = false;
    return level;
}

} // namespace tasks

/*
 * Runs the scheduled-task list window. Init opens the files, adds six fixed sort orders and then
 * the column sorts; after that, tabs, buttons and the timer change state_, selectedDay_ or
 * shownCategory_ and have the list read again. The key ranges refer to the bound members by name,
 * so a member has to hold its new value before the list is reloaded. ChooseOrder turns the tab and
 * the header sort into one order number, and ChosenRows goes back from the order being read to a
 * condition in words.
 */
#include "tasks/BrowseSchedule.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "desktop/ColourTabClass.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "tasks/ScheduleFieldList.h"
#include "tasks/ScheduleListServices.h"
#include "ui/ProcedureRegistry.h"

#include <algorithm>

namespace tasks {

namespace {
ui::ProcedureRegistration registration(BrowseScheduleProcedure, &ui::WindowProcedure<BrowseSchedule>);

constexpr int MinimumWidth = 380; // dialog units
constexpr int MinimumHeight = 177;
// In hundredths of a second, so 100 makes the check for a new day run about once a second.
constexpr int TimerHundredths = 100;
constexpr std::string_view CaptionPicture = "@d3";
// Like the key of the tabs that read by date: a task with neither date nor time (a hot-key task) is not in it.
constexpr std::string_view DatedTaskFilter = "SCH:Date<>0 OR SCH:Time<>0";
constexpr std::string_view DatedFilterName = "1Dated";

// The calling thread's own buffer, by reference: what is assigned here is what ResetFromBuffer
// positions the list by.
data::SCHEDULE& schedule() {
    return data::ThreadFiles().record<data::SCHEDULE>();
}

} // namespace

// The list enhancement: a column sort reads only tasks with a date or time, as the tabs' date key does; the
// window adds its day and category forms afterwards.
class BrowseSchedule::Enhancement final : public ListEnhancement {
public:
    explicit Enhancement(BrowseSchedule& window) : ListEnhancement(window), window_(window) {}

    // What addColumnVariants needs to build a column sort again behind a key range; order is the
    // number of the plain form.
    struct ColumnOrder {
        int order;
        std::string expression;
        ui::StepKind step;
    };
    // Filled by AddColumnSortOrder, so it is complete only after AddAllColumnSortOrders has run.
    std::vector<ColumnOrder> added;

protected:
    // Returns the number of the new order, or 0 when none was made. An order of 0 gets no filter
    // and is not recorded, so it has no day or category form either.
    int AddColumnSortOrder(const lists::XploreColumn& column, const std::string& expression, bool) override {
        ui::BrowseClass& browse = window_.Browse();
        const int order = lists::XploreSort::AddFieldOrder(browse, column, expression, ui::LocatorKind::Step);
        if (order) {
            browse.SetFilter(order, DatedTaskFilter, DatedFilterName);
            added.push_back({order, expression, stepOf(column)});
        }
        return order;
    }

private:
    // Goes by the first character of the picture alone: "s40" gives String, while "t3" or an empty
    // picture gives Long.
    static ui::StepKind stepOf(const lists::XploreColumn& column) {
        const std::string_view picture = column.look.picture;
        return !picture.empty() && (picture.front() == 's' || picture.front() == 'S') ? ui::StepKind::String
                                                                                      : ui::StepKind::Long;
    }

    // The window owns this object through xplore_, so the reference stays valid for the object's
    // whole life.
    BrowseSchedule& window_;
};

// state_ starts at day 0; Init replaces it once the files are open and the clock and the
// ActiveOnly setting can be read.
BrowseSchedule::BrowseSchedule()
    : ScheduleListWindow(std::string(BrowseScheduleProcedure)), xplore_(std::make_unique<Enhancement>(*this)),
      state_(0, false) {}

// Defined here because deleting through the unique_ptr needs the complete Enhancement type, which
// the header only declares.
BrowseSchedule::~BrowseSchedule() = default;

ui::Level BrowseSchedule::Init() {
    if (ui::Level level = OpenScheduleList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    const std::int32_t today = files.clock().today();
    // The chosen day is kept in three places: state_ for the tabs, selectedDay_ for the key range
    // and GLO.DateToUse as decimal text. Here, in selectDay and on a change of day the three are
    // set together.
    state_ = ScheduleListState(today, g.GLO.ActiveOnly != 0);
    selectedDay_ = today;
    runtime::setText(g.GLO.DateToUse, std::to_string(today));

    Open(form_);
    desktop::ColourTabClass::ColourWindow(*Window());
    // With a user ID of USER1 the title reads "View Schedule - USER1"; without multi-user mode or
    // an ID the form keeps its own title.
    if (g.MultiUser && !runtime::text(g.UserID).empty())
        Window()->setWindowTitle(
            QString::fromStdString(std::string(MultiUserTitle) + std::string(runtime::text(g.UserID))));
    SetMinimumSize(MinimumWidth, MinimumHeight);

    // Both date columns in the user's date picture.
    if (!InitList(*form_.List))
        return ui::Level::Fatal;
    // Binding by address lets the ranges follow later changes of the members without being set up
    // again. The names must match the strings in addOrders and addColumnVariants.
    runtime::ExpressionBindings& names = Browse().Bindings();
    names.bind("SelectedDay", &selectedDay_);
    names.bind("Shown:Category", &shownCategory_);
    names.bind("Active:Disabled", &enabledValue_);
    if (!form_.List->Attach(*this, Browse()))
        return ui::Level::Fatal;
    xplore_->Init(*this, Browse(), *form_.List, lists::SortMark::Header);
    AddListFields(*xplore_);
    addOrders();
    // Has to stand between its neighbours: the fixed orders keep the first numbers, and
    // addColumnVariants works from the column sorts collected here.
    xplore_->AddAllColumnSortOrders();
    addColumnVariants();
    SetCommands({form_.NewButton, form_.CopyButton, form_.EditButton, form_.DeleteButton, form_.SpecialButton,
                 form_.QuickButton, form_.ExecuteButton, form_.ScriptingButton, form_.EditScriptAsTextButton,
                 form_.ShowActiveOnlyButton, form_.ShowAllButton, form_.QueryButton, form_.ResetButton, form_.List});

    // A right click on the rows opens the list enhancement's menu, headed by the window's own commands.
    if (scheduleListServices().popup)
        xplore_->SetPopupMenu(*scheduleListServices().popup);

    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    // FullSchedule starts the window on the tab of all tasks, positioned by a record that is empty
    // but for today's date. The answer of ChooseTab is not needed, as the positioning follows in
    // any case.
    if (g.FullSchedule) {
        form_.Sheet->setCurrentIndex(int(ScheduleTab::AllByDate));
        state_.ChooseTab(ScheduleTab::AllByDate);
        sch = {};
        sch.Date = today;
        Browse().ResetFromBuffer();
    }
    sch.Date = today;
    showDayCaption(true);
    SetTimer(TimerHundredths);
    SetCommandStates();
    return ui::Level::Benign;
}

// The returned order numbers are dropped, so the constants named beside the calls hold only while
// the sequence stays as it is. AddRange and AddLocator name no order: they belong to the one just
// added and must follow it directly. Active:Disabled is bound to a 0, which limits the last two
// orders to enabled tasks.
void BrowseSchedule::addOrders() {
    ui::BrowseClass& b = Browse();
    b.AddSortOrder(data::SCHEDULE::KeyDate, ui::StepKind::Long); // OrderAllByDate
    b.AddLocator(ui::LocatorKind::Step);
    b.AddSortOrder(data::SCHEDULE::KeyCategory, ui::StepKind::String); // OrderInCategory
    b.AddRange("SCH:Category", "Shown:Category");
    b.AddLocator(ui::LocatorKind::Step);
    b.AddSortOrder(data::SCHEDULE::KeyDate, ui::StepKind::Long); // OrderSelected
    b.AddLocator(ui::LocatorKind::Step);
    // No locator here: the range fixes the date, so the rows do not differ in it.
    b.AddSortOrder(data::SCHEDULE::KeyDate, ui::StepKind::Long); // OrderDay
    b.AddRange("SCH:Date", "SelectedDay");
    b.AddSortOrder(data::SCHEDULE::KeyDateEnabled, ui::StepKind::Long); // OrderActive
    b.AddRange("SCH:Disabled", "Active:Disabled");
    b.AddLocator(ui::LocatorKind::Step);
    b.AddSortOrder(data::SCHEDULE::KeyDateEnabled, ui::StepKind::Long); // OrderActiveDay
    b.AddRange("SCH:Disabled", "Active:Disabled");
    b.AddRange("SCH:Date", "SelectedDay");
    b.SetSort(state_.TabOrder());
}

// For a column sort on SCH:Description this adds "SCH:Date,SCH:Description" limited to the chosen
// day and "UPPER(SCH:Category),SCH:Description" limited to the chosen category. A form that cannot
// be made stays 0, and ChooseOrder then uses the plain column sort.
void BrowseSchedule::addColumnVariants() {
    // The day's and the category's form of each column sort: the tab's key range comes first.
    ui::BrowseClass& b = Browse();
    runtime::ExpressionError error;
    for (const Enhancement::ColumnOrder& column : xplore_->added) {
        Variants v;
        v.day = b.AddSortOrder("SCH:Date," + column.expression, error, column.step);
        if (v.day)
            b.AddRange("SCH:Date", "SelectedDay");
        v.category = b.AddSortOrder("UPPER(SCH:Category)," + column.expression, error, column.step);
        if (v.category)
            b.AddRange("SCH:Category", "Shown:Category");
        variants_[column.order] = v;
    }
    b.SetSort(ChooseOrder());
}

// Without a header sort the tab decides. A file sequence, or an order without variants, is used as
// it is. Otherwise the tab picks the form: if header order 8 has day form 14 and category form 15,
// the day tab reads 14, the category tab 15 and the other tabs 8.
int BrowseSchedule::ChooseOrder() {
    if (const int order = xplore_->Order(); order != 0) {
        if (xplore_->Sort().FileSequence())
            return order;
        const auto found = variants_.find(order);
        if (found == variants_.end())
            return order;
        if (state_.Tab() == ScheduleTab::Day && found->second.day)
            return found->second.day;
        if (state_.Tab() == ScheduleTab::InCategory && found->second.category)
            return found->second.category;
        return order;
    }
    return state_.TabOrder();
}

std::string BrowseSchedule::ChosenRows() {
    // By the order read, not the tab: a header sort's file sequence reads every task whatever the tab.
    const int order = Browse().CurrentSort();
    // Tells whether the order being read is one of the day forms or one of the category forms, by
    // the member passed in. The test against 0 keeps a form that was not made from matching.
    const auto variant = [&](int Variants::*form) {
        return std::any_of(variants_.begin(), variants_.end(),
                           [&](const auto& v) { return v.second.*form != 0 && v.second.*form == order; });
    };
    if (order == OrderDay || order == OrderActiveDay || variant(&Variants::day))
        return ConditionInWords(
            DateColumnHeader,
            engine::FormatDate(selectedDay_, std::string(runtime::text(data::ThreadGlobals().GLO.DateFormat))), false);
    if (order == OrderInCategory || variant(&Variants::category))
        return ConditionInWords(CategoryColumnHeader, shownCategory_, true);
    // Reached by orders without a day or category range, such as OrderActive, whose limit to
    // enabled tasks is not put into words here.
    return {};
}

bool BrowseSchedule::CommandEnabled(ScheduleCommand command, bool rows, bool query) const {
    return state_.Enabled(command, rows, query);
}

// Takes the day from state_, so the state has to be changed before the call. Init asks for the
// user's date picture, the later changes of day for the fixed one.
void BrowseSchedule::showDayCaption(bool userPicture) {
    const std::string picture =
        userPicture ? std::string(runtime::text(data::ThreadGlobals().GLO.DateFormat)) : std::string(CaptionPicture);
    form_.Sheet->setTabText(int(ScheduleTab::Day),
                            QString::fromStdString(engine::FormatDate(state_.SelectedDay(), picture)));
}

ui::Level BrowseSchedule::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.CloseButton)
        Close();
    else if (control == form_.SelectDayButton)
        selectDay();
    else if (control == form_.CategoryButton)
        selectCategory();
    else
        TakeCommand(control);
    // Runs for every control, also after Close and after the commands handled above.
    return WindowManager::TakeAccepted();
}

ui::Level BrowseSchedule::TakeNewSelection() {
    if (Field() == form_.Sheet)
        tabChosen();
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseSchedule::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::Timer:
        // True means that the shown day has moved on with the clock. The new day goes into the
        // range value before RefreshList; otherwise the list would read the old day again.
        if (state_.DayRollOver(data::ThreadFiles().clock().today())) {
            selectedDay_ = state_.SelectedDay();
            runtime::setText(data::ThreadGlobals().GLO.DateToUse, std::to_string(selectedDay_));
            showDayCaption(false);
            RefreshList();
        }
        break;
    default:
        TakeListWindowEvent();
        break;
    }
    return WindowManager::TakeWindowEvent();
}

void BrowseSchedule::tabChosen() {
    // Qt gives -1 when no tab is current; the clamp makes that tab 0 and keeps the cast within the
    // four tabs.
    const auto tab = static_cast<ScheduleTab>(std::clamp(form_.Sheet->currentIndex(), 0, 3));
    const bool positionOnToday = state_.ChooseTab(tab);
    // A tab starts in its own order: the header sort ends.
    xplore_->ClearSort();
    if (positionOnToday) {
        data::SCHEDULE& sch = schedule();
        sch = {};
        sch.Date = data::ThreadFiles().clock().today();
        Browse().ResetFromBuffer();
    }
    Select(form_.List);
}

void BrowseSchedule::selectDay() {
    schedule() = {};
    const auto& calendar = engine::programServices().calendar;
    // The calendar is a service that may not be set. The record has already been cleared by then,
    // so the list is refreshed on this way out too.
    if (!calendar) {
        ui::ProcedureRegistry::ShowNotDefined(CalendarProcedure);
        RefreshList();
        return;
    }
    const std::int32_t day = calendar(state_.SelectedDay(), SelectDateTitle, AnyDayMode);
    state_.SelectDay(day);
    selectedDay_ = day;
    runtime::setText(data::ThreadGlobals().GLO.DateToUse, std::to_string(day));
    showDayCaption(false);
    RefreshList();
}

// The request asks the called procedure to act as a picker. The response is set to cancelled
// beforehand, so a call that ends without an answer leaves shownCategory_ alone. The choice is
// read from this thread's CATEGORIES record.
void BrowseSchedule::selectCategory() {
    ui::GlobalRequest() = ui::SelectRecord;
    ui::GlobalResponse() = ui::RequestCancelled;
    if (ui::ProcedureRegistry::global().call(SelectCategoriesProcedure) && ui::GlobalResponse() == ui::RequestCompleted)
        shownCategory_ = runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category);
    RefreshList();
}

// The state changes first, because the order and the rows depend on it. When the highlighted task
// cannot be loaded, the list is reset from the file instead, and the command states are set last,
// for the rows now there.
void BrowseSchedule::ShowActiveOnly(bool on) {
    state_.SetActiveOnly(on);
    // Stays at the highlighted task where it still shows.
    if (LoadHighlighted())
        Browse().ResetFromBuffer();
    else
        Browse().ResetFromFile();
    SetCommandStates();
}

} // namespace tasks

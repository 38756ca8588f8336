/*
 * Runs the schedule explorer window: three filter lists, a date entry and a calendar button over
 * one browse list. The filter controls change choice_ and then have the list shown again through
 * showChosen. ChooseOrder turns choice_ into a view with ExploreFilters::Build, copies the results
 * into the members that the browse's ranges are bound to, brings the filters of the order in use
 * up to date and shows the choice in the controls. A timer event refreshes the list when the date
 * changes.
 */
#include "tasks/ExploreSchedule.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "lists/XploreSort.h"
#include "reports/SelectDateRange.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "runtime/SqliteFile.h"
#include "tasks/CalendarMonth.h"
#include "tasks/ScheduleFieldList.h"
#include "tasks/ScheduleListServices.h"
#include "ui/LayoutMinimum.h"
#include "ui/ProcedureRegistry.h"
#include "ui/QtTreeMenu.h"

#include <QAbstractButton>

namespace tasks {

namespace {
// Initialising this object ties the procedure's name to the window, so the window can be started
// by name.
ui::ProcedureRegistration registration(ExploreScheduleProcedure, &ui::WindowProcedure<ExploreSchedule>);

constexpr int MinimumWidth = 380; // dialog units
constexpr int MinimumHeight = 182;
constexpr int TimerHundredths = 100;
// The filter lists' prompts, as the filter line names them.
constexpr std::string_view DayWord = "Day";
constexpr std::string_view StatusWord = "Status";

// The list's own orders, in the order the window adds them.
enum ExploreOrder : int {
    // These numbers must match the sequence of AddSortOrder calls in Init. They start at 1 because
    // 0 from xplore_->Order() means that no column sort is in force.
    ExploreByDate = 1,     // SCH:KeyDate, span of dates
    ExploreEnabled = 2,    // SCH:KeyDateEnabled, SCH:Disabled, span of dates
    ExploreInCategory = 3, // SCH:KeyCategoryDate, SCH:Category, span of dates
};

// The values whose change shows the list again.
constexpr std::string_view ResetFields[] = {"Filter:Category", "Filter:Day", "Filter:DateTo", "Filter:DateFrom",
                                            "Filter:Status"};

void addResetFields(ui::BrowseClass& browse) {
    for (std::string_view name : ResetFields)
        browse.AddResetField(name);
}

} // namespace

// The list enhancement: a column sort reads with the whole condition of the filters and refreshes as they change.
class ExploreSchedule::Enhancement final : public ListEnhancement {
public:
    explicit Enhancement(ExploreSchedule& window) : ListEnhancement(window), window_(window) {}

protected:
    // An order of 0 means none was added, so there is nothing to give reset fields to. The others
    // get the same reset fields as the key orders, because their filters depend on the same
    // choices.
    int AddColumnSortOrder(const lists::XploreColumn& column, const std::string& expression, bool) override {
        ui::BrowseClass& browse = window_.Browse();
        const int order = lists::XploreSort::AddFieldOrder(browse, column, expression, ui::LocatorKind::Step);
        if (order)
            addResetFields(browse);
        return order;
    }

private:
    ExploreSchedule& window_;
};

// The enhancement gets its browse and list later, in Init, once the window is open and the list
// exists.
ExploreSchedule::ExploreSchedule()
    : ScheduleListWindow(std::string(ExploreScheduleProcedure)), xplore_(std::make_unique<Enhancement>(*this)) {}

ExploreSchedule::~ExploreSchedule() = default;

ui::Level ExploreSchedule::Init() {
    if (ui::Level level = OpenScheduleList(); level != ui::Level::Benign)
        return level;
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    const std::int32_t today = files.clock().today();
    lastSeenDay_ = today;
    runtime::setText(g.GLO.DateToUse, std::to_string(today));
    choice_.day = g.FullSchedule ? DayAll : DayToday;
    choice_.status = g.GLO.ActiveOnly ? StatusActive : StatusAll;
    choice_.category = CategoryAll;
    datePicture_ = std::string(runtime::text(g.GLO.DateFormat));

    // The category choices, once: a category added later shows in a new window.
    categories_ = {std::string(CategoryAll)};
    runtime::DataFile& categories = files.File<data::CATEGORIES>();
    // If the key cannot be set, the list offers just "All". The loop ends at the first result
    // other than NoError, which includes the end of the file.
    if (categories.set(data::CATEGORIES::KeyCategory) == runtime::ErrorCode::NoError)
        while (categories.next() == runtime::ErrorCode::NoError)
            categories_.emplace_back(runtime::text(files.record<data::CATEGORIES>().Category));

    Open(form_);
    SetMinimumSize(MinimumWidth, MinimumHeight);
    ui::KeepLayoutMinimum(Window());
    // The items have to be in place before ChooseOrder runs below, since showChoice selects the
    // category by looking up its text.
    for (const std::string& category : categories_)
        form_.CategoryList->addItem(QString::fromStdString(category));

    if (!InitList(*form_.List))
        return ui::Level::Fatal;
    runtime::ExpressionBindings& names = Browse().Bindings();
    // The names are bound to the addresses of members, so ranges and reset fields see new values
    // without another bind. The spelling has to agree with ResetFields and with the AddRange calls
    // below.
    names.bind("Filter:Day", &choice_.day);
    names.bind("Filter:Status", &choice_.status);
    names.bind("Filter:Category", &choice_.category);
    names.bind("Filter:DateFrom", &choice_.from);
    names.bind("Filter:DateTo", &choice_.to);
    names.bind("Span:From", &low_);
    names.bind("Span:To", &high_);
    names.bind("Status:Disabled", &enabledValue_);
    if (!form_.List->Attach(*this, Browse()))
        return ui::Level::Fatal;
    xplore_->Init(*this, Browse(), *form_.List, lists::SortMark::Header);
    AddListFields(*xplore_); // the two last-run columns sit under "Last Performed"

    ui::BrowseClass& b = Browse();
    // AddRange, AddLocator and addResetFields name no order and apply to the one just added, so
    // each group has to stay together. The ranges follow the key's components: the equal value
    // first, then the span of dates.
    b.AddSortOrder(data::SCHEDULE::KeyDate, ui::StepKind::Long); // ExploreByDate
    b.AddRange("SCH:Date", "Span:From", "Span:To");
    b.AddLocator(ui::LocatorKind::Step);
    addResetFields(b);
    b.AddSortOrder(data::SCHEDULE::KeyDateEnabled, ui::StepKind::Long); // ExploreEnabled
    b.AddRange("SCH:Disabled", "Status:Disabled");
    b.AddRange("SCH:Date", "Span:From", "Span:To");
    b.AddLocator(ui::LocatorKind::Step);
    addResetFields(b);
    b.AddSortOrder(data::SCHEDULE::KeyCategoryDate, ui::StepKind::Long); // ExploreInCategory
    b.AddRange("SCH:Category", "Filter:Category");
    b.AddRange("SCH:Date", "Span:From", "Span:To");
    b.AddLocator(ui::LocatorKind::Step);
    addResetFields(b);
    // Column orders come after the three key orders; added earlier, they would take the numbers 1
    // to 3 that ChooseOrder relies on.
    xplore_->AddAllColumnSortOrders();

    SetCommands({form_.NewButton, form_.CopyButton, form_.EditButton, form_.DeleteButton, form_.SpecialButton,
                 form_.QuickButton, form_.ExecuteButton, form_.ScriptingButton, form_.EditScriptAsTextButton,
                 form_.ShowActiveOnlyButton, form_.ShowAllButton, form_.QueryButton, form_.ResetButton, form_.List});
    if (scheduleListServices().popup)
        xplore_->SetPopupMenu(*scheduleListServices().popup);

    // ChooseOrder also fills the bound span members and sets the filters, so it has to run before
    // the list is positioned.
    b.SetSort(ChooseOrder());
    if (g.FullSchedule) {
        // Every date shows: the list opens at today's tasks.
        data::SCHEDULE& sch = files.record<data::SCHEDULE>();
        // The record is cleared first so that the date alone sets the position, with nothing left
        // over from an earlier read.
        sch = {};
        sch.Date = today;
        Browse().ResetFromBuffer();
    }
    SetTimer(TimerHundredths);
    SetCommandStates();
    return ui::Level::Benign;
}

// Works out the view for the current choice and today's date and returns the number of the order
// to read in. It also changes state: the choice's dates, the bound values, the filters held by the
// browse, GLO.DateToUse and the controls.
int ExploreSchedule::ChooseOrder() {
    data::QvFileSet& files = data::ThreadFiles();
    view_ = ExploreFilters::Build(choice_, files.clock().today(), datePicture_);
    // The dates go back into the choice, so what Build filled in stays. After "This Week", for
    // example, from is today and to is six days later, and a later switch to "Custom" starts from
    // those dates.
    choice_.from = view_.from;
    choice_.to = view_.to;
    low_ = view_.low;
    high_ = view_.high;
    enabledValue_ = view_.enabledValue;

    // A column sort picked by the user takes precedence over the key that the view asks for.
    int order = xplore_->Order();
    const bool keyOrder = order == 0;
    if (keyOrder)
        order = view_.key == ExploreKey::Category  ? ExploreInCategory
                : view_.key == ExploreKey::Enabled ? ExploreEnabled
                                                   : ExploreByDate;
    // A key order reads the dates and the status by key; any other order tests the whole condition.
    Browse().SetSpans(order, keyOrder ? view_.daySpans : runtime::View::Spans());
    const std::map<std::string, std::string>& wanted = keyOrder ? view_.rowFilters : view_.filters;
    // Filters are remembered per order, because each order keeps its own set in the browse. Only
    // the differences are applied: names no longer wanted are cleared first, then new or changed
    // expressions are set.
    std::map<std::string, std::string>& held = applied_[order];
    for (auto it = held.begin(); it != held.end();)
        if (!wanted.count(it->first)) {
            Browse().SetFilter(order, {}, it->first);
            // erase returns the next element, so the iterator moves on here and must not be
            // advanced again.
            it = held.erase(it);
        } else {
            ++it;
        }
    // An expression is recorded only when SetFilter returns zero. Otherwise the old or empty text
    // stays in held, still differs from the wanted one, and the next call tries again.
    for (const auto& [name, expression] : wanted)
        if (held[name] != expression && !Browse().SetFilter(order, expression, name))
            held[name] = expression;
    // New tasks take their date from here: tomorrow for "Tomorrow", the first date for "Custom",
    // today for the other choices.
    runtime::setText(files.globals().GLO.DateToUse, std::to_string(view_.newTaskDate));
    showChoice();
    return order;
}

void ExploreSchedule::showChoice() {
    // ChooseOrder may be called while there is no window to show anything in.
    if (!Window())
        return;
    auto pick = [](QComboBox* list, const std::string& value) {
        // A value that the list does not hold leaves the selection as it is.
        const int index = list->findText(QString::fromStdString(value));
        if (index >= 0 && list->currentIndex() != index)
            list->setCurrentIndex(index);
    };
    pick(form_.DayList, choice_.day);
    pick(form_.StatusList, choice_.status);
    pick(form_.CategoryList, choice_.category);
    form_.DateText->setText(QString::fromStdString(view_.dateText));
    form_.DayList->setToolTip(QString::fromStdString(view_.dayTip));
    const std::string picture = engine::DatePicture(datePicture_);
    // The first day shown, when the list shows a span of days.
    const std::int32_t day = view_.low != FirstDay ? view_.low : choice_.from;
    form_.DateEntry->setText(day ? QString::fromStdString(runtime::Picture::parse(picture).format(double(day)))
                                 : QString());
    Window()->setWindowTitle(QString::fromStdString(view_.title));
}

// Puts the choices into words, joined by " AND ". A choice left at "All" adds nothing, so the text
// is empty when no filter is set.
std::string ExploreSchedule::ChosenRows() {
    std::string text;
    const auto add = [&](std::string part) { text += (text.empty() ? "" : " AND ") + part; };
    if (choice_.day != DayAll)
        add(ConditionInWords(DayWord, choice_.day, true) + (view_.dateText.empty() ? "" : " (" + view_.dateText + ")"));
    if (choice_.status != StatusAll)
        add(ConditionInWords(StatusWord, choice_.status, true));
    if (choice_.category != CategoryAll)
        add(ConditionInWords(CategoryColumnHeader, choice_.category, true));
    return text;
}

// The two status commands stay enabled whatever the list holds; otherwise a list emptied by
// "Active" could not be switched back to all tasks.
bool ExploreSchedule::CommandEnabled(ScheduleCommand command, bool rows, bool query) const {
    if (command == ScheduleCommand::ShowActiveOnly || command == ScheduleCommand::ShowAll)
        return true;
    return ScheduleListState(0, false).Enabled(command, rows, query);
}

// Only the status changes; the chosen day and category stay in force.
void ExploreSchedule::ShowActiveOnly(bool on) {
    choice_.status = on ? StatusActive : StatusAll;
    showChosen();
}

ui::Level ExploreSchedule::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.CloseButton)
        Close();
    else if (control == form_.DayList)
        chooseDay();
    else if (control == form_.StatusList) {
        choice_.status = form_.StatusList->currentText().toStdString();
        showChosen();
    } else if (control == form_.CategoryList) {
        choice_.category = form_.CategoryList->currentText().toStdString();
        showChosen();
    } else if (control == form_.CalendarButton) {
        const auto& calendar = engine::programServices().calendar;
        if (!calendar) {
            ui::ProcedureRegistry::ShowNotDefined(CalendarProcedure);
        } else {
            // The calendar opens at the first date of the choice, or at today when none is set.
            // The mode "None" lets every day be picked.
            const std::int32_t from = choice_.from ? choice_.from : data::ThreadFiles().clock().today();
            pickDay(calendar(from, CalendarSelectDate, CalendarNoMode));
        }
    } else if (control == form_.DateEntry) {
        const std::string text = form_.DateEntry->text().toStdString();
        const auto date = std::int32_t(runtime::Picture::parse(engine::DatePicture(datePicture_)).deformat(text));
        if (date > 0)
            pickDay(date);
        else
            showChoice(); // not a date: the entry shows the choice again
    } else if (control == form_.MoreButton) {
        more();
    } else {
        TakeCommand(control);
    }
    return WindowManager::TakeAccepted();
}

// A new choice can leave the old row outside the list, so the list starts again at its first row.
// The commands are then set to suit what is shown.
void ExploreSchedule::showChosen() {
    Browse().ResetToFirst();
    SetCommandStates();
}

void ExploreSchedule::chooseDay() {
    choice_.day = form_.DayList->currentText().toStdString();
    if (choice_.day == DayCustom) {
        // Only missing dates are filled in. From becomes 1 January 1999 here, before Build could
        // put in its own default of 1995.
        if (!choice_.to)
            choice_.to = ExploreFilters::CustomToDefault();
        if (!choice_.from)
            choice_.from = ExploreFilters::DayListFromDefault();
        reports::FunctionSelectDateRange(choice_.from, choice_.to);
    }
    showChosen();
}

// One picked day becomes a span that starts and ends on it, and the day list then shows "Custom",
// or "Today" for today's date.
void ExploreSchedule::pickDay(std::int32_t date) {
    ExploreFilters::PickDay(choice_, date, data::ThreadFiles().clock().today());
    showChosen();
}

void ExploreSchedule::more() {
    QAbstractButton* button = form_.MoreButton;
    const QPoint at = button->mapTo(Window(), QPoint(0, 0));
    const ExploreFilters::Point p = ExploreFilters::MorePopupPoint(at.x(), at.y(), button->width(), button->height());
    const QPoint global = Window()->mapToGlobal(QPoint(p.x, p.y));
    ui::TreeMenu* menu = scheduleListServices().popup;
    // Declared outside the test so that it lives until Show has returned.
    ui::QtTreeMenu own;
    if (!menu)
        menu = &own;
    const std::vector<ui::MenuItem> items = PopupItems();
    const std::string chosen = menu->Show(items, global.x(), global.y());
    // The answer counts only if it names an enabled item that is not a separator; anything else
    // does nothing.
    for (const ui::MenuItem& item : items)
        if (item.name == chosen && item.enabled && !item.separator())
            TakePopupItem(chosen);
}

// Timer events are handled here and not passed to TakeListWindowEvent; both paths end in the
// window manager's own handling.
ui::Level ExploreSchedule::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::Timer:
        // The day choices count from today: the list moves with the date.
        if (const std::int32_t today = data::ThreadFiles().clock().today(); today != lastSeenDay_) {
            // Storing the new day makes the later timer events of that day do nothing, so the list
            // is refreshed once per change of date.
            lastSeenDay_ = today;
            RefreshList();
        }
        break;
    default:
        TakeListWindowEvent();
        break;
    }
    return WindowManager::TakeWindowEvent();
}

} // namespace tasks

#include "tasks/BrowseSchedule.h"

#include "common/FormatDate.h"
#include "data/ThreadFiles.h"
#include "print/QueryBuilder.h"
#include "print/QueryWizard.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "schedule/DescribeSchedule.h"
#include "tasks/ScheduleFieldList.h"
#include "tasks/ScheduleListServices.h"
#include "tasks/ScheduleRowLook.h"
#include "ui/Dialogs.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace tasks {

namespace {
ui::ProcedureRegistration registration(BrowseScheduleProcedure, &ui::WindowProcedure<BrowseSchedule>);

constexpr int MinimumWidth = 380; // dialog units
constexpr int MinimumHeight = 177;
constexpr int TimerHundredths = 100;
constexpr std::size_t ScheduleTypeSize = 80;
constexpr std::string_view CaptionPicture = "@d3";
// A refresh asked for by a burst of ScheduleChanged events, handled once after them.
constexpr int RefreshEvent = ui::event::FirstUser + 323;
// Like the key of the tabs that read by date: a task with neither date nor time (a hot-key task) is not in it.
constexpr std::string_view DatedTaskFilter = "SCH:Date<>0 OR SCH:Time<>0";
constexpr std::string_view DatedFilterName = "1Dated";

// The list's icons, drawn rather than shipped: a status mark and a task-type mark per row.
QIcon drawIcon(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    auto check = [&p](const QColor& colour) {
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        path.moveTo(3, 8.5);
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        p.drawPath(path);
    };
    auto window = [&p](QRectF r) {
        p.setPen(QPen(QColor(30, 70, 150), 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), QColor(30, 70, 150));
    };
    auto note = [&p](QRectF r) {
        p.setPen(QPen(QColor(150, 120, 0), 1));
        p.setBrush(QColor(255, 230, 120));
        p.drawRect(r);
        for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    switch (index) {
    case IconBoth:
        window(QRectF(0.5, 0.5, 10, 9));
        note(QRectF(5.5, 6.5, 10, 9));
        break;
    case IconDisabled:
        p.setPen(QPen(QColor(190, 40, 40), 2));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(4, 12), QPointF(12, 4));
        break;
    case IconDone:
        check(QColor(20, 140, 40));
        break;
    case IconMessage:
        note(QRectF(1.5, 2.5, 13, 11));
        break;
    case IconNotDone:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    case IconProgram:
        window(QRectF(1.5, 2.5, 13, 11));
        break;
    case IconSkip:
        p.setPen(QPen(QColor(0, 90, 200), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (qreal x : {3.0, 8.0}) {
            p.drawLine(QPointF(x, 3), QPointF(x + 5, 8));
            p.drawLine(QPointF(x + 5, 8), QPointF(x, 13));
        }
        break;
    case IconSkipped:
        check(QColor(140, 140, 140));
        p.setPen(QPen(QColor(190, 40, 40), 1.6));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
        break;
    default: // blank
        break;
    }
    return QIcon(pixmap);
}

data::SCHEDULE& schedule() {
    return data::ThreadFiles().record<data::SCHEDULE>();
}

void callByName(std::string_view procedure) {
    ui::ProcedureRegistry::global().call(procedure);
}

} // namespace

// The browse of the task list: the order follows the tab, the header sort and "Show Active Only"; a row gets its
// icons and date colours.
class BrowseSchedule::Browser final : public ui::BrowseClass {
public:
    explicit Browser(BrowseSchedule& window) : window_(window) {}

    int checkField = 0;
    int typeField = 0;
    int dateField = 0;
    const data::SCHEDULE* record = nullptr;

protected:
    bool ResetSort(bool) override { return SetSort(window_.chooseOrder()); }

    void ApplyFilter() override {
        SetSort(window_.chooseOrder());
        // Compiled when it changes for an order, never per refresh.
        std::string& applied = queries_[CurrentSort()];
        if (applied != window_.queryFilter_ && !SetFilter(window_.queryFilter_, QueryFilterName))
            applied = window_.queryFilter_;
    }

    bool ValidateRecord() override { return window_.state_.Shows(record->Disabled != 0, record->Completed != 0); }

    void SetQueueRecord(ui::ListRow& row) override {
        window_.scheduleType_ = DescribeSchedule(*record);
        window_.scheduleType_.resize(runtime::fitUtf8(window_.scheduleType_, ScheduleTypeSize).size());
        BrowseClass::SetQueueRecord(row);
        if (const ui::ListColumn* column = Format().columnOf(checkField))
            row.setIcon(*column, ScheduleRowLook::StatusIcon(*record));
        if (const ui::ListColumn* column = Format().columnOf(typeField))
            row.setIcon(*column, ScheduleRowLook::TypeIcon(*record));
        if (const ui::ListColumn* column = Format().columnOf(dateField))
            row.setColours(*column, ScheduleRowLook::DateColours(*record));
    }

private:
    BrowseSchedule& window_;
    std::map<int, std::string> queries_;
};

// The list enhancement: a column sort reads only tasks with a date or time, as the tabs' date key does; the
// window adds its day and category forms afterwards.
class BrowseSchedule::Enhancement final : public lists::XploreClass {
public:
    explicit Enhancement(BrowseSchedule& window) : window_(window) {}

    struct ColumnOrder {
        int order;
        std::string expression;
        ui::StepKind step;
    };
    std::vector<ColumnOrder> added;

protected:
    std::vector<ui::MenuItem> OwnPopupItems() override { return window_.popupItems(); }
    void TakeOwnPopupItem(const std::string& name) override { window_.takePopupItem(name); }

    int AddColumnSortOrder(const lists::XploreColumn& column, const std::string& expression, bool) override {
        ui::BrowseClass& browse = *window_.browse_;
        const int order = lists::XploreSort::AddFieldOrder(browse, column, expression, ui::LocatorKind::Step);
        if (order) {
            browse.SetFilter(order, DatedTaskFilter, DatedFilterName);
            added.push_back({order, expression, stepOf(column)});
        }
        return order;
    }

private:
    static ui::StepKind stepOf(const lists::XploreColumn& column) {
        const std::string_view picture = column.look.picture;
        return !picture.empty() && (picture.front() == 's' || picture.front() == 'S') ? ui::StepKind::String
                                                                                      : ui::StepKind::Long;
    }

    BrowseSchedule& window_;
};

BrowseSchedule::BrowseSchedule()
    : WindowManager(std::string(BrowseScheduleProcedure)), browse_(std::make_unique<Browser>(*this)),
      xplore_(std::make_unique<Enhancement>(*this)),
      queryBuilder_(std::make_unique<print::QueryBuilder>(ScheduleFieldList())), state_(0, false) {}

BrowseSchedule::~BrowseSchedule() = default;

ui::BrowseClass& BrowseSchedule::Browse() {
    return *browse_;
}

ui::Level BrowseSchedule::Init() {
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    g.BrowseScheduleThreadQueue.with(
        [this](std::vector<data::BrowseScheduleThreadEntry>& entries) { entries.push_back({Thread()}); });
    inThreadQueue_ = true;

    const std::int32_t today = files.clock().today();
    state_ = ScheduleListState(today, g.GLO.ActiveOnly != 0);
    selectedDay_ = today;
    runtime::setText(g.GLO.DateToUse, std::to_string(today));

    if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign) {
        engine::EventLogSink* log = scheduleListServices().log;
        if (log)
            log->WriteLog(FileNotOpenText, ScheduleLogLabel);
        if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign && log)
            log->WriteLog(std::string(FileNotOpenPrefix) +
                              std::string(runtime::errorText(files.File<data::SCHEDULE>().errorCode())),
                          ScheduleLogLabel);
    }
    files.Relate<data::CATEGORIES>().Open();
    files.Access<data::SCRIPTING>().Open();
    filesOpen_ = true;

    Open(form_);
    if (g.MultiUser && !runtime::text(g.UserID).empty())
        Window()->setWindowTitle(
            QString::fromStdString(std::string(MultiUserTitle) + std::string(runtime::text(g.UserID))));
    SetMinimumSize(MinimumWidth, MinimumHeight);

    // Both date columns in the user's date picture.
    ui::ListFormatError error;
    std::optional<ui::ListFormat> format =
        ui::ListFormat::parse(form_.List->property(ui::ListView::FormatProperty).toString().toStdString(), error);
    if (!format)
        return ui::Level::Fatal;
    format->replaceDatePictures(engine::DatePicture(runtime::text(g.GLO.DateFormat)));
    form_.List->setProperty(ui::ListView::FormatProperty, QString::fromStdString(format->text()));

    auto& file = dynamic_cast<runtime::SqliteFile&>(files.File<data::SCHEDULE>());
    browse_->record = &files.record<data::SCHEDULE>();
    browse_->Init(file, *form_.List, form_.List);
    runtime::ExpressionBindings& names = browse_->Bindings();
    names.bind("Checkmark", &blankIcon_);
    names.bind("PrgIcon", &blankIcon_);
    names.bind("LOC:ScheduleType", &scheduleType_);
    names.bind("SelectedDay", &selectedDay_);
    names.bind("Shown:Category", &shownCategory_);
    names.bind("Active:Disabled", &enabledValue_);
    if (!form_.List->Attach(*this, *browse_))
        return ui::Level::Fatal;

    const auto& fields = ScheduleFieldList();
    auto described = [&fields](std::string_view field) {
        for (const print::QueryField& f : fields)
            if (f.field == field)
                return f.label;
        return std::string();
    };
    xplore_->Init(*this, *browse_, *form_.List, lists::SortMark::Header);
    browse_->checkField = xplore_->AddField({"Checkmark", "Task status", false});
    browse_->typeField = xplore_->AddField({"PrgIcon", "Task type", false});
    browse_->dateField = xplore_->AddField({"SCH:Date", described("SCH:Date"), true, ui::LocatorKind::Step});
    xplore_->AddField({"SCH:Time", described("SCH:Time"), true, ui::LocatorKind::Step});
    xplore_->AddField({"SCH:Category", described("SCH:Category"), true, ui::LocatorKind::Step});
    xplore_->AddField({"SCH:Description", described("SCH:Description"), true, ui::LocatorKind::Step});
    xplore_->AddField({"LOC:ScheduleType", "Repeat rule of the task", false});
    xplore_->AddField({"SCH:LastRunDate", described("SCH:LastRunDate"), true, ui::LocatorKind::Step});
    xplore_->AddField({"SCH:LastRunTime", described("SCH:LastRunTime"), true, ui::LocatorKind::Step});
    ui::ListColumn skipped;
    skipped.width = 20;
    skipped.header = "Skipped";
    skipped.picture = "n1";
    xplore_->AddField({"SCH:Skipped", described("SCH:Skipped"), false, ui::LocatorKind::None, skipped});
    ui::ListColumn id;
    id.width = 30;
    id.justification = 'R';
    id.header = "ID";
    id.picture = "n10";
    xplore_->AddField({"SCH:ID", "Unique internal system ID", true, ui::LocatorKind::None, id});
    xplore_->AddToEverySort({{"SCH:ID", false, "n10"}}, false);
    addOrders();
    xplore_->AddAllColumnSortOrders();
    addColumnVariants();
    browse_->SetAskProcedure(UpdateScheduleNumber);
    browse_->SetUpdateControls(form_.NewButton, form_.EditButton, form_.DeleteButton);
    for (int icon = 1; icon <= ScheduleIconCount; ++icon)
        form_.List->SetIcon(icon, drawIcon(icon));

    // A right click on the rows opens the list enhancement's menu, headed by the window's own commands.
    if (scheduleListServices().popup)
        xplore_->SetPopupMenu(*scheduleListServices().popup);

    data::SCHEDULE& sch = files.record<data::SCHEDULE>();
    if (g.FullSchedule) {
        form_.Sheet->setCurrentIndex(int(ScheduleTab::AllByDate));
        state_.ChooseTab(ScheduleTab::AllByDate);
        sch = {};
        sch.Date = today;
        browse_->ResetFromBuffer();
    }
    sch.Date = today;
    showDayCaption(true);
    SetTimer(TimerHundredths);
    setStates();
    return ui::Level::Benign;
}

void BrowseSchedule::addOrders() {
    ui::BrowseClass& b = *browse_;
    b.AddSortOrder(data::SCHEDULE::KeyDate, ui::StepKind::Long); // OrderAllByDate
    b.AddLocator(ui::LocatorKind::Step);
    b.AddSortOrder(data::SCHEDULE::KeyCategory, ui::StepKind::String); // OrderInCategory
    b.AddRange("SCH:Category", "Shown:Category");
    b.AddLocator(ui::LocatorKind::Step);
    b.AddSortOrder(data::SCHEDULE::KeyDate, ui::StepKind::Long); // OrderSelected
    b.AddLocator(ui::LocatorKind::Step);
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

void BrowseSchedule::addColumnVariants() {
    // The day's and the category's form of each column sort: the tab's key range comes first.
    ui::BrowseClass& b = *browse_;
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
    b.SetSort(chooseOrder());
}

int BrowseSchedule::chooseOrder() const {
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

int BrowseSchedule::Run(int number, int request) {
    if (number != UpdateScheduleNumber)
        return ui::RequestCancelled;
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    if (request == ui::InsertRecord) {
        // A new task starts on the day shown.
        runtime::setText(g.GLO.DateToUse, std::to_string(state_.SelectedDay()));
        if (copyPending_) {
            copyPending_ = false; // the highlighted task stays in the buffer, without its number
        } else {
            g.GLO.SCHID = 0;
            files.record<data::SCHEDULE>() = {};
            if (files.File<data::SCHEDULE>().memoCount())
                files.File<data::SCHEDULE>().setMemo(0, {});
        }
    }
    ui::GlobalRequest() = request;
    ui::GlobalResponse() = ui::RequestCancelled;
    if (!ui::ProcedureRegistry::global().call(UpdateScheduleProcedure))
        return ui::RequestCancelled;
    return ui::GlobalResponse();
}

void BrowseSchedule::Reset(bool force) {
    WindowManager::Reset(force);
    setStates();
}

void BrowseSchedule::setStates() {
    const bool rows = browse_->Records() > 0;
    const bool query = !queryFilter_.empty();
    auto set = [&](QWidget* control, ScheduleCommand command) {
        control->setEnabled(state_.Enabled(command, rows, query));
    };
    set(form_.CopyButton, ScheduleCommand::Copy);
    set(form_.SpecialButton, ScheduleCommand::Special);
    set(form_.QuickButton, ScheduleCommand::Quick);
    set(form_.ExecuteButton, ScheduleCommand::Execute);
    set(form_.ScriptingButton, ScheduleCommand::Scripting);
    set(form_.EditScriptAsTextButton, ScheduleCommand::EditScriptAsText);
    set(form_.ResetButton, ScheduleCommand::Reset);
}

void BrowseSchedule::showDayCaption(bool userPicture) {
    const std::string picture =
        userPicture ? std::string(runtime::text(data::ThreadGlobals().GLO.DateFormat)) : std::string(CaptionPicture);
    form_.Sheet->setTabText(int(ScheduleTab::Day),
                            QString::fromStdString(engine::FormatDate(state_.SelectedDay(), picture)));
}

void BrowseSchedule::refresh() {
    browse_->ResetFromFile();
    setStates();
}

bool BrowseSchedule::loadHighlighted() {
    return browse_->Records() > 0 && browse_->UpdateViewRecord() == runtime::ErrorCode::NoError;
}

bool BrowseSchedule::passwordGranted() const {
    const auto& check = scheduleListServices().passwordValidation;
    return !check || check();
}

void BrowseSchedule::postToMain() const {
    if (const int main = data::ThreadGlobals().GLO.MainThread; main != 0)
        ui::LogicalThreads::instance().post(ScheduleChangedEvent, main);
}

ui::Level BrowseSchedule::TakeAccepted() {
    QObject* control = Field();
    if (control == form_.CloseButton)
        Close();
    else if (control == form_.CopyButton)
        copy();
    else if (control == form_.SpecialButton)
        special();
    else if (control == form_.QuickButton)
        quick();
    else if (control == form_.ExecuteButton)
        execute();
    else if (control == form_.SelectDayButton)
        selectDay();
    else if (control == form_.CategoryButton)
        selectCategory();
    else if (control == form_.QueryButton)
        query();
    else if (control == form_.ResetButton)
        resetQuery();
    else if (control == form_.ScriptingButton)
        scripting();
    else if (control == form_.EditScriptAsTextButton)
        editScriptAsText();
    else if (control == form_.ShowActiveOnlyButton)
        showActiveOnly(true);
    else if (control == form_.ShowAllButton)
        showActiveOnly(false);
    return WindowManager::TakeAccepted();
}

ui::Level BrowseSchedule::TakeNewSelection() {
    if (Field() == form_.Sheet)
        tabChosen();
    return WindowManager::TakeNewSelection();
}

ui::Level BrowseSchedule::TakeWindowEvent() {
    switch (Event()) {
    case ui::event::GainFocus:
        if (Window()->isMinimized())
            Window()->showNormal();
        Window()->raise();
        Window()->activateWindow();
        Select(form_.List);
        break;
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        break;
    case ui::event::Timer:
        if (state_.DayRollOver(data::ThreadFiles().clock().today())) {
            selectedDay_ = state_.SelectedDay();
            runtime::setText(data::ThreadGlobals().GLO.DateToUse, std::to_string(selectedDay_));
            showDayCaption(false);
            refresh();
        }
        break;
    case ScheduleChangedEvent:
        // Many changes at once refresh the list once, after the last of them.
        if (!refreshQueued_) {
            refreshQueued_ = true;
            Post(RefreshEvent);
        }
        break;
    case RefreshEvent:
        refreshQueued_ = false;
        refresh();
        break;
    default:
        break;
    }
    return WindowManager::TakeWindowEvent();
}

ui::Level BrowseSchedule::TakeEvent() {
    const ui::Level level = WindowManager::TakeEvent();
    if (Window())
        setStates();
    return level;
}

void BrowseSchedule::tabChosen() {
    const auto tab = static_cast<ScheduleTab>(std::clamp(form_.Sheet->currentIndex(), 0, 3));
    const bool positionOnToday = state_.ChooseTab(tab);
    // A tab starts in its own order: the header sort ends.
    xplore_->ClearSort();
    if (positionOnToday) {
        data::SCHEDULE& sch = schedule();
        sch = {};
        sch.Date = data::ThreadFiles().clock().today();
        browse_->ResetFromBuffer();
    }
    Select(form_.List);
}

void BrowseSchedule::copy() {
    if (!loadHighlighted())
        return;
    data::SCHEDULE& sch = schedule();
    data::ThreadGlobals().GLO.SCHID = sch.ID;
    sch.ID = 0;
    copyPending_ = true;
    Post(ui::event::Accepted, form_.NewButton);
}

void BrowseSchedule::special() {
    if (!loadHighlighted())
        return;
    data::QvGlobals& g = data::ThreadGlobals();
    runtime::setText(g.GLO.PrimeTaskType, RescheduleTaskType);
    g.GLO.SCHID = schedule().ID;
    ui::GlobalRequest() = ui::InsertRecord;
    callByName(UpdateScheduleProcedure);
    Select(form_.List);
    refresh();
    postToMain();
}

void BrowseSchedule::quick() {
    if (!loadHighlighted())
        return;
    if (passwordGranted()) {
        if (const auto& snooze = scheduleListServices().snoozeTask)
            snooze(data::ThreadFiles());
        else
            ui::ProcedureRegistry::ShowNotDefined(SnoozeTaskProcedure);
        refresh();
        Select(form_.List);
    }
    postToMain();
}

void BrowseSchedule::execute() {
    // Running a task is guarded as changing its script is.
    if (!loadHighlighted() || !passwordGranted())
        return;
    data::QvFileSet& files = data::ThreadFiles();
    files.globals().TempScriptingActive = 1;
    if (const auto& perform = scheduleListServices().performTask)
        perform(files);
    else
        ui::ProcedureRegistry::ShowNotDefined(PerformTaskProcedure);
}

void BrowseSchedule::selectDay() {
    schedule() = {};
    const auto& calendar = scheduleListServices().calendar;
    if (!calendar) {
        ui::ProcedureRegistry::ShowNotDefined(CalendarProcedure);
        refresh();
        return;
    }
    const std::int32_t day = calendar(state_.SelectedDay(), SelectDateTitle, AnyDayMode);
    state_.SelectDay(day);
    selectedDay_ = day;
    runtime::setText(data::ThreadGlobals().GLO.DateToUse, std::to_string(day));
    showDayCaption(false);
    refresh();
}

void BrowseSchedule::selectCategory() {
    ui::GlobalRequest() = ui::SelectRecord;
    ui::GlobalResponse() = ui::RequestCancelled;
    if (ui::ProcedureRegistry::global().call(SelectCategoriesProcedure) && ui::GlobalResponse() == ui::RequestCompleted)
        shownCategory_ = runtime::text(data::ThreadFiles().record<data::CATEGORIES>().Category);
    refresh();
}

void BrowseSchedule::query() {
    std::string filter = queryFilter_;
    if (print::RunQueryWizard(*queryBuilder_, browse_->Bindings(), filter)) {
        queryFilter_ = filter;
        refresh();
    }
    setStates();
}

void BrowseSchedule::resetQuery() {
    queryFilter_.clear();
    refresh();
}

void BrowseSchedule::scripting() {
    if (!passwordGranted() || !loadHighlighted())
        return;
    if (!ScheduleListState::SupportsScripting(runtime::text(schedule().TaskType))) {
        ui::dialogs().message(NoScriptingText, NoScriptingCaption, ui::Icon::Exclamation, ui::button::Ok);
        return;
    }
    ui::GlobalRequest() = ui::ChangeRecord;
    callByName(BrowseScriptingProcedure);
    Select(form_.List);
    refresh();
}

void BrowseSchedule::editScriptAsText() {
    // Rewriting a script is guarded as editing its steps is.
    if (!loadHighlighted() || !passwordGranted())
        return;
    ui::GlobalRequest() = ui::ChangeRecord;
    callByName(ScriptEditAsTextProcedure);
    refresh();
}

void BrowseSchedule::showActiveOnly(bool on) {
    state_.SetActiveOnly(on);
    // Stays at the highlighted task where it still shows.
    if (loadHighlighted())
        browse_->ResetFromBuffer();
    else
        browse_->ResetFromFile();
    setStates();
}

std::vector<ui::MenuItem> BrowseSchedule::popupItems() const {
    struct Item {
        QAbstractButton* button;
        bool enabled;
    };
    const bool rows = browse_->Records() > 0;
    const bool query = !queryFilter_.empty();
    auto on = [&](ScheduleCommand command) { return state_.Enabled(command, rows, query); };
    const Item items[] = {
        {form_.NewButton, true},
        {form_.EditButton, rows},
        {form_.DeleteButton, rows},
        {nullptr, false},
        {form_.SpecialButton, on(ScheduleCommand::Special)},
        {form_.ExecuteButton, on(ScheduleCommand::Execute)},
        {form_.QuickButton, on(ScheduleCommand::Quick)},
        {nullptr, false},
        {form_.ScriptingButton, on(ScheduleCommand::Scripting)},
        {form_.EditScriptAsTextButton, on(ScheduleCommand::EditScriptAsText)},
        {nullptr, false},
        {form_.ShowActiveOnlyButton, on(ScheduleCommand::ShowActiveOnly)},
        {form_.ShowAllButton, on(ScheduleCommand::ShowAll)},
        {nullptr, false},
        {form_.QueryButton, on(ScheduleCommand::Query)},
        {form_.ResetButton, on(ScheduleCommand::Reset)},
        {nullptr, false},
        {form_.CopyButton, on(ScheduleCommand::Copy)},
    };
    std::vector<ui::MenuItem> menu;
    int separators = 0;
    for (const Item& item : items) {
        ui::MenuItem entry;
        if (item.button) {
            entry.name = item.button->objectName().toStdString();
            entry.text = item.button->text().toStdString();
            entry.enabled = item.enabled;
        } else {
            entry.name = "SB" + std::to_string(++separators);
            entry.text = "-";
        }
        menu.push_back(std::move(entry));
    }
    return menu;
}

void BrowseSchedule::takePopupItem(const std::string& name) {
    for (QAbstractButton* button : Window()->findChildren<QAbstractButton*>())
        if (button->objectName().toStdString() == name) {
            Post(ui::event::Accepted, button);
            return;
        }
}

ui::Level BrowseSchedule::Kill() {
    const ui::Level level = WindowManager::Kill();
    data::QvFileSet& files = data::ThreadFiles();
    if (inThreadQueue_) {
        const int thread = Thread();
        files.globals().BrowseScheduleThreadQueue.with([thread](std::vector<data::BrowseScheduleThreadEntry>& e) {
            e.erase(std::remove_if(e.begin(), e.end(),
                                   [thread](const auto& entry) { return entry.BrowseScheduleThread == thread; }),
                    e.end());
        });
        inThreadQueue_ = false;
    }
    if (filesOpen_) {
        files.Access<data::SCRIPTING>().Close();
        files.Relate<data::CATEGORIES>().Close();
        files.Relate<data::SCHEDULE>().Close();
        filesOpen_ = false;
    }
    return level;
}

} // namespace tasks

/*
 * Runs what the schedule list windows share: a browse over the tasks, a query filter on it and the
 * commands for the highlighted task. OpenScheduleList opens the files, InitList ties the browse to
 * the list control and SetCommands takes the buttons; Kill gives back what was opened. The browse
 * turns to the window for its order, its filter, whether a row shows and how it looks. A command
 * loads the highlighted task into the thread's SCHEDULE buffer, passes further values through
 * global fields and calls a procedure or service. Change events from outside are gathered into one
 * refresh.
 */
#include "tasks/ScheduleListWindow.h"

#include "common/EventLogSink.h"
#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "data/ThreadFiles.h"
#include "print/QueryBuilder.h"
#include "print/QueryWizard.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "schedule/DescribeSchedule.h"
#include "schedule/ScheduleChanged.h"
#include "scripts/ScriptEditAsText.h"
#include "tasks/ScheduleFieldList.h"
#include "tasks/ScheduleListServices.h"
#include "tasks/ScheduleRowLook.h"
#include "ui/Dialogs.h"
#include "ui/ListView.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <optional>

namespace tasks {

namespace {

// A refresh asked for by a burst of ScheduleChanged events, handled once after them.
constexpr int RefreshEvent = ui::event::FirstUser + 323;

// The list's icons, drawn rather than shipped: a status mark and a task-type mark per row.
QIcon drawIcon(int index) {
    // The ground is transparent, so an index without a drawing gives an empty icon.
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
        // The lines stop short of the lower edge: the large note (top 2.5, bottom 13.5) gets them
        // at 5.5, 8 and 10.5, the small one of IconBoth at 9.5 and 12.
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
        // Two arrowheads side by side, the first from (3,3) over (8,8) to (3,13), the second 5
        // further right.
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

// This is the thread's shared buffer, not a copy. Its content is the highlighted task only after
// LoadHighlighted has returned true, so the commands call that first.
data::SCHEDULE& schedule() {
    return data::ThreadFiles().record<data::SCHEDULE>();
}

// Drops the registry's answer. Run calls the registry itself because it must report a cancel when
// the call returns false.
void callByName(std::string_view procedure) {
    ui::ProcedureRegistry::global().call(procedure);
}

constexpr std::size_t ScheduleTypeSize = 80;

} // namespace

// The browse of both forms: the window chooses the order and sets its filters; a row gets its icons.
class ScheduleListWindow::ListBrowse final : public desktop::KTBrowseClass {
public:
    explicit ListBrowse(ScheduleListWindow& window) : window_(window) {}

    // Points at the thread's SCHEDULE buffer. InitList sets it before it initialises the browse;
    // ValidateRecord and SetQueueRecord use it without a null test.
    const data::SCHEDULE* record = nullptr;

protected:
    // The force flag is ignored: the window's choice decides the order either way.
    bool ResetSort(bool) override { return SetSort(window_.ChooseOrder()); }

    // The order is set first because applyQueryFilter looks up the filter last applied by the
    // current order.
    void ApplyFilter() override {
        SetSort(window_.ChooseOrder());
        window_.applyQueryFilter();
    }

    bool ValidateRecord() override { return window_.Shows(*record); }

    void SetQueueRecord(ui::ListRow& row) override {
        window_.fillRow(row, *record); // LOC:ScheduleType first: the row shows it
    }

public:
    // Gives the window access to the protected base method. SetQueueRecord calls fillRow, which
    // calls this; naming BrowseClass explicitly goes past the override above and keeps the two
    // from calling each other forever.
    void FillFields(ui::ListRow& row) { BrowseClass::SetQueueRecord(row); }

private:
    ScheduleListWindow& window_;
};

ScheduleListWindow::ScheduleListWindow(std::string procedure)
    : WindowManager(std::move(procedure)), listBrowse_(std::make_unique<ListBrowse>(*this)),
      queryBuilder_(std::make_unique<print::QueryBuilder>(ScheduleFieldList())) {}

ui::BrowseClass& ScheduleListWindow::Browse() {
    return *listBrowse_;
}

// Defined here, where ListBrowse is a complete type, because the owning pointer needs that to
// delete it.
ScheduleListWindow::~ScheduleListWindow() = default;

// The two flags set on the way, inThreadQueue_ and filesOpen_, tell Kill what there is to undo, so
// each is set only after its step. A return before them leaves Kill nothing of this to take back.
ui::Level ScheduleListWindow::OpenScheduleList() {
    // A list opened to pick a task skips the single-instance test, as && does not evaluate its
    // right side then.
    if (ui::GlobalRequest() != ui::SelectRecord && SingleInstance() == ui::Level::Fatal)
        return ui::Level::Fatal;
    if (ui::Level level = WindowManager::Init(); level != ui::Level::Benign)
        return level;
    ui::GlobalRequest() = 0;
    ui::GlobalResponse() = 0;
    data::QvFileSet& files = data::ThreadFiles();
    files.globals().BrowseScheduleThreadQueue.with(
        [this](std::vector<data::BrowseScheduleThreadEntry>& entries) { entries.push_back({Thread()}); });
    inThreadQueue_ = true;
    if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign) {
        engine::EventLogSink* log = engine::programServices().log;
        if (log)
            log->WriteLog(FileNotOpenText, ScheduleLogLabel);
        // The second Open stands before the test of log, so the retry also happens when there is
        // no log to write to. The error text is that of the second attempt.
        if (files.Relate<data::SCHEDULE>().Open() != runtime::Level::Benign && log)
            log->WriteLog(std::string(FileNotOpenPrefix) +
                              std::string(runtime::errorText(files.File<data::SCHEDULE>().errorCode())),
                          ScheduleLogLabel);
    }
    files.Relate<data::CATEGORIES>().Open();
    files.Access<data::SCRIPTING>().Open();
    filesOpen_ = true;
    return ui::Level::Benign;
}

// Returns false when the list's format text cannot be parsed, before the browse has been touched;
// record is still unset then, so the browse must not be used.
bool ScheduleListWindow::InitList(ui::ListView& list) {
    data::QvFileSet& files = data::ThreadFiles();
    ui::ListFormatError error;
    std::optional<ui::ListFormat> format =
        ui::ListFormat::parse(list.property(ui::ListView::FormatProperty).toString().toStdString(), error);
    if (!format)
        return false;
    // The date pictures are replaced and the text written back to the control before Init, so the
    // browse starts from a list already in the user's date format.
    format->replaceDatePictures(engine::DatePicture(runtime::text(files.globals().GLO.DateFormat)));
    list.setProperty(ui::ListView::FormatProperty, QString::fromStdString(format->text()));
    listBrowse_->record = &files.record<data::SCHEDULE>();
    listBrowse_->Init(dynamic_cast<runtime::SqliteFile&>(files.File<data::SCHEDULE>()), list, &list);
    runtime::ExpressionBindings& names = listBrowse_->Bindings();
    // These columns have no field in the record. The names are bound to the addresses of members:
    // fillRow renews scheduleType_ for each row, while the two icon columns keep a blank value and
    // get their picture through setIcon.
    names.bind("Checkmark", &blankIcon_);
    names.bind("PrgIcon", &blankIcon_);
    names.bind("LOC:ScheduleType", &scheduleType_);
    return true;
}

void ScheduleListWindow::AddListFields(lists::XploreClass& xplore) {
    const auto& fields = ScheduleFieldList();
    // Takes the label of the first entry with that field name, so SCH:Category gives "Category"
    // and not "Basic - Task Category". An unlisted field gives an empty description.
    auto described = [&fields](std::string_view field) {
        for (const print::QueryField& f : fields)
            if (f.field == field)
                return f.label;
        return std::string();
    };
    // The columns whose values fall into a few categories are the ones offered as a bar graph.
    auto sorted = [&described](std::string_view field, bool graph) {
        lists::XploreField f{std::string(field), described(field), true, ui::LocatorKind::Step};
        f.graph = graph;
        return f;
    };
    // The numbers returned for these columns are kept, because fillRow uses them to find the
    // columns it gives icons and colours.
    checkField = xplore.AddField({"Checkmark", "Task status", false});
    typeField = xplore.AddField({"PrgIcon", "Task type", false});
    dateField = xplore.AddField(sorted("SCH:Date", true));
    xplore.AddField(sorted("SCH:Time", true));
    xplore.AddField(sorted("SCH:Category", true));
    xplore.AddField(sorted("SCH:Description", false));
    lists::XploreField rule{"LOC:ScheduleType", "Repeat rule of the task", false};
    rule.graph = true;
    xplore.AddField(rule);
    xplore.AddField(sorted("SCH:LastRunDate", true));
    xplore.AddField(sorted("SCH:LastRunTime", true));
    // The skipped mark and the ID bring a column layout of their own, which the fields added above
    // do not.
    ui::ListColumn skipped;
    skipped.width = 20;
    skipped.header = "Skipped";
    skipped.picture = "n1";
    xplore.AddField({"SCH:Skipped", described("SCH:Skipped"), false, ui::LocatorKind::None, skipped});
    ui::ListColumn id;
    id.width = 30;
    id.justification = 'R';
    id.header = "ID";
    id.picture = "n10";
    xplore.AddField({"SCH:ID", "Unique internal system ID", true, ui::LocatorKind::None, id});
    xplore.AddToEverySort({{"SCH:ID", false, "n10"}}, false);
}

ui::Level ScheduleListWindow::TakeEvent() {
    const ui::Level level = WindowManager::TakeEvent();
    // The event just handled may have closed the window, so the buttons are touched only while
    // there is one.
    if (Window())
        SetCommandStates();
    return level;
}

void ScheduleListWindow::Reset(bool force) {
    WindowManager::Reset(force);
    SetCommandStates();
}

// True means the event was dealt with here. What is neither focus nor a move or resize goes on to
// TakeScheduleEvent, whose answer is passed back.
bool ScheduleListWindow::TakeListWindowEvent() {
    switch (Event()) {
    case ui::event::GainFocus:
        // A minimized window has to be restored first; raising it alone would not bring it back on
        // screen.
        if (Window()->isMinimized())
            Window()->showNormal();
        Window()->raise();
        Window()->activateWindow();
        Select(commands_.List);
        return true;
    case ui::event::Moved:
    case ui::event::Sized:
        SaveWindowState();
        return true;
    default:
        return TakeScheduleEvent(Event());
    }
}

void ScheduleListWindow::SetCommands(const Commands& commands) {
    commands_ = commands;
    // Run accepts this number only, so both must use the same constant or an edit would come back
    // as cancelled.
    listBrowse_->SetAskProcedure(UpdateScheduleNumber);
    listBrowse_->SetUpdateControls(commands.New, commands.Edit, commands.Delete);
    listBrowse_->SetCopyControl(commands.Copy);
    // Icon numbers start at 1 and include ScheduleIconCount; they are the same indexes that
    // drawIcon switches on.
    for (int icon = 1; icon <= ScheduleIconCount; ++icon)
        commands.List->SetIcon(icon, drawIcon(icon));
}

// The base class closes first and its result is what is returned. Each flag is cleared after its
// clean-up, so a second call neither removes the queue entry nor closes the files again.
ui::Level ScheduleListWindow::Kill() {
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
        // The files are closed in the reverse of the order in which they were opened.
        files.Access<data::SCRIPTING>().Close();
        files.Relate<data::CATEGORIES>().Close();
        files.Relate<data::SCHEDULE>().Close();
        filesOpen_ = false;
    }
    return level;
}

// Called with the request for an insert, change or delete. Only an insert prepares the buffer; for
// the others the record in it is left as it is.
int ScheduleListWindow::Run(int number, int request) {
    if (number != UpdateScheduleNumber)
        return ui::RequestCancelled;
    data::QvFileSet& files = data::ThreadFiles();
    data::QvGlobals& g = files.globals();
    if (request == ui::InsertRecord) {
        runtime::setText(g.GLO.DateToUse, std::to_string(NewTaskDay()));
        if (ui::GlobalCopy()) {
            // The highlighted task stays in the buffer, without its number; the editor copies its steps.
            data::SCHEDULE& sch = files.record<data::SCHEDULE>();
            // The number must be saved before it is zeroed: for a copy of task 12, SCHID becomes
            // 12 and the buffer's ID 0. A plain new task has SCHID 0, which tells the two cases
            // apart.
            g.GLO.SCHID = sch.ID;
            sch.ID = 0;
        } else {
            g.GLO.SCHID = 0;
            files.record<data::SCHEDULE>() = {};
            // The memo is held apart from the record, so clearing the record does not empty it.
            if (files.File<data::SCHEDULE>().memoCount())
                files.File<data::SCHEDULE>().setMemo(0, {});
        }
    }
    ui::GlobalRequest() = request;
    // Set to cancelled beforehand, so that an editor which closes without setting a response does
    // not count as having saved.
    ui::GlobalResponse() = ui::RequestCancelled;
    if (!ui::ProcedureRegistry::global().call(UpdateScheduleProcedure))
        return ui::RequestCancelled;
    return ui::GlobalResponse();
}

bool ScheduleListWindow::TakeCommand(QObject* control) {
    // Without this test a null control would equal the first button that the window did not
    // supply, and run its command.
    if (!control)
        return false;
    if (control == commands_.Special)
        special();
    else if (control == commands_.Quick)
        quick();
    else if (control == commands_.Execute)
        execute();
    else if (control == commands_.Query)
        query();
    else if (control == commands_.Reset)
        resetQuery();
    else if (control == commands_.Scripting)
        scripting();
    else if (control == commands_.EditScriptAsText)
        editScriptAsText();
    else if (control == commands_.ShowActiveOnly)
        ShowActiveOnly(true);
    else if (control == commands_.ShowAll)
        ShowActiveOnly(false);
    else
        return false;
    // Reached only when a command matched. The buttons for new, edit, delete and copy give false
    // here, as they were handed to the browse in SetCommands.
    return true;
}

bool ScheduleListWindow::TakeScheduleEvent(int event) {
    if (event == ScheduleChangedEvent) {
        // Many changes at once refresh the list once, after the last of them.
        if (!refreshQueued_) {
            // Three changes before the refresh is handled post one RefreshEvent: the first sets
            // the flag and the other two find it set.
            refreshQueued_ = true;
            Post(RefreshEvent);
        }
        return true;
    }
    if (event == RefreshEvent) {
        // Cleared before the refresh, so that a change arriving while the list is being read
        // queues another one and is not lost.
        refreshQueued_ = false;
        RefreshList();
        return true;
    }
    return false;
}

void ScheduleListWindow::RefreshList() {
    listBrowse_->ResetFromFile();
    // The reread may have emptied the list or given it its first row, and the buttons depend on
    // that.
    SetCommandStates();
}

void ScheduleListWindow::SetCommandStates() {
    const bool rows = listBrowse_->Records() > 0;
    const bool query = !queryFilter_.empty();
    auto set = [&](QAbstractButton* control, ScheduleCommand command) {
        // A window need not have each of these buttons; those it left null are passed over.
        if (control)
            control->setEnabled(CommandEnabled(command, rows, query));
    };
    set(commands_.Special, ScheduleCommand::Special);
    set(commands_.Quick, ScheduleCommand::Quick);
    set(commands_.Execute, ScheduleCommand::Execute);
    set(commands_.Scripting, ScheduleCommand::Scripting);
    set(commands_.EditScriptAsText, ScheduleCommand::EditScriptAsText);
    set(commands_.Reset, ScheduleCommand::Reset);
}

// The row count is tested first, so an empty list never asks for its record. On false the buffer
// must not be taken for the highlighted task, and callers give up.
bool ScheduleListWindow::LoadHighlighted() {
    return listBrowse_->Records() > 0 && listBrowse_->UpdateViewRecord() == runtime::ErrorCode::NoError;
}

void ScheduleListWindow::fillRow(ui::ListRow& row, const data::SCHEDULE& sch) {
    // The rule text must be ready before FillFields, which reads it through the name bound in
    // InitList.
    scheduleType_ = DescribeSchedule(sch);
    // Only the length of what fitUtf8 returns is used, to cut the text in place to the column's
    // limit.
    scheduleType_.resize(runtime::fitUtf8(scheduleType_, ScheduleTypeSize).size());
    listBrowse_->FillFields(row);
    const ui::ListFormat& format = listBrowse_->Format();
    // columnOf gives null for a column that the current format does not have, and the row then
    // goes without that icon.
    if (const ui::ListColumn* column = format.columnOf(checkField))
        row.setIcon(*column, ScheduleRowLook::StatusIcon(sch));
    if (const ui::ListColumn* column = format.columnOf(typeField))
        row.setIcon(*column, ScheduleRowLook::TypeIcon(sch));
    if (const ui::ListColumn* column = format.columnOf(dateField); column && DateColours())
        row.setColours(*column, ScheduleRowLook::DateColours(sch));
}

void ScheduleListWindow::applyQueryFilter() {
    // The text is remembered per order, because each order has its own filter. A query set under
    // order 4 is still missing from order 3 when the tab changes: the entry there differs, so it
    // is applied then.
    std::string& applied = appliedQueries_[listBrowse_->CurrentSort()];
    // The text is recorded only when SetFilter returns a false value; otherwise the entry still
    // differs and the next call tries again.
    if (applied != queryFilter_ && !listBrowse_->SetFilter(queryFilter_, QueryFilterName))
        applied = queryFilter_;
}

// Only a text value is written as a constant; a number, date or time stays as the list shows it.
std::string ScheduleListWindow::ConditionInWords(std::string_view column, std::string_view shown, bool text) {
    return std::string(column) + " " + print::OperatorText(print::QueryOperator::Equals) + " " +
           (text ? print::TextConstant(shown) : std::string(shown));
}

// Joins up to three parts with AND, leaving out the empty ones. Chosen rows A, a query of two
// conditions B and a pop-up filter C read "A AND (B) AND C"; with a single condition, or without
// A, the brackets go.
std::string ScheduleListWindow::FilterInWords(std::string_view popupFilter) {
    std::vector<std::string> parts;
    if (std::string chosen = ChosenRows(); !chosen.empty())
        parts.push_back(std::move(chosen));
    if (!runtime::clip(queryFilter_).empty()) {
        std::string words;
        const auto conditions = queryBuilder_->Parse(queryFilter_);
        if (conditions) {
            // Describe is told which condition is the first, and a space separates each later one
            // from the words before it.
            for (std::size_t n = 0; n < conditions->size(); ++n)
                words += (n ? " " : "") + queryBuilder_->Describe((*conditions)[n], n == 0);
        } else {
            // A filter the builder cannot parse is shown as it was written.
            words = queryFilter_;
        }
        // Beside the tasks chosen, a query of several conditions is one condition.
        parts.push_back(!parts.empty() && (!conditions || conditions->size() > 1) ? "(" + words + ")" : words);
    }
    if (!popupFilter.empty())
        parts.push_back(std::string(popupFilter));
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " AND ") + part;
    return text;
}

void ScheduleListWindow::postToMain() const {
    engine::PostScheduleChanged(data::ThreadGlobals(), engine::ScheduleChangedTo::Frame);
}

void ScheduleListWindow::special() {
    if (!LoadHighlighted())
        return;
    data::QvGlobals& g = data::ThreadGlobals();
    // The editor takes no arguments, so the type to start with and the number of the highlighted
    // task are left in the globals before the call. The request is an insert: a task is added and
    // the highlighted one is not opened for change.
    runtime::setText(g.GLO.PrimeTaskType, RescheduleTaskType);
    g.GLO.SCHID = schedule().ID;
    ui::GlobalRequest() = ui::InsertRecord;
    callByName(UpdateScheduleProcedure);
    Select(commands_.List);
    RefreshList();
    postToMain();
}

void ScheduleListWindow::quick() {
    if (!LoadHighlighted())
        return;
    // A refused password skips the snooze and the refresh, but the notice at the end is still
    // posted.
    if (engine::PasswordGranted()) {
        if (const auto& snooze = scheduleListServices().snoozeTask)
            snooze(data::ThreadFiles());
        else
            ui::ProcedureRegistry::ShowNotDefined(SnoozeTaskProcedure);
        RefreshList();
        Select(commands_.List);
    }
    // The copy may run before the task the scheduler waits for: it looks again.
    postToMain();
}

void ScheduleListWindow::execute() {
    // Running a task is guarded as changing its script is.
    if (!LoadHighlighted() || !engine::PasswordGranted())
        return;
    data::QvFileSet& files = data::ThreadFiles();
    // Set before the task is performed, so that the service finds it already on.
    files.globals().TempScriptingActive = 1;
    if (const auto& perform = scheduleListServices().performTask)
        perform(files);
    else
        ui::ProcedureRegistry::ShowNotDefined(PerformTaskProcedure);
}

void ScheduleListWindow::query() {
    // The wizard works on a copy, so leaving it without accepting keeps the query in force.
    std::string filter = queryFilter_;
    if (print::RunQueryWizard(*queryBuilder_, listBrowse_->Bindings(), filter)) {
        queryFilter_ = filter;
        RefreshList();
    }
    SetCommandStates();
}

void ScheduleListWindow::resetQuery() {
    // Clearing the text is enough: it now differs from what was applied under the current order,
    // so applyQueryFilter replaces that filter with an empty one.
    queryFilter_.clear();
    RefreshList();
}

void ScheduleListWindow::scripting() {
    if (!engine::PasswordGranted() || !LoadHighlighted())
        return;
    // ScheduleListState::Enabled looks only at whether there are rows, so the type of the
    // highlighted task has to be tested here.
    if (!ScheduleListState::SupportsScripting(runtime::text(schedule().TaskType))) {
        ui::dialogs().message(NoScriptingText, NoScriptingCaption, ui::Icon::Exclamation, ui::button::Ok);
        return;
    }
    ui::GlobalRequest() = ui::ChangeRecord;
    callByName(BrowseScriptingProcedure);
    Select(commands_.List);
    RefreshList();
}

void ScheduleListWindow::editScriptAsText() {
    // Rewriting a script is guarded as editing its steps is.
    if (!LoadHighlighted() || !engine::PasswordGranted())
        return;
    ui::GlobalRequest() = ui::ChangeRecord;
    callByName(scripts::ScriptEditAsTextProcedure);
    RefreshList();
}

// Builds the menu from the window's own buttons, so names and captions have one source. The
// enabled states are worked out afresh, as SetCommandStates does not set each of these buttons.
std::vector<ui::MenuItem> ScheduleListWindow::PopupItems() const {
    struct Item {
        QAbstractButton* button;
        bool enabled;
    };
    const bool rows = listBrowse_->Records() > 0;
    const bool query = !queryFilter_.empty();
    auto on = [&](ScheduleCommand command) { return CommandEnabled(command, rows, query); };
    // The order here is the order of the menu; an entry with a null button becomes a separator
    // line.
    const Item items[] = {
        {commands_.New, true},
        {commands_.Edit, rows},
        {commands_.Delete, rows},
        {nullptr, false},
        {commands_.Special, on(ScheduleCommand::Special)},
        {commands_.Execute, on(ScheduleCommand::Execute)},
        {commands_.Quick, on(ScheduleCommand::Quick)},
        {nullptr, false},
        {commands_.Scripting, on(ScheduleCommand::Scripting)},
        {commands_.EditScriptAsText, on(ScheduleCommand::EditScriptAsText)},
        {nullptr, false},
        {commands_.ShowActiveOnly, on(ScheduleCommand::ShowActiveOnly)},
        {commands_.ShowAll, on(ScheduleCommand::ShowAll)},
        {nullptr, false},
        {commands_.Query, on(ScheduleCommand::Query)},
        {commands_.Reset, on(ScheduleCommand::Reset)},
        {nullptr, false},
        {commands_.Copy, on(ScheduleCommand::Copy)},
    };
    std::vector<ui::MenuItem> menu;
    // Separators are numbered so that their names differ: SB1, SB2 and so on.
    int separators = 0;
    for (const Item& item : items) {
        ui::MenuItem entry;
        if (item.button) {
            // The object name is what TakePopupItem later uses to find the button again.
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

void ScheduleListWindow::TakePopupItem(const std::string& name) {
    for (QAbstractButton* button : Window()->findChildren<QAbstractButton*>())
        if (button->objectName().toStdString() == name) {
            // Posting the button's own event sends a menu choice down the same path as a click. A
            // name that no button has does nothing.
            Post(ui::event::Accepted, button);
            return;
        }
}

} // namespace tasks

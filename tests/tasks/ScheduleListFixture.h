#pragma once
// The schedule list on a real data folder with the running tick's task actions: a handful of tasks around today,
// the task editor, the category pick list and the script windows stood in for by recorders (they are other
// windows' subjects), the password, the date picker and the list's pop-up menu answered from the test, and a
// stand-in main frame that records the events posted to it.

#include "../schedule/TickFixture.h"
#include "lists/AnsweredTreeMenu.h"
#include "lists/XploreEvents.h"

#include "common/FormatDate.h"
#include "common/ProgramServices.h"
#include "runtime/FixedText.h"
#include "scripts/ScriptEditAsText.h"
#include "support/PdfText.h"
#include "tasks/BrowseSchedule.h"
#include "tasks/ScheduleListServices.h"
#include "ui/ListView.h"
#include "ui/LogicalThreads.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/WindowTestDriver.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tasktest {

// The main frame as the list sees it: a window on a thread of its own that keeps the user events it gets.
class MainStandIn final : public ui::WindowManager {
public:
    MainStandIn() : WindowManager("MainStandIn") {}
    static std::vector<int>& events() {
        static std::vector<int> got;
        return got;
    }

protected:
    ui::Level Init() override {
        WindowManager::Init();
        OpenWindow(new QWidget);
        return ui::Level::Benign;
    }
    ui::Level TakeWindowEvent() override {
        if (Event() >= ui::event::FirstUser)
            events().push_back(Event());
        return WindowManager::TakeWindowEvent();
    }
};

// What a stood-in procedure saw when it was called.
struct Call {
    std::string procedure;
    int request = 0;
    data::SCHEDULE task{};
    std::int32_t schId = 0;
    std::string primeTaskType;
    std::string dateToUse;
};

class ScheduleListTest : public enginetest::TickTest {
protected:
    static constexpr std::int32_t Hour = 360000;

    ScheduleListTest() {
        runtime::setText(globals->GLO.DateFormat, "@d2");
        globals->TempScriptingActive = 0;
        backup = add(task("Backup", "Run Program", Today, 9 * Hour + 1));
        call = add(task("Call Anna", "Display Message", Today, 11 * Hour + 1, [](auto& t) { t.SkipNextTime = 1; }));
        dentist = add(task("Dentist", "None", Today + 1, 10 * Hour, [](auto& t) { t.Disabled = 1; }));
        history = add(task("History run", "Both", Today - 1, 9 * Hour, [](auto& t) { t.Completed = t.Disabled = 1; }));
        skipped = add(task("Skipped run", "Run Program", Today, 8 * Hour + 1,
                           [](auto& t) { t.Completed = t.Disabled = t.Skipped = 1; }));
        hotKey = add(task("Hot key", "Hot Key", 0, 0));
        report =
            add(task("Report", "Both", Today + 2, 12 * Hour, [](auto& t) { runtime::setText(t.Category, "Work"); }));

        tasks::ScheduleListServices& s = tasks::scheduleListServices();
        engine::ProgramServices& program = engine::programServices();
        program.passwordValidation = [this] {
            ++passwordAsked;
            return passwordAnswer;
        };
        s.performTask = [this](data::QvFileSet& f) { tick.PerformTask(f); };
        s.snoozeTask = [this](data::QvFileSet& f) { tick.SnoozeTask(f); };
        program.calendar = [this](std::int32_t date, std::string_view title, std::string_view mode) {
            calendarAsked.push_back(std::to_string(date) + "|" + std::string(title) + "|" + std::string(mode));
            return calendarAnswer;
        };
        s.popup = &listPopup;
        program.log = &log;

        standIn(tasks::UpdateScheduleProcedure);
        standIn(tasks::BrowseScriptingProcedure);
        standIn(scripts::ScriptEditAsTextProcedure);
        standIn(tasks::SelectCategoriesProcedure,
                [this] { runtime::setText(data::ThreadFiles().record<data::CATEGORIES>().Category, chosenCategory); });
        MainStandIn::events().clear();
    }

    ~ScheduleListTest() override {
        driver.closeWindow();
        driver.waitIdle();
        for (auto& [name, procedure] : replaced)
            ui::ProcedureRegistry::global().exchange(name, std::move(procedure));
        tasks::scheduleListServices() = {};
        engine::programServices() = {};
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
    }

    template <class Change = void (*)(data::SCHEDULE&)>
    static data::SCHEDULE task(
        std::string_view description, std::string_view type, std::int32_t date, std::int32_t time,
        Change change = [](data::SCHEDULE&) {}) {
        data::SCHEDULE t{};
        runtime::setText(t.Description, description);
        runtime::setText(t.TaskType, type);
        runtime::setText(t.ScheduleType, "Once");
        runtime::setText(t.Category, "General");
        t.Date = date;
        t.Time = time;
        change(t);
        return t;
    }

    // A recorder in the place of a registered procedure; `then` runs inside the call.
    // Stands in for the procedure until the test ends; the registry's own is put back then, however often a test
    // stands in for it.
    void standIn(std::string_view name, std::function<void()> then = {}) {
        ui::ProcedureRegistry::Procedure previous = ui::ProcedureRegistry::global().exchange(name, [this, name, then] {
            data::QvFileSet& f = data::ThreadFiles();
            calls.push_back({std::string(name), ui::GlobalRequest(), f.record<data::SCHEDULE>(), f.globals().GLO.SCHID,
                             std::string(runtime::text(f.globals().GLO.PrimeTaskType)),
                             std::string(runtime::text(f.globals().GLO.DateToUse))});
            if (then)
                then();
            ui::GlobalResponse() = response;
        });
        replaced.try_emplace(std::string(name), std::move(previous));
    }

    void open() {
        ASSERT_GT(driver.start(listProcedure), 0);
        ASSERT_TRUE(driver.waitIdle());
        ASSERT_NE(list(), nullptr) << driver.problem();
    }
    void openMain() {
        globals->GLO.MainThread = driver.start([] { ui::CallProcedure<MainStandIn>(); });
        ASSERT_TRUE(driver.waitIdle());
    }
    // The list under test: the schedule list, or the explorer that shares its commands.
    tasks::ScheduleListWindow* list() const {
        return dynamic_cast<tasks::ScheduleListWindow*>(driver.window(listProcedure));
    }

    static data::SCHEDULE recordOf(const ui::BrowseClass::Row& row) {
        data::SCHEDULE t{};
        std::memcpy(&t, row.source.position.record.data(), sizeof t);
        return t;
    }
    // The descriptions the list shows, top to bottom.
    std::vector<std::string> shown() const {
        std::vector<std::string> found;
        for (const auto& row : list()->Browse().Page())
            found.emplace_back(runtime::text(recordOf(row).Description));
        return found;
    }
    int rowOf(std::string_view description) const {
        const auto rows = shown();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == description)
                return int(i);
        return -1;
    }
    // Print All saved as a PDF and read back: the footer's line from "Filter:", its words one space apart; empty
    // when the print has none.
    std::string printedFilterLine() {
        list()->Post(lists::event::PrintAll, driver.control("List"), 4);
        EXPECT_TRUE(driver.waitIdle());
        EXPECT_NE(driver.window("ReportPreview"), nullptr) << driver.problem();
        const std::filesystem::path pdf = folder / "filter.pdf";
        driver.dialogs().answerFile(pdf.string());
        EXPECT_TRUE(driver.press("SaveButton")) << driver.problem();
        EXPECT_TRUE(driver.press("CloseButton")) << driver.problem();
        const std::string text = testsupport::pdfText(pdf);
        const std::size_t at = text.find("Filter:");
        EXPECT_NE(at, std::string::npos) << text;
        if (at == std::string::npos)
            return {};
        std::istringstream line(text.substr(at, text.find('\n', at) - at));
        std::string filter;
        for (std::string word; line >> word;)
            filter += (filter.empty() ? "" : " ") + word;
        return filter;
    }
    bool pick(std::string_view description) {
        const int row = rowOf(description);
        return row >= 0 && driver.pickRow("List", row);
    }
    // The open list shrunk to its minimum size, saved as <procedure>.png in the build folder to look at.
    QWidget* atMinimumSize() {
        QWidget* window = list()->Window();
        window->resize(window->minimumSize());
        EXPECT_TRUE(driver.waitIdle());
        window->grab().save(QString(VELMORA_BINARY_DIR) + "/" +
                            QString::fromUtf8(listProcedure.data(), int(listProcedure.size())) + ".png");
        return window;
    }
    // Every value (and header) of the list shows whole: its column has room for its text and the cell's margins.
    void expectColumnsShowTheirValues(const std::string& when, bool headers) {
        auto* view = qobject_cast<ui::ListView*>(driver.control("List"));
        ASSERT_NE(view, nullptr);
        const QFontMetrics metrics = view->fontMetrics();
        QHeaderView* header = view->horizontalHeader();
        const int headerMargin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column + 1 < view->model()->columnCount(); ++column) { // the last one stretches
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            for (const QString& line : title.split(QLatin1Char('\n'))) {
                if (headers) {
                    EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(line) + headerMargin)
                        << when << ": header " << line.toStdString();
                }
            }
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QString value = view->model()->index(row, column).data().toString();
                EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(value) + view->CellPadding())
                    << when << ": " << title.toStdString() << " " << value.toStdString();
            }
        }
    }
    // How often the thread is among the schedule lists the tick tells of changes.
    long inScheduleLists(int thread) const {
        return globals->BrowseScheduleThreadQueue.with([thread](const auto& entries) {
            return std::count_if(entries.begin(), entries.end(),
                                 [thread](const auto& e) { return e.BrowseScheduleThread == thread; });
        });
    }
    std::vector<Call> callsOf(std::string_view procedure) const {
        std::vector<Call> found;
        for (const Call& c : calls)
            if (c.procedure == procedure)
                found.push_back(c);
        return found;
    }

    ui::WindowTestDriver driver{folder.path()};
    std::string_view listProcedure = tasks::BrowseScheduleProcedure;
    std::int32_t backup = 0, call = 0, dentist = 0, history = 0, skipped = 0, hotKey = 0, report = 0;
    bool passwordAnswer = true;
    int passwordAsked = 0;
    std::int32_t calendarAnswer = Today;
    std::vector<std::string> calendarAsked;
    std::string chosenCategory = "Work";
    xploretest::AnsweredTreeMenu listPopup;
    int response = ui::RequestCancelled;
    std::vector<Call> calls;
    std::map<std::string, ui::ProcedureRegistry::Procedure> replaced;
};

} // namespace tasktest

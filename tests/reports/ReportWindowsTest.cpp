// The report prompts as a user meets them: the criteria window's first opening, its enabling and what OK and
// Cancel leave for the report; the preview question ending a report; Cancel during a report asking, then going on
// or stopping; the title window's Cancel.

#include "ReportDataFixture.h"

#include "common/ConfigurationStore.h"
#include "common/ProgramServices.h"
#include "common/SettingKeys.h"
#include "print/ReportPreview.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportParameters.h"
#include "reports/ReportProgress.h"
#include "reports/ReportRunner.h"
#include "reports/ScheduleWorkfile.h"
#include "runtime/DriverFactory.h"
#include "ui/LogicalThreads.h"
#include "ui/ProgressWindow.h"
#include "ui/Requests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

namespace {

using enginetest::hm;
using enginetest::task;
using enginetest::ymd;

class ReportWindowsTest : public reportstest::ReportDataTest {
protected:
    ReportWindowsTest() {
        // The program creates its configuration file when it starts.
        data::CONFIGURATION record{};
        auto file = runtime::makeDataFile(data::CONFIGURATION::Declaration, &record);
        file->setName((folder / std::string(data::CONFIGURATION::Declaration.physicalName)).string());
        EXPECT_EQ(file->create(), runtime::ErrorCode::NoError);
        engine::programServices().configuration = &store;
        addCategory("Home");
        addCategory("Work");
    }
    ~ReportWindowsTest() override { engine::programServices() = engine::ProgramServices{}; }

    bool enabled(std::string_view name) { return static_cast<QWidget*>(driver.control(name))->isEnabled(); }
    // Runs the program's events until the procedure's window is the newest, while its work goes on (the driver's
    // own waits would wait for the work's end); false at the deadline.
    bool workingWindow(std::string_view procedure) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(driver.window(procedure) && driver.window()->ProcedureName() == procedure))
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                QCoreApplication::processEvents();
        return true;
    }
    bool checked(std::string_view name) { return static_cast<QAbstractButton*>(driver.control(name))->isChecked(); }

    engine::ConfigurationStore store{folder.path(), driver.dialogs(), folder.path(), folder / "win.ini"};
};

TEST_F(ReportWindowsTest, CriteriaOpenOnAMonthFromTodayByDateAndOkMakesTheOrderAndFilter) {
    driver.start([] { ui::CallProcedure<reports::ReportParameters>(); });
    ASSERT_NE(driver.window(reports::ReportParametersProcedure), nullptr);
    EXPECT_EQ(driver.shows("DateFrom"), "3/22/2000");
    EXPECT_EQ(driver.shows("DateTo"), "4/21/2000");
    EXPECT_TRUE(checked("DateAll"));
    EXPECT_TRUE(checked("CategoryAll"));
    EXPECT_TRUE(checked("OrderDate"));
    for (const char* name : {"DateFrom", "DateTo", "FromCalendar", "ToCalendar", "IncludeFuture", "CategoryList"})
        EXPECT_FALSE(enabled(name)) << name;

    // Future runs ticked without a date range: stored as ticked, but off for this report.
    driver.press("DateSelected");
    driver.press("IncludeFuture");
    driver.press("DateAll");
    EXPECT_FALSE(enabled("IncludeFuture"));
    driver.press("CategorySelected");
    EXPECT_TRUE(enabled("CategoryList"));
    driver.setEntry("CategoryList", "Work");
    driver.press("OrderTaskType");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);
    const reports::ReportCriteria criteria = reports::StoredCriteria(*globals);
    EXPECT_EQ(criteria.order, "Sch:KeyTaskType");
    EXPECT_EQ(criteria.filter, "Sch:Category=Glo:Category");
    EXPECT_EQ(criteria.category, "Work");
    EXPECT_FALSE(criteria.includeFuture);
    EXPECT_EQ(store.GetConfiguration(engine::setting::ReportIncludeFutureOccurances), "1");

    // The next opening keeps the choices; Cancel empties the order and the filter.
    driver.start([] { ui::CallProcedure<reports::ReportParameters>(); });
    EXPECT_TRUE(checked("CategorySelected"));
    EXPECT_EQ(driver.shows("CategoryList"), "Work");
    EXPECT_TRUE(checked("OrderTaskType"));
    driver.press("CancelButton");
    EXPECT_TRUE(reports::StoredCriteria(*globals).cancelled());
}

TEST_F(ReportWindowsTest, TheCriteriaMakeTheOrderAndFilterOfEveryChoice) {
    using reports::ReportChoices;
    struct Case {
        ReportChoices choices;
        std::string order;
        std::string filter;
        bool future;
    };
    const Case cases[] = {
        {{"All", "All", "", "Date", 1, 2, true}, "Sch:KeyDate", "", false},
        {{"All", "Selected", "Work", "Category", 1, 2, false}, "Sch:KeyCategory", "Sch:Category=Glo:Category", false},
        {{"Selected", "All", "", "Description", 1, 2, true},
         "Sch:KeyTaskName",
         "Sch:Date>=GLO:DateFrom AND Sch:Date<=GLO:DateTo",
         true},
        {{"Selected", "Selected", "Work", "Category/Date", 1, 2, false},
         "Sch:KeyCategoryDate",
         "Sch:Category=Glo:Category AND Sch:Date>=GLO:DateFrom AND Sch:Date<=GLO:DateTo",
         false},
        {{"All", "All", "", "Adv. Warn", 0, 0, false}, "Sch:KeyAdvanced", "", false},
        {{"All", "All", "", "nonsense", 0, 0, false}, "Sch:KeyDate", "", false},
    };
    for (const Case& c : cases) {
        const reports::ReportCriteria criteria = reports::MakeReportCriteria(c.choices);
        EXPECT_EQ(criteria.order, c.order);
        EXPECT_EQ(criteria.filter, c.filter);
        EXPECT_EQ(criteria.includeFuture, c.future);
    }
    EXPECT_EQ(reports::WorkfileFilter("Sch:Category=Glo:Category AND Sch:Date>=GLO:DateFrom"),
              "SCW:CATEGORY=GLO:CATEGORY AND SCW:DATE>=GLO:DATEFROM");
    EXPECT_EQ(reports::DayHeading(ymd(2000, 3, 1)), "Wednesday March 1, 2000");
    EXPECT_EQ(reports::StatusWord(true, true), "Done");
    EXPECT_EQ(reports::StatusWord(true, false), "Off");
    EXPECT_EQ(reports::StatusWord(false, false), "");
}

TEST_F(ReportWindowsTest, ThePreviewQuestionsCancelEndsTheReportAndLeavesNoFileOpen) {
    driver.start("PrintContactList");
    ASSERT_NE(driver.window("ReportQuestion"), nullptr);
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Preview");
    driver.press("CancelButton");
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_EQ(ui::LogicalThreads::instance().count(), 0);
    EXPECT_TRUE(driver.dialogs().shown().empty());
}

TEST_F(ReportWindowsTest, TheChecklistWarnsOfAnOrderWithoutDatesAndTheTitleWindowsCancelPrintsNothing) {
    driver.start("PrintChecklistSchedule");
    driver.press("OrderTaskType");
    driver.answerMessage(ui::button::Ok, "does not contain a key by date");
    driver.press("OkButton");
    ASSERT_NE(driver.window("ReportQuestion"), nullptr);
    driver.press("CancelButton");
    EXPECT_EQ(driver.dialogs().pending(), 0u);

    driver.start("PrintToDoByPriority");
    driver.press("YesButton");
    ASSERT_NE(driver.window("SetReportTitle"), nullptr);
    driver.setEntry("ReportTitle", "Kept");
    driver.press("CancelButton");
    EXPECT_EQ(driver.window(), nullptr) << "no preview after the title was cancelled";
    EXPECT_EQ(std::string(runtime::text(globals->ReportTitle)), "Kept");
}

TEST_F(ReportWindowsTest, CancelDuringAReportAsksThenGoesOnOrPreviewsWhatWasRead) {
    for (int n = 0; n < 150; ++n)
        addTask(task("Once", ymd(2000, 3, 22) + n, hm(10, 0)), "Work", "Task " + std::to_string(n));
    std::map<bool, std::string> pages;
    for (const bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "Ignore" : "Yes");
        driver.start("PrintBriefSchedule");
        driver.press("DateAll");
        driver.press("OkButton");
        ASSERT_NE(driver.window("ReportQuestion"), nullptr);
        static_cast<QAbstractButton*>(driver.control("YesButton"))->click();
        // The progress window takes its rows a slice at a time: Cancel is pressed while it works.
        ASSERT_TRUE(workingWindow("PrintBriefSchedule"));
        auto* cancel = static_cast<QAbstractButton*>(driver.control("CancelButton"));
        ASSERT_NE(cancel, nullptr);
        driver.answerMessage(ui::button::Yes, "CANCEL this Report");
        driver.answerMessage(ignore ? 3 : 1, "Preview Report generated so far?");
        cancel->click();
        ASSERT_TRUE(driver.waitIdle());
        ASSERT_NE(driver.window(print::ReportPreviewProcedure), nullptr) << driver.problem();
        pages[ignore] = driver.shows("PageLabel");
        driver.press("CloseButton");
        EXPECT_EQ(driver.dialogs().pending(), 0u);
    }
    EXPECT_EQ(pages[true], "Page 1 of 3") << "Ignore goes on to the end";
    EXPECT_NE(pages[false], pages[true]) << "Yes previews the rows read so far";
}

// Escape in the progress window is its Cancel: it asks whether to cancel (No goes on to the preview) and, when the
// user is sure, whether to preview what was read so far (No stops with nothing shown); both questions default to
// No.
TEST_F(ReportWindowsTest, EscapeInTheProgressWindowAsksAsCancelDoes) {
    for (int n = 0; n < 150; ++n)
        addTask(task("Once", ymd(2000, 3, 22) + n, hm(10, 0)), "Work", "Task " + std::to_string(n));
    const struct {
        const char* label;
        bool sure;
        bool previewed;
    } cases[] = {{"not sure: the report goes on", false, true}, {"sure, no partial preview: it stops", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        driver.start("PrintBriefSchedule");
        driver.press("DateAll");
        driver.press("OkButton");
        ASSERT_NE(driver.window("ReportQuestion"), nullptr);
        static_cast<QAbstractButton*>(driver.control("YesButton"))->click();
        // The progress window takes its rows a slice at a time: Escape is pressed while it works.
        ASSERT_TRUE(workingWindow("PrintBriefSchedule"));
        EXPECT_EQ(driver.window()->Window()->windowTitle(), "Generating Report");
        const std::size_t shown = driver.dialogs().shown().size();
        driver.answerMessage(c.sure ? ui::button::Yes : ui::button::No, "CANCEL this Report");
        if (c.sure)
            driver.answerMessage(2, "Preview Report generated so far?");
        // Pressed where the keyboard has it, on the focused Cancel button, it reaches the window.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(driver.control("CancelButton"), &escape);
        ASSERT_TRUE(driver.waitIdle());
        ASSERT_EQ(driver.dialogs().shown().size(), shown + (c.sure ? 2 : 1)) << "Escape ended the report unasked";
        EXPECT_EQ(driver.dialogs().shown()[shown].title, "Question");
        EXPECT_EQ(driver.dialogs().shown()[shown].defaultButton, ui::button::No);
        if (c.sure) {
            EXPECT_EQ(driver.dialogs().shown()[shown + 1].defaultButton, 2)
                << "the partial preview's default is not No";
        }
        if (c.previewed) {
            ASSERT_NE(driver.window(print::ReportPreviewProcedure), nullptr) << driver.problem();
            EXPECT_EQ(driver.shows("PageLabel"), "Page 1 of 3");
            driver.press("CloseButton");
        }
        EXPECT_EQ(driver.window(), nullptr);
        EXPECT_EQ(driver.dialogs().pending(), 0u);
    }
}

// Work that cannot wait for the window's next event (a count of pages) hears Escape and the close box at once, as it
// hears Cancel: the report stops there, cancelled.
TEST_F(ReportWindowsTest, EscapeAndTheCloseBoxReachWorkThatRunsInOneGo) {
    const std::function<void(QWidget&)> presses[] = {[](QWidget& window) {
                                                         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape,
                                                                          Qt::NoModifier);
                                                         QCoreApplication::sendEvent(&window, &escape);
                                                     },
                                                     [](QWidget& window) {
                                                         QCloseEvent close;
                                                         QCoreApplication::sendEvent(&window, &close);
                                                     }};
    for (const auto& press : presses) {
        bool heard = false;
        auto outcome = reports::ReportProgress::Outcome::Completed;
        driver.start([&] {
            reports::ReportProgress progress(std::string(reports::CreateWorkfileProcedure), "Report Progress...", "",
                                             reports::RunnerTexts(), [&](reports::ReportProgress& window) {
                                                 press(*window.Window());
                                                 heard = window.cancelled();
                                                 return false;
                                             });
            static_cast<ui::WindowManager&>(progress).Run();
            outcome = progress.Result();
        });
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_TRUE(heard) << "the work did not hear the press";
        EXPECT_EQ(outcome, reports::ReportProgress::Outcome::Cancelled);
        EXPECT_EQ(driver.window(), nullptr);
    }
}

// The progress windows are wide enough to show their titles in the title bar and their texts whole: the forecast's
// "Processing Records" over "Creating future occurance information", and a CSV transfer's.
TEST_F(ReportWindowsTest, ProgressWindowsShowTheirTitlesAndTextsWhole) {
    const std::string title(reports::WorkfileProgressTitle);
    const std::string text(reports::CreatingWorkfileText);
    // Shown, and as small as it may be made.
    auto fits = [&](QWidget* window) {
        ASSERT_NE(window, nullptr);
        window->resize(window->minimumSize());
        QCoreApplication::sendPostedEvents();
        QFont bold = window->font();
        bold.setBold(true);
        // Beside the title, the bar holds an icon and three buttons, each about a line of it high.
        const QFontMetrics bar(bold);
        EXPECT_GE(window->width(), bar.horizontalAdvance(QString::fromStdString(title)) + 4 * bar.height())
            << "no room for the title";
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel* l) { return l->text() == QString::fromStdString(text); });
        ASSERT_NE(label, labels.end());
        EXPECT_GE((*label)->width(), (*label)->fontMetrics().horizontalAdvance((*label)->text())) << "the text is cut";
    };
    // Looked at from the report's first slice of work, while the window is open.
    bool looked = false;
    driver.start([&] {
        reports::ReportProgress progress(std::string(reports::CreateWorkfileProcedure), title, text,
                                         reports::RunnerTexts(), [&](reports::ReportProgress& window) {
                                             fits(window.Window());
                                             looked = true;
                                             return false;
                                         });
        static_cast<ui::WindowManager&>(progress).Run();
    });
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_TRUE(looked);
    EXPECT_EQ(driver.window(), nullptr);

    ui::ProgressWindow transfer(title, text, nullptr);
    QWidget* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QString::fromStdString(title))
            shown = widget;
    fits(shown);
}

} // namespace

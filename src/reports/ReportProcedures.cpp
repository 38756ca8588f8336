/*
 * Runs the schedule, to-do, contact and category reports and registers each under its procedure
 * name. A report collects its choices, builds a FileReader from a key, a filter and a function
 * that makes one row from a record, and passes it with a matching layout to RunRows or
 * PreviewRows. The procedures and the windows they call share the thread's globals and record
 * buffers as well as GlobalRequest and GlobalResponse, so results are copied out before the next
 * step can change them. Where a report can stop early, the response is first set to cancelled, and
 * it becomes completed only when the run ends as Shown.
 */
#include "reports/ReportProcedures.h"

#include "data/ThreadFiles.h"
#include "reports/ReportCriteria.h"
#include "reports/ReportLayouts.h"
#include "reports/ReportParameters.h"
#include "reports/ReportQuestion.h"
#include "reports/ReportRunner.h"
#include "reports/ScheduleWorkfile.h"
#include "reports/SetReportTitle.h"
#include "runtime/FixedText.h"
#include "ui/Dialogs.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"

#include <algorithm>
#include <cctype>

namespace reports {

namespace {

using data::QvFileSet;

// The report's own copies of the values its filter names, so a report started meanwhile cannot change them.
struct FilterValues {
    std::string category;
    std::int32_t dateFrom = 0;
    std::int32_t dateTo = 0;

    // Passes pointers, not copies, so the struct has to outlive the reader that evaluates the
    // filter. The callers therefore declare it before the reader.
    void bind(runtime::ExpressionBindings& bindings) const {
        bindings.bind("GLO:Category", &category);
        bindings.bind("GLO:DateFrom", &dateFrom);
        bindings.bind("GLO:DateTo", &dateTo);
    }
};

// Copies the picture when the report starts, so its rows are written alike even if the setting
// changes meanwhile.
DateWriter dateWriter(QvFileSet& files) {
    return DateWriter{std::string(runtime::text(files.globals().GLO.DateFormat))};
}

// Overwrites whatever response the windows called on the way left behind, so the caller sees the
// outcome of the report itself.
void ensureGlobalResponse(bool completed) {
    ui::GlobalResponse() = completed ? ui::RequestCompleted : ui::RequestCancelled;
}

// The forecast of the range printed in the report's form, then the work file removed whatever happened.
void workfileReport(QvFileSet& files, const ReportCriteria& criteria, bool checklist,
                    const print::ReportDisplayStrings& texts) {
    // The work file goes through a fixed order: Open and Step inside the progress window, Finish,
    // reading by the report, then Remove.
    ScheduleWorkfile work(files, criteria.dateFrom, criteria.dateTo);
    bool opened = false;
    ReportProgress progress(std::string(CreateWorkfileProcedure), std::string(WorkfileProgressTitle),
                            std::string(CreatingWorkfileText), texts, [&](ReportProgress& window) {
                                // The window calls this function again for as long as it returns
                                // true. The first call also opens the work file; if that fails,
                                // opened stays false and the false result ends the building.
                                if (!opened) {
                                    if (!work.Open())
                                        return false;
                                    opened = true;
                                }
                                // One slice of work per call lets the window take control in
                                // between and show the new percentage.
                                const bool more = work.Step(RowsPerSlice);
                                window.setPercent(work.Percent());
                                return more;
                            });
    static_cast<ui::WindowManager&>(progress).Run();
    // Runs after a cancelled or failed build too, and before the reader below starts on the work
    // file.
    work.Finish();
    bool shown = false;
    // Both tests are needed: an Open that failed also ends the building by returning false, so the
    // outcome alone does not show that there is a file to read.
    if (opened && progress.Result() == ReportProgress::Outcome::Completed) {
        const int answer = AskPreview(texts);
        if (answer != ui::button::Cancel) {
            const FilterValues values{criteria.category, criteria.dateFrom, criteria.dateTo};
            const DateWriter date = dateWriter(files);
            // The criteria are worded for the schedule file, so both the key and the filter are
            // converted for the work file. The two functions refer to values, date and checklist
            // in this scope, which have to stay alive until the rows are done.
            FileReader<data::SCHEDULEWORKFILE> reader(
                files, WorkfileKeyOfOrder(criteria.order), WorkfileFilter(criteria.filter),
                [&](const data::SCHEDULEWORKFILE& task, const runtime::DataFile&, print::ReportRow& row) {
                    checklist ? ChecklistRow(task, row) : BriefRow(task, date, row);
                },
                [&](runtime::ExpressionBindings& bindings) { values.bind(bindings); });
            // Yes turns the preview on; an answer that is neither Yes nor Cancel runs the report
            // with it off.
            shown = RunRows(checklist ? PrintChecklistScheduleWorkfileProcedure : PrintBriefScheduleWorkfileProcedure,
                            checklist ? ChecklistLayout(ChecklistWorkfileTitle) : BriefLayout(BriefWorkfileTitle),
                            reader, answer == ui::button::Yes, texts) == ReportEnd::Shown;
        }
    }
    // The reader went out of scope with the block above, so it no longer exists when its file is
    // removed. This line is also reached after a cancelled build or a cancelled question.
    work.Remove();
    ensureGlobalResponse(shown);
}

// The schedule reports that ask for their criteria: brief, checklist and custom.
enum class ScheduleForm { Brief, Checklist, Custom };

// Asks for the criteria, then either hands over to the work file report or reads the schedule file
// directly. The three forms share these steps and differ only in row, layout, the checklist's
// warning and the handling of future runs.
void scheduleReport(ScheduleForm form, std::string_view procedure) {
    const print::ReportDisplayStrings texts = RunnerTexts();
    QvFileSet& files = data::ThreadFiles();
    ensureGlobalResponse(false);
    ui::CallProcedure<ReportParameters>();
    // The criteria are taken from the globals right after the window ends, and the rest of the
    // report uses this local object.
    const ReportCriteria criteria = StoredCriteria(files.globals());
    if (criteria.cancelled())
        return;
    if (form == ScheduleForm::Checklist) {
        // Raised to upper case in a copy, so that an order containing "Date" or "date" is found as
        // well, while criteria.order keeps its spelling for the key lookup. The unsigned char
        // parameter matters because toupper is undefined for negative values.
        std::string order = criteria.order;
        std::transform(order.begin(), order.end(), order.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        // The checklist starts a page for each day, so rows in another order can spread one day
        // over several pages. This is only a warning, and the report goes on.
        if (order.find("DATE") == std::string::npos)
            ui::dialogs().message(DateOrderWarning, DateOrderWarningTitle, ui::Icon::Exclamation);
    }
    // The custom report reads the schedule file even when future runs were asked for.
    if (criteria.includeFuture && form != ScheduleForm::Custom) {
        workfileReport(files, criteria, form == ScheduleForm::Checklist, texts);
        return;
    }
    const int answer = AskPreview(texts);
    if (answer == ui::button::Cancel)
        return;
    const FilterValues values{criteria.category, criteria.dateFrom, criteria.dateTo};
    const DateWriter date = dateWriter(files);
    // The criteria's filter is used as it is here, since it is worded for this file.
    FileReader<data::SCHEDULE> reader(
        files, ScheduleKeyOfOrder(criteria.order), criteria.filter,
        [&](const data::SCHEDULE& task, const runtime::DataFile& file, print::ReportRow& row) {
            switch (form) {
            case ScheduleForm::Brief:
                BriefRow(task, date, row);
                break;
            case ScheduleForm::Checklist:
                ChecklistRow(task, row);
                break;
            case ScheduleForm::Custom:
                // The message is a memo, not part of the record, so it is fetched from the file
                // while the reader stands on this task.
                CustomRow(task, file.memo(0), date, row);
                break;
            }
        },
        [&](runtime::ExpressionBindings& bindings) { values.bind(bindings); });
    // Has to go with the row function chosen in the switch above: fields are matched to row
    // entries by position, so a mixed pair would print values under the wrong headings.
    const print::ReportLayout layout = form == ScheduleForm::Brief       ? BriefLayout(BriefTitle)
                                       : form == ScheduleForm::Checklist ? ChecklistLayout(ChecklistTitle)
                                                                         : CustomLayout();
    ensureGlobalResponse(RunRows(procedure, layout, reader, answer == ui::button::Yes, texts) == ReportEnd::Shown);
}

// Picks a category with the task categories' pick list into the thread's CATEGORIES buffer; false when cancelled.
bool selectCategory(QvFileSet& files, std::string& category) {
    // The response is set to cancelled before the call, so a pick list that ends without setting
    // it counts as cancelled. A call that returns false is treated the same way.
    ui::GlobalRequest() = ui::SelectRecord;
    ui::GlobalResponse() = ui::RequestCancelled;
    if (!ui::ProcedureRegistry::global().call(SelectCategoriesProcedure) ||
        ui::GlobalResponse() != ui::RequestCompleted)
        return false;
    // Copied out at once because the buffer is shared by the whole thread and a later window may
    // load another category into it.
    category = std::string(runtime::text(files.record<data::CATEGORIES>().Category));
    return true;
}

// The to-do lists' title: ReportTitle primed, then edited; false when the title window was cancelled.
bool askTitle(QvFileSet& files, std::string_view primed, std::string& title) {
    // ReportTitle carries the text both ways: the primed title goes into the window through it and
    // the edited one comes back.
    runtime::setText(files.globals().ReportTitle, primed);
    ui::GlobalRequest() = ui::SelectRecord;
    ui::CallProcedure<SetReportTitle>();
    // Only a cancelled response stops the report. An emptied title is accepted, and the callers
    // then put their own in its place.
    if (ui::GlobalResponse() == ui::RequestCancelled)
        return false;
    title = std::string(runtime::text(files.globals().ReportTitle));
    return true;
}

} // namespace

void PrintBriefSchedule() {
    scheduleReport(ScheduleForm::Brief, PrintBriefScheduleProcedure);
}

void PrintChecklistSchedule() {
    scheduleReport(ScheduleForm::Checklist, PrintChecklistScheduleProcedure);
}

void PrintSchedule() {
    scheduleReport(ScheduleForm::Custom, PrintScheduleProcedure);
}

// Asks about the preview first and the title second; cancelling either one leaves the response at
// cancelled and prints nothing.
void PrintToDoByPriority() {
    const print::ReportDisplayStrings texts = RunnerTexts();
    QvFileSet& files = data::ThreadFiles();
    ensureGlobalResponse(false);
    const int answer = AskPreview(texts);
    if (answer == ui::button::Cancel)
        return;
    std::string title;
    if (!askTitle(files, "", title))
        return;
    const DateWriter date = dateWriter(files);
    FileReader<data::TODO> reader(files, data::TODO::KeyPriority, "",
                                  [&](const data::TODO& item, const runtime::DataFile& file, print::ReportRow& row) {
                                      ToDoRow(item, std::string(runtime::clip(file.memo(0))), date, row);
                                  });
    // The fallback applies when the title came back empty.
    const auto layout = ToDoLayout(title.empty() ? ToDoByPriorityTitle : std::string_view(title));
    ensureGlobalResponse(RunRows(PrintToDoByPriorityProcedure, layout, reader, answer == ui::button::Yes, texts) ==
                         ReportEnd::Shown);
}

// The category has to be picked first, because the primed title is made from it. Cancelling the
// pick list, the preview question or the title window ends the report.
void PrintToDoByCategory() {
    const print::ReportDisplayStrings texts = RunnerTexts();
    QvFileSet& files = data::ThreadFiles();
    ensureGlobalResponse(false);
    // Primes the same buffer field in which the pick list leaves its choice, so this has to come
    // before selectCategory.
    runtime::setText(files.record<data::CATEGORIES>().Category, DefaultToDoCategory);
    std::string category;
    if (!selectCategory(files, category))
        return;
    const int answer = AskPreview(texts);
    if (answer == ui::button::Cancel)
        return;
    // Used twice, as the title offered for editing and as the one printed if the user empties it.
    // The category "Home" gives "To Do List - Home".
    const std::string heading = std::string(ToDoCategoryTitlePrefix) + category;
    std::string title;
    if (!askTitle(files, heading, title))
        return;
    const DateWriter date = dateWriter(files);
    // Upper case on both sides makes "Home" match "HOME". CAT:Category is bound to the local copy,
    // so the filter does not depend on the shared categories buffer while the rows are read.
    FileReader<data::TODO> reader(
        files, data::TODO::KeyCategory, "UPPER(TDO:Category) = UPPER(CAT:Category)",
        [&](const data::TODO& item, const runtime::DataFile& file, print::ReportRow& row) {
            // Memo 0 holds the notes and memo 1 the resolution; both are printed in the one notes
            // field.
            ToDoRow(item, NotesWithResolution(file.memo(0), file.memo(1)), date, row);
        },
        [&](runtime::ExpressionBindings& bindings) { bindings.bind("CAT:Category", &category); });
    const auto layout = ToDoLayout(title.empty() ? std::string_view(heading) : std::string_view(title));
    ensureGlobalResponse(RunRows(PrintToDoByCategoryProcedure, layout, reader, answer == ui::button::Yes, texts) ==
                         ReportEnd::Shown);
}

void PrintContactList() {
    const print::ReportDisplayStrings texts = RunnerTexts();
    QvFileSet& files = data::ThreadFiles();
    ensureGlobalResponse(false);
    const int answer = AskPreview(texts);
    if (answer == ui::button::Cancel)
        return;
    // The key puts the contacts in category order. The row needs nothing but the record, so the
    // function captures nothing.
    FileReader<data::CONTACT> reader(files, data::CONTACT::KeyCategory, "",
                                     [](const data::CONTACT& contact, const runtime::DataFile&, print::ReportRow& row) {
                                         ContactRow(contact, row);
                                     });
    ensureGlobalResponse(RunRows(PrintContactListProcedure, ContactLayout(), reader, answer == ui::button::Yes,
                                 texts) == ReportEnd::Shown);
}

namespace {

// Shared by the two full task lists, which differ only in the key that orders them. It asks no
// question before going to the preview, so the response is set just once, from the result.
void allTasks(int key, std::string_view procedure) {
    QvFileSet& files = data::ThreadFiles();
    const DateWriter date = dateWriter(files);
    FileReader<data::SCHEDULE> reader(files, key, "",
                                      [&](const data::SCHEDULE& task, const runtime::DataFile& file,
                                          print::ReportRow& row) { TaskListRow(task, file.memo(0), date, row); });
    ensureGlobalResponse(PreviewRows(procedure, TaskListLayout(), reader) == ReportEnd::Shown);
}

} // namespace

void PrintSCHAllDateOrder() {
    allTasks(data::SCHEDULE::KeyDate, PrintSCHAllDateOrderProcedure);
}

void PrintSCHAllCategoryOrder() {
    allTasks(data::SCHEDULE::KeyCategory, PrintSCHAllCategoryOrderProcedure);
}

// Takes its rows through a key range instead of a filter expression, and goes to the preview
// without asking.
void PrintSCHOneCategory() {
    QvFileSet& files = data::ThreadFiles();
    ensureGlobalResponse(false);
    std::string category;
    if (!selectCategory(files, category))
        return;
    const DateWriter date = dateWriter(files);
    FileReader<data::SCHEDULE> reader(files, data::SCHEDULE::KeyCategoryDate, "",
                                      [&](const data::SCHEDULE& task, const runtime::DataFile&, print::ReportRow& row) {
                                          OneCategoryRow(task, date, row);
                                      });
    // Holds the first field of the key at the chosen category, so the rows come from that category
    // alone, in the order of the rest of the key. It has to be set before PreviewRows starts
    // reading.
    reader.SetRange(1, [&](data::SCHEDULE& task) { runtime::setText(task.Category, category); });
    ensureGlobalResponse(PreviewRows(PrintSCHOneCategoryProcedure, OneCategoryLayout(category), reader) ==
                         ReportEnd::Shown);
}

// Asks for nothing and so has no early return: the response is set once, from the way the preview
// ended.
void PrintCATKeyCategory() {
    QvFileSet& files = data::ThreadFiles();
    FileReader<data::CATEGORIES> reader(files, data::CATEGORIES::KeyCategory, "",
                                        [](const data::CATEGORIES& category, const runtime::DataFile&,
                                           print::ReportRow& row) { CategoryRow(category, row); });
    ensureGlobalResponse(PreviewRows(PrintCATKeyCategoryProcedure, CategoryLayout(), reader) == ReportEnd::Shown);
}

namespace {

// Nothing refers to this array by name; its entries take effect by being constructed during static
// initialization. A new report needs a row here before it can be called through the registry by
// its procedure name.
const ui::ProcedureRegistration registrations[] = {
    {PrintBriefScheduleProcedure, &PrintBriefSchedule},
    {PrintChecklistScheduleProcedure, &PrintChecklistSchedule},
    {PrintToDoByPriorityProcedure, &PrintToDoByPriority},
    {PrintToDoByCategoryProcedure, &PrintToDoByCategory},
    {PrintContactListProcedure, &PrintContactList},
    {PrintScheduleProcedure, &PrintSchedule},
    {PrintSCHAllDateOrderProcedure, &PrintSCHAllDateOrder},
    {PrintSCHAllCategoryOrderProcedure, &PrintSCHAllCategoryOrder},
    {PrintSCHOneCategoryProcedure, &PrintSCHOneCategory},
    {PrintCATKeyCategoryProcedure, &PrintCATKeyCategory},
};

} // namespace

} // namespace reports

// Every report of the Reports menu run as a user runs it, on a data folder with a few tasks, to-do items, contacts
// and categories: its windows answered, its preview saved as PDF and read back with pdftotext. Each report must
// show its title and column captions, its rows in key order (rows a key leaves out absent), the status words, one
// page per day in the checklists, and the page number at the foot of every page.

#include "ReportDataFixture.h"

#include "print/ReportPreview.h"
#include "reports/ReportProcedures.h"
#include "support/PdfText.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/WindowManager.h"

#include <QAbstractItemView>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>

namespace {

using testsupport::pagesOf;
using testsupport::pdfText;

using enginetest::every;
using enginetest::hm;
using enginetest::task;
using enginetest::ymd;

// The text as written, with the ligatures the PDF's font draws spelled out again.
std::string unligated(std::string text) {
    // Expected texts such as "Office jobs" and "Off" are in plain letters, so a search would miss
    // them where the font joins letters into one glyph.
    const std::pair<const char*, const char*> ligatures[] = {{"\xEF\xAC\x80", "ff"},
                                                             {"\xEF\xAC\x81", "fi"},
                                                             {"\xEF\xAC\x82", "fl"},
                                                             {"\xEF\xAC\x83", "ffi"},
                                                             {"\xEF\xAC\x84", "ffl"}};
    // The search resumes where the replacement was made. The letters put in hold no ligature, so
    // each pass moves on and the loop ends.
    for (const auto& [glyph, letters] : ligatures)
        for (std::size_t at = text.find(glyph); at != std::string::npos; at = text.find(glyph, at))
            text.replace(at, std::strlen(glyph), letters);
    return text;
}

// The category the task categories' pick list answers in these tests, where that list is not linked.
std::string pickedCategory = "Work";

// The constructor lays down the rows and run() drives one report over them. A test that needs more
// rows adds them before it calls run().
class ReportPdfTest : public reportstest::ReportDataTest {
protected:
    ReportPdfTest() {
        auto& registry = ui::ProcedureRegistry::global();
        // The registry is global and outlives each test, so the procedure is added only if the
        // name is still free. Where the name is already registered, that procedure is used and the
        // tests answer its window instead.
        if (!registry.has(reports::SelectCategoriesProcedure))
            registry.add(reports::SelectCategoriesProcedure, [] {
                // Written to the record of the calling thread's file set, where the report looks,
                // not to the fixture's own files. The name is read at the time of the call, so a
                // test can change pickedCategory beforehand.
                runtime::setText(data::ThreadFiles().record<data::CATEGORIES>().Category, pickedCategory);
                ui::GlobalResponse() = ui::RequestCompleted;
            });
        // In key order these are rows 0, 1 and 2 of the pick list; pickWork counts on Work being
        // row 2.
        for (const char* name : {"Home", "Hot Key", "Work"})
            addCategory(name);
        // Tasks, to-do items and contacts are inserted out of order (March 22, 23, then 10;
        // priorities 2, 1, 3; Brown before Adams), so a report that printed in order of entry
        // would fail.
        addTask(task("Once", ymd(2000, 3, 22), hm(10, 0)), "Work", "Backup office", "Take the tapes home");
        data::SCHEDULE anna = task("Once", ymd(2000, 3, 23), hm(9, 0));
        // Disabled but not completed is what prints as "Off"; the old task below has both flags
        // and prints as "Done".
        anna.Disabled = 1;
        addTask(anna, "Home", "Call Anna");
        data::SCHEDULE old = task("Once", ymd(2000, 3, 10), hm(8, 0));
        old.Disabled = 1;
        old.Completed = 1;
        addTask(old, "Work", "Old report");
        // A task without a date or time. The reports in date order are expected to leave it out,
        // while the one in category order must show it.
        addTask(task("Once", 0, 0), "Hot Key", "Hot Key 1");
        // The one repeating task: with a range ending March 31, a forecast adds a single run, on
        // March 24 + 7 = March 31.
        addTask(every(1, "week(s)", ymd(2000, 3, 24), hm(10, 0)), "Work", "Weekly review");
        addToDo(2, "Work", "File taxes", true, ymd(2000, 3, 20), "Receipts in the drawer", "Sent on time");
        addToDo(1, "Home", "Paint fence", false, 0, "Blue paint", "");
        addToDo(3, "Work", "Order paper", false, 0, "Ask for A4", "");
        addContact("Brown", "Anna", "Acme Ltd", "Friends", "555-0101");
        addContact("Adams", "Bob", "Zeta Corp", "Business", "555-0202");
    }

    // Starts the report, answers its windows, saves the preview as PDF and answers the PDF's text.
    std::string run(const std::string& procedure, const std::function<void()>& answer) {
        // Named after the procedure so that a test can open the file again for word positions. Two
        // cases with the same procedure write to the same path, one after the other.
        const auto pdf = folder / (procedure + ".pdf");
        EXPECT_GT(driver.start(procedure), 0);
        answer();
        // The checks here are EXPECT because a function that returns a value cannot use ASSERT;
        // after a failure the remaining steps still run.
        EXPECT_NE(driver.window(print::ReportPreviewProcedure), nullptr)
            << procedure << ": no preview. " << driver.problem();
        // The file name has to be waiting before Save is pressed, as the save dialog is answered
        // from it.
        driver.dialogs().answerFile(pdf.string());
        EXPECT_TRUE(driver.press("SaveButton")) << driver.problem();
        EXPECT_TRUE(driver.press("CloseButton")) << driver.problem();
        EXPECT_EQ(driver.window(), nullptr) << procedure << " stayed open";
        // front() is evaluated only when the check fails, that is, when the list has an entry.
        EXPECT_TRUE(driver.dialogs().unexpected().empty()) << driver.dialogs().unexpected().front();
        return unligated(pdfText(pdf));
    }
};

// One run of a report with what its text must and must not hold. Several cases can share a
// procedure and differ only in how its windows are answered.
struct PdfCase {
    // Shown in failure messages only; the report is chosen by the procedure.
    std::string name;
    std::string procedure;
    std::function<void(ui::WindowTestDriver&)> answer;
    std::vector<std::string> inOrder; // each found after the one before
    // Looked for in the whole text, not just after the last expected string.
    std::vector<std::string> absent;
    // The exact number of pages, or -1 where the count is not checked; the footers are checked
    // either way.
    int pages;
    std::vector<std::string> onEveryPage = {};
};

// Work, in the task categories' pick list when it is linked (the categories are Home, Hot Key and Work).
void pickWork(ui::WindowTestDriver& d) {
    // Without this window the category has already been set by the procedure registered in the
    // fixture, and there is nothing to press.
    if (!d.window(reports::SelectCategoriesProcedure))
        return;
    // Rows count from 0, so 2 is the third category. Another category sorting before Work would
    // shift it.
    d.pickRow("List", 2);
    d.press("SelectButton");
}

// Accepts the criteria window as it opens, then answers Yes to the preview question. The to-do
// reports ask in the other order: the preview first, then the title.
void proceed(ui::WindowTestDriver& d) {
    d.press("OkButton");
    d.press("YesButton");
}

void future(ui::WindowTestDriver& d) {
    // The window opens with the choices of the report before.
    d.press("DateSelected");
    // The date entries are disabled until a date range is chosen, hence the press before them.
    d.setEntry("DateFrom", "3/1/2000");
    d.setEntry("DateTo", "3/31/2000");
    // A press toggles the check box, so pressing it when an earlier case has left it ticked would
    // turn the forecast off.
    if (d.value("IncludeFuture") != "1")
        d.press("IncludeFuture");
    d.press("OkButton");
    d.press("YesButton");
}

// The cases run one after another on the same folder, and the criteria window keeps its last
// choices, so their order can matter: ChecklistByDate expects four pages and stands before the
// future cases. Its pages are the four task days, March 10, 22, 23 and 24; the forecast adds March
// 31 for a fifth. The next weekly run would be April 7, past DateTo, so "April" must be absent,
// and so must 3/17/2000, a week before the weekly task starts. A string listed twice has to be
// found twice.
const std::vector<PdfCase> Cases = {
    {"BriefByDate",
     "PrintBriefSchedule",
     proceed,
     {"Schedule in Brief", "Date", "Time", "Category", "Description", "Done", "3/10/2000", "Work", "Old report", "Done",
      "3/22/2000", "Backup office", "3/23/2000", "Home", "Call Anna", "Off", "3/24/2000", "Weekly review", "Page 1"},
     {"Hot Key 1"},
     1},
    {"ChecklistByDate",
     "PrintChecklistSchedule",
     proceed,
     {"Friday March 10, 2000", "Old report", "Done", "Page 1", "Wednesday March 22, 2000", "Backup office", "Page 2",
      "Thursday March 23, 2000", "Call Anna", "Off", "Page 3", "Friday March 24, 2000", "Weekly review", "Page 4"},
     {"Hot Key 1"},
     4,
     {"Schedule", "Actual Start", "Actual End", "Initials"}},
    {"ChecklistForecast",
     "PrintChecklistSchedule",
     future,
     {"Complete Schedule", "Friday March 10, 2000", "Old report", "Wednesday March 22, 2000", "Backup office",
      "Thursday March 23, 2000", "Call Anna", "Friday March 24, 2000", "Weekly review", "Friday March 31, 2000",
      "Weekly review", "Page 5"},
     {"Hot Key 1", "April"},
     5},
    {"BriefForecast",
     "PrintBriefSchedule",
     future,
     {"Complete Schedule in Brief", "3/10/2000", "Old report", "3/22/2000", "3/23/2000", "3/24/2000", "Weekly review",
      "3/31/2000", "Weekly review", "Page 1"},
     {"Hot Key 1", "3/17/2000"},
     1},
    {"ToDoByPriority",
     "PrintToDoByPriority",
     [](ui::WindowTestDriver& d) {
         // Yes answers the preview question; OK then accepts the title offered by the window that
         // follows.
         d.press("YesButton");
         d.press("OkButton");
     },
     {"To Do List - By Priority", "Priority", "Category", "To Do", "Done", "1", "Home", "Paint fence", "Blue paint",
      "2", "Work", "File taxes", "Yes 3/20/2000", "Receipts in the drawer", "3", "Order paper", "Page 1"},
     {"Sent on time"},
     1},
    {"ToDoByCategory",
     "PrintToDoByCategory",
     [](ui::WindowTestDriver& d) {
         // The category comes first, since both the rows and the offered title, "To Do List -
         // Work", depend on it.
         pickWork(d);
         d.press("YesButton");
         d.press("OkButton");
     },
     {"To Do List - Work", "File taxes", "Receipts in the drawer", "Sent on time", "Order paper", "Ask for A4"},
     {"Paint fence"},
     1},
    {"ToDoByCategoryTitled",
     "PrintToDoByCategory",
     [](ui::WindowTestDriver& d) {
         pickWork(d);
         d.press("YesButton");
         // Replaces the offered title, which the case then expects to be absent.
         d.setEntry("ReportTitle", "Office jobs");
         d.press("OkButton");
     },
     {"Office jobs", "File taxes", "Order paper"},
     {"To Do List - Work", "Paint fence"},
     1},
    {"Contacts",
     "PrintContactList",
     [](ui::WindowTestDriver& d) { d.press("YesButton"); },
     {"Report the Contact File",
      "Last Name",
      "First Name",
      "Address Line 1",
      "Postal Code",
      "Work/Day Phone",
      "Home/Evening Phone",
      "Fax",
      "Other Phone",
      "Email",
      "Web Site",
      "Contact Category",
      "Adams",
      "Bob",
      "1 Adams Street",
      "555-0202",
      "Business",
      "Brown",
      "Anna",
      "555-0101",
      "Friends",
      "Page 1"},
     {"Acme", "Zeta"},
     1},
    {"Custom",
     "PrintSchedule",
     proceed,
     {"Schedule - Custom Report", "Old report", "Backup office", "Take the tapes home", "Call Anna", "Disabled: Yes",
      "Page 1", "Weekly review", "Schedule Type: Custom", "Every: 1", "Every Type: week(s)", "Page 2"},
     {"Hot Key 1"},
     2},
    {"AllInDateOrder",
     "PrintSCHAllDateOrder",
     [](ui::WindowTestDriver&) {},
     {"Schedule", "Task Type: Display Message", "Old report", "Disabled: Yes", "Backup office",
      "Message:", "Take the tapes home", "Call Anna", "Weekly review", "Page"},
     {"Hot Key 1"},
     -1},
    {"AllInCategoryOrder",
     "PrintSCHAllCategoryOrder",
     [](ui::WindowTestDriver&) {},
     {"Call Anna", "Hot Key 1", "Backup office", "Page"},
     {},
     -1},
    {"OneCategory",
     "PrintSCHOneCategory",
     pickWork,
     {"Category: Work", "Date", "Time", "Description", "3/10/2000", "Old report", "3/22/2000", "Backup office",
      "3/24/2000", "Weekly review", "Page 1"},
     {"Call Anna", "Hot Key 1"},
     1},
    {"Categories",
     "PrintCATKeyCategory",
     [](ui::WindowTestDriver&) {},
     {"Category List", "Category", "Home", "Hot Key", "Work", "Page 1"},
     {},
     1},
};

TEST_F(ReportPdfTest, EveryReportPrintsItsRowsInOrderWithPagesNumbered) {
    for (const PdfCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const std::string text = run(c.procedure, [&] { c.answer(driver); });
        // Where the next search starts. It only moves forward, which turns a list of finds into a
        // check of order.
        std::size_t at = 0;
        for (const std::string& expected : c.inOrder) {
            const std::size_t found = text.find(expected, at);
            // Stops the whole test, later cases included, because a search from a failed position
            // would mean nothing.
            ASSERT_NE(found, std::string::npos) << "\"" << expected << "\" missing or out of order in:\n" << text;
            // Moves past the match so that a repeated string needs a second occurrence: in
            // BriefByDate the first "Done" is the caption and the second the status of "Old
            // report".
            at = found + expected.size();
        }
        for (const std::string& missing : c.absent)
            EXPECT_EQ(text.find(missing), std::string::npos) << missing << " in:\n" << text;
        const std::vector<std::string> pages = pagesOf(text);
        // Skips the count for cases that give -1.
        if (c.pages > 0) {
            EXPECT_EQ(int(pages.size()), c.pages) << text;
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // Ends up as the page's last line with something other than spaces, so blank lines
            // below the footer do not hide it.
            std::string last;
            std::istringstream lines(pages[p]);
            for (std::string line; std::getline(lines, line);)
                if (line.find_first_not_of(' ') != std::string::npos)
                    last = line;
            // The index starts at 0 and the printed numbers at 1: pages[0] must end in "Page 1".
            EXPECT_NE(last.find("Page " + std::to_string(p + 1)), std::string::npos)
                << "page " << p + 1 << ": " << last;
            for (const std::string& each : c.onEveryPage)
                EXPECT_NE(pages[p].find(each), std::string::npos) << each << " on page " << p + 1;
        }
    }
}

TEST_F(ReportPdfTest, YearOnlyPrintsEachDatesYear) {
    // Takes the place of the fixture's format, and has to be set before the report starts.
    runtime::setText(globals->GLO.DateFormat, "n4b");
    const std::string text = run("PrintBriefSchedule", [&] { proceed(driver); });
    std::size_t at = 0;
    for (const char* expected : {"2000", "Old report", "2000", "Backup office", "2000", "Call Anna"}) {
        // The search goes on from the start of the last match, not its end. That is enough here
        // because neighbouring entries differ: after "Old report" the next "2000" can only be a
        // later one.
        at = text.find(expected, at);
        ASSERT_NE(at, std::string::npos) << expected << " in:\n" << text;
    }
    EXPECT_EQ(text.find("3/22/2000"), std::string::npos) << text;
    EXPECT_EQ(text.find("72768"), std::string::npos) << "the day's number" << text;
}

TEST_F(ReportPdfTest, ACustomReportsMessageOfTwoLinesPushesWhatFollowsDown) {
    // Dated after the other one-time tasks, with a path so that there is a line to print below the
    // message.
    data::SCHEDULE noted = task("Once", ymd(2000, 3, 25), hm(11, 0));
    runtime::setText(noted.Path, "/srv/jobs");
    // "Quarterly" and "Secondline" each occur once and hold no space, so each can be found as a
    // single word and marks its own line of the message.
    addTask(noted, "Work", "Noted job", "Quarterly figures first\r\nSecondline details");
    // The text is not needed here; the call is made for the PDF it leaves in the folder.
    run("PrintSchedule", [&] { proceed(driver); });
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(folder / "PrintSchedule.pdf");
    // Answers the first word with exactly this text; page 0 means any page.
    auto find = [&](std::string_view text, int page = 0) {
        return std::find_if(words.begin(), words.end(), [&](const testsupport::PdfWord& w) {
            return w.text == text && (page == 0 || w.page == page);
        });
    };
    const auto second = find("Secondline");
    ASSERT_NE(second, words.end());
    // Looked for on the second line's page only, because heights on different pages cannot be
    // compared.
    const auto first = find("Quarterly", second->page);
    ASSERT_NE(first, words.end());
    // The y values grow down the page, so the larger yMin is the lower line.
    EXPECT_GT(second->yMin, first->yMin) << "the message's second line stands under its first";
    // The task's own Path line comes right after its message, below the second line.
    const auto path = std::find_if(words.begin(), words.end(), [&](const testsupport::PdfWord& w) {
        return w.page == second->page && w.text == "/srv/jobs";
    });
    ASSERT_NE(path, words.end());
    // Allows one unit of overlap, since the boxes of adjoining lines may touch.
    EXPECT_GE(path->yMin, second->yMax - 1) << "Path prints over the message";
    // Nothing on the page prints over anything else: no two words share a place.
    for (auto a = words.begin(); a != words.end(); ++a)
        for (auto b = a + 1; b != words.end(); ++b) {
            // Words on different pages may share coordinates without meeting.
            if (a->page != b->page)
                continue;
            // The width two boxes share, negative when there is a gap. With x 10..50 and 45..80 it
            // is 50 - 45 = 5.
            const double across = std::min(a->xMax, b->xMax) - std::max(a->xMin, b->xMin);
            const double down = std::min(a->yMax, b->yMax) - std::max(a->yMin, b->yMin);
            const double height = std::min(a->yMax - a->yMin, b->yMax - b->yMin);
            // Both directions must overlap, and vertically by more than half the lower box. With y
            // 100..112 and 104..116 the shared height is 8, over half of 12, so words 5 units into
            // each other would fail; boxes that merely touch pass.
            EXPECT_FALSE(across > 0.5 && down > height / 2) << "\"" << a->text << "\" over \"" << b->text << "\"";
        }
}

// Every report of the Reports menu over a task, a to-do item, a contact and a category whose text fields are full
// of the widest letter, W, to the last character they hold. Read back with pdftotext: every word stands inside its
// page and no two words print over each other; every W of the fields bound is printed (a value wraps inside its
// column or band, never cut off or run into the next); every heading stands whole on one line.
TEST_F(ReportPdfTest, TheWidestValuesPrintWholeInsideThePageWithoutOverlap) {
    const auto W = [](std::size_t n) { return std::string(n, 'W'); };
    const std::string category = W(20);
    addCategory(category);
    data::SCHEDULE wide = task("Once", ymd(2000, 3, 25), hm(12, 0));
    // A type of its own, so addTask does not fill in its default.
    runtime::setText(wide.TaskType, "Run Program");
    runtime::setText(wide.ScheduleType, W(15));
    runtime::setText(wide.Command, W(255));
    runtime::setText(wide.Path, W(255));
    runtime::setText(wide.MonthRepeat, W(18));
    runtime::setText(wide.EveryType, W(20));
    runtime::setText(wide.AlarmFile, W(254));
    runtime::setText(wide.ShiftType, W(20));
    addTask(wide, category, W(40), W(300));
    addToDo(4, category, W(80), false, 0, W(300), W(300));
    {
        // Written here rather than through addContact, which takes only some of these fields and
        // makes the first address line from the last name.
        auto& access = files.Access<data::CONTACT>();
        ASSERT_EQ(access.Open(), 0);
        access.PrimeRecord();
        data::CONTACT& c = files.record<data::CONTACT>();
        // The pointers in such a list must share one type, so fields are grouped by type and
        // length.
        for (auto* text : {&c.AddressLine1, &c.AddressLine2, &c.AddressLine3})
            runtime::setText(*text, W(40));
        runtime::setText(c.LastName, W(40));
        runtime::setText(c.FirstName, W(20));
        // Filled although the contact list does not print it; the sum for the contact below leaves
        // these 40 out.
        runtime::setText(c.Company, W(40));
        runtime::setText(c.PostalCode, W(10));
        for (auto* phone : {&c.WorkDayPhone, &c.HomeEveningPhone, &c.OtherPhone, &c.Fax})
            runtime::setText(*phone, W(20));
        runtime::setText(c.ContactCategory, W(20));
        runtime::setText(c.Email, W(80));
        runtime::setText(c.WebSite, W(90));
        ASSERT_EQ(access.Insert(), 0);
        access.Close();
    }
    // Makes the procedure registered by the fixture answer the wide category too.
    pickedCategory = category;
    // The wide category, in the task categories' pick list when it is linked.
    const auto pickWide = [&](ui::WindowTestDriver& d) {
        // Null when no pick list is open, in which case the category is already set.
        auto* list = d.window(reports::SelectCategoriesProcedure) ? qobject_cast<QAbstractItemView*>(d.control("List"))
                                                                  : nullptr;
        if (!list)
            return;
        // Finds the row by its text, so it does not depend on where the wide name sorts among the
        // others.
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString().toStdString() == category)
                d.pickRow("List", r);
        d.press("SelectButton");
    };

    // The sums must follow the lengths set above: 60 for taskFields, 904 for listed, 1197 for
    // custom and 460 for contact. A field that is lengthened, or added to a report, has to be
    // changed here as well.
    const int taskFields = 20 + 40;                            // category, description
    const int listed = taskFields + 255 + 15 + 20 + 254 + 300; // command, schedule and every type, alarm, message
    const int custom = listed + 255 + 18 + 20;                 // path, month repeat, shift type
    const int contact = 40 + 20 + 3 * 40 + 10 + 4 * 20 + 80 + 90 + 20;
    const struct {
        std::string procedure;
        std::function<void(ui::WindowTestDriver&)> answer;
        // Counted once per report, however many pages the rows take.
        int ws;      // the W's of the rows
        // Counted once per page, because the title is repeated there. The one-category report has
        // the 20 of the category in its title, so its rows count only the description's 40.
        int titleWs; // and of the title on each page
        std::vector<std::string> headings;
    } cases[] = {
        {"PrintBriefSchedule", proceed, taskFields, 0, {"Date", "Time", "Category", "Description", "Done"}},
        {"PrintChecklistSchedule",
         proceed,
         taskFields,
         0,
         {"Time", "Category", "Description", "Done", "Actual Start", "Actual End", "Initials"}},
        {"PrintSchedule", proceed, custom, 0, {"Schedule - Custom Report"}},
        {"PrintSCHAllDateOrder", [](ui::WindowTestDriver&) {}, listed, 0, {"Schedule"}},
        {"PrintSCHAllCategoryOrder", [](ui::WindowTestDriver&) {}, listed, 0, {"Schedule"}},
        {"PrintSCHOneCategory", pickWide, 40, 20, {"Date", "Time", "Description"}},
        {"PrintToDoByPriority",
         [&](ui::WindowTestDriver& d) {
             d.press("YesButton");
             // A title of 80 W's in place of the offered one. This report prints the notes but not
             // the resolution, so its rows come to 20 + 80 + 300 = 400; the report by category
             // prints both and comes to 700.
             d.setEntry("ReportTitle", W(80));
             d.press("OkButton");
         },
         20 + 80 + 300,
         80,
         {"Priority", "Category", "To Do", "Done"}},
        {"PrintToDoByCategory",
         [&](ui::WindowTestDriver& d) {
             pickWide(d);
             d.press("YesButton");
             d.press("OkButton");
         },
         20 + 80 + 300 + 300,
         20,
         {"Priority", "Category", "To Do", "Done"}},
        {"PrintContactList",
         [](ui::WindowTestDriver& d) { d.press("YesButton"); },
         contact,
         0,
         {"Last Name", "First Name", "Address Line 1", "Address Line 2", "Address Line 3", "Postal Code",
          "Work/Day Phone", "Home/Evening Phone", "Fax", "Other Phone", "Email", "Web Site", "Contact Category"}},
        {"PrintCATKeyCategory", [](ui::WindowTestDriver&) {}, 20, 0, {"Category List", "Category"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        const std::string text = run(c.procedure, [&] { c.answer(driver); });
        for (const std::string& heading : c.headings)
            EXPECT_NE(text.find(heading), std::string::npos) << "heading \"" << heading << "\" not whole in:\n" << text;
        // The same file read again, this time as words with their places on the page.
        const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(folder / (c.procedure + ".pdf"));
        // words.back() is used below and needs at least one word.
        ASSERT_FALSE(words.empty());
        int ws = 0;
        for (const testsupport::PdfWord& w : words) {
            // Counts words made of nothing but W. "Work" has other letters and adds nothing, so
            // the ordinary rows do not disturb the sum.
            if (w.text.find_first_not_of('W') == std::string::npos)
                ws += int(w.text.size());
            EXPECT_TRUE(w.xMin >= 0 && w.yMin >= 0 && w.xMax <= w.pageWidth && w.yMax <= w.pageHeight)
                << "\"" << w.text << "\" off page " << w.page << ": x " << w.xMin << ".." << w.xMax << " of "
                << w.pageWidth << ", y " << w.yMin << ".." << w.yMax << " of " << w.pageHeight;
        }
        // The last word's page serves as the number of pages. If the to-do list by priority took 3
        // pages, 400 + 80 * 3 = 640 W's would be due; fewer means text was cut, more that it was
        // printed twice.
        EXPECT_EQ(ws, c.ws + c.titleWs * words.back().page) << "W's cut off or doubled";
        for (auto a = words.begin(); a != words.end(); ++a)
            for (auto b = a + 1; b != words.end() && b->page == a->page; ++b) {
                const double across = std::min(a->xMax, b->xMax) - std::max(a->xMin, b->xMin);
                const double down = std::min(a->yMax, b->yMax) - std::max(a->yMin, b->yMin);
                const double height = std::min(a->yMax - a->yMin, b->yMax - b->yMin);
                EXPECT_FALSE(across > 0.5 && down > height / 2)
                    << "\"" << a->text << "\" over \"" << b->text << "\" on page " << a->page;
            }
    }
    // The variable outlives this test, and the others expect Work.
    pickedCategory = "Work";
}

TEST_F(ReportPdfTest, TheToDoCategoryPickListOpensOnGeneral) {
    // With these two the list starts with Errands, then General, so a list that simply opened on
    // its first row would fail.
    addCategory("General");
    addCategory("Errands"); // first in the list
    ASSERT_GT(driver.start("PrintToDoByCategory"), 0);
    // This test needs the pick list's own window; a procedure that only sets the category would
    // not do.
    ASSERT_NE(driver.window(reports::SelectCategoriesProcedure), nullptr) << driver.problem();
    auto* list = qobject_cast<QAbstractItemView*>(driver.control("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex().data().toString().toStdString(), "General");
    // Cancelling the pick list has to end the report, with neither the preview question nor a
    // title window after it.
    ASSERT_TRUE(driver.press("CancelButton")) << driver.problem();
    EXPECT_EQ(driver.window(), nullptr);
}

} // namespace

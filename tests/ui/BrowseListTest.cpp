/*
 * Drives a real browse window and its update form through WindowTestDriver and checks what the
 * list widget shows. Expected pages come from the generated rows, or from the file read again,
 * sorted in memory with the same order as the list and compared with the list's name column.
 * Changes reach the file either through the form or through a second writer that the window knows
 * nothing of. The file name has to be set, by make() or directly, before the driver starts the
 * window.
 */
#include "BrowseFixture.h"
#include "PeopleFiles.h"
#include "TestBrowseList.h"
#include "runtime/FixedText.h"
#include "runtime/Picture.h"
#include "support/TempDir.h"
#include "ui/ListView.h"
#include "ui/LogicalThreads.h"
#include "ui/WindowTestDriver.h"

#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace browsetest;
using runtime::ErrorCode;

namespace {

constexpr int NameColumn = 1;
// Codes for driver.pressKey; they are not Qt::Key values, which the step locator's test puts in
// its own QKeyEvent.
constexpr int EndKey = 35;
constexpr int HomeKey = 36;
constexpr int PageDownKey = 34;

bool nameLess(const Person& a, const Person& b) {
    return runtime::compareNoCase(a.name, b.name) < 0;
}
// Rows of one team fall back to name order, so the expected page is fixed even where many rows
// share a team.
bool teamNameLess(const Person& a, const Person& b) {
    const int team = runtime::compareNoCase(a.team, b.team);
    return team != 0 ? team < 0 : nameLess(a, b);
}

// Stops at the end of the rows, so a page near the end comes back shorter than count rather than
// reading past it.
std::vector<std::string> namesOf(const std::vector<Person>& rows, std::size_t from, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < rows.size() && i < from + count; ++i)
        out.push_back(rows[i].name);
    return out;
}

// Answers rows.size() when the name is absent; the tests compare with that to prove that a renamed
// or deleted row has gone.
std::size_t indexOf(const std::vector<Person>& rows, std::string_view name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return i;
    return rows.size();
}

class BrowseListTest : public ::testing::Test {
protected:
    // Runs after each test's body while the driver still exists, so a message box that no test
    // asked for fails the test that raised it.
    ~BrowseListTest() override { EXPECT_TRUE(driver.dialogs().unexpected().empty()); }

    void make(int count) {
        createPeople(peopleIn(folder.path()), count);
        PeopleFileName() = peopleIn(folder.path());
        rows = people(count);
    }
    ui::ListView* list() const { return qobject_cast<ui::ListView*>(driver.control("List")); }
    // Null once the window has closed, which is how the pick list test sees that a choice ended
    // it.
    TestBrowseList* window() const { return dynamic_cast<TestBrowseList*>(driver.window("TestBrowseList")); }
    QString cell(int row, int column, int role = Qt::DisplayRole) const {
        return list()->model()->index(row, column).data(role).toString();
    }
    // Reads every row of the model, not only a visible part; the model holds just the page on
    // show, so this is the page.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            out.push_back(cell(row, NameColumn).toStdString());
        return out;
    }
    std::string highlighted() const { return cell(list()->currentIndex().row(), NameColumn).toStdString(); }
    int line() const { return list()->currentIndex().row(); }
    std::size_t shown() const { return std::size_t(list()->model()->rowCount()); }
    // Another writer of the file, as a task run or another window would be.
    void write(const std::function<void(runtime::SqliteFile&, PEOPLE&)>& change) {
        // A record buffer of its own keeps the writer's reads and changes out of the buffer the
        // window uses.
        PEOPLE other{};
        runtime::SqliteFile writer(People, &other);
        writer.setName(PeopleFileName());
        // A failed assertion returns from write() only: change is not run, and the test itself
        // carries on to its next line.
        ASSERT_EQ(writer.open(), ErrorCode::NoError);
        change(writer, other);
    }
    // The name the file holds now for a row.
    std::vector<Person> stored() {
        std::vector<Person> out;
        write([&](runtime::SqliteFile& file, PEOPLE& row) {
            file.set(ByID);
            // Reads in ID order until next() answers anything but NoError. Rows with a blank name
            // are passed over, so they count in no expected page.
            while (file.next() == ErrorCode::NoError)
                if (runtime::text(row.Name) != "")
                    out.push_back(Person{row.ID, std::string(runtime::text(row.Name)),
                                         std::string(runtime::text(row.Team)), row.Joined, row.Score, row.Active != 0});
        });
        return out;
    }

    // Declared before the driver, which is built from its path, and so destroyed after it: the
    // folder outlasts the windows that use its files.
    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    std::vector<Person> rows;
};

} // namespace

TEST_F(BrowseListTest, OpensOnItsFirstPageWithItsColumnsAndEndGoesToTheLastRows) {
    make(500);
    driver.start("TestBrowseList");
    ASSERT_NE(window(), nullptr);
    const std::vector<Person> order = sorted(rows, nameLess);
    const std::size_t visible = std::size_t(list()->VisibleRows());
    // The bounds keep the later checks meaningful: with fewer than 100 lines, 500 rows leave a
    // full second page for Page Down and a last page that shares nothing with the first.
    ASSERT_GT(visible, 3u);
    ASSERT_LT(visible, 100u);
    EXPECT_EQ(shown(), visible); // the list holds the rows it shows, no more
    EXPECT_EQ(names(), namesOf(order, 0, visible));

    // Each column as the format says: pictures, widths, icons and colours.
    const Person& first = order.front();
    EXPECT_EQ(cell(0, 3).toStdString(), runtime::Picture::parse("@d6").format(double(first.joined)));
    EXPECT_EQ(cell(0, 4).toStdString(), runtime::Picture::parse("@n5").format(double(first.score)));
    EXPECT_EQ(list()->horizontalHeader()->sectionSize(NameColumn), list()->SectionWidth(60));
    EXPECT_EQ(list()->model()->headerData(NameColumn, Qt::Horizontal).toString(), "Name");
    for (std::size_t row = 0; row < visible; ++row) {
        const QVariant icon = list()->model()->index(int(row), 0).data(Qt::DecorationRole);
        EXPECT_TRUE(icon.isValid());
        const QVariant colour = list()->model()->index(int(row), 0).data(Qt::ForegroundRole);
        // Only inactive rows carry a colour of their own; an active row must give no value at all,
        // leaving the list's default.
        if (order[row].active)
            EXPECT_FALSE(colour.isValid());
        else
            EXPECT_EQ(colour.value<QColor>(), QColor(0x80, 0x80, 0x80));
    }

    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.pressKey(EndKey));
    EXPECT_EQ(names(), namesOf(order, order.size() - visible, visible));
    EXPECT_EQ(highlighted(), order.back().name);
    EXPECT_EQ(list()->Thumb()->value(), 100);
    ASSERT_TRUE(driver.pressKey(HomeKey));
    EXPECT_EQ(names(), namesOf(order, 0, visible));
    EXPECT_EQ(list()->Thumb()->value(), 0);
    // Home left the highlight on the first row, so Page Down shows the very next page: with 20
    // lines, rows 20 to 39 counted from 0.
    ASSERT_TRUE(driver.pressKey(PageDownKey));
    EXPECT_EQ(names(), namesOf(order, visible, visible));
}

TEST_F(BrowseListTest, AListOfAMillionRowsOpensAndScrollsToItsEndReadingOnlyWhatItShows) {
    // make() is not called, so rows stays empty; the expected names are worked out from the row
    // numbers instead of by sorting a million rows.
    PeopleFileName() = millionPeople();
    // The window's file shares this thread's connection to the container, so the counter sees its reads.
    PEOPLE record{};
    runtime::SqliteFile file(People, &record);
    file.setName(PeopleFileName());
    ASSERT_EQ(file.open(), ErrorCode::NoError);
    // Attached before the window starts, so the reads that open the list count too. Being declared
    // after the file, it is destroyed first and detaches its trace while the connection is still
    // open.
    ReadCounter counter(file.connection()->handle());

    driver.start("TestBrowseList");
    ASSERT_NE(window(), nullptr);
    const std::size_t visible = shown();
    ASSERT_GT(visible, 3u);
    // A row's letter is its number times 7, modulo 26. 26 * 7 = 182 leaves 0, and no lower number
    // does, so row 26 has the first "A" name.
    EXPECT_EQ(cell(0, NameColumn).toStdString(), person(26).name); // the first name: "A" then the lowest number
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.pressKey(EndKey));
    EXPECT_EQ(shown(), visible);
    EXPECT_EQ(list()->Thumb()->value(), 100);
    int last = Million;
    // Takes three steps at most here: 1000000 leaves 14 when divided by 26, and letter 25 needs a
    // remainder of 11, so the loop stops at 999997.
    while ((last * 7) % 26 != 25) // the last name: "Z" then the highest number
        --last;
    EXPECT_EQ(highlighted(), person(last).name);

    // No statement walked the table (opening the file reads the schema's own small tables), and all of them
    // together visited a few thousand rows where reading the file once would visit a million.
    EXPECT_LT(counter.fullScanSteps(), 1000u);
    EXPECT_LT(counter.steps(), 50000u);
    EXPECT_LT(window()->Browse().RowsRead(), 400u);
}

TEST_F(BrowseListTest, InsertChangeAndDeleteThroughTheFormKeepTheListsPlace) {
    make(60);
    driver.start("TestBrowseList");
    ASSERT_TRUE(driver.pickRow("List", 3));

    // Insert: the new row is highlighted where the highlight was.
    ASSERT_TRUE(driver.press("InsertButton"));
    ASSERT_NE(driver.window("TestBrowseForm"), nullptr);
    ASSERT_TRUE(driver.setEntry("NameEntry", "M0000000"));
    ASSERT_TRUE(driver.setEntry("TeamEntry", "T1"));
    ASSERT_TRUE(driver.setEntry("ScoreEntry", "250"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("TestBrowseForm"), nullptr);
    // Read back from the file, because rows still holds only what make() generated.
    std::vector<Person> now = sorted(stored(), nameLess);
    ASSERT_EQ(now.size(), rows.size() + 1);
    std::size_t at = indexOf(now, "M0000000");
    EXPECT_EQ(highlighted(), "M0000000");
    EXPECT_EQ(line(), 3);
    // The page starts three rows above the new one. The subtraction cannot wrap: 60 generated rows
    // give each of the letters A to L at least two names, so more than three sort before
    // "M0000000".
    EXPECT_EQ(names(), namesOf(now, at - 3, shown()));

    // Change: the form shows the highlighted record; the highlight follows it to its new place.
    ASSERT_TRUE(driver.pickRow("List", 5));
    const std::string before = highlighted();
    ASSERT_TRUE(driver.press("ChangeButton"));
    EXPECT_EQ(driver.shows("NameEntry"), before);
    ASSERT_TRUE(driver.setEntry("NameEntry", "L9999999"));
    ASSERT_TRUE(driver.press("OkButton"));
    now = sorted(stored(), nameLess);
    at = indexOf(now, "L9999999");
    ASSERT_LT(at, now.size());
    // The old name is nowhere in the file, so the form changed the record and did not add a second
    // one.
    EXPECT_EQ(indexOf(now, before), now.size());
    EXPECT_EQ(highlighted(), "L9999999");
    EXPECT_EQ(std::size_t(line()), std::min<std::size_t>(5, at));

    // Delete: the row after it takes its place.
    ASSERT_TRUE(driver.pickRow("List", 4));
    const std::string gone = highlighted();
    const std::string next = cell(5, NameColumn).toStdString();
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_EQ(driver.shows("NameEntry"), gone);
    ASSERT_TRUE(driver.press("OkButton"));
    now = sorted(stored(), nameLess);
    EXPECT_EQ(indexOf(now, gone), now.size());
    EXPECT_EQ(highlighted(), next);
    EXPECT_EQ(line(), 4);

    // Cancelled: the list stays as it was.
    const std::vector<std::string> page = names();
    ASSERT_TRUE(driver.pickRow("List", 2));
    ASSERT_TRUE(driver.press("ChangeButton"));
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(names(), page);
    EXPECT_EQ(line(), 2);
}

TEST_F(BrowseListTest, APostedChangeShowsTheListAgainKeepingTheHighlightedRow) {
    make(80);
    // The thread number is kept because the notice posted below is addressed to it.
    const int thread = driver.start("TestBrowseList");
    ASSERT_TRUE(driver.pickRow("List", 4));
    const std::string kept = highlighted();
    write([](runtime::SqliteFile& file, PEOPLE& row) {
        for (const char* name : {"A0", "A00"}) {
            row = PEOPLE{};
            runtime::setText(row.Name, name);
            row.Active = 1;
            ASSERT_EQ(file.addAutoNumbered(ByID), ErrorCode::NoError);
        }
    });
    EXPECT_NE(names().front(), "A0"); // not seen until the list is told
    ui::LogicalThreads::instance().post(PeopleChanged, thread);
    // Lets the window handle the posted event before the list is looked at.
    ASSERT_TRUE(driver.waitIdle());
    const std::vector<Person> now = sorted(stored(), nameLess);
    EXPECT_EQ(highlighted(), kept);
    EXPECT_EQ(line(), 4);
    // Both new names sort ahead of the generated ones, so the kept row moves from index 4 to 6 and
    // the page starts at 6 - 4 = 2. The newcomers lie above the page and the highlight stays on
    // its line.
    EXPECT_EQ(names(), namesOf(now, indexOf(now, kept) - 4, shown()));
}

TEST_F(BrowseListTest, TheTabChoosesTheOrderAndTheLocatorsFindRows) {
    make(200);
    driver.start("TestBrowseList");
    ASSERT_TRUE(driver.pickRow("List", 2));
    const std::string kept = highlighted();

    ASSERT_TRUE(driver.pickTab("OrderTabs", 1));
    const std::vector<Person> byTeam = sorted(rows, teamNameLess);
    EXPECT_EQ(highlighted(), kept);
    EXPECT_EQ(line(), 2);
    EXPECT_EQ(names(), namesOf(byTeam, indexOf(byTeam, kept) - 2, shown()));

    // The step locator of the team order: a key typed in the list.
    ASSERT_TRUE(driver.pressKey(EndKey));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    QApplication::sendEvent(list(), &key);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(highlighted(), byTeam.front().name);

    // The entry locator of the name order.
    ASSERT_TRUE(driver.pickTab("OrderTabs", 0));
    ASSERT_TRUE(driver.setEntry("LocatorEntry", "q"));
    const std::vector<Person> byName = sorted(rows, nameLess);
    std::size_t first = 0;
    // Needs no check for the end: any 26 numbers in a row cover every letter, so 200 rows include
    // names from "Q" on.
    while (runtime::compareNoCase(byName[first].name, "Q") < 0)
        ++first;
    EXPECT_EQ(highlighted(), byName[first].name);
    EXPECT_EQ(line(), 0);
}

TEST_F(BrowseListTest, APickListAnswersWithTheChosenRecord) {
    make(30);
    int response = 0;
    std::string chosen;
    // CallProcedure returns only when the list closes, so response and chosen are filled after the
    // choice, while the test drives the window in between. The record is read inside the lambda,
    // on the logical thread that ran the list.
    auto pick = [&] {
        ui::GlobalRequest() = ui::SelectRecord;
        response = ui::CallProcedure<TestBrowseList>();
        chosen = std::string(runtime::text(ThreadPeople().record.Name));
    };
    driver.start(pick);
    ASSERT_TRUE(driver.pickRow("List", 2));
    const std::string expected = highlighted();
    ASSERT_TRUE(driver.press("SelectButton"));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(response, ui::RequestCompleted);
    EXPECT_EQ(chosen, expected);

    // A double click chooses too; the list's own window shows no select button.
    driver.start(pick);
    // Row 5 rather than row 2, because chosen still holds the first run's name; only a fresh
    // choice can make the check below pass.
    ASSERT_TRUE(driver.activateRow("List", 5));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(response, ui::RequestCompleted);
    EXPECT_EQ(chosen, sorted(rows, nameLess)[5].name);
    driver.start("TestBrowseList");
    EXPECT_FALSE(driver.press("SelectButton"));
}

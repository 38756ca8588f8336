/*
 * Covers sorting a browse by its column headers, first as order texts and then against an SQLite
 * file of people. The fixture registers the window's own order, then lets XploreSort add an
 * ascending and a descending order for each column, so the order numbers can be computed from the
 * column number. The tests choose a sort with ShowNewSort, RestoreSort or ClearSort, hand it to
 * the browse with Apply, and compare the page shown with one sorted separately in memory.
 */
#include "lists/XploreSort.h"
#include "../ui/FakeBrowseHost.h"
#include "../ui/PeopleFile.h"
#include "runtime/FixedText.h"
#include "support/PackedField.h"
#include "support/TempDir.h"
#include "ui/Events.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::byValue;

using namespace browsetest;
using lists::SortComponent;

TEST(XploreSortTest, ComponentsAndColumnOrdersForEachDirection) {
    // Each component gives a field, whether it is declared descending, and its picture. In the
    // cases below the @s and s pictures get UPPER when it is asked for, while @d6 and n7 never do.
    const SortComponent name{"PEO:Name", false, "@s16"};
    const SortComponent newest{"PEO:Joined", true, "@d6"};
    const SortComponent id{"PEO:ID", false, "n7"};
    struct Case {
        SortComponent column;
        std::vector<SortComponent> own, added;
        bool applyAll, descending, upper;
        const char* order;
    };
    const Case cases[] = {
        // A text picture orders without regard to case only when asked.
        {name, {}, {}, false, false, true, "UPPER(PEO:Name)"},
        {name, {}, {}, false, true, true, "-UPPER(PEO:Name)"},
        {name, {}, {}, false, false, false, "PEO:Name"},
        // A column declared descending: "ascending" is its reverse, "descending" the field itself.
        {newest, {}, {}, false, false, true, "-PEO:Joined"},
        {newest, {}, {}, false, true, true, "PEO:Joined"},
        // No components of its own: the column, then every added one.
        {name, {}, {id}, false, true, true, "-UPPER(PEO:Name),-PEO:ID"},
        // Its own components replace it; the added ones follow only when they apply to all.
        {name, {{"PEO:Team", false, "s8"}, name}, {id}, false, false, true, "UPPER(PEO:Team),UPPER(PEO:Name)"},
        {name, {{"PEO:Team", false, "s8"}, newest}, {id}, true, true, true, "-UPPER(PEO:Team),PEO:Joined,-PEO:ID"},
    };
    // The last case shows all the rules at once. Descending puts a minus before Team, takes the
    // minus away from Joined, which is declared descending, and lets ID follow with a minus
    // because applyAll is true.
    for (const Case& c : cases)
        EXPECT_EQ(lists::FindAnySubFields(c.column, c.own, c.added, c.applyAll, c.descending, c.upper), c.order)
            << c.order;
}

namespace {

constexpr char Format[] = "60L~Name~@s16@30L~Team~@s8@45R~Joined~@d6@30R~Score~@n5@";
constexpr int Rows = 100000;
constexpr int Visible = 20;
// Columns count from 1, and these values must keep the order of the columns in Format and of the
// field names in SetUp, since the tests use them as column numbers.
enum Field { Name = 1, Team, Joined, Score };

// A list of people over a file of a hundred thousand rows, ordered by ID as the window declares, with every
// column sortable: team by team and name, and the ID added to every other column's sort.
class XploreSortFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One file serves the whole suite. The tests only read its rows, so each can open it again
        // and find the same content.
        folder_ = new testsupport::TempDir;
        createPeople(peopleIn(folder_->path()), Rows);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        file.setName(peopleIn(folder_->path()));
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a file that did not open.
        ASSERT_EQ(file.open(), runtime::ErrorCode::NoError);
        host.rows = Visible;
        browse.Init(file, host, nullptr);
        ui::ListFormatError error;
        const ui::ListFormat format = *ui::ListFormat::parse(Format, error);
        browse.SetFormat(format);
        int n = 0;
        for (const char* field : {"PEO:Name", "PEO:Team", "PEO:Joined", "PEO:Score"}) {
            // AddField has to answer 1 to 4 in this order, because n is also the column number
            // that Find looks up and, less one, the index into format.columns.
            ASSERT_EQ(browse.AddField(field), ++n);
            lists::XploreColumn column;
            column.field = field;
            column.number = n;
            column.look = format.columns[std::size_t(n - 1)];
            column.sortable = true;
            columns.Add(column);
        }
        ASSERT_TRUE(columns.ReadFormat(format));
        // Added before the column orders, so that theirs follow directly after this number; the
        // first test computes every order number from it.
        windowOrder = browse.AddSortOrder(ByID);
        sort.Init(browse, columns, true);
        // These components replace the plain Team column. The false in the next call keeps the
        // added ID away from columns with components of their own, and Team is the only such
        // column here.
        sort.AddComponents(Team, {{"PEO:Team", false, "s8"}, {"PEO:Name", false, "s16"}});
        sort.AddToEverySort({{"PEO:ID", false, "n7"}}, false);
        // Comes after the two calls above, whose components go into the order text that the lambda
        // receives and registers with the browse.
        ASSERT_TRUE(
            sort.AddAllColumnSortOrders([this](const lists::XploreColumn& column, const std::string& order, bool) {
                return lists::XploreSort::AddFieldOrder(browse, column, order, ui::LocatorKind::None);
            }));
        browse.TakeEvent(ui::event::OpenWindow, nullptr, 0);
    }

    // Gives the IDs of the rows on the page, top to bottom. Each row keeps its record as bytes,
    // which must be at least as long as PEOPLE; they are copied into a real record because the
    // buffer need not be aligned for one.
    std::vector<int> page() const {
        std::vector<int> ids;
        for (const ui::BrowseClass::Row& row : browse.Page()) {
            PEOPLE record;
            std::memcpy(&record, row.source.position.record.data(), sizeof record);
            ids.push_back(byValue(record.ID));
        }
        return ids;
    }
    // The first rows of the file in the order of a column and direction.
    static std::vector<int> expected(int field, bool descending) {
        // Keys are compared as text, first part before second. Names are in upper case as in the
        // orders under test. Numbers are padded to eight digits so that text order equals number
        // order, 00000042 before 00000100; this holds for values that are not negative.
        auto key = [field](const Person& p) -> std::pair<std::string, std::string> {
            char number[16];
            switch (field) {
            case Name:
                return {runtime::upper(p.name), ""};
            case Team:
                return {runtime::upper(p.team), runtime::upper(p.name)};
            case Joined:
                std::snprintf(number, sizeof number, "%08d", p.joined);
                return {number, ""};
            default:
                std::snprintf(number, sizeof number, "%08d", p.score);
                return {number, ""};
            }
        };
        std::vector<Person> rows = sorted(people(Rows), [&](const Person& a, const Person& b) {
            const auto x = key(a), y = key(b);
            // Both directions use a strict comparison, as sorting requires. Two rows equal in team
            // and name answer false either way round and so count as ties.
            if (x != y)
                return descending ? x > y : x < y;
            // The added ID follows every column but team, which sorts by its own components alone.
            return field != Team && (descending ? a.id > b.id : a.id < b.id);
        });
        rows.resize(Visible);
        return idsOf(rows);
    }

    static testsupport::TempDir* folder_;
    // Declared before the file, which is given its address, so that it is destroyed after the
    // file.
    PEOPLE record{};
    runtime::SqliteFile file{People, &record};
    FakeHost host;
    ui::BrowseClass browse;
    lists::XploreColumns columns;
    lists::XploreSort sort;
    int windowOrder = 0;
};

testsupport::TempDir* XploreSortFile::folder_ = nullptr;

} // namespace

TEST_F(XploreSortFile, EachColumnOwnsAnAscendingOrderAndTheDescendingOneAfterIt) {
    EXPECT_EQ(browse.CurrentSort(), windowOrder); // the window's own order stays current
    for (int field : {Name, Team, Joined, Score}) {
        const int ascending = columns.Find(field)->sortOrder;
        // Each column takes two numbers in a row. If the window's order is w, Name has w+1 and
        // w+2, Team w+3 and w+4, and Score ends the row with w+7 and w+8.
        EXPECT_EQ(ascending, windowOrder + 1 + 2 * (field - 1));
        for (bool descending : {false, true}) {
            // Clicks until the wanted column and direction are reached. Here one click each time
            // is enough: the first on a column sorts it ascending, the next descending. A refused
            // click ends the test instead of looping on.
            while (!sort.State().Active() || sort.State().Number() != field || sort.State().Descending() != descending)
                ASSERT_TRUE(sort.ShowNewSort(field));
            EXPECT_EQ(sort.Order(), ascending + (descending ? 1 : 0));
            sort.Apply();
            // Apply keeps the highlighted row, as the last test shows, so the browse must go to
            // the top before its page can be compared with the first rows of the order.
            browse.ScrollTop();
            EXPECT_EQ(page(), expected(field, descending)) << "field " << field << (descending ? " down" : " up");
        }
    }
    sort.ClearSort(false);
    sort.Apply();
    browse.ScrollTop();
    EXPECT_EQ(page(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    // With true the sort goes past all column orders. Score descending is its sortOrder + 1, so +
    // 2 is the next number after the last pair.
    sort.ClearSort(true);
    EXPECT_EQ(sort.Order(), columns.Find(Score)->sortOrder + 2); // the file's own sequence
}

TEST_F(XploreSortFile, HeaderClicksFollowOneStateMachine) {
    struct Step {
        const char* action;
        int field; // clicked, restored (with descending) or 0 to go back to the window's order
        bool descending;
        int sorted; // then: the sorted field (0 none) and its direction
        bool down;
    };
    // Each step starts from the state that the one before it left, so the sequence of these
    // entries matters.
    const Step steps[] = {
        {"first click", Name, false, Name, false},
        {"second click", Name, false, Name, true},
        {"third click", Name, false, Name, false},
        {"another column", Joined, false, Joined, false},
        {"back to the first", Name, false, Name, false},
        {"Key Sequence", 0, false, 0, false},
        {"click after it", Name, false, Name, false},
        {"re-open sorted descending", Name, true, Name, true},
        {"click on the remembered column", Name, false, Name, false},
        {"re-open sorted ascending", Joined, false, Joined, false},
        {"click on the remembered column", Joined, false, Joined, true},
        {"re-open, then another column", Team, true, Team, true},
        {"another column", Score, false, Score, false},
    };
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action.starts_with("re-open")) {
            // A new object stands for a window opened again. AddAllColumnSortOrders is not called
            // a second time, since browse and columns still hold the orders and their numbers.
            sort = lists::XploreSort{};
            sort.Init(browse, columns, true);
            // The restored direction counts as if it had been clicked: Name restored descending
            // turns ascending on the next click, Joined restored ascending turns descending.
            sort.RestoreSort(step.field, step.descending);
        } else if (step.field == 0) {
            sort.ClearSort(false);
        } else {
            ASSERT_TRUE(sort.ShowNewSort(step.field));
        }
        EXPECT_EQ(sort.State().Number(), step.sorted) << action;
        EXPECT_EQ(sort.State().Descending(), step.down) << action;
        if (step.sorted) {
            EXPECT_EQ(sort.Order(), columns.Find(step.sorted)->sortOrder + (step.down ? 1 : 0)) << action;
            sort.Apply();
            browse.ScrollTop();
            EXPECT_EQ(page(), expected(step.sorted, step.down)) << action;
        }
    }
}

TEST_F(XploreSortFile, ASortKeepsTheHighlightedRowAndAColumnWithoutOrdersIsNotSorted) {
    // Moves the highlight away from the first row, so that a sort which simply jumps to the top
    // would be noticed.
    browse.PageDown();
    browse.ScrollDown();
    const int highlighted = page()[std::size_t(browse.Current())];
    ASSERT_TRUE(sort.ShowNewSort(Joined));
    sort.Apply();
    EXPECT_EQ(page()[std::size_t(browse.Current())], highlighted);
    EXPECT_LT(browse.RowsRead(), 200u); // pages, not the file

    // Find gives access to the column that the sort itself uses, so the flag counts at once
    // although the column's orders are already registered. The refused click and the refused
    // restore must both leave the sort on Joined as it was.
    columns.Find(Score)->sortable = false;
    EXPECT_FALSE(sort.ShowNewSort(Score));
    EXPECT_EQ(sort.State().Number(), Joined);
    sort.RestoreSort(Score, true); // a kept sort of a column that no longer sorts
    EXPECT_EQ(sort.State().Number(), Joined);
}

#include "ui/BrowseClass.h"
#include "BrowseFixture.h"
#include "runtime/DamagedFiles.h"
#include "runtime/FixedText.h"
#include "support/DamagedPage.h"
#include "support/PackedField.h"
#include "support/TempDir.h"
#include "ui/Events.h"
#include "ui/Requests.h"

#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::byValue;

using namespace browsetest;
using runtime::ErrorCode;
using ui::BrowseClass;
using ui::LocatorKind;
using ui::StepKind;

namespace {

constexpr char ListFormatText[] = "40L~Name~@s16@20L~Team~@s8@40R~Joined~@d6@20R~Score~@n5@";

bool nameLess(const Person& a, const Person& b) {
    return runtime::compareNoCase(a.name, b.name) < 0;
}
bool teamNameLess(const Person& a, const Person& b) {
    const int team = runtime::compareNoCase(a.team, b.team);
    return team != 0 ? team < 0 : nameLess(a, b);
}
bool newestLess(const Person& a, const Person& b) {
    return a.joined > b.joined;
}

std::vector<int> slice(const std::vector<int>& ids, std::size_t from, std::size_t count) {
    from = std::min(from, ids.size());
    return std::vector<int>(ids.begin() + std::ptrdiff_t(from),
                            ids.begin() + std::ptrdiff_t(std::min(ids.size(), from + count)));
}

class BrowseTest : public ::testing::Test {
protected:
    // A file of count generated rows, opened.
    void make(int count) {
        createPeople(peopleIn(dir.path()), count);
        use(peopleIn(dir.path()));
        rows = people(count);
    }
    void use(const std::string& name) {
        file.setName(name);
        ASSERT_EQ(file.open(), ErrorCode::NoError) << file.error().description();
    }
    // A new browse over the file with the list's four columns.
    void init() {
        browse = std::make_unique<BrowseClass>();
        host = FakeHost{};
        browse->Init(file, host, &list, &window);
        ui::ListFormatError error;
        browse->SetFormat(*ui::ListFormat::parse(ListFormatText, error));
        for (const char* name : {"PEO:Name", "PEO:Team", "PEO:Joined", "PEO:Score"})
            ASSERT_NE(browse->AddField(name), 0) << name;
    }
    void openList() { browse->TakeEvent(ui::event::OpenWindow, nullptr, 0); }
    void take(int event, QObject* control = nullptr, int keycode = 0) {
        browse->TakeEvent(event, control ? control : &list, keycode);
    }
    void type(std::string_view text) {
        for (char c : text)
            take(ui::event::Locate, &list, static_cast<unsigned char>(c));
    }
    std::vector<int> ids(bool (*less)(const Person&, const Person&)) const { return idsOf(sorted(rows, less)); }
    std::vector<int> page() const { return pageIds(*browse); }
    int current() const { return currentId(*browse); }
    int line() const { return browse->Current(); }

    testsupport::TempDir dir;
    PEOPLE record{};
    runtime::SqliteFile file{People, &record};
    FakeHost host;
    QObject list;
    runtime::ExpressionBindings window;
    std::unique_ptr<BrowseClass> browse;
    std::vector<Person> rows;
};

// The IDs of the first (or last) rows in name order of the generated file, without sorting a million rows: names
// start with a letter that row n's number decides, then the number.
std::vector<int> byNameEdge(int count, std::size_t want, bool first) {
    std::vector<int> out;
    for (int step = 0; step < 26 && out.size() < want; ++step) {
        const int letter = first ? step : 25 - step;
        for (int i = 0; i < count && out.size() < want; ++i) {
            const int n = first ? i + 1 : count - i;
            if ((n * 7) % 26 == letter)
                out.push_back(n);
        }
    }
    if (!first)
        std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

// The first row whose name starts with the letter.
int firstNamedWith(char letter) {
    for (int n = 1;; ++n)
        if ((n * 7) % 26 == letter - 'A')
            return n;
}

TEST_F(BrowseTest, AMillionRowsOpenAndReachTheirEndReadingOnlyWhatTheListShows) {
    use(millionPeople());
    ReadCounter counter(file.connection()->handle());
    init();
    const int byId = browse->AddSortOrder(ByID);
    const int byName = browse->AddSortOrder(ByName, StepKind::String);
    browse->SetSort(byId);
    host.rows = 20;
    openList();

    std::vector<int> first, last;
    for (int i = 0; i < 20; ++i) {
        first.push_back(i + 1);
        last.push_back(Million - 19 + i);
    }
    EXPECT_EQ(page(), first);
    EXPECT_EQ(host.thumb, 0);
    take(ui::event::ScrollBottom);
    EXPECT_EQ(page(), last);
    EXPECT_EQ(line(), 19);
    EXPECT_EQ(host.thumb, 100);
    take(ui::event::PageUp);
    EXPECT_EQ(page().front(), Million - 39);
    // The thumb halfway goes to the value halfway between the first and the last row's.
    host.thumb = 50;
    take(ui::event::ScrollDrag);
    EXPECT_NEAR(current(), Million / 2, 1);
    EXPECT_EQ(host.thumb, 50);

    // In name order: a text step, and a locator.
    browse->SetSort(byName);
    browse->Reset(true);
    take(ui::event::ScrollTop);
    EXPECT_EQ(page(), byNameEdge(Million, 20, true));
    take(ui::event::ScrollBottom);
    EXPECT_EQ(page(), byNameEdge(Million, 20, false));
    host.thumb = 50;
    take(ui::event::ScrollDrag);
    EXPECT_NEAR(host.thumb, 50, 5);
    browse->AddLocator(LocatorKind::Step);
    type("q");
    EXPECT_EQ(current(), firstNamedWith('Q'));
    EXPECT_EQ(line(), 0);

    // Every read was an index seek: no statement walked the table, and all of them together visited a few thousand
    // rows where reading the file once would visit a million.
    EXPECT_EQ(counter.fullScanSteps(), 0u);
    EXPECT_LT(counter.steps(), 50000u);
    EXPECT_LT(counter.rows(), 1000u);
    EXPECT_LT(browse->RowsRead(), 400u);
}

TEST_F(BrowseTest, MovesByRowsAndPagesWithinTheOrder) {
    make(100);
    init();
    browse->AddSortOrder(ByName, StepKind::String);
    openList();
    const std::vector<int> order = ids(nameLess);

    EXPECT_EQ(page(), slice(order, 0, 10));
    EXPECT_EQ(line(), 0);
    take(ui::event::ScrollUp); // at the top already
    EXPECT_EQ(page(), slice(order, 0, 10));
    for (int i = 0; i < 12; ++i)
        take(ui::event::ScrollDown);
    EXPECT_EQ(page(), slice(order, 3, 10));
    EXPECT_EQ(line(), 9);
    EXPECT_EQ(current(), order[12]);
    take(ui::event::PageDown);
    EXPECT_EQ(page(), slice(order, 13, 10));
    EXPECT_EQ(current(), order[22]);
    take(ui::event::ScrollBottom);
    EXPECT_EQ(page(), slice(order, 90, 10));
    EXPECT_EQ(current(), order[99]);
    take(ui::event::PageDown); // at the end already
    take(ui::event::ScrollDown);
    EXPECT_EQ(page(), slice(order, 90, 10));
    EXPECT_EQ(current(), order[99]);
    for (int i = 0; i < 10; ++i)
        take(ui::event::ScrollUp);
    EXPECT_EQ(page(), slice(order, 89, 10));
    EXPECT_EQ(line(), 0);
    take(ui::event::PageUp);
    EXPECT_EQ(page(), slice(order, 79, 10));
    EXPECT_EQ(current(), order[79]);
    // A page up near the top stops at the first row.
    take(ui::event::ScrollTop);
    for (int i = 0; i < 14; ++i)
        take(ui::event::ScrollDown);
    take(ui::event::PageUp);
    EXPECT_EQ(page(), slice(order, 0, 10));
    EXPECT_EQ(current(), order[4]);
    // A row picked in the list is the highlighted one, and its record is in the buffer.
    host.current = 7;
    take(ui::event::NewSelection);
    EXPECT_EQ(current(), order[7]);
    EXPECT_EQ(runtime::text(record.Name), person(order[7]).name);
    // The list shows each value through its column's picture.
    const ui::ListFormat& format = browse->Format();
    const ui::ListRow& shown = browse->Page()[7].queue;
    EXPECT_EQ(shown.show(format.columns[0]), person(order[7]).name);
    EXPECT_EQ(shown.show(format.columns[2]), runtime::Picture::parse("@d6").format(double(person(order[7]).joined)));
}

TEST_F(BrowseTest, EachLocatorGoesToTheFirstRowAtOrAfterWhatWasTyped) {
    make(300);
    QObject entry;
    QObject shows;
    const std::vector<Person> byName = sorted(rows, nameLess);
    const std::vector<Person> newest = sorted(rows, newestLess);
    const runtime::Picture date = runtime::Picture::parse("@d6");
    auto firstName = [&](std::string_view text) {
        for (const Person& p : byName)
            if (runtime::compareNoCase(p.name, text) >= 0)
                return p.id;
        return byName.back().id;
    };
    auto firstJoined = [&](int day) {
        for (const Person& p : newest)
            if (p.joined <= day)
                return p.id;
        return newest.back().id;
    };
    auto enter = [&](std::string text) {
        host.texts[&entry] = std::move(text);
        take(ui::event::Accepted, &entry);
    };
    struct Case {
        const char* label;
        int key;
        LocatorKind kind;
        std::function<void()> act;
        std::function<int()> expected;
        std::string shown; // what the incremental locator's control shows afterwards
    };
    const std::vector<Case> cases = {
        {"step", ByName, LocatorKind::Step, [&] { type("m"); }, [&] { return firstName("M"); }, ""},
        {"step takes each key alone", ByName, LocatorKind::Step, [&] { type("mc"); }, [&] { return firstName("C"); },
         ""},
        {"incremental", ByName, LocatorKind::Incremental, [&] { type("M00013"); }, [&] { return firstName("M00013"); },
         "M00013"},
        {"incremental with a backspace", ByName, LocatorKind::Incremental,
         [&] {
             type("K09");
             take(ui::event::Locate, &list, 8);
         },
         [&] { return firstName("K0"); }, "K0"},
        {"entry", ByName, LocatorKind::Entry, [&] { enter("q0000"); }, [&] { return firstName("Q0000"); }, ""},
        {"past the last row", ByName, LocatorKind::Entry, [&] { enter("ZZZ"); }, [&] { return byName.back().id; }, ""},
        {"a date through its column's picture, in a descending order", ByJoined, LocatorKind::Entry,
         [&] { enter(date.format(70500.0)); }, [&] { return firstJoined(70500); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        init();
        browse->AddSortOrder(c.key);
        ASSERT_TRUE(browse->AddLocator(c.kind, c.kind == LocatorKind::Entry ? &entry : &shows));
        openList();
        c.act();
        EXPECT_EQ(current(), c.expected());
        if (c.expected() != byName.back().id) { // at the top of the page, unless too near the end
            EXPECT_EQ(line(), 0);
        }
        if (c.kind == LocatorKind::Incremental) {
            EXPECT_EQ(host.texts[&shows], c.shown);
        }
    }
    // Any other move forgets what the incremental locator was told.
    take(ui::event::ScrollDown);
    EXPECT_EQ(browse->LocatorText(), "");
}

TEST_F(BrowseTest, ARangeAndFiltersTogetherShowExactlyTheirRows) {
    make(400);
    std::string team = "T3";
    window.bind("SelectedTeam", &team);
    init();
    browse->AddSortOrder(ByTeamName, StepKind::String);
    ASSERT_TRUE(browse->AddRange("PEO:Team", "SelectedTeam"));
    ASSERT_TRUE(browse->AddResetField("SelectedTeam"));
    ASSERT_FALSE(browse->SetFilter("PEO:Score >= 500 AND PEO:Active", "2Score"));
    openList();

    auto expected = [&](const std::function<bool(const Person&)>& keep) {
        std::vector<Person> out;
        for (const Person& p : sorted(rows, teamNameLess))
            if (p.team == team && keep(p))
                out.push_back(p);
        return idsOf(out);
    };
    // Every row, page after page.
    auto all = [&] {
        take(ui::event::ScrollTop);
        std::vector<int> seen = page();
        for (std::size_t before = 0; seen.size() != before;) {
            before = seen.size();
            take(ui::event::PageDown);
            for (int id : page())
                if (std::find(seen.begin(), seen.end(), id) == seen.end())
                    seen.push_back(id);
        }
        return seen;
    };
    auto scoreAndActive = [](const Person& p) { return p.score >= 500 && p.active; };
    EXPECT_EQ(all(), expected(scoreAndActive));

    // A second filter narrows further; set again under its name it replaces itself; empty it goes.
    ASSERT_FALSE(browse->SetFilter("SUB(PEO:Name,1,1)='M'", "3Name"));
    browse->Reset(true);
    EXPECT_EQ(all(), expected([&](const Person& p) { return scoreAndActive(p) && p.name[0] == 'M'; }));
    ASSERT_FALSE(browse->SetFilter("INLIST(SUB(PEO:Name,1,1),'A','B')", "3Name"));
    browse->Reset(true);
    EXPECT_EQ(all(), expected([&](const Person& p) { return scoreAndActive(p) && p.name[0] <= 'B'; }));
    ASSERT_FALSE(browse->SetFilter("", "3Name"));

    // The range follows its variable: the list starts again at the top of the new team.
    take(ui::event::PageDown);
    team = "T7";
    browse->Reset(false);
    EXPECT_EQ(page(), slice(expected(scoreAndActive), 0, 10));
    EXPECT_EQ(line(), 0);
    EXPECT_EQ(all(), expected(scoreAndActive));
}

TEST_F(BrowseTest, AFilterThatCannotBeUsedIsReportedNeverGuessed) {
    make(50);
    init();
    browse->AddSortOrder(ByName);
    const runtime::ExpressionError error = browse->SetFilter("PEO:Score >= ", "1");
    EXPECT_TRUE(error);
    EXPECT_EQ(error.position, 13u);
    openList();
    EXPECT_EQ(page().size(), 10u); // the filter that did not compile is not in force
    EXPECT_TRUE(host.problems.empty());

    // A filter that fails on a row (a division by zero) shows no rows and says why.
    ASSERT_FALSE(browse->SetFilter("PEO:Score / (PEO:Score - PEO:Score) > 1", "1"));
    browse->Reset(true);
    EXPECT_TRUE(page().empty());
    ASSERT_EQ(host.problems.size(), 1u);
    EXPECT_NE(host.problems[0].find("PEO:Score / (PEO:Score - PEO:Score) > 1"), std::string::npos);
}

TEST_F(BrowseTest, ShowingTheListAgainKeepsTheHighlightedRowInItsPlace) {
    make(60);
    init();
    browse->AddSortOrder(ByName);
    openList();
    for (int i = 0; i < 4; ++i)
        take(ui::event::ScrollDown);
    const std::vector<int> order = ids(nameLess);
    const int highlighted = order[4];
    ASSERT_EQ(current(), highlighted);

    // Another writer of the file (a task run, another window) adds rows before it.
    PEOPLE other{};
    runtime::SqliteFile writer(People, &other);
    writer.setName(peopleIn(dir.path()));
    ASSERT_EQ(writer.open(), ErrorCode::NoError);
    for (const char* name : {"A0", "A00", "A000"}) {
        other = PEOPLE{};
        runtime::setText(other.Name, name);
        ASSERT_EQ(writer.addAutoNumbered(ByID), ErrorCode::NoError);
    }
    browse->ResetFromFile();
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(current(), highlighted);
    EXPECT_EQ(page()[3], order[3]);

    // It deletes the highlighted row: the row after it takes its place.
    other.ID = highlighted;
    ASSERT_EQ(writer.get(ByID), ErrorCode::NoError);
    ASSERT_EQ(writer.erase(), ErrorCode::NoError);
    browse->ResetFromFile();
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(current(), order[5]);

    // It renames the highlighted row to the end of the order: the highlight follows the row.
    other.ID = order[5];
    ASSERT_EQ(writer.get(ByID), ErrorCode::NoError);
    runtime::setText(other.Name, "ZZZ");
    ASSERT_EQ(writer.put(), ErrorCode::NoError);
    browse->ResetFromFile();
    EXPECT_EQ(current(), order[5]);
    EXPECT_EQ(line(), 9);
    EXPECT_EQ(page().size(), 10u);

    // The last row goes: the one before it is highlighted.
    ASSERT_EQ(writer.erase(), ErrorCode::NoError);
    browse->ResetFromFile();
    EXPECT_EQ(current(), order.back());
}

TEST_F(BrowseTest, ATabChoosesTheOrderAndTheHighlightedRowStays) {
    make(80);
    QObject tabs;
    init();
    browse->AddSortOrder(ByName);
    browse->AddSortOrder(ByTeamName);
    browse->AddSortOrder(ByJoined);
    browse->SetOrderControl(&tabs, {2, 1, 3});
    host.choices[&tabs] = 1;
    openList();
    EXPECT_EQ(browse->CurrentSort(), 1);
    EXPECT_EQ(page(), slice(ids(nameLess), 0, 10));
    for (int i = 0; i < 3; ++i)
        take(ui::event::ScrollDown);
    const int highlighted = current();

    host.choices[&tabs] = 0;
    take(ui::event::NewSelection, &tabs);
    EXPECT_EQ(browse->CurrentSort(), 2);
    EXPECT_EQ(current(), highlighted);
    EXPECT_EQ(line(), 3);
    const std::vector<int> byTeam = ids(teamNameLess);
    const auto at = std::find(byTeam.begin(), byTeam.end(), highlighted) - byTeam.begin();
    EXPECT_EQ(page(), slice(byTeam, std::size_t(at - 3), 10));
    host.choices[&tabs] = 2;
    take(ui::event::NewSelection, &tabs);
    EXPECT_EQ(browse->CurrentSort(), 3);
    EXPECT_EQ(current(), highlighted);
}

TEST_F(BrowseTest, TheUpdateControlsCallTheFormAndTheListKeepsItsPlace) {
    make(40);
    QObject insert, change, remove, select;
    init();
    browse->AddSortOrder(ByName);
    browse->SetAskProcedure(3);
    browse->SetUpdateControls(&insert, &change, &remove);
    openList();
    for (int i = 0; i < 5; ++i)
        take(ui::event::ScrollDown);
    const std::vector<int> order = ids(nameLess);
    EXPECT_TRUE(host.enabled[&change] && host.enabled[&remove]);

    // The "form" does what an update form does with the record in the buffer.
    host.form = [&](int request) {
        switch (request) {
        case ui::InsertRecord:
            record = PEOPLE{};
            runtime::setText(record.Name, "M0000000");
            return file.addAutoNumbered(ByID) == ErrorCode::NoError ? ui::RequestCompleted : ui::RequestCancelled;
        case ui::ChangeRecord:
            runtime::setText(record.Name, "A"); // to the top of the order
            return file.put() == ErrorCode::NoError ? ui::RequestCompleted : ui::RequestCancelled;
        case ui::DeleteRecord:
            return file.erase() == ErrorCode::NoError ? ui::RequestCompleted : ui::RequestCancelled;
        default:
            return ui::RequestCancelled;
        }
    };
    take(ui::event::Accepted, &insert);
    ASSERT_EQ(host.asked.back(), std::make_pair(3, ui::InsertRecord));
    // The new row is highlighted where the highlight was, among its neighbours in the order.
    Person added = person(41);
    added.name = "M0000000";
    rows.push_back(added);
    const std::vector<int> withNew = ids(nameLess);
    const auto at = std::size_t(std::find(withNew.begin(), withNew.end(), 41) - withNew.begin());
    EXPECT_EQ(current(), 41);
    EXPECT_EQ(line(), 5);
    EXPECT_EQ(page(), slice(withNew, at - 5, 10));

    // Change: the form gets the highlighted record; the highlight follows it to its new place.
    take(ui::event::ScrollDown);
    const int changed = current();
    take(ui::event::Accepted, &change);
    EXPECT_EQ(host.asked.back().second, ui::ChangeRecord);
    EXPECT_EQ(current(), changed);
    EXPECT_EQ(page().front(), changed);

    // Delete: the row after it takes its place.
    take(ui::event::ScrollDown);
    const int next = page()[2];
    take(ui::event::Accepted, &remove);
    EXPECT_EQ(current(), next);
    EXPECT_EQ(line(), 1);

    // Cancelled: nothing moves. A double click asks to change.
    host.form = [](int) { return ui::RequestCancelled; };
    const std::vector<int> before = page();
    take(ui::event::Accepted, &list);
    EXPECT_EQ(host.asked.back().second, ui::ChangeRecord);
    EXPECT_EQ(page(), before);

    // A pick list: the select control and a double click choose the highlighted record.
    browse->SetSelectControl(&select);
    browse->SetSelecting(true);
    take(ui::event::Accepted, &list);
    take(ui::event::Accepted, &select);
    EXPECT_EQ(host.selected, 2);
    EXPECT_EQ(byValue(record.ID), current());

    // With no rows, change, delete and select are disabled.
    ASSERT_FALSE(browse->SetFilter("PEO:Score < 0"));
    browse->Reset(true);
    EXPECT_FALSE(host.enabled[&change] || host.enabled[&remove] || host.enabled[&select]);
    take(ui::event::Accepted, &change); // nothing to change: the form is not called
    EXPECT_EQ(host.asked.size(), 4u);
}

TEST_F(BrowseTest, AListOpensWhereTheBufferPointsAndEachOrderKeepsItsOwnFilters) {
    make(120);
    init();
    const int byName = browse->AddSortOrder(ByName);
    const int byTeam = browse->AddSortOrder(ByTeamName);
    ASSERT_FALSE(browse->SetFilter(byName, "PEO:Score < 500", "1"));
    browse->SetSort(byName);
    auto firstAtOrAfter = [&](std::string_view name, bool (*less)(const Person&, const Person&), bool filtered) {
        for (const Person& p : sorted(rows, less))
            if (runtime::compareNoCase(p.name, name) >= 0 && (!filtered || p.score < 500))
                return p.id;
        return 0;
    };

    // Values put in the buffer before the window opens: the list opens at them.
    record = PEOPLE{};
    runtime::setText(record.Name, "M");
    browse->ResetFromBuffer();
    openList();
    EXPECT_EQ(current(), firstAtOrAfter("M", nameLess, true));
    EXPECT_EQ(line(), 0);
    // And afterwards: values the file never held are a place in the order, not a row.
    take(ui::event::ScrollDown);
    runtime::setText(record.Name, "Q");
    browse->ResetFromBuffer();
    EXPECT_EQ(current(), firstAtOrAfter("Q", nameLess, true));
    EXPECT_EQ(line(), 1);

    // The other order has no filter: the highlighted row stays, among rows of every score.
    const int kept = current();
    browse->SetSort(byTeam);
    browse->Reset(true);
    EXPECT_EQ(current(), kept);
    const std::vector<int> byTeamIds = ids(teamNameLess);
    const auto at = std::size_t(std::find(byTeamIds.begin(), byTeamIds.end(), kept) - byTeamIds.begin());
    EXPECT_EQ(page(), slice(byTeamIds, at - 1, 10));
}

TEST_F(BrowseTest, ReadingEveryRowKeepsItsPlaceWhileTheListMoves) {
    make(6000);
    std::string team = "T3";
    window.bind("SelectedTeam", &team);
    init();
    browse->AddSortOrder(ByTeamName, StepKind::String);
    ASSERT_TRUE(browse->AddRange("PEO:Team", "SelectedTeam"));
    ASSERT_FALSE(browse->SetFilter("PEO:Score >= 300", "score"));
    openList();
    take(ui::event::PageDown);
    const std::vector<int> shown = page();
    const int highlighted = current();

    std::vector<Person> expected;
    for (const Person& p : sorted(rows, teamNameLess))
        if (p.team == team && p.score >= 300)
            expected.push_back(p);
    std::vector<std::string> names;
    const ErrorCode end = browse->ReadAll([&](const ui::ListRow& row) {
        names.push_back(row.field(1).text);
        // The list is read again meanwhile, as a refresh would.
        take(names.size() % 2 ? ui::event::PageDown : ui::event::ScrollTop);
        return true;
    });
    EXPECT_EQ(end, ErrorCode::RecordNotAvailable);
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t n = 0; n < names.size(); ++n)
        EXPECT_EQ(names[n], expected[n].name);
    EXPECT_EQ(browse->OrderText(), "UPPER(PEO:Team),UPPER(PEO:Name)");
    EXPECT_EQ(browse->FilterText(), "PEO:Score >= 300");

    // Stopped by its caller, it answers so; the buffer holds the highlighted row again.
    take(ui::event::ScrollTop);
    take(ui::event::PageDown);
    EXPECT_EQ(page(), shown);
    int taken = 0;
    EXPECT_EQ(browse->ReadAll([&](const ui::ListRow&) { return ++taken < 5; }), ErrorCode::NoError);
    EXPECT_EQ(taken, 5);
    const int inBuffer = record.ID;
    EXPECT_EQ(inBuffer, highlighted);
}

// A list over a file with a page overwritten says so once in the program, however often it is set up again and
// reads into the damage (the second box of the same damage was the fault).
TEST_F(BrowseTest, ADamagedFileIsToldOfOnceHoweverOftenTheListReadsIt) {
    struct Listener : runtime::DamageListener {
        Listener() { runtime::SetDamageListener(this); }
        ~Listener() override { runtime::SetDamageListener(nullptr); }
        void damaged(const runtime::FileErrorState&, bool callerShows) override { told += callerShows ? 1 : 100; }
        int told = 0;
    } listener;
    const std::string name = peopleIn(dir.path());
    createPeople(name, 3000);
    // Another file in its place, as a program started after the damage meets it.
    const std::filesystem::path container = dir.path() / "Browse.TPS";
    std::filesystem::copy_file(container, dir.path() / "copy");
    std::filesystem::rename(dir.path() / "copy", container);
    ASSERT_GT(testsupport::overwriteLeafPage(container, "People"), 0);
    use(name);
    std::vector<std::string> problems;
    for (int setUp = 0; setUp < 3; ++setUp) {
        init();
        browse->AddSortOrder(ByName, StepKind::String);
        openList();
        EXPECT_NE(browse->ReadAll([](const ui::ListRow&) { return true; }), ErrorCode::RecordNotAvailable);
        problems.insert(problems.end(), host.problems.begin(), host.problems.end());
    }
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Browse.TPS is damaged"), std::string::npos) << problems[0];
    EXPECT_EQ(listener.told, 1); // written down, the list showing its own box
}

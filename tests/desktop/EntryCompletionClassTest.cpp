/*
 * Checks completion of typed text at two levels. The TypeAhead tests call the matcher directly, on
 * a list in memory or on a real file read through one of its keys, and follow its armed state and
 * its memory of the typed text. The EntryCompletion tests press keys in a real form and compare
 * the entry's text and its selected part, since a completion is the untyped rest shown as a
 * selection. The same key table runs against a list and a file, so both sources must behave alike.
 */
#include "desktop/EntryCompletionClass.h"
#include "desktop/TypeAhead.h"

#include "HelperFixture.h"
#include "runtime/ErrorClass.h"
#include "runtime/FixedText.h"
#include "runtime/SqliteFile.h"
#include "support/PackedField.h"
#include "ui/KeyCodes.h"

#include <cstdint>
#include <memory>

using testsupport::byValue;

using desktoptest::FormSetup;
using desktoptest::HelperFixture;

namespace {

#pragma pack(push, 1)
// Packed to 24 bytes, 4 for the ID and 20 for the name, with no padding. The declaration below
// takes its record size and fields from this struct, so they have to change together.
struct CATEGORY {
    std::int32_t ID;
    char Name[20];
};
#pragma pack(pop)

constexpr runtime::FieldDecl categoryFields[] = {RT_FIELD(CATEGORY, ID, Long), RT_FIELD(CATEGORY, Name, String)};
constexpr runtime::KeyDecl categoryKeys[] = {
    {"KeyID", "By ID", {"ID"}, runtime::Key::Primary | runtime::Key::AutoNumber},
    {"KeyName", "By Name", {"Name"}, runtime::Key::Standard}};
constexpr runtime::FileDeclaration Categories{.label = "CATEGORY",
                                              .prefix = "CAT",
                                              .physicalName = "categories",
                                              .recordSize = sizeof(CATEGORY),
                                              .fields = categoryFields,
                                              .keys = categoryKeys,
                                              .version = 1};
// Makes a faulty declaration stop the build instead of failing in a running test.
static_assert(runtime::checkDeclaration(Categories));
// Position of KeyName in categoryKeys, counted from 0; reordering the keys means changing this.
constexpr int ByName = 1;

// A real categories file in a folder, open, with its manager.
struct CategoryFile {
    // IDs count up from 1 in the order of the names given. A failure throws, so no test goes on
    // with a half-filled file. The file works on the record's address and the manager is given the
    // file and errors, so the members are declared in that order and the manager is destroyed
    // first.
    CategoryFile(const std::filesystem::path& folder, std::vector<std::string> names) {
        file.setName((folder / "categories").string());
        if (file.create() != runtime::ErrorCode::NoError || file.open() != runtime::ErrorCode::NoError)
            throw std::runtime_error("cannot make the categories file");
        int id = 0;
        for (const std::string& name : names) {
            record.ID = ++id;
            runtime::setText(record.Name, name);
            if (file.add() != runtime::ErrorCode::NoError)
                throw std::runtime_error("cannot add " + name);
        }
        manager.Init(file, errors);
    }
    CATEGORY record{};
    runtime::SqliteFile file{Categories, &record};
    runtime::ErrorClass errors;
    runtime::FileManager manager;
};

} // namespace

TEST(TypeAheadTest, FindsTheFirstValueThatBeginsWithTheTextOrMatchesItAsAPattern) {
    const std::vector<std::string> list{"Family  ", "Smith", "Smithers", "work", "Zürich"};
    desktop::TypeAhead typeAhead;
    typeAhead.UseList(list);
    struct Case {
        const char* text;
        int position;
        const char* value;
    };
    // Positions count from 1, and 0 means no match. Case is ignored and trailing spaces are
    // dropped from the value, so "fam" gives "Family". For "s*s", Smith fails because it does not
    // end in s, which leaves Smithers at 3.
    const Case cases[] = {
        {"sm", 2, "Smith"},   {"SMITHE", 3, "Smithers"}, {"W", 4, "work"},
        {"fam", 1, "Family"}, {"s*s", 3, "Smithers"},    {"?ork", 4, "work"},
        {"x", 0, ""},         {"Smithy", 0, ""},         {"zü", 5, "Zürich"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeAhead.GetQueueMatch(c.text), c.position) << c.text;
        EXPECT_EQ(typeAhead.Matched(), c.value) << c.text;
    }
}

TEST(TypeAheadTest, FindsTheValueInARealFileByItsKeyAndLeavesTheBufferAlone) {
    testsupport::TempDir folder;
    CategoryFile categories(folder.path(), {"Work", "Smithers", "Family", "Smith"});
    desktop::TypeAhead typeAhead;
    typeAhead.UseFile(categories.manager, ByName, "Name");
    // Marker values: a lookup that left a found record in the buffer would overwrite them.
    categories.record.ID = 77;
    runtime::setText(categories.record.Name, "kept");
    struct Case {
        const char* text;
        int found;
        const char* value;
    };
    // For a file the result is just 1 or 0, not a position. Smith was added last, yet "sm" finds
    // it before Smithers because the search follows the name key. "a" sorts before Family and "zz"
    // after Work, and neither may return a neighbour.
    const Case cases[] = {{"sm", 1, "Smith"}, {"smithe", 1, "Smithers"},
                          {"f", 1, "Family"}, {"smithy", 0, ""},
                          {"a", 0, ""},       {"zz", 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(typeAhead.GetQueueMatch(c.text), c.found) << c.text;
        EXPECT_EQ(typeAhead.Matched(), c.value) << c.text;
    }
    EXPECT_EQ(byValue(categories.record.ID), 77);
    EXPECT_EQ(runtime::text(categories.record.Name), "kept");
    categories.file.close();
    EXPECT_EQ(typeAhead.GetQueueMatch("sm"), 0); // a closed file offers nothing
}

TEST(TypeAheadTest, RemembersWhatWasTypedSoDeletingNeverCompletes) {
    const std::vector<std::string> list{"Smith"};
    desktop::TypeAhead typeAhead;
    typeAhead.UseList(list);
    EXPECT_EQ(typeAhead.TakeKey("s"), std::nullopt); // not armed: the entry has no focus
    typeAhead.Arm();
    EXPECT_EQ(typeAhead.TakeKey("s"), "Smith");
    EXPECT_EQ(typeAhead.TakeKey("s"), std::nullopt); // the same text again
    typeAhead.TakeDelete();
    EXPECT_EQ(typeAhead.LastTyped(), "");
    EXPECT_EQ(typeAhead.TakeKey("Sx"), std::nullopt); // no match: disarmed
    EXPECT_FALSE(typeAhead.Armed());
    EXPECT_EQ(typeAhead.TakeKey("S"), std::nullopt);
    typeAhead.Arm();
    EXPECT_EQ(typeAhead.TakeKey("S"), "Smith");
    // Nothing in the list begins with this, but the text is still remembered. In UTF-8 the ü takes
    // two bytes, and the delete below must remove both.
    typeAhead.TakeKey("Zü");
    typeAhead.TakeDelete(); // a whole character goes
    EXPECT_EQ(typeAhead.LastTyped(), "Z");
}

namespace {
class EntryCompletionTest : public HelperFixture {
protected:
    struct Shows {
        std::string text;
        std::string selected;
        bool operator==(const Shows&) const = default;
    };
    Shows entry() const {
        const QLineEdit* e = form()->form.CategoryEntry;
        return {e->text().toStdString(), e->selectedText().toStdString()};
    }
    // Tests that change FormSetup() do so before calling this, so that the form starts with their
    // settings.
    void startOnCategory() {
        start();
        focus(form()->form.CategoryEntry);
    }
    // The keys of the table: a letter, or B (Backspace), L (Left), R (Right).
    void key(char c) {
        // A failed ASSERT leaves only this function, so runTable() would still go on to its next
        // step.
        if (c == 'B' || c == 'L' || c == 'R')
            ASSERT_TRUE(driver.pressKey(c == 'B' ? 8 : c == 'L' ? 37 : 39));
        else
            type(std::string(1, c));
    }
    void runTable() {
        struct Step {
            char key;
            Shows shows;
        };
        // Each typed letter replaces the selection: after "s" the entry shows Smith with "mith"
        // selected, and "m" shortens that to "ith". The first Backspace removes just the selected
        // "th", leaving "Smi" without a new completion; the second leaves "Sm". The arrows change
        // nothing, then "i" completes again. With Smith fully typed, "e" makes "Smithe" and moves
        // on to Smithers.
        const Step steps[] = {
            {'s', {"Smith", "mith"}}, {'m', {"Smith", "ith"}}, {'i', {"Smith", "th"}},    {'B', {"Smi", ""}},
            {'B', {"Sm", ""}},        {'L', {"Sm", ""}},       {'R', {"Sm", ""}},         {'i', {"Smith", "th"}},
            {'t', {"Smith", "h"}},    {'h', {"Smith", ""}},    {'e', {"Smithers", "rs"}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string("after key ") + step.key);
            key(step.key);
            EXPECT_EQ(entry(), step.shows);
        }
    }
};
} // namespace

TEST_F(EntryCompletionTest, CompletesFromAListAsTheUserTypes) {
    startOnCategory();
    runTable();
}

TEST_F(EntryCompletionTest, CompletesFromAFilesKey) {
    CategoryFile categories(folder.path(), {"Work", "Smithers", "Family", "Smith"});
    FormSetup().categoryFile = &categories.manager;
    FormSetup().categoryKey = ByName;
    startOnCategory();
    runTable();
    // The setup points at the manager of a local object, so the form is closed while that object
    // still exists.
    ASSERT_TRUE(driver.closeWindow("HelperForm"));
}

TEST_F(EntryCompletionTest, NoMatchStopsCompletingUntilTheEntryIsEnteredAgain) {
    startOnCategory();
    type("x");
    EXPECT_EQ(entry(), (Shows{"x", ""}));
    EXPECT_FALSE(form()->completion.Econ());
    // Backspace empties the entry, yet the "s" that follows stays bare although it would match
    // Smith: emptying does not switch completion back on, but leaving and returning does.
    ASSERT_TRUE(driver.pressKey(8));
    type("s");
    EXPECT_EQ(entry(), (Shows{"s", ""}));
    focus(form()->form.LastNameEntry);
    focus(form()->form.CategoryEntry);
    form()->form.CategoryEntry->clear();
    type("w");
    EXPECT_EQ(entry(), (Shows{"Work", "ork"}));
}

TEST_F(EntryCompletionTest, MustValidateEmptiesAnUnknownValueAndTakesTheCursorBack) {
    FormSetup().mustValidate = true;
    FormSetup().mode = 2;
    startOnCategory();
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Nobody"));
    EXPECT_EQ(entry().text, "");
    EXPECT_EQ(focused(), form()->form.CategoryEntry);
    // Matches "Work" regardless of case and keeps the spelling typed, which is also what the log
    // shows as saved at the end.
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "work"));
    EXPECT_EQ(entry().text, "work");
    ASSERT_TRUE(driver.setEntry("LastNameEntry", "Smith"));
    ASSERT_TRUE(driver.setEntry("CompanyEntry", "Velmora"));
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    ASSERT_TRUE(driver.setEntry("PhoneEntry", "555"));
    ASSERT_TRUE(driver.pickTab("Sheet", 2));
    ASSERT_TRUE(driver.setEntry("NoteEntry", "n"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(desktoptest::Log().saved.Category, "work");
}

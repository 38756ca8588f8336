/*
 * Runs the list enhancement in a real window: a test posts command events or keys to the list and
 * reads the result from the format text, the list widget, the row page or the settings file. The
 * fixture makes 200 people in a temporary folder, installs dialogs that answer from fields and
 * opens the window, so the answers must be set before the command is posted. Closing the window
 * saves the layout and opening it again loads it, which carries state between two windows. One
 * test swaps in the Qt dialogs and works their windows through the same driver.
 */
#include "TestXploreList.h"
#include "lists/AnsweredTreeMenu.h"
#include "lists/XploreColoursWindow.h"
#include "lists/XploreDialogs.h"
#include "lists/XploreEntryWindow.h"
#include "lists/XploreEvents.h"
#include "lists/XplorePreferences.h"
#include "lists/XplorePreferencesWindow.h"
#include "lists/XploreProperties.h"
#include "lists/XplorePropertiesWindow.h"
#include "lists/XploreQtDialogs.h"
#include "lists/XploreSpinWindow.h"
#include "support/TempDir.h"
#include "ui/ListView.h"
#include "ui/QtTreeMenu.h"
#include "ui/WindowPositionIni.h"
#include "ui/WindowTestDriver.h"

#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace browsetest;
using xploretest::TestXploreList;
namespace event = lists::event;

namespace {

// Dialogs answered by the test: a spin applies its values, an entry answers its text, the colours apply theirs.
class AnsweredDialogs : public lists::XploreDialogs {
public:
    // Applied in order within one dialog, like a user turning the spin. With {90, 300} the width
    // is set twice and the last value counts, which the format then holds as 255.
    std::vector<int> spins;
    std::optional<std::string> entry;
    // A value of -1 means no colour and leaves its place in the format empty: {255, -1, 16777215,
    // -1} is written as E(255,,16777215,).
    std::array<int, 4> colours{-1, -1, -1, -1};
    std::optional<lists::ListFont> font;
    std::function<void(lists::XploreProperties&)> properties;
    // Spin, Entry and Colours add to this in the order they are asked; the other dialogs leave no
    // trace here. Tests look at the front and the back, so an extra dialog at either end shows up.
    std::vector<std::string> captions;

    void Spin(const lists::SpinRequest& request, const std::function<void(int)>& apply) override {
        // Recorded before a value is applied, so the text holds the value the dialog was opened
        // with, as in "Name|Width:|80" for a column about to become 255 wide.
        captions.push_back(request.caption + "|" + request.prompt + "|" + std::to_string(request.value));
        for (int value : spins)
            apply(value);
    }
    std::optional<std::string> Entry(std::string_view caption, std::string_view, std::string_view) override {
        captions.emplace_back(caption);
        return entry;
    }
    // The colours passed in are ignored and the four from the field are applied once, so a -1
    // there also clears a colour the column had.
    void Colours(std::string_view caption, std::array<int, 4>,
                 const std::function<void(const std::array<int, 4>&)>& apply) override {
        captions.emplace_back(caption);
        apply(colours);
    }
    std::optional<lists::ListFont> Font(std::string_view, const lists::ListFont&) override { return font; }
    void Preferences(lists::XplorePreferences&) override {}
    // Hands the live model to the test's function, which runs while the command is being carried
    // out. With no function set the dialog does nothing, and calling the empty std::function would
    // throw.
    void ListProperties(lists::XploreProperties& model) override {
        if (properties)
            properties(model);
    }
};

// Read in binary so that line ends come back as stored and two saves can be compared byte for
// byte. A file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens the list window before a test body runs and puts the earlier dialogs back afterwards. The
// member order matters: the driver is built from the folder's path, so the folder has to be
// declared first, and it is then destroyed after the driver.
class XploreCommandsTest : public ::testing::Test {
protected:
    XploreCommandsTest() {
        createPeople(peopleIn(folder.path()), 200);
        // Set before open(), because the window takes its file name from here when it opens its
        // file.
        TestXploreList::FileName() = peopleIn(folder.path());
        auto owned = std::make_unique<AnsweredDialogs>();
        // The raw pointer is kept because ownership goes to the installer in the next step. It
        // stays usable until the destructor installs the previous dialogs and the returned ones
        // are destroyed.
        dialogs = owned.get();
        previous = lists::installXploreDialogs(std::move(owned));
        open();
    }
    ~XploreCommandsTest() override {
        lists::installXploreDialogs(std::move(previous));
        EXPECT_TRUE(driver.dialogs().unexpected().empty());
    }
    void open() {
        driver.start("TestXploreList");
        // The menu is set on the window's own list object, so it has to be given again for each
        // window that open() starts.
        xplore().SetPopupMenu(menu);
        driver.waitIdle();
    }
    void close() {
        // A failed assertion leaves this helper and not the test that called it, so the test goes
        // on with whatever window is there.
        ASSERT_TRUE(driver.closeWindow("TestXploreList"));
        driver.waitIdle();
    }
    // Looked up at each call and not stored, since close() and open() replace the window. It is
    // null when no such window is found, and xplore() uses it unchecked, so it needs an open
    // window.
    TestXploreList* window() const { return dynamic_cast<TestXploreList*>(driver.window("TestXploreList")); }
    lists::XploreClass& xplore() const { return window()->Xplore(); }
    ui::ListView* list() const { return qobject_cast<ui::ListView*>(driver.control("List")); }
    // Columns count from one here, while the Qt model counts from zero. The wait lets the posted
    // event be handled, so the caller can check its effect in the next statement.
    void post(int number, int column) {
        window()->Post(number, list(), column);
        driver.waitIdle();
    }
    std::filesystem::path ini() const { return ui::WindowPositionIni::global().path(); }

    testsupport::TempDir folder;
    ui::WindowTestDriver driver{folder.path()};
    AnsweredDialogs* dialogs = nullptr;
    std::unique_ptr<lists::XploreDialogs> previous;
    xploretest::AnsweredTreeMenu menu;
};

// The layout as the column model writes it, with justifications and field numbers spelled out.
// Fields 1 to 4 are shown; field 5, the ID, is described but left out, which later tests use to
// add a column.
constexpr char Declared[] = "80LM|~Name~L@s16@#1#40LM|~Team~L@s8@#2#60RM|~Joined~C@d6@#3#40R~Score~R@n5@#4#";

} // namespace

// The cases share one window, and each starts from the format the one before it left. The expected
// texts therefore pile up the changes, and a case moved or removed alters those after it.
TEST_F(XploreCommandsTest, EachAttributeCommandChangesTheFormat) {
    ASSERT_NE(window(), nullptr);
    ASSERT_EQ(xplore().FormatText(), Declared);
    struct Case {
        int event;
        int column;
        std::vector<int> spins;
        std::optional<std::string> entry;
        std::string expected; // the first column's part of the format, or the second's
    };
    // Width 300 ends as 255. The header typed has 30 characters; without its two "~" marks 28
    // remain, and they are cut to 25, ending in "person h". The border and resize toggles take out
    // "|" and "M", which the declared column starts with. The last case moves the column behind
    // Team, so Team's part comes first.
    const Case cases[] = {
        {event::ColumnWidth, 1, {90, 300}, {}, "255LM|~Name~L@s16@#1#"},
        {event::HeaderOffset, 1, {3}, {}, "255LM|~Name~L(3)@s16@#1#"},
        {event::DataOffset, 1, {2}, {}, "255L(2)M|~Name~L(3)@s16@#1#"},
        {event::HeaderJustifyDecimal, 1, {}, {}, "255L(2)M|~Name~D(3)@s16@#1#"},
        {event::DataJustifyRight, 1, {}, {}, "255R(2)M|~Name~D(3)@s16@#1#"},
        {event::ToggleFixed, 1, {}, {}, "255R(2)FM|~Name~D(3)@s16@#1#"},
        {event::ToggleUnderline, 1, {}, {}, "255R(2)F_M|~Name~D(3)@s16@#1#"},
        {event::ToggleBorder, 1, {}, {}, "255R(2)F_M~Name~D(3)@s16@#1#"},
        {event::ToggleResize, 1, {}, {}, "255R(2)F_~Name~D(3)@s16@#1#"},
        {event::HeaderText,
         1,
         {},
         std::string("Full ~name~ of the person here"),
         "255R(2)F_~Full name of the person h~D(3)@s16@#1#"},
        {event::ColumnColours, 1, {}, {}, "255R(2)F_~Full name of the person h~D(3)@s16@#1#E(255,,16777215,)"},
        {event::MoveColumnRight, 1, {}, {}, "40LM|~Team~L@s8@#2#255R(2)F_"},
    };
    dialogs->colours = {255, -1, 16777215, -1};
    for (const Case& c : cases) {
        dialogs->spins = c.spins;
        dialogs->entry = c.entry;
        post(c.event, c.column);
        EXPECT_TRUE(xplore().FormatText().starts_with(c.expected)) << c.event << ": " << xplore().FormatText();
    }
    // The first caption shows the declared width of 80, as it was recorded before the change. The
    // last one comes from the colours dialog and already carries the header text set one case
    // earlier; moving a column asks nothing.
    EXPECT_EQ(dialogs->captions.front(), "Name|Width:|80");
    EXPECT_EQ(dialogs->captions.back(), "Colors for Column: Full name of the person h");
    // The header text shows with the change; the list box's own commands change the list.
    EXPECT_EQ(list()->model()->headerData(1, Qt::Horizontal).toString(), "Full name of the person h");
    post(event::VerticalScroll, 1);
    EXPECT_TRUE(list()->Thumb()->isHidden());
    // The command is a toggle, so the state is read first and the expected scroll bar policy is
    // the opposite of it: on before means switched off after.
    const bool hscroll = xplore().Look().hscroll;
    post(event::HorizontalScroll, 1);
    EXPECT_EQ(list()->horizontalScrollBarPolicy(), hscroll ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    dialogs->spins = {14};
    post(event::LineHeight, 1);
    EXPECT_EQ(xplore().Look().lineHeight, 14);
    // The size 13 is looked for in the widget's own font and the colour 128 in the list's look, so
    // the test covers both places the answer has to reach.
    dialogs->font = lists::ListFont{"Liberation Serif", 13, 128, 4796};
    post(event::ListFont, 1);
    EXPECT_EQ(list()->font().pointSize(), 13);
    EXPECT_TRUE(list()->font().italic());
    EXPECT_EQ(xplore().Look().colour, 128);
    EXPECT_FALSE(xplore().FilterEqual());
    post(event::ToggleFilterEqual, 1);
    EXPECT_TRUE(xplore().FilterEqual());
}

TEST_F(XploreCommandsTest, TheLayoutSurvivesTheWindowAndResetGoesBackToTheDeclaredOne) {
    // A fresh folder: the declared layout.
    EXPECT_EQ(xplore().FormatText(), Declared);
    post(event::MoveColumnRight, 1);
    dialogs->spins = {12};
    post(event::LineHeight, 1);
    post(event::HorizontalScroll, 1);
    post(event::LeftButtonUp, 3); // sorted by Joined, which the layout must not carry as a mark
    post(event::LeftButtonUp, 3);
    // Taken before the window closes, so that both the saved file and the next window can be
    // compared with what the list really held.
    const std::string layout = xplore().FormatText();
    close();
    const std::string saved = slurp(ini());
    // The line end is part of the search, so the layout must be the whole value and not just the
    // start of a longer one.
    EXPECT_NE(saved.find("XploreFormatString-?List1=" + layout + "\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find('>'), std::string::npos);
    // The sort mark belongs to the header on screen, as in "<Joined". Saved in the format it would
    // be read back as part of the header's text.
    EXPECT_EQ(saved.find("<Joined"), std::string::npos);
    // Column 3 is Joined, and the 1 stands for descending: two clicks on the header turned the
    // order round, and the next window reports its sort as descending.
    EXPECT_NE(saved.find("XplorePrevCol-?List=3\nXploreAscDesc-?List=1\n"), std::string::npos) << saved;

    open();
    EXPECT_EQ(xplore().FormatText(), layout);
    EXPECT_EQ(xplore().Look().lineHeight, 12);
    EXPECT_TRUE(xplore().Sort().State().Active());
    EXPECT_TRUE(xplore().Sort().State().Descending());
    EXPECT_EQ(list()->model()->headerData(2, Qt::Horizontal).toString(), "<Joined");
    close();
    // Loading and saving with no command in between must change nothing. A value that was altered
    // on the way in or out would show here.
    EXPECT_EQ(slurp(ini()), saved); // read back and written again, byte for byte

    open();
    // Moves the list off its left edge, so that the check for 0 after the reset has something to
    // prove.
    list()->horizontalScrollBar()->setValue(1);
    post(event::ResetToDefault, 1);
    EXPECT_EQ(xplore().FormatText(), Declared);
    EXPECT_FALSE(xplore().Sort().State().Active());
    EXPECT_EQ(list()->model()->headerData(2, Qt::Horizontal).toString(), "Joined");
    EXPECT_EQ(xplore().Look(), xplore().DeclaredLook());
    EXPECT_EQ(list()->horizontalScrollBar()->value(), 0);
}

TEST_F(XploreCommandsTest, ADamagedSectionFallsBackToTheDeclaredLayout) {
    // The window has to be closed before the file is written, because closing saves the layout and
    // would replace the damaged section.
    close();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the window opens. The original format matches the declared one, so the fall back
    // cannot be put down to a difference there. The saved format is rejected as a whole for
    // showing field 42, and sort column 77 is beyond the four columns shown.
    std::ofstream(ini()) << "[TestXploreList]\nXploreOrigFormatString-?List=" << Declared
                         << "\nXploreFormatString-?List1=80LM|~Name~L@s16@#1#70L~Ghost~@s5@#42#\n"
                            "XploreLineHeight-?List=abc\nXplorePoint-?List=9999\nXplorePrevCol-?List=77\n"
                            "garbage line without equals\n[Broken\n";
    open();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(xplore().FormatText(), Declared);
    EXPECT_FALSE(xplore().Sort().State().Active());
    EXPECT_EQ(xplore().Look(), xplore().DeclaredLook());
}

TEST_F(XploreCommandsTest, ListPropertiesAddsHidesAndMovesColumns) {
    // The checks inside run while the command is handled, within post(), so the format compared
    // after it already holds every step made here.
    dialogs->properties = [](lists::XploreProperties& p) {
        EXPECT_EQ(p.ShownRows(), (std::vector<std::string>{"Name of the person", "Team the person plays in",
                                                           "Day the person joined", "Points scored"}));
        // Select takes a display position and a field number, both counted from one, with 0 for no
        // field. FieldRows() is indexed from zero, so field 5 is row 4 there.
        p.Select(2, 5); // the ID, never shown
        EXPECT_TRUE(p.Add());
        EXPECT_EQ(p.CurrentShown(), 5);
        EXPECT_TRUE(p.FieldRows()[4].shown);
        p.Select(2, 1); // Name is shown already: its row becomes current
        EXPECT_FALSE(p.Add());
        EXPECT_EQ(p.CurrentShown(), 1);
        // Position 2 is Team. It gets a new header and width before it is hidden, so that its
        // return can show whether a hidden column keeps its look.
        p.Select(2, 0);
        p.SetHeader("Side");
        p.SetWidth(300);
        EXPECT_TRUE(p.Hide());
        // With Team gone, Name is at position 1 and Joined at 2. Name cannot go up, and moving it
        // down puts Joined in front.
        p.Select(1, 0);
        EXPECT_FALSE(p.MoveUp());
        EXPECT_TRUE(p.MoveDown());
    };
    post(event::ListProperties, 1);
    EXPECT_EQ(xplore().FormatText(), "60RM|~Joined~C@d6@#3#80LM|~Name~L@s16@#1#40R~Score~R@n5@#4#30R~ID~L@n7@#5#");
    // Team comes back as it was hidden.
    dialogs->properties = [](lists::XploreProperties& p) {
        p.Select(1, 2);
        EXPECT_TRUE(p.Add());
    };
    // Team is added at the end and not at its old place, with the header "Side" and the width of
    // 300 held as 255.
    post(event::ListProperties, 1);
    EXPECT_TRUE(xplore().FormatText().ends_with("255LM|~Side~L@s8@#2#")) << xplore().FormatText();
}

TEST_F(XploreCommandsTest, TheRightClickMenuPostsTheChosenCommand) {
    // The menu does not open on screen: it records its items as text and answers with this code,
    // which is the command that justifies the header to the right.
    menu.answer = "HJR";
    list()->setCurrentIndex(list()->model()->index(0, 1));
    // The view's column 1 is the second one, Team. Five pixels in from its left edge lies inside
    // that column even if the list is scrolled sideways.
    const QPoint at(list()->columnViewportPosition(1) + 5, 5);
    emit list()->customContextMenuRequested(at);
    driver.waitIdle();
    EXPECT_NE(menu.shown.find("SRT Sort on Team the person plays in\n"), std::string::npos) << menu.shown;
    EXPECT_NE(menu.shown.find("ADDF1 Add Filter of (Team the person plays in=" + person(1).team), std::string::npos);
    EXPECT_EQ(menu.shown.find("XPS"), std::string::npos); // a list its window places has no place commands
    // One letter differs from the declared layout: Team's header justification goes from L to R,
    // while its data stays at the left.
    EXPECT_TRUE(xplore().FormatText().starts_with("80LM|~Name~L@s16@#1#40LM|~Team~R@s8@#2#"));
}

TEST_F(XploreCommandsTest, MenuAndDialogsOnScreen) {
    // The pictures go to the system's temporary folder and not the fixture's, so they can still be
    // looked at when the test has ended.
    const std::filesystem::path shots = std::filesystem::temp_directory_path();
    QMenu qmenu;
    std::string chosen;
    lists::XploreMenu model;
    lists::XploreOptions options;
    options.mask = lists::option::All;
    model.Build(options);
    model.Prepare({xplore().Columns().At(1), "Ann", false, true, false, true});
    ui::QtTreeMenu::Fill(qmenu, model.Items(), chosen);
    // Open each submenu so the shots show them.
    qmenu.popup({0, 0});
    ASSERT_TRUE(qmenu.grab().save(QString::fromStdString((shots / "velmora-xplore-menu.png").string())));
    int n = 0;
    for (QAction* action : qmenu.actions())
        if (QMenu* sub = action->menu()) {
            sub->popup({0, 0});
            for (QAction* inner : sub->actions())
                if (QMenu* third = inner->menu()) {
                    // Innermost menus are grabbed before the menu that holds them, so the file
                    // numbers follow that order and not the order of the entries on screen.
                    third->popup({0, 0});
                    third->grab().save(QString::fromStdString(
                        (shots / ("velmora-xplore-menu-" + std::to_string(n++) + ".png")).string()));
                    third->hide();
                }
            sub->grab().save(
                QString::fromStdString((shots / ("velmora-xplore-menu-" + std::to_string(n++) + ".png")).string()));
            sub->hide();
        }
    qmenu.hide();

    // The real windows, opened by their commands, used, grabbed at their smallest size and closed by their
    // buttons.
    std::unique_ptr<lists::XploreDialogs> answered =
        lists::installXploreDialogs(std::make_unique<lists::XploreQtDialogs>());
    auto grab = [&](std::string_view procedure, const std::string& name) {
        ui::WindowManager* opened = driver.window(procedure);
        ASSERT_NE(opened, nullptr) << procedure;
        QWidget* top = opened->Window();
        // Takes the larger of the layout's hint and the set minimum in both directions. Text or
        // controls that do not fit at the smallest size then show in the picture.
        top->resize(top->minimumSizeHint().expandedTo(top->minimumSize()));
        driver.waitIdle();
        EXPECT_TRUE(top->grab().save(QString::fromStdString((shots / name).string()))) << name;
    };
    // The call returns while the window it opened is still up, so the lines below can work it and
    // have to close it themselves.
    post(event::ColumnWidth, 1);
    EXPECT_EQ(driver.window()->ProcedureName(), lists::XploreSpinWindowProcedure);
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Name");
    EXPECT_EQ(driver.shows("PromptLabel"), "Width:");
    ASSERT_TRUE(driver.setEntry("ValueSpin", "120")) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().starts_with("120LM|~Name~")) << xplore().FormatText(); // at once
    ASSERT_TRUE(driver.setEntry("ValueSpin", "999")) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().starts_with("255LM|~Name~")) << xplore().FormatText();
    grab(lists::XploreSpinWindowProcedure, "velmora-xplore-spin.png");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();

    post(event::HeaderText, 1);
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Header Text: Name");
    ASSERT_TRUE(driver.setEntry("HeaderEntry", "Who")) << driver.problem();
    grab(lists::XploreEntryWindowProcedure, "velmora-xplore-entry.png");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().starts_with("255LM|~Who~")) << xplore().FormatText();
    post(event::HeaderText, 1);
    // This time the window is closed without its OK button, so the text typed is dropped and the
    // header stays "Who".
    ASSERT_TRUE(driver.setEntry("HeaderEntry", "Not taken")) << driver.problem();
    ASSERT_TRUE(driver.closeWindow()) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().starts_with("255LM|~Who~")) << xplore().FormatText();

    post(event::ColumnColours, 1);
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "Colors for Column: Who");
    EXPECT_EQ(driver.shows("NormalTextList"), "None");
    // Red is 255 and lands in the first of the four places, Fuschia is 16711935 and lands in the
    // last. The two places between them stay empty, giving E(255,,,16711935).
    ASSERT_TRUE(driver.setEntry("NormalTextList", "Red")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("SelectedBackgroundList", "Fuschia")) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().starts_with("255LM|~Who~L@s16@#1#E(255,,,16711935)")) << xplore().FormatText();
    grab(lists::XploreColoursWindowProcedure, "velmora-xplore-colours.png");
    ASSERT_TRUE(driver.press("ResetButton")) << driver.problem();
    EXPECT_EQ(driver.shows("SelectedBackgroundList"), "None");
    // The 40 is the next column's width. Finding it right after the field number shows that the
    // whole colour part is gone, not just emptied.
    EXPECT_TRUE(xplore().FormatText().starts_with("255LM|~Who~L@s16@#1#40")) << xplore().FormatText();
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();

    post(event::ListProperties, 1);
    EXPECT_EQ(driver.window()->Window()->windowTitle(), "List Properties");
    EXPECT_EQ(driver.shows("HeaderEntry"), "Who");
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("XPosSpin"))->isHidden()); // its window places the list
    ASSERT_TRUE(driver.pickRow("AllFields", 4)) << driver.problem();
    ASSERT_TRUE(driver.press("AddButton")) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().ends_with("30R~ID~L@n7@#5#")) << xplore().FormatText();
    EXPECT_EQ(driver.shows("HeaderEntry"), "ID");
    ASSERT_TRUE(driver.setEntry("WidthSpin", "44")) << driver.problem();
    ASSERT_TRUE(driver.press("BorderCheck")) << driver.problem();
    ASSERT_TRUE(driver.press("HeaderRight")) << driver.problem();
    // The three settings are seen in the format while the window is open: the width 44, the
    // border's "|" and the R after the header.
    EXPECT_TRUE(xplore().FormatText().ends_with("44R|~ID~R@n7@#5#")) << xplore().FormatText();
    ASSERT_TRUE(driver.pickRow("ShownColumns", 0)) << driver.problem();
    EXPECT_EQ(driver.shows("HeaderEntry"), "Who");
    ASSERT_TRUE(driver.press("MoveDownButton")) << driver.problem();
    EXPECT_TRUE(xplore().FormatText().starts_with("40LM|~Team~")) << xplore().FormatText();
    grab(lists::XplorePropertiesWindowProcedure, "velmora-xplore-properties.png");
    ASSERT_TRUE(driver.press("DefaultButton")) << driver.problem();
    EXPECT_EQ(xplore().FormatText(), Declared);
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    EXPECT_EQ(driver.window(), window());

    // The graph preferences: moved colours are kept when the window ends.
    driver.start([] { lists::XploreClass::Preferences(); });
    EXPECT_EQ(driver.shows("GraphColors"), "Maroon");
    ASSERT_TRUE(driver.press("UpButton")) << driver.problem(); // the first cannot go up
    // Up leaves the first colour where it is, and Down swaps it with the second. The file must
    // then list Olive as Col01 and Maroon as Col02.
    ASSERT_TRUE(driver.press("DownButton")) << driver.problem();
    EXPECT_EQ(driver.shows("FontLabel"), "Arial8 pt Bold");
    grab(lists::XplorePreferencesWindowProcedure, "velmora-xplore-preferences.png");
    ASSERT_TRUE(driver.press("OkButton")) << driver.problem();
    const std::string saved = slurp(ini());
    EXPECT_NE(saved.find("Col01=Olive\nCol02=Maroon\n"), std::string::npos) << saved;
    // Gives the fixture its own dialogs back, so that its pointer to them stays valid and its
    // destructor finds what it installed.
    lists::installXploreDialogs(std::move(answered));
    for (const char* name : {"velmora-xplore-spin.png", "velmora-xplore-entry.png", "velmora-xplore-colours.png",
                             "velmora-xplore-preferences.png", "velmora-xplore-properties.png"})
        EXPECT_TRUE(std::filesystem::exists(shots / name)) << name;
}

TEST_F(XploreCommandsTest, FilterItemsLimitTheRowsUntilTheFilterIsCancelled) {
    ui::BrowseClass& browse = window()->Browse();
    // The person in the current row, and the IDs the list shows.
    auto current = [&] {
        // Field 5 of the row is the ID, which no column shows. The whole person is rebuilt from
        // that number and not read from the cells.
        const ui::BrowseClass::Row& row = browse.Page()[std::size_t(browse.Current())];
        return person(int(row.queue.field(5).number));
    };
    auto shownIds = [&] {
        std::vector<int> ids;
        for (const ui::BrowseClass::Row& row : browse.Page())
            ids.push_back(int(row.queue.field(5).number));
        return ids;
    };
    // The list shows a run of the rows, in order, around the row it kept highlighted.
    auto isRunOf = [](const std::vector<int>& ids, const std::vector<int>& rows) {
        // Searching for -1 finds nothing, so an empty page fails and does not pass as a run of no
        // rows. Of the rows 2, 5, 9, 12 the page 5, 9 is accepted, while 5, 12 is not because it
        // leaves out 9.
        const auto first = std::find(rows.begin(), rows.end(), ids.empty() ? -1 : ids.front());
        return first != rows.end() && std::size_t(rows.end() - first) >= ids.size() &&
               std::equal(ids.begin(), ids.end(), first);
    };
    using Keep = std::function<bool(const Person& row, const Person& at)>;
    struct Case {
        int event;
        int column;
        int row; // made current first
        Keep keeps;
    };
    // The order carries meaning. The toggle in the middle makes later limits take in the equal
    // value: "greater" before it is strict, "less" after it is "<=". An entry with no function
    // changes a setting and adds no limit.
    const Case cases[] = {
        {event::FilterEqual, 2, 0, [](const Person& r, const Person& at) { return r.team == at.team; }},
        {event::FilterGreater, 4, 2, [](const Person& r, const Person& at) { return r.score > at.score; }},
        {event::ToggleFilterEqual, 1, 0, {}},
        {event::FilterLess, 3, 3, [](const Person& r, const Person& at) { return r.joined <= at.joined; }},
        // A second limit of the same kind on a field replaces its first: the team is now any but one.
        {event::FilterNotEqual, 2, 0, [](const Person& r, const Person& at) { return r.team != at.team; }},
    };
    // A limit is stored with the person it was taken from, since the current row may be another
    // one by the time the next limit is added.
    std::vector<std::pair<Keep, Person>> limits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        ASSERT_TRUE(driver.pickRow("List", c.row));
        // Read before the filter is posted, because filtering loads the rows again and can move
        // the current row.
        const Person at = current();
        list()->setCurrentIndex(list()->model()->index(c.row, c.column - 1));
        post(c.event, c.column);
        if (!c.keeps)
            continue;
        if (c.event == event::FilterNotEqual)
            limits.erase(limits.begin()); // the team's equal-to limit
        limits.emplace_back(c.keeps, at);
        std::vector<int> expected;
        // Works out the expected rows independently of the list: the 200 people in ID order, which
        // is the window's own order, less those that fail a limit.
        for (const Person& p : people(200))
            if (std::all_of(limits.begin(), limits.end(), [&](const auto& l) { return l.first(p, l.second); }))
                expected.push_back(p.id);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(isRunOf(shownIds(), expected)) << xplore().Query().Expression() << " " << shownIds().front();
    }
    // The filter stays while the rows are sorted by a header.
    post(event::LeftButtonUp, 1);
    for (int id : shownIds())
        EXPECT_NE(person(id).team, limits.back().second.team);
    // Cancelling takes away the limits but not the sort by Name from the header click, so the rows
    // are next compared with the people in name order. Their ID order comes back only with
    // ClearSort.
    post(event::CancelFilter, 1);
    EXPECT_TRUE(xplore().Query().Empty());
    const std::vector<int> byName =
        idsOf(sorted(people(200), [](const Person& a, const Person& b) { return a.name < b.name; }));
    EXPECT_TRUE(isRunOf(shownIds(), byName));
    xplore().ClearSort(); // back to the window's own order: every row again
    EXPECT_TRUE(isRunOf(shownIds(), idsOf(people(200))));

}

TEST_F(XploreCommandsTest, TheListsKeysResetTheLayoutFitTheColumnsAndOpenTheMenu) {
    ASSERT_TRUE(driver.pickRow("List", 1));
    post(event::MoveColumnRight, 1);
    dialogs->spins = {200};
    post(event::ColumnWidth, 1);
    // Makes sure the layout has really changed, as the reset further down would otherwise pass
    // without doing anything.
    ASSERT_NE(xplore().FormatText(), Declared);
    // Alt+F11 fits every column to what the rows show.
    ASSERT_TRUE(driver.pressKey(lists::XploreClass::BestFitKey)) << driver.problem();
    EXPECT_FALSE(xplore().FormatText().starts_with("40LM|~Team~L@s8@#2#200")) << xplore().FormatText();
    // Alt+F12: "Reset to Default".
    ASSERT_TRUE(driver.pressKey(lists::XploreClass::ResetKey)) << driver.problem();
    EXPECT_EQ(xplore().FormatText(), Declared);
    // Alt+M: the pop-up menu of the current column, whose chosen item is carried out.
    list()->setCurrentIndex(list()->model()->index(1, 1));
    menu.answer = "MCR";
    // The current cell is in the second row and the Team column, so the menu offers a filter on
    // person 2's team. The answer moves Team to the right, past Joined.
    ASSERT_TRUE(driver.pressKey(lists::XploreClass::PopupKey)) << driver.problem();
    EXPECT_EQ(menu.shows, 1);
    EXPECT_NE(menu.shown.find("ADDF1 Add Filter of (Team the person plays in=" + person(2).team + ")"),
              std::string::npos)
        << menu.shown;
    EXPECT_TRUE(xplore().FormatText().starts_with("80LM|~Name~L@s16@#1#60RM|~Joined~C@d6@#3#40LM|~Team~L@s8@#2#"))
        << xplore().FormatText();
    // The keys belong to the list: with the focus elsewhere they do nothing.
    auto* close = qobject_cast<QWidget*>(driver.control("CloseButton"));
    ASSERT_NE(close, nullptr);
    // The layout still has Team behind Joined from the menu command. If the reset key worked from
    // here, the declared layout would be back and the last check would fail.
    close->setFocus();
    ASSERT_TRUE(driver.pressKey(lists::XploreClass::ResetKey)) << driver.problem();
    EXPECT_NE(xplore().FormatText(), Declared);
}

// The clipboard list and the entry form on a real data folder: the four orders, keeping and deleting kept
// entries, copying back, Run starting links at once and paths only when confirmed, the form primed from the
// clipboard and filing entries under the key their letters give.

#include "common/ProgramServices.h"
#include "data/QvFileSetFixture.h"
#include "lists/AnsweredTreeMenu.h"
#include "organiser/BrowseClipboard.h"
#include "runtime/FixedText.h"
#include "schedule/ClipHashKey.h"
#include "support/EngineFakes.h"
#include "support/PackedField.h"
#include "ui/Events.h"
#include "ui/ListView.h"
#include "ui/ProcedureRegistry.h"
#include "ui/Requests.h"
#include "ui/TextLimit.h"
#include "ui/WindowTestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

using testsupport::byValue;

namespace {

using organiser::ClipTarget;
using organiser::ClipTargetKind;

// Gives each test the two clipboard files, a driver for the windows and a starter that records
// targets and launches nothing. Tests add rows with addEntry, open a window through the driver and
// then compare the list shown by column() with the file contents from stored().
class ClipboardWindowsTest : public datatest::QvFileSetTest {
protected:
    ClipboardWindowsTest() {
        files.Relate<data::CLIPBOARD>().Open();
        files.Access<data::CLIPBOARDCATEGORIES>().Open();
        // The starter is shared by the program, so the old one is kept for the destructor.
        // Reporting success lets Run go on as if the target had started.
        previous_ = organiser::SetClipTargetStarter([this](const ClipTarget& target) {
            started.push_back(target);
            return platform::kErrorSuccess;
        });
    }
    ~ClipboardWindowsTest() override {
        // The replacement captures this object and must be gone before the object is.
        organiser::SetClipTargetStarter(std::move(previous_));
        // Turns a dialog that no test prepared for into a failure, so tests need no check of their
        // own for stray messages.
        for (const std::string& text : driver.dialogs().unexpected())
            ADD_FAILURE() << "unexpected: " << text;
    }

    // Inserts straight into the file, past any open window. Two texts with the same letters give
    // the same key, so test entries have to differ in letters and not just in digits or
    // punctuation.
    void addEntry(std::string_view text, std::int32_t date, bool keep = false, std::string_view category = "General") {
        data::CLIPBOARD& c = files.record<data::CLIPBOARD>();
        // The record buffer is shared with reading and with earlier inserts; clearing it keeps
        // their values out of the new row.
        c = {};
        runtime::setText(c.Category, category);
        runtime::setText(c.ClipHashKey, engine::ClipHashKey(text));
        c.ClipDate = date;
        // The same time for every entry, so within the date order the dates alone decide. Entries
        // of one day have no order a test may count on.
        c.ClipTime = 100;
        c.ClipKeep = keep ? 1 : 0;
        runtime::DataFile& file = files.File<data::CLIPBOARD>();
        // The contents are a memo and not a field of the record, so they are set through the file,
        // and before the insert that writes both.
        file.setMemo(std::size_t(file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name)),
                     std::string(text));
        // A failed assertion in a helper leaves the helper only; the test itself carries on.
        ASSERT_EQ(files.Access<data::CLIPBOARD>().Insert(), runtime::Level::Benign);
    }
    // Every stored text with its keep flag, by date.
    std::vector<std::pair<std::string, int>> stored() {
        std::vector<std::pair<std::string, int>> out;
        runtime::DataFile& file = files.File<data::CLIPBOARD>();
        const auto memo = std::size_t(file.declaration().memoIndex(data::CLIPBOARD::ClipContentsMemo.name));
        // Reads along the date key, which runs from the newest to the oldest. Each step overwrites
        // the shared record buffer, so values a test still needs must be taken before this is
        // called.
        if (file.set(data::CLIPBOARD::KeyClipDate) == runtime::ErrorCode::NoError)
            while (file.next() == runtime::ErrorCode::NoError)
                out.emplace_back(file.memo(memo), files.record<data::CLIPBOARD>().ClipKeep);
        return out;
    }
    // Returns the rows the open list has loaded, which may be fewer than the file holds. Column 1
    // is the text and column 0 the keep mark. The window with the control "List" must be open, as
    // the view is used without a check.
    std::vector<std::string> column(int column = 1) const {
        auto* view = qobject_cast<ui::ListView*>(driver.control("List"));
        std::vector<std::string> out;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            out.push_back(view->model()->index(row, column).data().toString().toStdString());
        return out;
    }
    // Gives null when there is no such control or it is not a widget.
    QWidget* widget(std::string_view name) const { return qobject_cast<QWidget*>(driver.control(name)); }
    std::string title() const { return driver.window()->Window()->windowTitle().toStdString(); }
    // Saves a picture below the build folder, replacing that of an earlier run. The window shrinks
    // to its minimum size first, which shows the layout at its tightest, and the wait lets the new
    // layout settle before the grab.
    void screenshot(std::string_view procedure, const std::string& name) {
        ui::WindowManager* window = driver.window(procedure);
        ASSERT_NE(window, nullptr);
        const auto folder = std::filesystem::path(VELMORA_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        window->Window()->resize(window->Window()->minimumSize());
        driver.waitIdle();
        EXPECT_TRUE(window->Window()->grab().save(QString::fromStdString((folder / (name + ".png")).string())));
    }

    // Grows with each target the starter is given; a test that runs twice clears it in between.
    std::vector<ClipTarget> started;
    // Can use folder here because the base class is complete before the members are built.
    ui::WindowTestDriver driver{folder.path()};

private:
    // The starter in force before the test, handed back in the destructor.
    organiser::ClipTargetStarter previous_;
};

TEST_F(ClipboardWindowsTest, OrdersKeepingAndDeletingKeptEntries) {
    // Dates, texts and categories are chosen so that each tab shows another order: by date gamma,
    // alpha, beta; by text alpha, beta, gamma; by category gamma, beta, alpha. A tab that failed
    // to switch would show.
    addEntry("beta words", Today - 2, true, "Work");
    addEntry("alpha text", Today - 1, false, "Zed");
    addEntry("gamma note", Today, true, "Alpha");
    driver.start("BrowseClipboard");
    driver.waitIdle();
    ASSERT_NE(driver.window("BrowseClipboard"), nullptr);
    EXPECT_EQ(column(), (std::vector<std::string>{"gamma note", "alpha text", "beta words"})); // newest first
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    EXPECT_EQ(column(), (std::vector<std::string>{"alpha text", "beta words", "gamma note"}));
    ASSERT_TRUE(driver.pickTab("Sheet", 2));
    EXPECT_EQ(column(), (std::vector<std::string>{"gamma note", "beta words", "alpha text"}));
    // The last tab filters as well: alpha text is not kept and drops out.
    ASSERT_TRUE(driver.pickTab("Sheet", 3));
    EXPECT_EQ(column(), (std::vector<std::string>{"beta words", "gamma note"}));
    screenshot("BrowseClipboard", "BrowseClipboard");

    // Toggled off, an entry leaves the kept ones.
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("ToggleButton"));
    EXPECT_EQ(column(), (std::vector<std::string>{"gamma note"}));

    // A kept entry asks first; No leaves it, Yes goes on to the delete form.
    driver.answerMessage(ui::button::No, "\"Save\" indicator");
    ASSERT_TRUE(driver.press("DeleteButton"));
    EXPECT_EQ(driver.window("UpdateClipboard"), nullptr);
    EXPECT_EQ(stored().size(), 3u);
    // Answers have to be prepared before the press, since the question appears while the press is
    // being handled.
    driver.answerMessage(ui::button::Yes, "\"Save\" indicator");
    ASSERT_TRUE(driver.press("DeleteButton"));
    ASSERT_NE(driver.window("UpdateClipboard"), nullptr);
    ASSERT_TRUE(driver.press("OkButton"));
    // Gamma note is gone for good. Beta words is still stored and carries 0 since the toggle, so
    // leaving the tab did not mean being deleted.
    EXPECT_EQ(stored(), (std::vector<std::pair<std::string, int>>{{"alpha text", 0}, {"beta words", 0}}));
    EXPECT_TRUE(column().empty());

    // An entry not kept goes straight to the delete form.
    ASSERT_TRUE(driver.pickTab("Sheet", 0));
    // No answer is prepared, so a question here would be reported as unexpected at the end of the
    // test.
    ASSERT_TRUE(driver.press("DeleteButton"));
    ASSERT_NE(driver.window("UpdateClipboard"), nullptr);
    EXPECT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(driver.window("BrowseClipboard"), nullptr);
}

// A header sort holds until another tab is picked: the tab's own order is then in force again.
TEST_F(ClipboardWindowsTest, ANewTabClearsAHeaderSort) {
    // By category the rows read gamma, beta, alpha and by date gamma, alpha, beta, so the header
    // sort can be told from the first tab's order.
    addEntry("beta words", Today - 2, false, "Work");
    addEntry("alpha text", Today - 1, false, "Zed");
    addEntry("gamma note", Today, false, "Alpha");
    driver.start("BrowseClipboard");
    driver.waitIdle();
    // The concrete class is needed for ListEnhancement(), which the driver's general window type
    // does not offer here.
    auto* window = dynamic_cast<organiser::BrowseClipboard*>(driver.window("BrowseClipboard"));
    ASSERT_NE(window, nullptr);
    QHeaderView* header = qobject_cast<ui::ListView*>(driver.control("List"))->horizontalHeader();
    // Looks the column up by its heading, so the test does not depend on the column's position.
    // The assertion below catches a heading that was not found.
    int section = 0;
    while (section < header->count() &&
           header->model()->headerData(section, Qt::Horizontal).toString() != QStringLiteral("Category"))
        ++section;
    ASSERT_LT(section, header->count());
    // Aims at the middle of the section, as a press near its edge would start a resize in Qt
    // instead of a click.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    // Qt recognises a header click from a press followed by a release, so both are built. They go
    // to the viewport, which handles the mouse for a header.
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    driver.waitIdle();
    // Not 0 while a header sort is in force; picking a tab has to bring it back to 0.
    EXPECT_NE(window->ListEnhancement().Order(), 0);
    EXPECT_EQ(column(), (std::vector<std::string>{"gamma note", "beta words", "alpha text"}));

    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    EXPECT_EQ(window->ListEnhancement().Order(), 0);
    EXPECT_EQ(column(), (std::vector<std::string>{"alpha text", "beta words", "gamma note"}));
    EXPECT_TRUE(driver.press("CloseButton"));
}

TEST_F(ClipboardWindowsTest, CopyBackAndRunAskingBeforeAnyProgramStarts) {
    // Holds a link, a quoted program path with a blank in it and trailing blanks, which copying
    // must drop.
    addEntry("see http://a.example/x and \"/opt/my tools/run.exe\" now   ", Today);
    driver.start("BrowseClipboard");
    driver.waitIdle();
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("CopyButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "see http://a.example/x and \"/opt/my tools/run.exe\" now");

    driver.answerMessage(ui::button::No, "/opt/my tools/run.exe");
    ASSERT_TRUE(driver.press("RunButton"));
    // The link starts without a question. The No applies to the program alone and does not hold
    // the link back.
    EXPECT_EQ(started, (std::vector<ClipTarget>{{ClipTargetKind::Link, "http://a.example/x"}}));
    // The second run starts the link again, so the first record has to go for an exact comparison.
    started.clear();
    driver.answerMessage(ui::button::Yes, "/opt/my tools/run.exe");
    ASSERT_TRUE(driver.press("RunButton"));
    EXPECT_EQ(started, (std::vector<ClipTarget>{{ClipTargetKind::Link, "http://a.example/x"},
                                                {ClipTargetKind::Program, "/opt/my tools/run.exe"}}));

    // Enter or a double click on the keep column toggles the entry; on the text it copies it.
    QGuiApplication::clipboard()->clear();
    auto* list = qobject_cast<ui::ListView*>(driver.control("List"));
    list->setCurrentIndex(list->model()->index(0, 0));
    // Emits the signal that Enter and a double click lead to, so no key or mouse event is needed.
    // Column 0 is the keep mark.
    emit list->activated(list->currentIndex());
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(stored().front().second, 1);
    // The clipboard was emptied beforehand, so an empty text shows that toggling copies nothing.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    list->setCurrentIndex(list->model()->index(0, 1));
    emit list->activated(list->currentIndex());
    ASSERT_TRUE(driver.waitIdle());
    // Still 1: activating the text column copies and does not toggle a second time.
    EXPECT_EQ(stored().front().second, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "see http://a.example/x and \"/opt/my tools/run.exe\" now");
    EXPECT_TRUE(driver.press("CloseButton"));
}

TEST_F(ClipboardWindowsTest, ThePopUpMenuLeadsWithTheListsCommandsAndTheOneChosenActs) {
    addEntry("alpha text", Today);
    driver.start("BrowseClipboard");
    auto* window = dynamic_cast<organiser::BrowseClipboard*>(driver.window("BrowseClipboard"));
    ASSERT_NE(window, nullptr);
    // Takes the place of the real menu, which would wait for a user. It notes the items offered
    // and answers with the name set in answer.
    xploretest::AnsweredTreeMenu popup;
    window->ListEnhancement().SetPopupMenu(popup);
    // The window's own items and the browse's "&View" head the list enhancement's, up to its first separator.
    auto ownItems = [&popup] { return popup.shown.substr(0, popup.shown.find("-\nOUT ")); };
    // Emits the list's context menu signal directly, then waits so that the chosen command has run
    // before the checks.
    auto rightClick = [this] {
        emit qobject_cast<QWidget*>(driver.control("List"))->customContextMenuRequested({});
        return driver.waitIdle();
    };
    ASSERT_TRUE(driver.pickRow("List", 0));
    // Emptied so that the text found later can come from the menu command alone.
    QGuiApplication::clipboard()->clear();
    popup.answer = "CopyButton";
    ASSERT_TRUE(rightClick());
    ASSERT_EQ(popup.shows, 1);
    // ResetButton is marked with "~" while no query is active, the state in which its button is
    // disabled too. The order and the separators are part of what is checked.
    EXPECT_EQ(ownItems(), "NewButton &New\nEditButton &Edit\nDeleteButton &Delete\n-\nQueryButton &Query\n"
                          "~ResetButton Re&set\n-\nCopyButton &Copy to Clipboard\nKTBrowseView &View\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "alpha text");
    EXPECT_TRUE(driver.press("CloseButton"));
}

TEST_F(ClipboardWindowsTest, AnEntryCapturedMeanwhileShowsAtTheListsNextSecond) {
    addEntry("alpha text", Today - 1);
    driver.start("BrowseClipboard");
    ASSERT_NE(driver.window("BrowseClipboard"), nullptr);
    EXPECT_EQ(column(), std::vector<std::string>{"alpha text"});
    // This first timer event finds nothing new. The second one then has to notice the change, not
    // merely fill a fresh list.
    driver.window("BrowseClipboard")->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    // Written to the file behind the window's back, so the timer is the one way it can reach the
    // list.
    addEntry("beta words", Today); // as the capture files it
    driver.window("BrowseClipboard")->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_EQ(column(), (std::vector<std::string>{"beta words", "alpha text"}));
    EXPECT_TRUE(driver.press("CloseButton"));
}

// Run on a program path that is not there: told as the scheduler tells a program it cannot start, and logged.
TEST_F(ClipboardWindowsTest, RunOnAProgramThatIsNotThereSaysSoAndLogsIt) {
    // Lies in the test's own folder, where no tools folder is created, so the file cannot exist on
    // any machine.
    const std::string missing = (folder.path() / "tools" / "cleanup.exe").string();
    addEntry("run \"" + missing + "\" tonight", Today);
    enginetest::RecordingLog log;
    // Swaps the program-wide log for a local one and keeps the old pointer, which goes back at the
    // end of the test.
    engine::EventLogSink* before = std::exchange(engine::programServices().log, &log);
    organiser::SetClipTargetStarter(nullptr); // the desktop's own starter
    driver.start("BrowseClipboard");
    driver.waitIdle();
    ASSERT_TRUE(driver.pickRow("List", 0));
    // Two answers for two dialogs in a row: first the question whether to run the program, then
    // the message that it could not start.
    driver.answerMessage(ui::button::Yes, missing);
    driver.answerMessage(ui::button::Ok, "Could not start " + missing + ".");
    ASSERT_TRUE(driver.press("RunButton"));
    ASSERT_EQ(driver.dialogs().shown().size(), 2u);
    // The same error shows up as 2 in the title and by name in the log line.
    EXPECT_EQ(driver.dialogs().shown().back().title, "Error Code 2");
    EXPECT_EQ(log.lines,
              (std::vector<enginetest::LogLine>{{missing + ", error code 2", "Error \"FILE NOT FOUND\" starting"}}));
    // Has to happen before the local log goes out of scope, or the program would keep a pointer to
    // a dead object.
    engine::programServices().log = before;
    EXPECT_TRUE(driver.press("CloseButton"));
}

// A clipboard longer than an entry holds fills a new entry with what fits, and the form says it was cut.
TEST_F(ClipboardWindowsTest, AFormFilledFromALongerClipboardSaysItWasCut) {
    // Taken from the file's declaration. The number in the note expected below is a literal and
    // has to follow if the size changes.
    const std::size_t holds = data::CLIPBOARD::ClipContentsMemo.size;
    // Clears in its destructor, so it also works when a failed assertion leaves the test early.
    struct Emptied { // the clipboard, for the forms that come after
        ~Emptied() { QGuiApplication::clipboard()->clear(); }
    } emptied;
    // The first length just fits and must pass without a note; the second is 1000 too long. The
    // trace adds the length to a failure message, as both rounds run the same checks.
    for (const std::size_t length : {holds, holds + 1000}) {
        SCOPED_TRACE(length);
        QGuiApplication::clipboard()->setText(QString(qsizetype(length), QLatin1Char('x')));
        driver.start("UpdateClipboard");
        driver.waitIdle();
        ASSERT_NE(driver.window("UpdateClipboard"), nullptr);
        EXPECT_EQ(driver.value("ContentsText"), std::string(holds, 'x'));
        const QLabel* note = ui::CutNote(widget("ContentsText"));
        // With nothing cut the note may be missing or merely hidden; both are accepted. After a
        // cut it has to exist and be visible.
        if (length <= holds) {
            EXPECT_TRUE(note == nullptr || !note->isVisible()) << "nothing was cut";
        } else {
            ASSERT_NE(note, nullptr);
            EXPECT_TRUE(note->isVisible());
            EXPECT_EQ(note->text().toStdString(), "Contents: cut to 8,192 characters");
        }
        ASSERT_TRUE(driver.press("CancelButton"));
    }
}

// A list showing its newest entries keeps showing them from the first: one captured meanwhile comes in at the
// top, above the highlighted row, however many entries the list holds.
TEST_F(ClipboardWindowsTest, AnEntryCapturedMeanwhileComesInAtTheTopOfAFullList) {
    std::vector<std::string> texts;
    for (int n = 0; n < 60; ++n) {
        // Two letters tell the entries apart, as digits do not count in the key: 0 gives "entry
        // aa", 27 gives "entry bb". The dates rise with n, so the last entry is the newest, at
        // Today - 41.
        texts.push_back("entry " + std::string(1, char('a' + n / 26)) + std::string(1, char('a' + n % 26)));
        addEntry(texts.back(), Today - 100 + n);
    }
    driver.start("BrowseClipboard");
    ASSERT_NE(driver.window("BrowseClipboard"), nullptr);
    ASSERT_FALSE(column().empty());
    ASSERT_EQ(column().front(), texts.back());
    // Without more entries than rows on show, the test would prove nothing about a full list.
    ASSERT_LT(column().size(), texts.size()) << "the list is to hold more than it shows";
    // Leaves the date order and returns to it, with a timer event on each tab, so the list has
    // been refilled several times before the new entry arrives.
    for (int tab : {0, 1, 0}) {
        ASSERT_TRUE(driver.pickTab("Sheet", tab));
        driver.window("BrowseClipboard")->Post(ui::event::Timer);
        ASSERT_TRUE(driver.waitIdle());
    }
    addEntry("a fresh capture", Today); // as the capture files it
    driver.window("BrowseClipboard")->Post(ui::event::Timer);
    ASSERT_TRUE(driver.waitIdle());
    ASSERT_FALSE(column().empty());
    // Checks the first row alone: the new entry is the newest and must be visible without
    // scrolling.
    EXPECT_EQ(column().front(), "a fresh capture");
    EXPECT_TRUE(driver.press("CloseButton"));
}

TEST_F(ClipboardWindowsTest, TheFormTakesTheClipboardFilesByLettersAndRefusesASecondSameKey) {
    // Its letters are those of "hello world!", which the later edit uses to run into the same key.
    addEntry("Hello, World 42", Today - 3);
    // Set before New is pressed, because the form takes its contents from the clipboard when it
    // opens.
    QGuiApplication::clipboard()->setText("Fresh text 2");
    driver.start("BrowseClipboard");
    driver.waitIdle();
    ASSERT_TRUE(driver.press("NewButton"));
    ASSERT_NE(driver.window("UpdateClipboard"), nullptr);
    EXPECT_EQ(title(), "New clipboard entry");
    EXPECT_EQ(driver.value("ContentsText"), "Fresh text 2");
    screenshot("UpdateClipboard", "UpdateClipboard");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("UpdateClipboard"), nullptr);
    EXPECT_EQ(column().front(), "Fresh text 2");
    {
        data::CLIPBOARD& c = files.record<data::CLIPBOARD>();
        files.File<data::CLIPBOARD>().set(data::CLIPBOARD::KeyClipDate);
        // The date key starts with the newest entry, which is the one just added.
        ASSERT_EQ(files.File<data::CLIPBOARD>().next(), runtime::ErrorCode::NoError);
        // The key is made of the letters in upper case; the blanks and the 2 of "Fresh text 2" are
        // gone.
        EXPECT_EQ(runtime::clip(runtime::text(c.ClipHashKey)), "FRESHTEXT");
        EXPECT_EQ(byValue(c.ClipDate), Today);
        // Times count from 1 in steps of a hundredth of a second, so a minute is 6000. Taking off
        // (Now - 1) % 6000 gives the first value of that minute: 8500 becomes 8500 - 2499 = 6001.
        EXPECT_EQ(byValue(c.ClipTime), Now - (Now - 1) % 6000); // to the minute the form shows
    }

    // Changed to the letters of another entry, the text cannot be filed; the form stays.
    ASSERT_TRUE(driver.pickRow("List", 0));
    ASSERT_TRUE(driver.press("EditButton"));
    EXPECT_EQ(title(), "Edit clipboard entry");
    ASSERT_TRUE(driver.setEntry("ContentsText", "hello world!"));
    ASSERT_TRUE(driver.press("OkButton"));
    // The second entry with this key is refused, with a message through display. The form stays
    // open so that the typed text is not lost.
    EXPECT_NE(driver.window("UpdateClipboard"), nullptr);
    EXPECT_FALSE(display.shown.empty());
    display.shown.clear();
    ASSERT_TRUE(driver.press("CancelButton"));

    // View: nothing to change, no OK, and Close.
    ASSERT_TRUE(driver.pickRow("List", 1));
    ASSERT_TRUE(driver.press("ViewButton"));
    EXPECT_EQ(title(), "View clipboard entry");
    EXPECT_FALSE(widget("OkButton")->isVisible());
    EXPECT_FALSE(widget("KeepCheck")->isEnabled());
    // In view mode the same control carries another caption, so it is still pressed under its old
    // name below.
    EXPECT_EQ(qobject_cast<QAbstractButton*>(widget("CancelButton"))->text().toStdString(), "Cl&ose");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_TRUE(driver.press("CloseButton"));
}

} // namespace

namespace {

TEST_F(ClipboardWindowsTest, CategoryMustBeGeneralEmptyOrStoredElseOneIsPicked) {
    // Two rows, which the pick list shows in the order Links, Work; row 1 further down is
    // therefore Work.
    runtime::setText(files.record<data::CLIPBOARDCATEGORIES>().Category, "Links");
    ASSERT_EQ(files.Access<data::CLIPBOARDCATEGORIES>().Insert(), runtime::Level::Benign);
    runtime::setText(files.record<data::CLIPBOARDCATEGORIES>().Category, "Work");
    ASSERT_EQ(files.Access<data::CLIPBOARDCATEGORIES>().Insert(), runtime::Level::Benign);
    QGuiApplication::clipboard()->setText("some text");
    driver.start("UpdateClipboard");
    driver.waitIdle();
    ASSERT_NE(driver.window("UpdateClipboard"), nullptr);

    // Not stored: the pick list opens on the nearest category; cancelled, the form keeps the typed name.
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Lin"));
    ASSERT_NE(driver.window("SelectClipboardCategory"), nullptr);
    screenshot("SelectClipboardCategory", "SelectClipboardCategory");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_NE(driver.window("UpdateClipboard"), nullptr);
    EXPECT_EQ(driver.value("CategoryEntry"), "Lin");
    // Picked, the chosen name replaces it.
    ASSERT_TRUE(driver.press("LookupButton"));
    ASSERT_NE(driver.window("SelectClipboardCategory"), nullptr);
    ASSERT_TRUE(driver.pickRow("List", 1));
    ASSERT_TRUE(driver.press("SelectButton"));
    EXPECT_EQ(driver.value("CategoryEntry"), "Work");
    // "General" needs no row.
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "General"));
    EXPECT_EQ(driver.window("SelectClipboardCategory"), nullptr);
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("UpdateClipboard"), nullptr);
    runtime::DataFile& file = files.File<data::CLIPBOARD>();
    // The file holds one entry, so the first one read is the one just saved.
    ASSERT_EQ(file.set(data::CLIPBOARD::KeyClipDate), runtime::ErrorCode::NoError);
    ASSERT_EQ(file.next(), runtime::ErrorCode::NoError);
    EXPECT_EQ(runtime::clip(runtime::text(files.record<data::CLIPBOARD>().Category)), "General");
}

} // namespace

namespace {

TEST_F(ClipboardWindowsTest, CategoriesShowTheirEntriesAndRenameThem) {
    // Listed by name, so Empty, Links and Work are rows 0, 1 and 2 until the rename.
    for (const char* name : {"Empty", "Links", "Work"}) {
        runtime::setText(files.record<data::CLIPBOARDCATEGORIES>().Category, name);
        ASSERT_EQ(files.Access<data::CLIPBOARDCATEGORIES>().Insert(), runtime::Level::Benign);
    }
    addEntry("first link", Today - 1, false, "Links");
    addEntry("second link", Today, false, "Links");
    addEntry("a work note", Today, false, "Work");
    addEntry("from a window", Today, false, "General");
    driver.start("BrowseClipboardCategories");
    driver.waitIdle();
    ASSERT_NE(driver.window("BrowseClipboardCategories"), nullptr);
    // Reads the second list of this window, which column() does not cover. Sorted because entries
    // of the same day and time have no fixed order.
    auto entries = [this] {
        auto* view = qobject_cast<ui::ListView*>(driver.control("EntryList"));
        std::vector<std::string> out;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            out.push_back(view->model()->index(row, 1).data().toString().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The window opens on the first category, whose entry list must be empty and not show the
    // entries of others.
    EXPECT_TRUE(entries().empty()); // "Empty" has none
    ASSERT_TRUE(driver.pickRow("CategoryList", 1));
    EXPECT_EQ(entries(), (std::vector<std::string>{"first link", "second link"}));
    ASSERT_TRUE(driver.pickRow("CategoryList", 2));
    EXPECT_EQ(entries(), (std::vector<std::string>{"a work note"}));
    screenshot("BrowseClipboardCategories", "BrowseClipboardCategories");

    // Renamed, the category takes its entries along; in use, it cannot be deleted.
    ASSERT_TRUE(driver.press("CategoryEditButton"));
    ASSERT_NE(driver.window("UpdateClipboardCategories"), nullptr);
    EXPECT_EQ(title(), "Change Clipboard Category");
    // Jobs sorts between Empty and Links, so the renamed category moves from row 2 to row 1, where
    // it is picked next.
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Jobs"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(driver.window("UpdateClipboardCategories"), nullptr);
    ASSERT_TRUE(driver.pickRow("CategoryList", 1));
    // The entry was stored under Work and is now found under Jobs, so the rename also reached the
    // entries.
    EXPECT_EQ(entries(), (std::vector<std::string>{"a work note"}));
    ASSERT_TRUE(driver.press("CategoryDeleteButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    // The deletion is refused with a message because the category still has an entry.
    EXPECT_FALSE(display.shown.empty());
    display.shown.clear();
    // The form may have closed or stayed open after the refusal; the test accepts both and goes on
    // from the list.
    if (driver.window("UpdateClipboardCategories")) {
        ASSERT_TRUE(driver.press("CancelButton"));
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"a work note"}));
    EXPECT_TRUE(driver.press("CloseButton"));
}

} // namespace

namespace {

TEST_F(ClipboardWindowsTest, TheQueryNarrowsEveryTabUntilReset) {
    // Two entries contain the word and two are kept, but only one is both, so query and tab can be
    // told apart.
    addEntry("meeting notes", Today - 2, true);
    addEntry("shopping list", Today - 1, true);
    addEntry("more meeting plans", Today);
    driver.start("BrowseClipboard");
    driver.waitIdle();
    EXPECT_FALSE(widget("ResetButton")->isEnabled());
    ASSERT_TRUE(driver.press("QueryButton"));
    // Enters one condition by field, operator and value; And adds it and Finish applies it. If a
    // step fails, the driver's problem text says why.
    ASSERT_TRUE(driver.setEntry("FieldList", "Contents")) << driver.problem();
    ASSERT_TRUE(driver.setEntry("OperatorList", "Contains")) << driver.problem();
    // In capitals while the entries have small letters, so the search has to ignore case.
    ASSERT_TRUE(driver.setEntry("ValueEntry", "MEETING")) << driver.problem();
    ASSERT_TRUE(driver.press("AndButton")) << driver.problem();
    ASSERT_TRUE(driver.press("FinishButton")) << driver.problem();
    // The matches keep the date order of the first tab.
    EXPECT_EQ(column(), (std::vector<std::string>{"more meeting plans", "meeting notes"}));
    EXPECT_TRUE(widget("ResetButton")->isEnabled());
    // The query holds across the change of tab: shopping list is kept but does not match.
    ASSERT_TRUE(driver.pickTab("Sheet", 3)); // kept ones only, still narrowed
    EXPECT_EQ(column(), (std::vector<std::string>{"meeting notes"}));
    ASSERT_TRUE(driver.press("ResetButton"));
    // Reset removes the query and not the tab's own filter, so the entry that is not kept stays
    // out.
    EXPECT_EQ(column(), (std::vector<std::string>{"meeting notes", "shopping list"}));
    EXPECT_FALSE(widget("ResetButton")->isEnabled());
    EXPECT_TRUE(driver.press("CloseButton"));
}

} // namespace

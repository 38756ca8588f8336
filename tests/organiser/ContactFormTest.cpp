// The contact form in each of its modes on a real data folder: what a save writes, what a cancel leaves (nothing),
// the detail rows and their moves, the required name on any page, the read-only modes and the reminder task.

#include "ContactFixture.h"
#include "organiser/ContactDetailRows.h"
#include "organiser/ContactReminder.h"
#include "organiser/ContactText.h"
#include "organiser/UpdateContacts.h"
#include "support/PackedField.h"
#include "support/WindowSystemInput.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TextLimit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

using contacttest::ContactFixture;
using engine::MoveMode;

// Works the "UpdateContacts" window through its named controls and then reads the data files again
// to see what it stored. A test puts rows in the folder, starts the procedure with a request,
// edits and presses buttons, and compares the file rows with what the screen showed. The response
// reaches the test's Call object when the procedure returns, so that object has to outlive the
// window and is checked after the closing press. The two plain tests at the end need no window:
// they compare the texts and start times built from a record in memory.
class ContactFormTest : public ContactFixture {
protected:
    // Looks the list up by name at each call, since several tests open the form more than once and
    // a pointer from an earlier window would not be the list on screen. The result is null when
    // the control is missing or is not a table.
    QTableWidget* details() const { return qobject_cast<QTableWidget*>(driver.control("DetailList")); }
    // Types into a cell's editor and leaves it with Enter, as the user edits a row in place.
    void editCell(int row, int column, const QString& text) {
        QTableWidget* list = details();
        auto* open = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // An editor that already has the focus inside the list is reused if its column matches;
        // otherwise the cell is made current and opened. The row is not compared, so an open
        // editor is taken to be on the row the caller names.
        if (!open || !list->isAncestorOf(open) || list->currentColumn() != column) {
            list->setCurrentCell(row, column);
            list->editItem(list->item(row, column));
        }
        // Asked for again because editItem moves the focus to a new editor. A failed ASSERT here
        // leaves this helper but not the calling test, which goes on to its next line.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        // Qt's item delegate commits the text and closes the editor in a queued call after the
        // Enter key, so the cell and the stored row are up to date once the queue has run.
        driver.waitIdle();
    }
    // Makes the row current, which is what the move, add and delete buttons act on, and lets the
    // window react before the next press.
    void highlightDetail(int row) {
        details()->setCurrentCell(row, 0);
        driver.waitIdle();
    }
};

// Ann's two rows serve as the pattern: a new contact's form opens with her labels but without her
// values. After each cancel the files must again hold one contact and two detail rows.
TEST_F(ContactFormTest, ANewContactGetsTheLastStoredLabelsAndCancelLeavesNothingBehind) {
    const std::int32_t ann = addContact("Adams", "Ann");
    addDetail(ann, "Birthday", "1 May");
    addDetail(ann, "Spouse", "Bob");
    const auto before = rows<data::CONTACTDETAILS>().size();

    for (int attempt = 0; attempt < 2; ++attempt) { // a second cancel must not double anything
        ContactFixture::Call result;
        // The request is set inside the started function because it belongs to the thread that
        // calls the procedure. The line after the call runs when the window has closed, so the
        // response is filled by the Cancel press below.
        driver.start([&] {
            ui::GlobalRequest() = ui::InsertRecord;
            ui::ProcedureRegistry::global().call("UpdateContacts");
            result.response = ui::GlobalResponse();
        });
        ASSERT_EQ(title(), "New Contact");
        ASSERT_EQ(details()->rowCount(), 2);
        EXPECT_EQ(details()->item(0, 0)->text().toStdString(), "Birthday");
        // Row 1, column 1 is the value beside "Spouse". It is empty although Ann's row holds
        // "Bob".
        EXPECT_EQ(details()->item(1, 1)->text().toStdString(), "");
        ASSERT_TRUE(driver.press("CancelButton"));
        EXPECT_EQ(result.response, ui::RequestCancelled);
        EXPECT_EQ(rows<data::CONTACT>().size(), 1u);
        EXPECT_EQ(rows<data::CONTACTDETAILS>().size(), before);
    }
}

TEST_F(ContactFormTest, ANamelessContactIsRefusedFromAnyPageAndANamedOneIsSavedWithItsRows) {
    driver.start("UpdateContacts"); // request 1 from a caller is request 1; 0 from the menu is the wizard
    driver.waitIdle();
    // The menu start is the reminder wizard; a plain insert comes from a list.
    driver.closeWindow();
    driver.waitIdle();

    ContactFixture::Call result;
    call("UpdateContacts", ui::InsertRecord, result);
    // The last name is on the first page, so pressing OK from the notes page shows that the check
    // does not depend on the page in view, and that the refusal turns back to page 0.
    ASSERT_TRUE(driver.pickTab("Sheet", 2));
    qobject_cast<QPlainTextEdit*>(driver.control("NotesText"))->setPlainText("met at the fair");
    // Set before the press because the message comes up while OK is being handled. A dialog
    // without a prepared answer is reported as a failure when the fixture is destroyed.
    driver.answerMessage(ui::button::Ok, "\"Last Name\" must be entered.");
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_NE(driver.window("UpdateContacts"), nullptr) << "saved without a name";
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), 0);

    ASSERT_TRUE(driver.setEntry("LastNameEntry", "Baker"));
    ASSERT_TRUE(driver.pickTab("Sheet", 1));
    ASSERT_TRUE(driver.press("DetailNewButton"));
    QTableWidget* list = details();
    // The folder has no detail rows to take labels from, so the list starts empty and the new
    // button gives exactly one row.
    ASSERT_EQ(list->rowCount(), 1);
    editCell(0, 0, "Anniversary");
    editCell(0, 1, "12 June");
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    const auto saved = rows<data::CONTACT>();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(runtime::clip(runtime::text(saved[0].LastName)), "Baker");
    // Nothing in the test chose a preferred contact; "None" is what a new contact is saved with.
    EXPECT_EQ(runtime::clip(runtime::text(saved[0].DefaultContact)), "None");
    EXPECT_EQ(detailLabels(saved[0].ClientID), std::vector<std::string>{"Anniversary"});
    // The notes went with the contact.
    files.record<data::CONTACT>().ClientID = saved[0].ClientID;
    // The memo belongs to the current record, and rows() has read on to the end of the file, so
    // the contact is fetched by its number before its notes are read.
    ASSERT_EQ(files.Access<data::CONTACT>().Fetch(data::CONTACT::KeyClientID), runtime::Level::Benign);
    EXPECT_EQ(files.File<data::CONTACT>().memo(0), "met at the fair");
}

// The labels are read from the file in Sequence order after each press, while the window is still
// open. This shows that moves, additions and deletions are written at once and do not wait for OK.
TEST_F(ContactFormTest, DetailRowsAreAddedAfterTheHighlightedOneMovedAndClosedUpOnDelete) {
    const std::int32_t id = addContact("Clark");
    for (const char* label : {"A", "B", "C", "D", "E"})
        addDetail(id, label, "");
    ContactFixture::Call result;
    call("UpdateContacts", ui::ChangeRecord, result, fetchContact(id));
    ASSERT_EQ(title(), "Edit Contact");
    ASSERT_TRUE(driver.pickTab("Sheet", 1));

    // Row 3 is "D", so A B C D E becomes D A B C E. The highlight travels with the moved row to
    // row 0.
    highlightDetail(3);
    ASSERT_TRUE(driver.press("MoveTopButton"));
    EXPECT_EQ(detailLabels(id), (std::vector<std::string>{"D", "A", "B", "C", "E"}));
    EXPECT_EQ(details()->currentRow(), 0);
    ASSERT_TRUE(driver.press("MoveUpButton")); // already first: nothing moves, nothing is said
    // Row 1 is now "A"; sending it to the bottom gives D B C E A.
    highlightDetail(1);
    ASSERT_TRUE(driver.press("MoveBottomButton"));
    EXPECT_EQ(detailLabels(id), (std::vector<std::string>{"D", "B", "C", "E", "A"}));
    // "D" changes places with its neighbour "B", giving B D C E A.
    highlightDetail(0);
    ASSERT_TRUE(driver.press("MoveDownButton"));
    EXPECT_EQ(detailLabels(id), (std::vector<std::string>{"B", "D", "C", "E", "A"}));

    // With "D" highlighted on row 1, the new row with its empty label lands on row 2 and "C", "E"
    // and "A" each move one place down.
    highlightDetail(1);
    ASSERT_TRUE(driver.press("DetailNewButton"));
    EXPECT_EQ(detailLabels(id), (std::vector<std::string>{"B", "D", "", "C", "E", "A"}));
    EXPECT_EQ(details()->currentRow(), 2);
    highlightDetail(0);
    ASSERT_TRUE(driver.press("DetailDeleteButton"));
    EXPECT_EQ(detailLabels(id), (std::vector<std::string>{"D", "", "C", "E", "A"}));
    std::vector<int> sequences;
    for (const data::CONTACTDETAILS& d : rows<data::CONTACTDETAILS>())
        sequences.push_back(byValue(d.Sequence));
    std::sort(sequences.begin(), sequences.end());
    // Six rows less the first leaves five, and their numbers must run from 1 to 5 with no gap
    // where "B" was. The values are sorted first because rows() reads in file order, not in
    // Sequence order.
    EXPECT_EQ(sequences, (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(driver.press("CancelButton"));
    // Rows of a contact that exists stay as edited.
    EXPECT_EQ(detailLabels(id).size(), 5u);
}

TEST_F(ContactFormTest, ViewAndDeleteAreReadOnlyAndDeleteTakesTheRowsAlong) {
    const std::int32_t id = addContact("Dunn", "Dee");
    addDetail(id, "Birthday", "2 May");
    addDetail(id, "Pet", "Rex");
    // Controls that must not change anything in view mode. LastNameEntry is the one text entry
    // among them and is judged differently from the buttons.
    const char* frozen[] = {"LastNameEntry", "CategoryButton", "DetailNewButton",  "DetailDeleteButton", "MoveUpButton",
                            "MoveTopButton", "MoveDownButton", "MoveBottomButton", "ReminderButton"};

    ContactFixture::Call viewed;
    call("UpdateContacts", ui::SelectRecord, viewed, fetchContact(id));
    EXPECT_EQ(title(), "View Contact");
    EXPECT_FALSE(widget("OkButton")->isVisible());
    EXPECT_EQ(driver.shows("CancelButton"), "Cl&ose");
    // A button in the list fails if it is enabled. An enabled line edit is let through, since it
    // may be frozen by being read-only instead; the check after the loop settles that for the last
    // name.
    for (const char* name : frozen)
        EXPECT_FALSE(enabled(name) && !qobject_cast<QLineEdit*>(widget(name))) << name;
    EXPECT_TRUE(qobject_cast<QLineEdit*>(widget("LastNameEntry"))->isReadOnly() || !enabled("LastNameEntry"));
    // Without edit triggers, neither a key nor a double click opens a cell's editor.
    EXPECT_EQ(details()->editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_TRUE(driver.press("CancelButton"));

    ContactFixture::Call deleted;
    call("UpdateContacts", ui::DeleteRecord, deleted, fetchContact(id));
    EXPECT_EQ(title(), "Update Contact");
    EXPECT_TRUE(widget("OkButton")->isVisible());
    // Delete mode shows OK but starts with the focus on Cancel. The window's own focus widget is
    // asked for, which Qt keeps even when the window is not the active one.
    EXPECT_EQ(driver.window()->Window()->focusWidget(), widget("CancelButton"));
    for (const char* name : {"MoveUpButton", "ReminderButton", "DetailNewButton"})
        EXPECT_FALSE(enabled(name)) << name;
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(deleted.response, ui::RequestCompleted);
    EXPECT_TRUE(rows<data::CONTACT>().empty());
    EXPECT_TRUE(rows<data::CONTACTDETAILS>().empty());
    // Deleting a contact takes its detail rows with it and must not leave a reminder task behind.
    EXPECT_TRUE(rows<data::SCHEDULE>().empty());
}

TEST_F(ContactFormTest, TheReminderWizardSavesTheContactAndItsMessageTask) {
    addCategory("Friends");
    data::CATEGORIES& category = files.record<data::CATEGORIES>();
    // The fixture's constructor does not open this file, so it has to be opened before the insert.
    files.Access<data::CATEGORIES>().Open();
    runtime::setText(category.Category, "Personal");
    files.Access<data::CATEGORIES>().Insert();

    driver.start("UpdateContacts"); // from the menu: request 0
    driver.waitIdle();
    ASSERT_EQ(title(), "New Contact");
    EXPECT_FALSE(widget("ReminderButton")->isVisible());
    EXPECT_TRUE(widget("NextButton")->isVisible());
    ASSERT_TRUE(driver.setEntry("LastNameEntry", "Evans"));
    ASSERT_TRUE(driver.setEntry("FirstNameEntry", "Eve"));
    ASSERT_TRUE(driver.setEntry("FaxEntry", "555-0199"));
    // The preferred contact decides what follows the name in the task's description: "Fax" here
    // leads to "Eve Evans - 555-0199" below.
    ASSERT_TRUE(driver.setEntry("DefaultContactList", "Fax"));
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Friends"));
    for (int page = 0; page < 3; ++page)
        ASSERT_TRUE(driver.press("NextButton"));
    // Three presses of Next lead from page 0 to page 3, the schedule page.
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), 3);
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(driver.window("UpdateContacts"), nullptr);

    const auto contacts = rows<data::CONTACT>();
    ASSERT_EQ(contacts.size(), 1u);
    const auto tasks = rows<data::SCHEDULE>();
    ASSERT_EQ(tasks.size(), 1u);
    const data::SCHEDULE& task = tasks[0];
    EXPECT_EQ(runtime::clip(runtime::text(task.Description)), "Eve Evans - 555-0199");
    EXPECT_EQ(runtime::clip(runtime::text(task.TaskType)), "Display Message");
    EXPECT_EQ(runtime::clip(runtime::text(task.ScheduleType)), "Once");
    EXPECT_EQ(runtime::clip(runtime::text(task.Category)), "Personal"); // first category on file
    // Ten days ahead, the same step that ReminderDefaults takes from 100 to 110 in the last test.
    EXPECT_EQ(byValue(task.Date), Today + 10);
    // Equal to 10 * 360000 + 1, the form ReminderDefaults gives a time: cut down to a multiple of
    // 360000, plus 1.
    EXPECT_EQ(byValue(task.Time), 3600001);
    EXPECT_EQ(task.Friday, 1);
    EXPECT_EQ(task.Saturday, 0);
    files.record<data::SCHEDULE>().ID = task.ID;
    ASSERT_EQ(files.Access<data::SCHEDULE>().Fetch(data::SCHEDULE::KeyID), runtime::Level::Benign);
    // The bracketed number is the saved contact's ClientID, so the contact must have its number
    // before the message is completed. Each of the two lines ends with a carriage return and a
    // line feed.
    EXPECT_EQ(files.File<data::SCHEDULE>().memo(0),
              "Contact:\r\n[CONTACT " + std::to_string(contacts[0].ClientID) + "]\r\n");
}

TEST_F(ContactFormTest, ACancelledReminderMakesNoTaskAndTheSwitchAddsTheSchedulePage) {
    const std::int32_t id = addContact("Ford");
    ContactFixture::Call result;
    call("UpdateContacts", ui::ChangeRecord, result, fetchContact(id));
    auto* sheet = qobject_cast<QTabWidget*>(driver.control("Sheet"));
    // Page 3 exists from the start but stays hidden in a plain edit until the reminder button is
    // pressed, which then disappears itself.
    EXPECT_FALSE(sheet->isTabVisible(3));
    ASSERT_TRUE(driver.press("ReminderButton"));
    EXPECT_TRUE(sheet->isTabVisible(3));
    EXPECT_FALSE(widget("ReminderButton")->isVisible());
    // While the window is open the message has just its heading; the line naming the contact
    // appears in the stored memo after a save, as the wizard test shows.
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(driver.control("MessageText"))->toPlainText().toStdString(), "Contact:");
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_TRUE(rows<data::SCHEDULE>().empty());

    // A second window on the same contact. The sheet pointer above belongs to the closed one, so
    // it is not used from here on.
    call("UpdateContacts", ui::ChangeRecord, result, fetchContact(id));
    ASSERT_TRUE(driver.press("ReminderButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    EXPECT_EQ(rows<data::SCHEDULE>().size(), 1u);
}

// A cell typed or pasted past its field keeps what the field holds, says so under the list naming the column, and
// the row keeps what the cell shows.
TEST_F(ContactFormTest, ADetailCellTakesNoMoreThanItsFieldAndSaysWhereItCut) {
    const std::int32_t id = addContact("Grant");
    addDetail(id, "Birthday", "");
    // The limits come from sizeof of the record's fields, so the expected cut follows any change
    // of the field sizes. One column is filled key by key and the other in one insert, since both
    // ways must obey the limit.
    const struct {
        int column;
        std::string heading;
        std::size_t bytes;
        bool typed; // key by key, else one paste
    } cells[] = {
        {1, "Value", sizeof(data::CONTACTDETAILS::DataValue), true},
        {0, "Label", sizeof(data::CONTACTDETAILS::DataLabel), false},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.heading);
        ContactFixture::Call result;
        call("UpdateContacts", ui::ChangeRecord, result, fetchContact(id));
        ASSERT_TRUE(driver.pickTab("Sheet", 1));
        QTableWidget* list = details();
        // A newly opened form has no note, so the note found later comes from this cell's cut.
        EXPECT_EQ(ui::CutNote(list), nullptr);
        list->setCurrentCell(0, cell.column);
        list->editItem(list->item(0, cell.column));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->clear();
        // The 100 letters make 200 bytes, which must be more than either field holds or nothing
        // would be cut.
        const QString accents(100, QChar(0xE9)); // two bytes each
        if (cell.typed)
            for (QChar c : accents) {
                // The letter travels in the event's text, with no key code of its own, as a line
                // edit takes what it inserts from that text.
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor, &key);
            }
        else
            editor->insert(accents);
        // The limit counts bytes, not characters: a field of 40 bytes would keep 20 of these
        // letters. The text is already this short before Enter is pressed.
        const QString kept(int(cell.bytes / 2), QChar(0xE9));
        EXPECT_EQ(editor->text(), kept);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        driver.waitIdle();
        EXPECT_EQ(list->item(0, cell.column)->text(), kept);
        const QLabel* note = ui::CutNote(list);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text().toStdString(), cell.heading + ": cut to " + std::to_string(cell.bytes / 2) +
                                                  " characters (the field holds " + std::to_string(cell.bytes) +
                                                  " bytes)");
        // Read while the window is still open, so the row was stored when the cell was left,
        // without OK. The folder holds a single detail row, which makes front() the edited one.
        const data::CONTACTDETAILS row = rows<data::CONTACTDETAILS>().front();
        const std::string stored(
            runtime::clip(cell.column == 0 ? runtime::text(row.DataLabel) : runtime::text(row.DataValue)));
        // QString's toStdString gives UTF-8, so this compares the stored bytes and would show a
        // letter cut in half at the end of the field.
        EXPECT_EQ(stored, kept.toStdString());
        ASSERT_TRUE(driver.press("CancelButton"));
    }
}

// Alt with a letter no control owns types nothing into a detail cell's entry, as into every other field: in a
// contact's Details and in the reminder wizard's, where the new contact starts with the last contact's labels.
TEST_F(ContactFormTest, AnAltKeyNoControlOwnsTypesNothingIntoADetailCell) {
    const std::int32_t id = addContact("Hopper");
    addDetail(id, "Birthday", "");
    for (const bool reminder : {false, true}) {
        SCOPED_TRACE(reminder ? "New Contact w/Reminder" : "Edit Contact");
        // Declared outside the branches because the window opened by call() writes into it when
        // Cancel closes it at the end of the pass.
        ContactFixture::Call result;
        if (reminder) {
            driver.start("UpdateContacts"); // from the menu: the reminder wizard
            driver.waitIdle();
            ASSERT_TRUE(driver.setEntry("LastNameEntry", "Hughes"));
            ASSERT_TRUE(driver.press("NextButton"));
        } else {
            call("UpdateContacts", ui::ChangeRecord, result, fetchContact(id));
            ASSERT_TRUE(driver.pickTab("Sheet", 1));
        }
        QTableWidget* list = details();
        ASSERT_EQ(list->rowCount(), 1);
        QWidget* window = list->window();
        // Key strokes sent to the window reach the focused widget, so the window is made active
        // and the list given the focus before any typing.
        QApplication::setActiveWindow(window);
        list->setCurrentCell(0, 0);
        list->setFocus();
        ASSERT_TRUE(driver.waitIdle());
        testsupport::typeText(window, "x"); // opens the cell's entry over the label
        // The stroke carries the text "q" together with Alt, so an entry that looked just at the
        // text would take the letter.
        testsupport::keyStroke(window, Qt::Key_Q, Qt::AltModifier, "q");
        testsupport::keyStroke(window, Qt::Key_W, Qt::AltModifier, "w");
        testsupport::typeText(window, "y");
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The entry must still be open after the two Alt strokes; otherwise "y" would have gone
        // somewhere else.
        ASSERT_TRUE(editor && list->isAncestorOf(editor)) << "no cell entry";
        // The letters typed with Alt are missing; had they been taken, the entry would read
        // "xqwy".
        EXPECT_EQ(editor->text().toStdString(), "xy");
        testsupport::keyStroke(window, Qt::Key_Return, Qt::NoModifier, "\r");
        ASSERT_TRUE(driver.waitIdle());
        EXPECT_EQ(list->item(0, 0)->text().toStdString(), "xy");
        ASSERT_TRUE(driver.press("CancelButton"));
    }
}

// Alt+N is both "First &Name" and "&Next" in the reminder wizard: the button acts, as the underlined letters of
// buttons do everywhere; the prompt's entry is reached by a click or Tab.
TEST_F(ContactFormTest, AltNPressesNextWhereFirstNameUnderlinesTheSameLetter) {
    driver.start("UpdateContacts"); // from the menu: the reminder wizard
    driver.waitIdle();
    ASSERT_TRUE(widget("NextButton")->isVisible());
    ASSERT_TRUE(driver.setEntry("LastNameEntry", "Hughes"));
    auto* sheet = qobject_cast<QTabWidget*>(driver.control("Sheet"));
    ASSERT_EQ(sheet->currentIndex(), 0);
    ASSERT_TRUE(driver.pressMnemonic("NextButton")) << driver.problem();
    // The page has turned, which shows that the button was pressed and that the key did not merely
    // move the focus to the first name.
    EXPECT_EQ(sheet->currentIndex(), 1);
    // The same key must work again from page 1, where another page is in front.
    ASSERT_TRUE(driver.pressMnemonic("NextButton")) << driver.problem();
    EXPECT_EQ(sheet->currentIndex(), 2);
    ASSERT_TRUE(driver.press("CancelButton"));
}

TEST(ContactTextTest, NameAndCompanyAndTheAddressBlock) {
    data::CONTACT c{};
    runtime::setText(c.LastName, "Smith");
    // Separators come with the part they introduce: no first name means no comma, and no company
    // means no brackets.
    EXPECT_EQ(organiser::NameAndCompany(c), "Smith");
    runtime::setText(c.Company, "Acme");
    EXPECT_EQ(organiser::NameAndCompany(c), "Smith (Acme)");
    runtime::setText(c.FirstName, "Jo");
    EXPECT_EQ(organiser::NameAndCompany(c), "Smith, Jo (Acme)");
    runtime::setText(c.WorkDayPhone, "555 1");
    runtime::setText(c.ContactCategory, "Work");
    // A line whose value is empty is kept, but a label then loses the blank after its colon: "Work
    // Phone: 555 1" against "Home Phone:". The company set above does not appear in the block.
    EXPECT_EQ(organiser::AddressBlock(c), "Smith\r\nJo\r\n\r\n\r\n\r\n\r\nWork Phone: 555 1\r\nHome Phone:\r\nFax:\r\n"
                                          "Other Phone:\r\nEmail:\r\nWeb Site:\r\nCategory: Work\r\n");
    // Thirteen lines remain for an empty contact: six without a label and seven with one. That
    // makes 26 bytes of line ends plus the labels themselves.
    EXPECT_EQ(organiser::AddressBlock(data::CONTACT{}).size(), 13 * 2 + std::string("Work Phone:Home Phone:Fax:"
                                                                                    "Other Phone:Email:Web Site:"
                                                                                    "Category:")
                                                                            .size());
}

TEST(ContactReminderTest, DescriptionsAndMessages) {
    // The description is the name, then the company after a comma, then " - " and the preferred
    // number or address. "None" lists both the business and the home phone. The last case is cut
    // at 40 characters, inside the company's name, so its phone number is lost altogether.
    struct Case {
        const char *first, *last, *company, *preferred, *expected;
    } cases[] = {
        {"Ann", "Lee", "Acme", "Fax", "Ann Lee, Acme - 555-3"},
        {"Ann", "Lee", "", "Fax", "Ann Lee - 555-3"},
        {"", "Lee", "", "None", "Lee - Bus:555-1/Res:555-2"},
        {"Ann", "Lee", "", "E-mail", "Ann Lee - ann@example.org"},
        {"Maximiliana", "Featherstonehaugh-Smythe", "Acme Corporation", "Home",
         "Maximiliana Featherstonehaugh-Smythe, Ac"},
    };
    for (const Case& k : cases) {
        data::CONTACT c{};
        runtime::setText(c.FirstName, k.first);
        runtime::setText(c.LastName, k.last);
        runtime::setText(c.Company, k.company);
        runtime::setText(c.DefaultContact, k.preferred);
        runtime::setText(c.WorkDayPhone, "555-1");
        runtime::setText(c.HomeEveningPhone, "555-2");
        runtime::setText(c.Fax, "555-3");
        runtime::setText(c.Email, "ann@example.org");
        data::SCHEDULE task{};
        // The 1, the 2 and "Cat" do not show up in the description, which is the one field
        // compared here.
        organiser::FillReminderTask(task, c, 1, 2, "Cat");
        EXPECT_EQ(runtime::clip(runtime::text(task.Description)), k.expected) << k.last << k.preferred;
    }
    // Blanks after the heading are dropped before the line end, so the padded text gives the same
    // message as "Contact:" alone.
    EXPECT_EQ(organiser::ReminderMessage("Contact:   ", 12), "Contact:\r\n[CONTACT 12]\r\n");
    const organiser::ReminderStart start = organiser::ReminderDefaults({100, 3 * 360000 + 4567});
    EXPECT_EQ(start.date, 110);
    // The remainder of 4567 is dropped and 1 added: 1084567 becomes 1080001.
    EXPECT_EQ(start.time, 3 * 360000 + 1);
}

} // namespace

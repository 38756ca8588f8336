// The contact list, the category form and pick list and the two-pane categories window on a real data folder:
// orders and locators, the pick list handing the chosen row back, copies, the clipboard, the category rules.

#include "ContactFixture.h"
#include "lists/AnsweredTreeMenu.h"
#include "organiser/BrowseContactCategories2Pane.h"
#include "organiser/BrowseContacts.h"
#include "support/PackedField.h"
#include "support/PdfText.h"
#include "support/Screenshot.h"
#include "ui/ListView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

using testsupport::byValue;

namespace {

using contacttest::ContactFixture;

// Drives the contact windows by control name and compares what they show with what is stored or
// handed back. A test stores its rows, then opens a window either with driver.start, which passes
// no request, or with call, which passes one and fills a ContactFixture::Call once the window is
// answered. The two helpers read the list's model by zero-based row and column, so the named
// control must be a ListView that the driver can reach at that moment. Refusals are counted in
// display.shown, which is cleared between steps so that a count of 1 means the message of the
// latest step. GoogleTest builds a new fixture for each test, so no test builds on another's rows.
class ContactListsTest : public ContactFixture {
protected:
    std::string cell(std::string_view list, int row, int column) const {
        auto* view = qobject_cast<ui::ListView*>(driver.control(list));
        return view->model()->index(row, column).data().toString().toStdString();
    }
    int rowsShown(std::string_view list) const {
        return qobject_cast<ui::ListView*>(driver.control(list))->model()->rowCount();
    }
};

// The three contacts are added out of order on purpose: by last name they run Adams, Miller,
// Young, by first name Amy, Max, Zoe, and neither is the order in which they were added.
TEST_F(ContactListsTest, OrdersLocatorsAndThePickListHandingBackTheChosenContact) {
    addContact("Young", "Amy", "", "Zeta");
    addContact("Adams", "Zoe");
    const std::int32_t mid = addContact("Miller", "Max", "Work", "Acme");

    // Must outlive the window: call returns while the list is still open, and the response and the
    // chosen contact are read from here only after SelectButton is pressed.
    ContactFixture::Call result;
    call("BrowseContacts", ui::SelectRecord, result);
    ASSERT_NE(driver.window("BrowseContacts"), nullptr);
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("SelectButton"))->isVisible());
    // A company follows in brackets only when the contact has one, so Adams shows none while
    // Miller, one row down, shows Acme.
    EXPECT_EQ(cell("List", 0, 0), "Adams, Zoe");
    EXPECT_EQ(cell("List", 1, 0), "Miller, Max (Acme)");
    ASSERT_TRUE(driver.pickTab("Sheet", 1)); // by first name
    EXPECT_EQ(cell("List", 0, 0), "Young, Amy (Zeta)");
    ASSERT_TRUE(driver.pickTab("Sheet", 0));
    // The locator matches the start of the last name whatever its case: "mil" moves the highlight
    // from the list's first row to Miller, which is the row SelectButton then hands back.
    ASSERT_TRUE(driver.setEntry("LocateEntry1", "mil"));
    ASSERT_TRUE(driver.press("SelectButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    EXPECT_EQ(byValue(result.contact.ClientID), mid);
    EXPECT_EQ(runtime::clip(runtime::text(result.contact.LastName)), "Miller");

    // A fresh result, so that the completed response of the first call cannot be mistaken for this
    // one's.
    ContactFixture::Call cancelled;
    call("BrowseContacts", ui::SelectRecord, cancelled);
    ASSERT_TRUE(driver.press("CloseButton"));
    EXPECT_EQ(cancelled.response, ui::RequestCancelled);
}

TEST_F(ContactListsTest, TheListWindowIsSingleCopiesAContactAndPutsItsAddressOnTheClipboard) {
    const std::int32_t id = addContact("Nash", "Ned", "", "Nav");
    driver.start("BrowseContacts");
    driver.waitIdle();
    // Started without a request, the list has no caller to hand a row to, so its select button
    // stays hidden, unlike in the test above.
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("SelectButton"))->isVisible());
    driver.start("BrowseContacts"); // a second start only raises the first
    driver.waitIdle();
    // Counts over all open windows, because looking one up by name would succeed just as well with
    // two of them open. Each match adds 1.
    int open = 0;
    for (ui::WindowManager* window : ui::WindowManager::OpenWindows())
        open += window->ProcedureName() == "BrowseContacts";
    EXPECT_EQ(open, 1);

    ASSERT_TRUE(driver.press("CopyToClipboardButton"));
    // Last name and first name each take a line of their own, ended by CR LF; only the start of
    // the block is compared here.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Nash\r\nNed\r\n"));

    // Copy opens the contact form already filled from the highlighted row. The expected two rows
    // are there only after OK, and the second must carry a ClientID of its own, since that is the
    // contact's key.
    ASSERT_TRUE(driver.press("CopyButton"));
    ASSERT_NE(driver.window("UpdateContacts"), nullptr);
    EXPECT_EQ(driver.value("LastNameEntry"), "Nash");
    EXPECT_EQ(driver.value("CompanyEntry"), "Nav");
    ASSERT_TRUE(driver.press("OkButton"));
    const auto contacts = rows<data::CONTACT>();
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_NE(byValue(contacts[1].ClientID), id);
    EXPECT_EQ(runtime::clip(runtime::text(contacts[1].Company)), "Nav");
    EXPECT_EQ(rowsShown("List"), 2);
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ContactListsTest, ThePopUpCopiesTheAddressCopiesTheContactAndWritesItAMessage) {
    driver.start("BrowseContacts");
    auto* window = dynamic_cast<organiser::BrowseContacts*>(driver.window("BrowseContacts"));
    ASSERT_NE(window, nullptr);
    // Stands in for the real popup menu, recording the items offered and answering with the one
    // the test wants. The windows are given it by reference, so it is declared outside both and
    // serves the second one too.
    xploretest::AnsweredTreeMenu popup;
    window->Xplore().SetPopupMenu(popup);
    // Keeps the part before the separator that leads to the OUT item, which leaves the window's
    // own items. Were that item absent, find would give npos and substr the whole text, so the
    // comparison would fail visibly.
    auto ownItems = [&popup] { return popup.shown.substr(0, popup.shown.find("-\nOUT ")); };
    // The answer has to be set before the signal goes out, since the menu is shown in response to
    // it. Emitting the signal does what a right click on the list would.
    auto choose = [&](const char* item) {
        popup.answer = item;
        emit qobject_cast<QWidget*>(driver.control("List"))->customContextMenuRequested({});
        return driver.waitIdle();
    };
    // No contact yet: nothing to copy or write to; the address block is the labels alone.
    ASSERT_TRUE(choose("CopyToClipboardButton"));
    // The tilde marks an item that is offered but disabled. Without a contact both the e-mail and
    // the copy item carry it; the same list further down, with a contact highlighted, has neither.
    EXPECT_EQ(ownItems(), "-\nCopyToClipboardButton &Copy to Clipboard\n-\n~EML Email...\n~CopyButton Cop&y\n");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Work Phone:\r\nHome Phone:"));
    ASSERT_TRUE(driver.press("CloseButton"));

    const std::int32_t id = addContact("Able", "Ann");
    // The address is written straight to the file: the key is put in the record, Fetch loads the
    // row it names, and only then is Email changed, so that Update writes back the other fields as
    // they were.
    files.record<data::CONTACT>().ClientID = id;
    files.Access<data::CONTACT>().Fetch(data::CONTACT::KeyClientID);
    runtime::setText(files.record<data::CONTACT>().Email, "ann@example.org");
    ASSERT_EQ(files.Access<data::CONTACT>().Update(), runtime::Level::Benign);
    driver.start("BrowseContacts");
    // The earlier window was closed, so its pointer is no longer good; the new window must be
    // looked up and given the popup again.
    window = dynamic_cast<organiser::BrowseContacts*>(driver.window("BrowseContacts"));
    window->Xplore().SetPopupMenu(popup);
    ASSERT_TRUE(driver.pickRow("List", 0));
    testsupport::saveScreenshot(window->Window(), "BrowseContacts");
    ASSERT_TRUE(choose("EML"));
    EXPECT_EQ(ownItems(), "-\nCopyToClipboardButton &Copy to Clipboard\n-\nEML Email...\nCopyButton Cop&y\n");
    ASSERT_NE(driver.window("UpdateMessages"), nullptr) << "a new message to the contact";
    EXPECT_EQ(driver.window()->Window()->windowTitle().toStdString(), "New E-mail Message");
    EXPECT_EQ(driver.shows("ToEntry"), "ann@example.org");
    // The message form puts the first name first, where the list would show "Able, Ann".
    EXPECT_EQ(driver.shows("NameEntry"), "Ann Able");
    ASSERT_TRUE(driver.press("CancelButton"));

    ASSERT_TRUE(choose("CopyButton"));
    ASSERT_NE(driver.window("UpdateContacts"), nullptr);
    EXPECT_EQ(driver.value("LastNameEntry"), "Able");
    ASSERT_TRUE(driver.press("CancelButton"));
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ContactListsTest, PrintAndAltPPrintTheListAsOutputPrintAllDoes) {
    addContact("Nash", "Ned");
    addContact("Kent", "Clark", "", "Planet");
    driver.start("BrowseContacts");
    driver.waitIdle();
    // Both ways of pressing the button go through the same steps, first the plain press, then the
    // mnemonic.
    for (const bool mnemonic : {false, true}) {
        SCOPED_TRACE(mnemonic ? "Alt+P" : "&Print");
        ASSERT_TRUE(mnemonic ? driver.pressMnemonic("PrintButton") : driver.press("PrintButton")) << driver.problem();
        driver.waitIdle();
        ASSERT_NE(driver.window("ReportPreview"), nullptr) << "no preview of the list";
        // Each pass saves under a name of its own, so the second cannot pass by reading the PDF of
        // the first.
        const std::filesystem::path pdf = folder / (mnemonic ? "alt-p.pdf" : "print.pdf");
        // The file name is queued before the press, because saving asks for it in a dialog that
        // must find its answer waiting.
        driver.dialogs().answerFile(pdf.string());
        ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
        ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
        // The preview has to be gone before the next pass, or the check for a new preview would be
        // met by the old one.
        ASSERT_EQ(driver.window("ReportPreview"), nullptr);
        const std::string text = testsupport::pdfText(pdf);
        EXPECT_NE(text.find("Nash, Ned"), std::string::npos) << text;
        EXPECT_NE(text.find("Kent, Clark (Planet)"), std::string::npos) << text;
        EXPECT_NE(text.find("2 Records"), std::string::npos) << text;
    }
    ASSERT_NE(driver.window("BrowseContacts"), nullptr);
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ContactListsTest, AContactWhoseNameFillsItsFieldsIsPrintedWhole) {
    // Last name, first name and company fill their fields: the name column is too wide for the normal size.
    const std::string last(30, 'W'), first(20, 'W'), company(40, 'W');
    addContact(last, first, "", company);
    addContact("Nash", "Ned");
    driver.start("BrowseContacts");
    driver.waitIdle();
    ASSERT_TRUE(driver.press("PrintButton")) << driver.problem();
    driver.waitIdle();
    ASSERT_NE(driver.window("ReportPreview"), nullptr) << "no preview of the list";
    const std::filesystem::path pdf = folder / "wide.pdf";
    driver.dialogs().answerFile(pdf.string());
    ASSERT_TRUE(driver.press("SaveButton")) << driver.problem();
    ASSERT_TRUE(driver.press("CloseButton")) << driver.problem();
    const std::string text = testsupport::pdfText(pdf);
    // The whole name comes to 95 characters: 30 + 2 for the comma and space + 20 + 2 for the space
    // and bracket + 40 + 1. Finding it unbroken shows that it was neither cut nor wrapped.
    EXPECT_NE(text.find(last + ", " + first + " (" + company + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("Nash, Ned"), std::string::npos) << text;
    EXPECT_NE(text.find("2 Records"), std::string::npos) << text;
    // The printed text names the type size used. The leading space keeps a size such as 16 from
    // matching.
    EXPECT_NE(text.find(" 6 Point"), std::string::npos) << text;
    EXPECT_EQ(text.find("Wider than the page"), std::string::npos) << "nothing was cut: " << text;
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ContactListsTest, TheCategoryTabShowsTheContactsOfTheCategoryPicked) {
    addCategory("Family");
    addCategory("Work");
    addContact("Kent", "", "Work");
    addContact("Lane", "", "Family");
    addContact("Olsen", "", "Work");
    files.record<data::CONTACTCATEGORIES>() = {}; // the frame's thread has chosen no category yet
    driver.start("BrowseContacts");
    driver.waitIdle();
    // Tabs count from 0, so this is the eighth one, which limits the list to a single category.
    ASSERT_TRUE(driver.pickTab("Sheet", 7));
    // All three contacts have a category, so the blank one matches none of them.
    EXPECT_EQ(rowsShown("List"), 0); // no category chosen yet: those with none
    ASSERT_TRUE(driver.press("SelectCategoryButton"));
    ASSERT_NE(driver.window("SelectContactCategories"), nullptr);
    // Row 1 is Work, as the pick list runs by name and Family comes first. Kent and Olsen are then
    // the two rows expected.
    ASSERT_TRUE(driver.pickRow("List", 1));
    ASSERT_TRUE(driver.press("SelectButton"));
    EXPECT_EQ(qobject_cast<QTabWidget*>(driver.control("Sheet"))->currentIndex(), 7);
    EXPECT_EQ(rowsShown("List"), 2);
    EXPECT_EQ(cell("List", 0, 0), "Kent");
    EXPECT_EQ(cell("List", 1, 0), "Olsen");
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ContactListsTest, CategoryFormModesDuplicatesAndTheEmptyNameOnce) {
    addCategory("Family");
    ContactFixture::Call result;
    call("UpdateContactCategories", ui::InsertRecord, result);
    EXPECT_EQ(title(), "New Contact Category");
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Family"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(display.shown.size(), 1u); // the unique key refuses; the form stays
    EXPECT_NE(display.shown[0].find("Contact Categories"), std::string::npos);
    display.shown.clear();
    // An empty name is a key value like any other: the first is saved, and the second, tried just
    // below, is refused as a duplicate. With Family that makes the two rows counted afterwards.
    ASSERT_TRUE(driver.setEntry("CategoryEntry", ""));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(result.response, ui::RequestCompleted);
    call("UpdateContactCategories", ui::InsertRecord, result);
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(display.shown.size(), 1u) << "a second empty name";
    display.shown.clear();
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(rows<data::CONTACTCATEGORIES>().size(), 2u);

    // Prepares the caller's own file set before the form opens: the name is set as the key and
    // Fetch loads that row, so the form gets an existing category to view or delete.
    auto family = [](data::QvFileSet& own) {
        own.Access<data::CONTACTCATEGORIES>().Open();
        runtime::setText(own.record<data::CONTACTCATEGORIES>().ContactCategory, "Family");
        own.Access<data::CONTACTCATEGORIES>().Fetch(data::CONTACTCATEGORIES::KeyContactCategories);
    };
    // A select request turns the form into a viewer: OK is hidden, and the cancel button reads
    // Close because there is nothing to abandon.
    call("UpdateContactCategories", ui::SelectRecord, result, family);
    EXPECT_EQ(title(), "View Contact Category");
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("OkButton"))->isVisible());
    EXPECT_EQ(driver.shows("CancelButton"), "Cl&ose");
    ASSERT_TRUE(driver.press("CancelButton"));

    addContact("Lane", "", "Family");
    call("UpdateContactCategories", ui::DeleteRecord, result, family);
    EXPECT_EQ(title(), "Update Contact Category");
    // On a delete request the focus starts on Cancel, so deleting takes a deliberate move to OK.
    EXPECT_EQ(driver.window()->Window()->focusWidget(), driver.control("CancelButton"));
    ASSERT_TRUE(driver.press("OkButton"));
    // Lane, added just above, still refers to Family, and that one contact is enough for the
    // deletion to be refused.
    EXPECT_EQ(display.shown.size(), 1u) << "a category in use is not deleted";
    display.shown.clear();
    // The form may stay open or close after the refusal; either is accepted, and what counts is
    // that both rows remain.
    if (driver.window("UpdateContactCategories")) {
        ASSERT_TRUE(driver.press("CancelButton"));
    }
    EXPECT_EQ(rows<data::CONTACTCATEGORIES>().size(), 2u);
}

TEST_F(ContactListsTest, ThePickListCancelledLeavesTheCallersValue) {
    ContactFixture::Call result;
    // The caller's record holds a name that is in no file, so if "Mine" comes back it can only be
    // the caller's own value, left untouched.
    call("SelectContactCategories", ui::SelectRecord, result,
         [](data::QvFileSet& own) { runtime::setText(own.record<data::CONTACTCATEGORIES>().ContactCategory, "Mine"); });
    EXPECT_EQ(rowsShown("List"), 0);
    ASSERT_TRUE(driver.press("CancelButton"));
    EXPECT_EQ(result.response, ui::RequestCancelled);
    EXPECT_EQ(runtime::clip(runtime::text(result.category.ContactCategory)), "Mine");
}

// Bea's blank category is the trap: with no category highlighted the name to match is blank as
// well, and a plain comparison would list her.
TEST_F(ContactListsTest, WithoutCategoriesTheRightPaneListsNoContactNotEvenThoseWithoutACategory) {
    addContact("Blank", "Bea");
    addContact("Kent", "Clark", "Work");
    driver.start("BrowseContactCategories2Pane");
    driver.waitIdle();
    ASSERT_NE(driver.window("BrowseContactCategories2Pane"), nullptr) << driver.problem();
    EXPECT_EQ(rowsShown("CategoryList"), 0);
    EXPECT_EQ(rowsShown("ContactList"), 0) << "the contacts without a category are listed";
    EXPECT_FALSE(qobject_cast<QWidget*>(driver.control("ContactCopyButton"))->isEnabled());

    // A category added: the pane follows it.
    ASSERT_TRUE(driver.press("CategoryNewButton"));
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Work"));
    ASSERT_TRUE(driver.press("OkButton"));
    ASSERT_EQ(rowsShown("CategoryList"), 1);
    ASSERT_TRUE(driver.pickRow("CategoryList", 0));
    ASSERT_EQ(rowsShown("ContactList"), 1);
    // The last name is in column 1 of this pane, not column 0. Only Kent appears, as Bea's
    // category is still blank.
    EXPECT_EQ(cell("ContactList", 0, 1), "Kent");
    ASSERT_TRUE(driver.press("CloseButton"));
}

TEST_F(ContactListsTest, TwoPanesShowTheHighlightedCategorysContacts) {
    addCategory("Family");
    addCategory("Work");
    addContact("Kent", "Clark", "Work");
    addContact("Lane", "Lois", "Family");
    addContact("Olsen", "Jim", "Work");
    // Belongs to a category that has no row of its own, so it must turn up under neither Family
    // nor Work.
    addContact("Stray", "", "Nowhere");
    driver.start("BrowseContactCategories2Pane");
    driver.waitIdle();
    ASSERT_NE(driver.window("BrowseContactCategories2Pane"), nullptr);
    EXPECT_EQ(cell("CategoryList", 0, 0), "Family");
    // The first category is highlighted on opening, so the right pane is already filled before any
    // row is picked.
    EXPECT_EQ(rowsShown("ContactList"), 1);
    EXPECT_EQ(cell("ContactList", 0, 1), "Lane");
    ASSERT_TRUE(driver.pickRow("CategoryList", 1));
    EXPECT_EQ(rowsShown("ContactList"), 2);
    EXPECT_EQ(cell("ContactList", 1, 1), "Olsen");
    EXPECT_TRUE(qobject_cast<QWidget*>(driver.control("ContactCopyButton"))->isEnabled());

    // A contact copied here keeps the category and joins the list.
    ASSERT_TRUE(driver.press("ContactCopyButton"));
    ASSERT_TRUE(driver.setEntry("LastNameEntry", "Kent-Copy"));
    ASSERT_TRUE(driver.press("OkButton"));
    // The count goes from 2 to 3 only if the copy was saved under Work, since the pane still shows
    // that category alone.
    EXPECT_EQ(rowsShown("ContactList"), 3);

    // A category in use cannot be renamed.
    ASSERT_TRUE(driver.press("CategoryEditButton"));
    ASSERT_TRUE(driver.setEntry("CategoryEntry", "Office"));
    ASSERT_TRUE(driver.press("OkButton"));
    EXPECT_EQ(display.shown.size(), 1u);
    display.shown.clear();
    if (driver.window("UpdateContactCategories")) {
        ASSERT_TRUE(driver.press("CancelButton"));
    }
    // Had the rename to Office gone through, Family would have moved to row 1, so Work in its old
    // place shows that nothing changed.
    EXPECT_EQ(cell("CategoryList", 1, 0), "Work");
    ASSERT_TRUE(driver.press("CloseButton"));
}

} // namespace

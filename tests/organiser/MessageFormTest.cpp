// The message form as a user meets it: addressed from a contact, the fields each mail type shows, the group and
// attachment conveniences, Send Now against the loopback SMTP server (sent, refused, not saved), and what OK hands
// to a Send Email step.

#include "ContactFixture.h"
#include "support/Screenshot.h"

#include "common/ConfigurationStore.h"
#include "common/ProgramServices.h"
#include "mail/SendEmail.h"
#include "organiser/UpdateMessages.h"
#include "support/PackedField.h"
#include "support/SmtpServer.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLineEdit>

#include <fstream>

using testsupport::byValue;

namespace {

// Sends with the real send path; the log and the boxes of the mail layer are kept.
class PlainMailEnvironment final : public engine::MailEnvironment {
public:
    // One list holds both kinds of output: WriteLog entries start with their label and a colon,
    // ShowMessage texts stand bare.
    std::vector<std::string> log;
    std::string TranslateText(std::string_view text) override { return std::string(text); }
    void SetVariable(std::string_view, std::string_view) override {}
    void WriteLog(std::string_view label, std::string_view text) override {
        log.push_back(std::string(label) + ": " + std::string(text));
    }
    void ShowMessage(std::string_view text, std::string_view) override { log.push_back(std::string(text)); }
    void SetMailProgressText(std::string_view) override {}
    // No stored message can be had from here, so a send has to work from the row the form hands
    // over.
    bool FetchMessage(std::int32_t, engine::EmailMessageRow&) override { return false; }
    void UpdateMessage(const engine::EmailMessageRow&) override {}
    // A constant day, so that no run depends on the date of the machine.
    std::int32_t Today() override { return 72768; }
};

// Runs the message form on a thread of its own while the test body drives its controls. A test
// that sends must call useServer first, which puts the real send path behind the form's Send
// button. What the form leaves behind arrives in response and step, and these are filled only
// after the form has closed.
class MessageFormTest : public contacttest::ContactFixture {
protected:
    MessageFormTest() { files.Relate<data::MESSAGES>().Open(); }
    ~MessageFormTest() override {
        // The hook is global and its lambda holds this fixture, so it must be emptied before the
        // fixture goes. The configuration pointer is cleared for the same reason: the store it
        // names is a local of one test.
        organiser::MessageSending() = {};
        engine::programServices().configuration = nullptr;
    }

    void useServer(const testsupport::SmtpServer& server) {
        settings = engine::EmailSettings{server.host(), "me@sender.example", "Me", "", "Velmora"};
        // The form's own row goes to the mail layer by reference, while settings and environment
        // are reached through the fixture at the time of sending. Changing either after this call
        // therefore still affects the next send.
        organiser::MessageSending() = [this](engine::EmailMessageRow& row) {
            return engine::SendEmailMessage(row.EmailID, true, false, row, settings, environment);
        };
    }
    std::int32_t addContactWithMail(std::string_view last, std::string_view first, std::string_view email,
                                    std::string_view category = {}) {
        const std::int32_t id = addContact(last, first, category);
        // The key field has to be set before Fetch, and the address only after it, because Fetch
        // fills the record from the file and would overwrite an address set earlier.
        files.record<data::CONTACT>().ClientID = id;
        files.Access<data::CONTACT>().Fetch(data::CONTACT::KeyClientID);
        runtime::setText(files.record<data::CONTACT>().Email, email);
        EXPECT_EQ(files.Access<data::CONTACT>().Update(), runtime::Level::Benign);
        return id;
    }
    // Opens the form for a new message on a thread of its own; the step buffers it leaves are kept.
    void openNew(std::int32_t contactId = 0) {
        // openNew returns while the form is still open, so the contact number is captured by
        // value. The request is set on the form's thread, right before the call it is meant for.
        driver.start([this, contactId] {
            ui::GlobalRequest() = ui::InsertRecord;
            ui::CallProcedure<organiser::UpdateMessages>(contactId);
            // These lines run once CallProcedure has returned. Until then response and step keep
            // what an earlier form left, or their initial values, so read them only after the
            // window is gone. The step buffer is copied out here because it belongs to the form's
            // thread.
            response = ui::GlobalResponse();
            step = data::ThreadFiles().record<data::SCRIPTING>();
        });
        // A fatal failure in a helper leaves only the helper; the calling test goes on with its
        // next line.
        ASSERT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr);
    }
    // isHidden tells whether the control itself was hidden, whatever the state of its parents. A
    // name without a widget also gives false, so a misspelt name would satisfy an EXPECT_FALSE.
    bool shown(std::string_view name) const { return widget(name) && !widget(name)->isHidden(); }

    engine::EmailSettings settings;
    PlainMailEnvironment environment;
    int response = 0;
    data::SCRIPTING step{};
};

TEST_F(MessageFormTest, AMessageFromAContactIsAddressedToItAndOkHandsItToTheStep) {
    const std::int32_t ann = addContactWithMail("Able", "Ann", "ann@example.org");
    const std::int32_t bob = addContactWithMail("Baker", "", "bob@example.org");
    openNew(ann);
    EXPECT_EQ(title(), "New E-mail Message");
    EXPECT_EQ(driver.shows("ToEntry"), "ann@example.org");
    EXPECT_EQ(driver.shows("NameEntry"), "Ann Able");
    driver.setEntry("SubjectEntry", "Minutes");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_EQ(response, ui::RequestCompleted);
    const auto stored = rows<data::MESSAGES>();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(byValue(stored[0].ContactID), ann);
    EXPECT_EQ(runtime::clip(runtime::text(stored[0].MailType)), "Email");
    EXPECT_EQ(byValue(step.EmailID), byValue(stored[0].EmailID));
    EXPECT_EQ(runtime::clip(runtime::text(step.WindowTitleToCheckFor)), "Minutes - ann@example.org");

    // A contact without a first name gives the last name alone; a typed address of a contact fills the name.
    openNew(bob);
    EXPECT_EQ(driver.shows("NameEntry"), "Baker");
    driver.press("CancelButton");
    // With no contact passed, the name can come only from looking up the typed address.
    openNew();
    driver.setEntry("ToEntry", "ann@example.org");
    EXPECT_EQ(driver.shows("NameEntry"), "Ann Able");
    driver.setEntry("NameEntry", "Someone Else");
    driver.setEntry("ToEntry", "bob@example.org");
    EXPECT_EQ(driver.shows("NameEntry"), "Someone Else") << "a name already there is kept";
    driver.press("CancelButton");
    // Still the one message from the first form: the two cancelled forms added none.
    EXPECT_EQ(rows<data::MESSAGES>().size(), 1u);
}

TEST_F(MessageFormTest, EachMailTypeShowsItsRecipientFieldsAndAGroupOrAttachmentFillsTheRest) {
    openNew();
    for (const char* name : {"ToEntry", "ContactButton", "NameEntry", "CCEntry", "BCCEntry"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(shown("GroupEntry"));
    // The type is changed on the same open form, so the fields must be hidden and shown again as
    // it changes, not only when the form opens.
    driver.setEntry("MailTypeList", "News");
    EXPECT_EQ(driver.shows("ToPrompt"), "*&Newsgroup:");
    for (const char* name : {"ContactButton", "NameEntry", "CCEntry", "BCCEntry", "GroupEntry"})
        EXPECT_FALSE(shown(name)) << name;
    driver.setEntry("MailTypeList", "Mass Mailing");
    EXPECT_FALSE(shown("ToEntry"));
    EXPECT_TRUE(shown("GroupEntry"));
    EXPECT_TRUE(shown("GroupButton"));
    driver.setEntry("GroupEntry", "Friends");
    driver.setEntry("AttachmentEntry", "/tmp/report.txt");
    // The empty subject takes the attachment's path, which also gives OK the subject it requires.
    // A subject already typed is kept, as the Send Now case shows with Minutes and notes.txt.
    EXPECT_EQ(driver.shows("SubjectEntry"), "/tmp/report.txt");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr) << "the group's N/A satisfies the hidden recipient";
    const auto stored = rows<data::MESSAGES>();
    ASSERT_EQ(stored.size(), 1u);
    // N/A is what choosing a group puts in the address, so the required recipient is filled
    // although its field is hidden.
    EXPECT_EQ(runtime::clip(runtime::text(stored[0].EmailTo)), "N/A");
    EXPECT_EQ(runtime::clip(runtime::text(stored[0].EmailToGroup)), "Friends");
}

TEST_F(MessageFormTest, SendNowSendsWhatTheFormShowsWithoutSavingIt) {
    testsupport::SmtpServer server;
    useServer(server);
    testsupport::TempDir attachments;
    const std::filesystem::path file = attachments / "notes.txt";
    // Binary mode keeps the line ending as written, and the last line has no ending, so a transfer
    // that altered or added line breaks would show below. The stream is a temporary and closes at
    // the end of this statement, so the file is complete before the form reads it.
    std::ofstream(file, std::ios::binary) << "line one\r\nline two";
    openNew();
    driver.setEntry("ToEntry", "ann@example.org");
    driver.setEntry("NameEntry", "Ann Able");
    driver.setEntry("CCEntry", "cc@example.org");
    driver.setEntry("BCCEntry", "hidden@example.org");
    driver.setEntry("SubjectEntry", "Minutes");
    driver.setEntry("AttachmentEntry", file.string());
    driver.setEntry("MessageText", "See the notes.");
    // The answer is queued before the press, because the box comes up while the press is being
    // handled.
    driver.answerMessage(ui::button::Ok, "Mail sent:  ann@example.org");
    driver.press("SendButton");
    ASSERT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr) << "the form stays open";

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const testsupport::ReceivedMail& m = received[0];
    // All three addresses reach the server as recipients, the blind one included. The headers
    // below must then show To and Cc but no Bcc, or the other readers would see the hidden
    // address.
    EXPECT_EQ(m.recipients, (std::vector<std::string>{"ann@example.org", "cc@example.org", "hidden@example.org"}));
    EXPECT_EQ(m.header("Subject"), "Minutes");
    EXPECT_EQ(m.header("To").value_or(""), "Ann Able <ann@example.org>");
    EXPECT_EQ(m.header("Cc").value_or(""), "cc@example.org");
    EXPECT_FALSE(m.header("Bcc").has_value());
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_NE(m.parts[0].content.find("See the notes."), std::string::npos);
    // The attachment travels under its bare file name, without the folder it was read from.
    EXPECT_EQ(m.parts[1].filename, "notes.txt");
    EXPECT_EQ(m.parts[1].content, "line one\r\nline two");

    driver.press("CancelButton");
    EXPECT_TRUE(rows<data::MESSAGES>().empty()) << "Send Now saves nothing";
}

TEST_F(MessageFormTest, ARefusedRecipientIsShownAsNotSent) {
    // The server itself turns this address down, so the failure comes back through the real SMTP
    // exchange and not from a check in the form.
    testsupport::SmtpServer server({.refusedRecipients = {"gone@example.org"}, .auth = {}});
    useServer(server);
    openNew();
    driver.setEntry("ToEntry", "gone@example.org");
    driver.setEntry("SubjectEntry", "Hello");
    driver.answerMessage(ui::button::Ok, "Could not send:  gone@example.org");
    driver.press("SendButton");
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "Mail Error");
    driver.press("CancelButton");
}

TEST_F(MessageFormTest, AMissingRecipientIsNamedAsTheFieldNotAsItsPrompt) {
    openNew();
    driver.setEntry("SubjectEntry", "Hello");
    testsupport::saveScreenshot(driver.window()->Window(), "UpdateMessages-new");
    driver.answerMessage(ui::button::Ok, "To (Email Address)\" must be entered.");
    driver.press("OkButton");
    EXPECT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr);
    EXPECT_EQ(driver.dialogs().shown().back().title, "Missing Information");
    driver.press("CancelButton");
}

// A mass mailing needs its category as a message needs its address: refused without one, its hidden recipient
// never counted for it.
TEST_F(MessageFormTest, AMassMailingWithoutACategoryIsRefused) {
    openNew();
    driver.setEntry("MailTypeList", "Mass Mailing");
    driver.setEntry("SubjectEntry", "Party");
    driver.answerMessage(ui::button::Ok, "\"Category\" must be entered.");
    driver.press("OkButton");
    ASSERT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr) << "saved with no recipient";
    EXPECT_EQ(driver.dialogs().shown().back().title, "Missing Information");
    // The focus lands on the field that has to be filled, and the same form can then be completed
    // and saved.
    EXPECT_EQ(QApplication::focusWidget(), widget("GroupEntry"));
    driver.setEntry("GroupEntry", "Friends");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);
    ASSERT_EQ(rows<data::MESSAGES>().size(), 1u);
    EXPECT_EQ(runtime::clip(runtime::text(rows<data::MESSAGES>()[0].EmailToGroup)), "Friends");
}

// The last recipient of each type is remembered once the message is saved, never by an OK that was refused.
TEST_F(MessageFormTest, TheLastRecipientIsRememberedOnlyWhenTheMessageIsSaved) {
    files.Relate<data::CONFIGURATION>().Open(); // as the program makes it when it starts
    files.Relate<data::CONFIGURATION>().Close();
    // The store must outlive each form opened below, since the program services keep only a
    // pointer to it.
    engine::ConfigurationStore store(folder.path(), driver.dialogs(), folder.path(), folder.path() / "win.ini");
    engine::programServices().configuration = &store;
    // Starts from a different address, so a write made too early, by the refused OK or by Cancel,
    // would be seen.
    store.PutConfiguration("LastEmail", "kept@example.org");
    openNew();
    driver.setEntry("ToEntry", "new@example.org");
    // The recipient is filled in and only the subject is missing, so the refusal comes when there
    // is already an address that could be remembered.
    driver.answerMessage(ui::button::Ok, "\"Subject\" must be entered.");
    driver.press("OkButton");
    ASSERT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr);
    driver.press("CancelButton");
    EXPECT_EQ(store.GetConfiguration("LastEmail"), "kept@example.org");
    EXPECT_TRUE(rows<data::MESSAGES>().empty());

    openNew();
    driver.setEntry("ToEntry", "new@example.org");
    driver.setEntry("SubjectEntry", "Hello");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_EQ(store.GetConfiguration("LastEmail"), "new@example.org");
}

TEST_F(MessageFormTest, AMassMailingGoesToEveryMemberOfTheGroupWithAnAddress) {
    addContactWithMail("Able", "Ann", "ann@example.org", "Friends");
    addContactWithMail("Baker", "Bob", "bob@example.org", "Friends");
    // Cy has an address but another category, and Di below has the category but no address; each
    // must be left out for its own reason.
    addContactWithMail("Cole", "Cy", "cy@example.org", "Work");
    addContact("Dunn", "Di", "Friends"); // no address
    testsupport::SmtpServer server;
    useServer(server);
    openNew();
    driver.setEntry("MailTypeList", "Mass Mailing");
    driver.setEntry("GroupEntry", "Friends");
    driver.setEntry("SubjectEntry", "Party");
    driver.answerMessage(ui::button::Ok, "Mail sent:");
    driver.press("SendButton");
    const auto received = server.received();
    // Two separate mails with one recipient each, not one mail to both, so no member sees the
    // address of another.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].recipients, (std::vector<std::string>{"ann@example.org"}));
    EXPECT_EQ(received[1].recipients, (std::vector<std::string>{"bob@example.org"}));
    driver.press("CancelButton");
}

TEST_F(MessageFormTest, TheFormFitsAtItsMinimumSize) {
    openNew();
    QWidget* window = driver.window(organiser::UpdateMessagesProcedure)->Window();
    window->resize(window->minimumSize());
    for (const char* name : {"MailTypeList", "ToEntry", "ContactButton", "SubjectEntry", "AttachmentEntry",
                             "FileButton", "MessageText", "SendButton", "OkButton", "CancelButton"}) {
        QWidget* control = widget(name);
        // A control's position is relative to its parent, so it is mapped to the window first. The
        // whole rectangle must lie inside, so a control cut off at the edge fails too.
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()))) << name;
    }
    // The picture is saved only when the variable is set, and it shows the form at the minimum
    // size set above.
    if (const char* shot = std::getenv("VELMORA_SCREENSHOTS"))
        window->grab().save(QString::fromStdString(std::string(shot) + "/UpdateMessages.png"));
    driver.press("CancelButton");
}

} // namespace

namespace {

TEST_F(MessageFormTest, AMessageAScriptStepSendsCannotBeDeleted) {
    files.Relate<data::SCRIPTING>().Open();
    auto& messages = files.Access<data::MESSAGES>();
    messages.PrimeRecord();
    runtime::setText(files.record<data::MESSAGES>().EmailTo, "ann@example.org");
    runtime::setText(files.record<data::MESSAGES>().Subject, "Minutes");
    ASSERT_EQ(messages.Insert(), runtime::Level::Benign);
    // Read after the insert, when the row is in the file, because the step below has to carry the
    // number of this very message.
    const std::int32_t id = files.record<data::MESSAGES>().EmailID;
    files.Access<data::SCRIPTING>().PrimeRecord();
    runtime::setText(files.record<data::SCRIPTING>().Action, "Send Email");
    files.record<data::SCRIPTING>().EmailID = id;
    ASSERT_EQ(files.Access<data::SCRIPTING>().Insert(), runtime::Level::Benign);

    // openNew can only ask for a new message, so the delete request is set up here. The form's
    // thread works on its own file buffers, which is why the message is opened and fetched again
    // there and only its number is carried across.
    driver.start([id] {
        data::QvFileSet& own = data::ThreadFiles();
        own.Access<data::MESSAGES>().Open();
        own.record<data::MESSAGES>().EmailID = id;
        own.Access<data::MESSAGES>().Fetch(data::MESSAGES::KeyEmailID);
        ui::GlobalRequest() = ui::DeleteRecord;
        ui::CallProcedure<organiser::UpdateMessages>(0);
    });
    ASSERT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr);
    // A delete request shows the message for reading only, yet it can still be sent from the form.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(widget("ToEntry"))->isReadOnly());
    EXPECT_TRUE(enabled("SendButton"));
    // For a delete request OK is what confirms the deletion. The refusal arrives through the
    // fixture's display, not through the driver's dialogs as the form's own messages do.
    driver.press("OkButton");
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_NE(display.shown[0].find("cannot be deleted"), std::string::npos);
    display.shown.clear();
    driver.closeWindow();
    EXPECT_EQ(rows<data::MESSAGES>().size(), 1u) << "the step still names it";
}

} // namespace

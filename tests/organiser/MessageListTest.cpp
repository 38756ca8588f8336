// The message list: Copy only with rows, Send E-mail queueing one send per press, the pick list handing the chosen
// message to the step being edited (and to the template step only in wizard mode), and the user lock.

#include "ContactFixture.h"
#include "support/Screenshot.h"

#include "common/ProgramServices.h"
#include "organiser/BrowseMessages.h"
#include "organiser/UpdateMessages.h"
#include "support/PackedField.h"
#include "ui/LogicalThreads.h"

#include <QAbstractItemView>

using testsupport::byValue;

namespace {

// Runs the message list's procedure through the fixture's driver against real message rows, with
// the mail queue swapped for a recorder. A press of Send ends in the hook set by the constructor,
// which notes the message number and the asking thread, so a test can play the mailer's part and
// post the outcome back to that thread. Rows are added before the list opens, and stored rows or
// shown controls are read after each press. The hook and the program services outlive a test, so
// the destructor puts both back.
class MessageListTest : public contacttest::ContactFixture {
protected:
    MessageListTest() {
        files.Relate<data::MESSAGES>().Open();
        // MessageQueuing() hands out a callable shared by the whole program, and this lambda keeps
        // a pointer to the fixture. It must be emptied before the fixture is gone, or a later send
        // would write into a destroyed object.
        organiser::MessageQueuing() = [this](std::int32_t id, int thread) {
            queued.push_back(id);
            requester = thread;
        };
    }
    ~MessageListTest() override {
        organiser::MessageQueuing() = {};
        engine::programServices() = engine::ProgramServices{};
    }
    // Inserts one message and returns its number, read from the record buffer that Insert leaves
    // filled. Insert is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::int32_t addMessage(std::string_view to, std::string_view subject) {
        auto& access = files.Access<data::MESSAGES>();
        access.PrimeRecord();
        runtime::setText(files.record<data::MESSAGES>().EmailTo, to);
        runtime::setText(files.record<data::MESSAGES>().Subject, subject);
        EXPECT_EQ(access.Insert(), runtime::Level::Benign);
        return files.record<data::MESSAGES>().EmailID;
    }
    std::vector<std::int32_t> queued;
    int requester = 0;
};

TEST_F(MessageListTest, AQueuedSendThatRanRefreshesTheListAndOneThatFailedSaysSo) {
    const std::int32_t id = addMessage("ann@example.org", "Minutes");
    driver.start(organiser::BrowseMessagesProcedure);
    ASSERT_NE(driver.window(organiser::BrowseMessagesProcedure), nullptr);
    driver.pickRow("List", 0);
    driver.press("SendButton");
    ASSERT_EQ(queued, std::vector<std::int32_t>{id});
    // The thread noted with the send is the list window's own; the posts further down rely on it
    // to reach this window.
    EXPECT_EQ(requester, driver.window()->Thread());
    // Asks the view's model for row 0, column 4 afresh at each call, so the same lambda shows the
    // cell empty before the event and filled after it.
    auto lastSent = [this] {
        auto* view = qobject_cast<QAbstractItemView*>(driver.control("List"));
        return view->model()->index(0, 4).data().toString().toStdString();
    };
    EXPECT_EQ(lastSent(), "");

    // The tick sent it and stored the day, as the Send Email step does.
    files.record<data::MESSAGES>().EmailID = id;
    // Fetch loads the whole stored row by the number just set, so that Update changes the day and
    // leaves the other fields as they were.
    ASSERT_EQ(files.Access<data::MESSAGES>().Fetch(data::MESSAGES::KeyEmailID), runtime::Level::Benign);
    // Day number 72768 is 22 March 2000; the check below looks just for the "22", whatever order
    // the column's date picture uses.
    files.record<data::MESSAGES>().LastDateSent = 72768;
    ASSERT_EQ(files.Access<data::MESSAGES>().Update(), runtime::Level::Benign);
    // Writing the row does not touch the open window; the event tells it to read again. Without
    // the wait the cell could be read before the event is handled.
    ui::LogicalThreads::instance().post(organiser::MessageSentEvent, requester, id);
    ASSERT_TRUE(driver.waitIdle());
    EXPECT_NE(lastSent().find("22"), std::string::npos) << lastSent() << ": 22 March 2000";
    testsupport::saveScreenshot(driver.window()->Window(), "BrowseMessages-sent");

    // The answer is lined up before the event is posted, since the box comes up while waitIdle is
    // still running.
    driver.answerMessage(ui::button::Ok, "Could not send:  ann@example.org");
    ui::LogicalThreads::instance().post(organiser::MessageNotSentEvent, requester, id);
    ASSERT_TRUE(driver.waitIdle());
    // Stops the test here if no box came up, as back() on an empty list is undefined.
    ASSERT_FALSE(driver.dialogs().shown().empty());
    EXPECT_EQ(driver.dialogs().shown().back().title, "Mail Error");
    driver.press("CloseButton");
}

TEST_F(MessageListTest, CopyNeedsARowAndSendQueuesOneSendPerPress) {
    driver.start(organiser::BrowseMessagesProcedure);
    ASSERT_NE(driver.window(organiser::BrowseMessagesProcedure), nullptr);
    EXPECT_EQ(title(), "E-mail Messages");
    EXPECT_FALSE(enabled("CopyButton"));
    // Started without a select request, the list is for browsing and hides Select. isVisibleTo
    // asks whether the button would show along with its window, so the result does not hang on the
    // window being on screen.
    EXPECT_FALSE(widget("SelectButton")->isVisibleTo(driver.window()->Window()));
    driver.press("CloseButton");

    const std::int32_t id = addMessage("ann@example.org", "Minutes");
    // The list is opened a second time so that it loads with the row just added; Copy is then
    // enabled from the start.
    driver.start(organiser::BrowseMessagesProcedure);
    EXPECT_TRUE(enabled("CopyButton"));
    driver.pickRow("List", 0);
    driver.press("SendButton");
    driver.press("SendButton");
    // Two presses on the same row give {id, id}: a message already queued is not filtered out.
    EXPECT_EQ(queued, (std::vector<std::int32_t>{id, id}));
    EXPECT_EQ(runtime::clip(runtime::text(globals->MailProgressText)), "Sending Email...");

    // Copy opens the form on the highlighted message under a new number.
    driver.pickRow("List", 0);
    driver.press("CopyButton");
    ASSERT_NE(driver.window(organiser::UpdateMessagesProcedure), nullptr);
    EXPECT_EQ(driver.shows("SubjectEntry"), "Minutes");
    driver.press("OkButton");
    const auto stored = rows<data::MESSAGES>();
    ASSERT_EQ(stored.size(), 2u);
    // Only the numbers are required to differ, since a copy that kept its number would be the same
    // message to anything that refers to it by EmailID.
    EXPECT_NE(byValue(stored[0].EmailID), byValue(stored[1].EmailID));
    EXPECT_EQ(runtime::clip(runtime::text(stored[1].Subject)), "Minutes");
    driver.press("CloseButton");
}

// Alt+M is both the list's pop-up key and the mnemonic of "Send E-&mail": the button wins, and sends, with the
// focus on the list as the window opens.
TEST_F(MessageListTest, AltMSendsTheHighlightedMessageFromTheList) {
    const std::int32_t id = addMessage("ann@example.org", "Minutes");
    driver.start(organiser::BrowseMessagesProcedure);
    ASSERT_NE(driver.window(organiser::BrowseMessagesProcedure), nullptr);
    driver.pickRow("List", 0);
    // The focus is set by hand, so the check does not depend on where picking a row leaves it.
    widget("List")->setFocus();
    ASSERT_TRUE(driver.pressMnemonic("SendButton")) << driver.problem();
    EXPECT_EQ(queued, std::vector<std::int32_t>{id});
    driver.press("CloseButton");
}

TEST_F(MessageListTest, APickedMessageGoesToTheStepAndToTheTemplateOnlyInWizardMode) {
    const std::int32_t id = addMessage("ann@example.org", "Minutes");
    for (const int wizard : {0, 1}) {
        SCOPED_TRACE(wizard);
        globals->GLO.ScriptWizardMode = wizard;
        // Both records start zeroed in each round, so a number copied in one mode cannot pass for
        // a result of the other.
        data::SCRIPTING step{};
        data::SCRIPTTEMPLATEDETAILS templ{};
        int response = 0;
        // The request is set right before the call and the response read right after it, inside
        // the started procedure. The records are copied out there too, from the file set of the
        // thread the list ran on, as the checks run outside it.
        driver.start([&] {
            ui::GlobalRequest() = ui::SelectRecord;
            ui::CallProcedure<organiser::BrowseMessages>();
            response = ui::GlobalResponse();
            step = data::ThreadFiles().record<data::SCRIPTING>();
            templ = data::ThreadFiles().record<data::SCRIPTTEMPLATEDETAILS>();
        });
        ASSERT_NE(driver.window(organiser::BrowseMessagesProcedure), nullptr);
        EXPECT_FALSE(widget("SendButton")->isVisibleTo(driver.window()->Window()));
        driver.pickRow("List", 0);
        // Select closes the list, which lets the lambda above run on past CallProcedure and fill
        // response, step and templ before they are checked.
        driver.press("SelectButton");
        EXPECT_EQ(response, ui::RequestCompleted);
        EXPECT_EQ(byValue(step.EmailID), id);
        // The title to look for is built from the message as subject, " - " and recipient.
        EXPECT_EQ(runtime::clip(runtime::text(step.WindowTitleToCheckFor)), "Minutes - ann@example.org");
        // With wizard 0 the template step keeps its zero; with 1 it gets the same number as the
        // step.
        EXPECT_EQ(byValue(templ.EmailID), wizard == 1 ? id : 0);
    }
    globals->GLO.ScriptWizardMode = 0;
}

TEST_F(MessageListTest, AWrongPasswordKeepsTheListClosed) {
    engine::programServices().passwordValidation = [] { return false; };
    driver.start(organiser::BrowseMessagesProcedure);
    EXPECT_EQ(driver.window(organiser::BrowseMessagesProcedure), nullptr);
    engine::programServices().passwordValidation = [] { return true; };
    driver.start(organiser::BrowseMessagesProcedure);
    ASSERT_NE(driver.window(organiser::BrowseMessagesProcedure), nullptr);
    QWidget* window = driver.window()->Window();
    // At the smallest size the window allows, each named control must still lie wholly inside it.
    // Positions are mapped to window coordinates first, as a control may sit in a nested
    // container.
    window->resize(window->minimumSize());
    for (const char* name :
         {"List", "SendButton", "NewButton", "CopyButton", "EditButton", "DeleteButton", "CloseButton"}) {
        QWidget* control = widget(name);
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()))) << name;
    }
    // The picture is saved only when the environment variable names a folder; the checks do not
    // depend on it.
    if (const char* shot = std::getenv("VELMORA_SCREENSHOTS"))
        window->grab().save(QString::fromStdString(std::string(shot) + "/BrowseMessages.png"));
    driver.press("CloseButton");
}

} // namespace

// Forwarding a shown message: what reaches the loopback server, what the user is told, and the last recipient kept
// in QVMSG.INI for the next forward.

#include "ReportsFixture.h"

#include "data/QvFiles.h"
#include "mail/SendMail.h"
#include "reports/ForwardMailer.h"
#include "reports/GenerateEmail.h"
#include "runtime/FixedText.h"
#include "runtime/IniFile.h"
#include "support/SmtpServer.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <cstdlib>

namespace {

// Points the global mail settings at a loopback SMTP server, opens the forward window through the
// driver and leaves it by a button. The outcome is then read from the mail the server received,
// the dialogs the driver recorded and the recipient keys in the ini file. The tests call useServer
// before forward, so the host and sender are set when the window opens. The answer to a message
// box is given before the press that raises it.
class ForwardMessageTest : public reportstest::ReportsTest {
protected:
    void useServer(const testsupport::SmtpServer& server) {
        runtime::setText(data::globals().Email.Host, server.host());
        runtime::setText(data::globals().Email.Sender, "me@sender.example");
        runtime::setText(data::globals().Email.SenderName, "Me Myself");
    }
    // Opens the window as the reminder's Email button does, the exchange in place.
    void forward(std::string title, std::string message) {
        // The lambda holds its own copies of both strings, so it does not depend on the parameters
        // of this call still being alive when it runs.
        driver.start([title, message] {
            reports::ForwardMailer(engine::MailExchange(engine::SendMail)).GenerateEmail(title, message);
        });
    }
    // A new object for each check, so values held by an earlier one cannot hide what the window
    // has written since.
    runtime::IniFile ini() { return runtime::IniFile(reports::ForwardIniPath()); }
};

TEST_F(ForwardMessageTest, AForwardWithoutNameOrTitleGoesToTheAddressAndIsRemembered) {
    testsupport::SmtpServer server;
    useServer(server);
    forward("", "Water the plants.\r\nAll of them.");
    ASSERT_NE(driver.window(reports::GenerateEmailProcedure), nullptr);
    EXPECT_EQ(driver.shows("RecipientEntry"), "");
    driver.setEntry("RecipientEntry", "ann@example.org");
    driver.answerMessage(ui::button::Ok, "Message sent.");
    driver.press("OkButton");
    EXPECT_EQ(driver.window(), nullptr);

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const testsupport::ReceivedMail& m = received[0];
    EXPECT_EQ(m.recipients, (std::vector<std::string>{"ann@example.org"}));
    // The title was empty, so the subject falls back to this text; a given title is used as it
    // stands, as the second forward shows.
    EXPECT_EQ(m.header("Subject"), "Forwarded Message");
    EXPECT_EQ(m.header("To").value_or(""), "ann@example.org");
    ASSERT_FALSE(m.parts.empty());
    EXPECT_NE(m.parts[0].content.find("Water the plants.\r\nAll of them."), std::string::npos);
    EXPECT_EQ(ini().get("Email", "Recipient"), "ann@example.org");
    // No name was entered, so the address is stored under both keys.
    EXPECT_EQ(ini().get("Email", "RecipientName"), "ann@example.org");

    // The next forward starts from the remembered recipient and keeps the title as its subject.
    forward("Dentist", "At ten.");
    EXPECT_EQ(driver.shows("RecipientEntry"), "ann@example.org");
    EXPECT_EQ(driver.shows("TitleEntry"), "Dentist");
    driver.setEntry("RecipientNameEntry", "Ann Able");
    driver.answerMessage(ui::button::Ok, "Message sent.");
    driver.press("OkButton");
    // The server keeps the mail of both forwards, so the second one is at index 1.
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.received()[1].header("Subject"), "Dentist");
    EXPECT_EQ(server.received()[1].header("To").value_or(""), "Ann Able <ann@example.org>");
    EXPECT_EQ(ini().get("Email", "RecipientName"), "Ann Able");
}

TEST_F(ForwardMessageTest, ARefusedRecipientIsShownWithSenderAndHostAndStillRemembered) {
    testsupport::SmtpServer server({.refusedRecipients = {"gone@example.org"}, .auth = {}});
    useServer(server);
    forward("Dentist", "At ten.");
    driver.setEntry("RecipientEntry", "gone@example.org");
    // The text given here ends before the error details; the sender and host that follow them are
    // checked below on the recorded dialog.
    driver.answerMessage(ui::button::Ok, "Message was not sent.\r\rError:\r");
    driver.press("OkButton");
    EXPECT_TRUE(server.received().empty());
    const auto& shown = driver.dialogs().shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "Status");
    EXPECT_NE(shown.back().text.find("\r\rSender:me@sender.example\rHost:" + server.host()), std::string::npos)
        << shown.back().text;
    // The recipient is stored even though delivery failed.
    EXPECT_EQ(ini().get("Email", "Recipient"), "gone@example.org");
}

TEST_F(ForwardMessageTest, CancelSendsNothingAndTheWindowFitsAtItsMinimumSize) {
    testsupport::SmtpServer server;
    useServer(server);
    forward("Dentist", "At ten.");
    QWidget* window = driver.window(reports::GenerateEmailProcedure)->Window();
    window->resize(window->minimumSize());
    for (const char* name : {"RecipientEntry", "RecipientNameEntry", "TitleEntry", "MessageText", "OkButton"}) {
        const QWidget* control = static_cast<QWidget*>(driver.control(name));
        // The control's corner is mapped to window coordinates, since it may sit inside another
        // widget. The whole rectangle has to fit, so a control cut off at an edge fails under its
        // own name.
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()))) << name;
    }
    if (const char* shot = std::getenv("VELMORA_SCREENSHOTS"))
        window->grab().save(QString::fromStdString(std::string(shot) + "/GenerateEmail.png"));
    driver.press("CancelButton");
    EXPECT_EQ(driver.window(), nullptr);
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(ini().get("Email", "Recipient"), "");
}

} // namespace

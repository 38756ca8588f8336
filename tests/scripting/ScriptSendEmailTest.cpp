// The "Send Email" step against a real SMTP server on loopback: the step's exit code lands in EmailExitCode.

#include "ScriptFixture.h"
#include "mail/MailError.h"
#include "support/SmtpServer.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

// Stores message 12, which the step refers to by its EmailID, and turns on the real exchange, so
// that the step talks to the test server.
class ScriptSendEmailTest : public ScriptFixture {
protected:
    void SetUp() override {
        mail.realExchange = true;
        engine::EmailMessageRow row;
        row.EmailID = 12;
        row.EmailTo = "team@example.org";
        row.CC = "boss@example.org";
        row.Subject = "Nightly report";
        row.Message = "All tasks ran.";
        mail.rows[12] = row;
    }

    // The host has to be in the settings before the tick, as that is when the step runs and sends.
    void runSendEmailStep(const std::string& host) {
        interpreter.settings().Email.Host = host;
        data::SCRIPTING s = step(action::SendEmail);
        s.EmailID = 12;
        enqueue(s);
        tick();
    }
};

TEST_F(ScriptSendEmailTest, ASentMessageGivesExitCodeZero) {
    testsupport::SmtpServer server;
    runSendEmailStep(server.host());
    EXPECT_EQ(variable("EmailExitCode"), "0");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Subject").value_or(""), "Nightly report");
    // The CC address is a recipient like the others and follows the To address.
    EXPECT_EQ(received[0].recipients, (std::vector<std::string>{"team@example.org", "boss@example.org"}));
}

// One refused recipient fails the whole message: the server receives nothing, not even for the
// address it accepts.
TEST_F(ScriptSendEmailTest, ARefusedRecipientAndAnUnreachableHostGiveTheirCodes) {
    testsupport::SmtpServer server({.refusedRecipients = {"boss@example.org"}, .auth = {}});
    runSendEmailStep(server.host());
    EXPECT_EQ(variable("EmailExitCode"), std::to_string(engine::MailServerError));
    EXPECT_TRUE(server.received().empty());

    // The host is read before the server stops, so the second step tries an address where nothing
    // answers any more.
    const std::string host = server.host();
    server.stop();
    runSendEmailStep(host);
    EXPECT_EQ(variable("EmailExitCode"), std::to_string(engine::MailConnectFailed));
}

} // namespace
} // namespace enginetest

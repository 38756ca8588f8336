/*
 * Builds messages with MailMessage, sends them to an SmtpServer running in the test and compares
 * what arrives with what was put in. Send checks the message, hands it to the exchange and returns
 * a result code, which MailErrorText turns into words together with any reply from the server.
 * Other tests look at what happens around a send: the trace file, the progress callback,
 * cancelling and running the exchange on a second thread. The last one feeds libcurl results
 * straight into the function that maps them to result codes. Recipients have to be added after the
 * shared address setup, which sets none.
 */
#include "mail/SendMail.h"
#include "mail/MailError.h"
#include "mail/MailMessage.h"
#include "support/SmtpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <curl/curl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

using namespace engine;
using testsupport::ReceivedMail;
using testsupport::SmtpServer;

namespace {

// Reads in binary so that line ends are compared as written. A file that cannot be opened gives an
// empty text.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives a message what the server tests share, but no recipient. A test may call the same setters
// again afterwards: a second SetFrom replaces the first.
void address(MailMessage& mail, const SmtpServer& server) {
    mail.SetMailHost(server.host());
    mail.SetFrom("Jo Sender", "jo@sender.example");
    mail.SetReturnPath("jo@sender.example");
    mail.SetMailer("Velmora 2000");
}

} // namespace

TEST(SendMail, MessageWithEveryKindOfRecipientAndAnAttachmentArrivesIntact) {
    SmtpServer server;
    testsupport::TempDir dir;
    std::string report = "line one\r\nline two with ü\r\n";
    // 5000 characters without a break are more than one SMTP line may hold, so the attachment can
    // arrive unchanged only if it is encoded in shorter lines.
    report += std::string(5000, 'z');
    // Binary keeps the \r\n pairs as they are, and the temporary stream is closed before the file
    // gets attached.
    std::ofstream(dir / "report.txt", std::ios::binary) << report;

    MailMessage mail;
    address(mail, server);
    mail.SetOrganization("Accounts");
    mail.SetSubject("Monthly report");
    mail.AddTo("Ann Able", "ann@example.org");
    // Names and addresses are parallel lists split at the semicolon. Where both are the same, the
    // Cc header shows the address once, without a name.
    mail.AddCC("bob@example.org; carl@example.org", "bob@example.org; carl@example.org");
    // A comma separates addresses as well as a semicolon does.
    mail.AddBCC("dora@example.org, eve@example.org");
    mail.SetMessageText("Hello,\nthe report is attached.\n", MailMessageTypeText);
    mail.AddAttachment((dir / "report.txt").string(), MailAttachmentTypeFile);
    mail.SetDebugFile((dir / "inmail.log").string());

    int result = mail.Send();
    // Stops here on failure, with the error text, since the checks below index into the received
    // mail.
    ASSERT_EQ(result, MailSent) << mail.MailErrorText(result);
    std::vector<ReceivedMail> received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const ReceivedMail& m = received[0];
    EXPECT_TRUE(m.defects.empty()) << m.defects.front();
    EXPECT_EQ(m.mailFrom, "jo@sender.example");
    EXPECT_EQ(m.recipients, (std::vector<std::string>{"ann@example.org", "bob@example.org", "carl@example.org",
                                                      "dora@example.org", "eve@example.org"}));
    EXPECT_EQ(m.header("From"), "Jo Sender <jo@sender.example>");
    EXPECT_EQ(m.header("To"), "Ann Able <ann@example.org>");
    EXPECT_EQ(m.header("Cc"), "bob@example.org, carl@example.org");
    EXPECT_EQ(m.header("Bcc"), std::nullopt);
    // Looks through the whole raw message, as a blind copy could leak in places other than a Bcc
    // header.
    EXPECT_EQ(m.raw.find("dora@"), std::string::npos);
    EXPECT_EQ(m.header("Subject"), "Monthly report");
    EXPECT_EQ(m.header("Organization"), "Accounts");
    EXPECT_EQ(m.header("X-Mailer"), "Velmora 2000");
    EXPECT_TRUE(m.header("Date").has_value());
    // The part after the @ is taken from the sender's address. value_or turns a missing header
    // into a plain mismatch.
    EXPECT_TRUE(m.header("Message-ID").value_or("").ends_with("@sender.example>"));
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].contentType, "text/plain");
    // Each \n of the text becomes \r\n; the text already ends with a line break, so none is added.
    EXPECT_EQ(m.parts[0].content, "Hello,\r\nthe report is attached.\r\n");
    EXPECT_EQ(m.parts[1].filename, "report.txt");
    EXPECT_EQ(m.parts[1].content, report);

    std::string trace = readFile(dir / "inmail.log");
    // The blind recipient does appear in the trace, because SMTP commands are logged while the
    // message data is not.
    EXPECT_NE(trace.find("RCPT TO:<eve@example.org>"), std::string::npos);
    EXPECT_EQ(trace.find("the report is attached"), std::string::npos) << "the trace leaves the message out";
}

// Sends accented letters, Japanese and an emoji through subject, names, body and file name.
// header() and parts return the decoded texts, so equality here means that encoding and decoding
// match.
TEST(SendMail, NonAsciiTextsAndFileNamesSurvive) {
    SmtpServer server;
    testsupport::TempDir dir;
    std::ofstream(dir / "Übersicht März.txt") << "Inhalt";
    MailMessage mail;
    address(mail, server);
    // Replaces the name and address set by address(); the return path stays as it was.
    mail.SetFrom("Zoë Ünal", "zoe@sender.example");
    std::string subject = "Réunion à 10 h — ordre du jour 日本語 🙂";
    mail.SetSubject(subject);
    mail.AddTo("Jürgen Groß", "juergen@example.org");
    mail.SetMessageText("Grüße, Jürgen = 100 €", MailMessageTypeText);
    mail.AddAttachment((dir / "Übersicht März.txt").string(), MailAttachmentTypeFile);

    ASSERT_EQ(mail.Send(), MailSent);
    std::vector<ReceivedMail> received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const ReceivedMail& m = received[0];
    EXPECT_TRUE(m.defects.empty()) << m.defects.front();
    EXPECT_EQ(m.header("Subject"), subject);
    EXPECT_EQ(m.header("From"), "Zoë Ünal <zoe@sender.example>");
    EXPECT_EQ(m.header("To"), "Jürgen Groß <juergen@example.org>");
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].content, "Grüße, Jürgen = 100 €\r\n");
    EXPECT_EQ(m.parts[1].filename, "Übersicht März.txt");
    // Unsigned matters: where char is signed, a byte such as 0xC3 would be negative and pass as
    // less than 0x80.
    for (unsigned char c : m.raw)
        ASSERT_LT(c, 0x80) << "the message itself is plain ASCII";
}

TEST(SendMail, RefusedRecipientIsAServerErrorWithTheServersText) {
    SmtpServer server({.refusedRecipients = {"nobody@example.org"}, .auth = {}});
    MailMessage mail;
    address(mail, server);
    // One AddTo call carries two recipients. The server refuses just the second, yet the first
    // gets no mail either.
    mail.AddTo("", "ann@example.org; nobody@example.org");
    mail.SetMessageText("x", MailMessageTypeText);
    int result = mail.Send();
    EXPECT_EQ(result, MailServerError);
    // Holds the bare reply of the server; MailErrorText puts the heading and a \r in front of it.
    EXPECT_EQ(mail.ServerErrorMessage, "550 5.1.1 <nobody@example.org>: Recipient address rejected");
    EXPECT_EQ(mail.MailErrorText(result),
              "Mail Server Error:\r550 5.1.1 <nobody@example.org>: Recipient address rejected");
    EXPECT_TRUE(server.received().empty()) << "a refused recipient stops the whole message";
}

// The host is read before the server stops, so the address is well formed and only the connection
// can fail.
TEST(SendMail, UnreachableHostFailsToConnect) {
    SmtpServer server;
    std::string host = server.host();
    server.stop(); // nothing listens on that port any more
    MailMessage mail;
    mail.SetMailHost(host);
    mail.SetFrom("jo@sender.example", "", true);
    mail.AddTo("", "ann@example.org");
    int result = mail.Send();
    EXPECT_EQ(result, MailConnectFailed);
    EXPECT_EQ(mail.MailErrorText(result), "Failed to connect. Mail Server not found!");
}

// A copy address does not replace a To address: the send is refused although the CC is valid.
TEST(SendMail, MissingToGives15AndNothingReachesTheServer) {
    SmtpServer server;
    MailMessage mail;
    address(mail, server);
    mail.AddCC("cc@example.org", "cc@example.org");
    EXPECT_EQ(mail.Send(), MailNoRecipients);
    EXPECT_TRUE(server.received().empty());
}

TEST(SendMail, BadInputIsRefusedBeforeConnecting) {
    SmtpServer server;
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        // Runs on a message that is otherwise ready to send, so the one change it makes accounts
        // for the result.
        std::function<void(MailMessage&)> spoil;
        int result;
    };
    // A line break inside an address would end the RCPT line early and make DATA a command of its
    // own, so such an address is refused. A missing attachment is noticed before connecting too,
    // with its own result code.
    const Case cases[] = {
        {"no host", [](MailMessage& m) { m.SetMailHost(""); }, MailBadArguments},
        {"address with a line break", [](MailMessage& m) { m.AddTo("", "a@x.org\r\nDATA"); }, MailBadArguments},
        {"missing attachment",
         [&](MailMessage& m) { m.AddAttachment((dir / "none.txt").string(), MailAttachmentTypeFile); },
         MailTempFileFailed},
    };
    for (const Case& c : cases) {
        MailMessage mail;
        address(mail, server);
        mail.AddTo("", "ann@example.org");
        c.spoil(mail);
        EXPECT_EQ(mail.Send(), c.result) << c.what;
    }
    EXPECT_TRUE(server.received().empty());
}

// The server accepts a single user and password pair; the loop tries a wrong password first, then
// the right one.
TEST(SendMail, CredentialsAreUsedAndKeptOutOfTheTrace) {
    SmtpServer server({.refusedRecipients = {}, .auth = "jo:s3cret"});
    testsupport::TempDir dir;
    for (const char* password : {"wrong", "s3cret"}) {
        MailMessage mail;
        address(mail, server);
        mail.UserName = "jo";
        mail.UserPassword = password;
        mail.AddTo("", "ann@example.org");
        mail.SetDebugFile((dir / "inmail.log").string());
        int result = mail.Send();
        if (std::string(password) == "wrong") {
            EXPECT_EQ(result, MailServerError);
            // The refused login is reported with the server's own reply, whose code 535 stands for
            // failed authentication in SMTP.
            EXPECT_TRUE(mail.ServerErrorMessage.starts_with("535")) << mail.ServerErrorMessage;
        } else {
            EXPECT_EQ(result, MailSent);
        }
        std::string trace = readFile(dir / "inmail.log");
        // Shows that the login was traced at all; without it, the searches below would also
        // succeed on an empty trace.
        EXPECT_NE(trace.find("AUTH"), std::string::npos);
        EXPECT_EQ(trace.find("czNjcmV0"), std::string::npos); // base64 of the password
        // Checked in plain form as well as encoded, after the failed login and after the good one.
        EXPECT_EQ(trace.find("s3cret"), std::string::npos);
        EXPECT_EQ(trace.find("am8AczNjcmV0"), std::string::npos);
    }
    // One message for two attempts: the failed login delivered nothing.
    EXPECT_EQ(server.received().size(), 1u);
}

// The callback runs inside Send and sets the flag there, so Send has to look at it while data is
// going out, not just at the start.
TEST(SendMail, UserCancelStopsTheSend) {
    SmtpServer server;
    MailMessage mail;
    address(mail, server);
    mail.AddTo("", "ann@example.org");
    // The user presses Cancel as the first bytes go out.
    mail.SetCallback([&](std::uint32_t, std::uint32_t) { mail.UserCancel = true; });
    EXPECT_EQ(mail.Send(), MailUserCancel);
    EXPECT_FALSE(mail.UserCancel) << "Send resets the flag";
    EXPECT_TRUE(server.received().empty());
}

// Uses a text of 50000 characters so that the total is clearly made up of body and headers
// together.
TEST(SendMail, ProgressCountsUpToTheMessageSize) {
    SmtpServer server;
    MailMessage mail;
    address(mail, server);
    mail.AddTo("", "ann@example.org");
    mail.SetMessageText(std::string(50000, 'p'), MailMessageTypeText);
    // If the callback were not called, total would stay 0 and the check against 50000 would fail.
    std::uint32_t lastProcessed = 0, total = 0;
    mail.SetCallback([&](std::uint32_t processed, std::uint32_t all) {
        // Equal values are accepted, as a call may come without further bytes having gone out.
        EXPECT_GE(processed, lastProcessed);
        lastProcessed = processed;
        total = all;
    });
    ASSERT_EQ(mail.Send(), MailSent);
    EXPECT_GT(total, 50000u);
    EXPECT_EQ(lastProcessed, total);
    // The announced size is that of the message exactly as the server received it.
    EXPECT_EQ(server.received().at(0).raw.size(), total);
}

// Send blocks its caller, yet the caller goes on handling events through the pump until the worker
// has a result.
TEST(SendMail, ExchangeOnAWorkerLetsTheCallerHandleEventsUntilTheResultIsReady) {
    SmtpServer server;
    MailMessage mail;
    address(mail, server);
    mail.AddTo("", "ann@example.org");

    std::mutex lock;
    std::condition_variable woken;
    bool wakePosted = false;
    int eventRounds = 0;
    std::thread::id exchangeThread;
    // The first function posts a wake-up and the second waits for one. They share wakePosted under
    // the lock, and the condition variable alone would lose a wake-up posted before the wait
    // began.
    EventPump pump{[&] {
                       std::lock_guard guard(lock);
                       wakePosted = true;
                       woken.notify_one();
                   },
                   [&] {
                       std::unique_lock guard(lock);
                       // Returns at once if the wake-up is already there. The flag is not reset,
                       // so a further round would not block either.
                       woken.wait(guard, [&] { return wakePosted; });
                       ++eventRounds;
                   }};
    MailExchange onWorker = ExchangeOnWorker(
        [&](const MailParams& p) {
            // Written on the worker and read after Send has returned, so it needs no lock.
            exchangeThread = std::this_thread::get_id();
            return SendMail(p);
        },
        pump);
    EXPECT_EQ(mail.Send(onWorker), MailSent);
    EXPECT_NE(exchangeThread, std::this_thread::get_id());
    // No round at all is allowed too, in case the worker finishes before the caller starts to
    // wait.
    EXPECT_LE(eventRounds, 1);
    EXPECT_TRUE(wakePosted);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST(SendMail, CurlResultsMapToTheResultCodes) {
    struct Case {
        int curl;
        long reply;
        bool connected, cancelled, readFailed;
        int result;
    };
    // The curl code alone does not decide. A timeout is a failed connection before connecting and
    // a failed receive after it. A send error with reply 550 is a server error, with 354 a send
    // failure. An abort by callback is a cancel or an unreadable file, depending on the two flags,
    // and a code without a mapping gives MailUnknownError.
    const Case cases[] = {
        {CURLE_OK, 250, true, false, false, MailSent},
        {CURLE_COULDNT_RESOLVE_HOST, 0, false, false, false, MailHostNotResolved},
        {CURLE_URL_MALFORMAT, 0, false, false, false, MailHostNameNotResolved},
        {CURLE_COULDNT_CONNECT, 0, false, false, false, MailConnectFailed},
        {CURLE_OPERATION_TIMEDOUT, 0, false, false, false, MailConnectFailed},
        {CURLE_OPERATION_TIMEDOUT, 250, true, false, false, MailReceiveFailed},
        {CURLE_SEND_ERROR, 550, true, false, false, MailServerError},
        {CURLE_LOGIN_DENIED, 535, true, false, false, MailServerError},
        {CURLE_WEIRD_SERVER_REPLY, 421, true, false, false, MailServerError},
        {CURLE_SEND_ERROR, 354, true, false, false, MailSendFailed},
        {CURLE_RECV_ERROR, 250, true, false, false, MailReceiveFailed},
        {CURLE_OUT_OF_MEMORY, 0, false, false, false, MailOutOfMemory},
        {CURLE_FAILED_INIT, 0, false, false, false, MailSocketsFailed},
        {CURLE_ABORTED_BY_CALLBACK, 354, true, true, false, MailUserCancel},
        {CURLE_ABORTED_BY_CALLBACK, 354, true, false, true, MailTempFileFailed},
        {CURLE_SSL_CONNECT_ERROR, 220, true, false, false, MailUnknownError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailResultFromCurl(c.curl, c.reply, c.connected, c.cancelled, c.readFailed), c.result) << c.curl;
}

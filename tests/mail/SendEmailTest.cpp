/*
 * Sends stored messages through the engine's sending functions and checks both ends: what an SMTP
 * server received and what the engine was told. RecordingEnvironment sits between them, handing
 * out rows, expanding names and noting log lines, variables, message boxes and progress texts in
 * order of arrival. Its exchange function is the real SendMail unless a test puts a lambda there,
 * so tests of delivery need an SmtpServer and tests of decisions do not. Attachment names and the
 * trace are relative to the current folder, so tests that create files enter a TempDir first.
 */
#include "mail/SendEmail.h"
#include "mail/MailError.h"
#include "support/CurrentFolder.h"
#include "support/PackedField.h"
#include "support/SmtpServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

using namespace engine;
using testsupport::byValue;
using testsupport::SmtpServer;
using testsupport::TempDir;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The rest of the engine as sending sees it, recording what sending does to it.
class RecordingEnvironment : public MailEnvironment {
public:
    std::map<std::string, std::string> expansions; // "[NAME]" -> value
    std::map<std::int32_t, EmailMessageRow> rows;
    // With this default a send really goes over the network to the host in the settings. A test
    // without a server has to replace it before sending.
    std::function<int(const MailParams&)> exchange = SendMail;
    // Tests compare LastDateSent with this number as a literal, so a change here has to be
    // repeated there.
    std::int32_t today = 72768;

    // Appended to and not cleared, so after two sends with the same environment they hold the
    // calls of both.
    Pairs log, variables, boxes;
    std::vector<std::string> progress;
    std::vector<std::int32_t> fetched;
    std::vector<EmailMessageRow> updated;
    // Kept apart because the text is emptied again after the exchange; progress.back() read
    // afterwards would give "".
    std::string progressDuringExchange;

    // Searches again from the start after each replacement, so a name that occurs twice is
    // replaced twice. A value must not contain its own name, or the loop would not end. "Hello
    // [WHO]   " with [WHO] as World gives "Hello World   "; the trailing blanks stay for the
    // sender to trim.
    std::string TranslateText(std::string_view text) override {
        std::string out(text);
        for (const auto& [name, value] : expansions)
            for (std::size_t at; (at = out.find(name)) != std::string::npos;)
                out.replace(at, name.size(), value);
        return out;
    }
    void SetVariable(std::string_view name, std::string_view value) override { variables.emplace_back(name, value); }
    void WriteLog(std::string_view label, std::string_view text) override { log.emplace_back(label, text); }
    void ShowMessage(std::string_view text, std::string_view caption) override { boxes.emplace_back(text, caption); }
    void SetMailProgressText(std::string_view text) override { progress.emplace_back(text); }
    bool FetchMessage(std::int32_t emailId, EmailMessageRow& row) override {
        // Noted before the lookup, so a request for an id without a row counts as a read too. On
        // such a miss the caller's row is left as it was.
        fetched.push_back(emailId);
        auto it = rows.find(emailId);
        if (it == rows.end())
            return false;
        row = it->second;
        return true;
    }
    void UpdateMessage(const EmailMessageRow& row) override { updated.push_back(row); }
    std::int32_t Today() override { return today; }
    int Exchange(const MailParams& params) override {
        // Has to be read before the exchange runs, to show what the user sees while the mail is on
        // its way.
        progressDuringExchange = progress.empty() ? "" : progress.back();
        return exchange(params);
    }

    // The last assignment wins. "(unset)" tells a variable that was not written from one that was
    // set to an empty text.
    std::string variable(const std::string& name) const {
        std::string value = "(unset)";
        for (const auto& [n, v] : variables)
            if (n == name)
                value = v;
        return value;
    }
};

void touch(const std::filesystem::path& file, const std::string& content = "x") {
    // A bare name such as plain.dat has no parent path and needs no folder; out/a.txt first gets
    // its folder out.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // when touch returns.
    std::ofstream(file) << content;
}

EmailSettings settingsFor(const std::string& host) {
    // Filled by position: host, return address, sender name, organization, mailer. Reordering the
    // fields of EmailSettings would silently swap these texts.
    return {host, "me@sender.example", "Velmora User", "Accounts", "Velmora 2000"};
}

// Leaves CC, BCC, attachment and recipient name at their defaults; a test that needs them sets
// them on the result.
EmailMessageRow row(std::int32_t id, const std::string& to) {
    EmailMessageRow r;
    r.EmailID = id;
    r.EmailTo = to;
    r.Subject = "Subject " + std::to_string(id);
    r.Message = "Body";
    return r;
}

} // namespace

// Follows one message from its row to the server and back to the record, using every address
// field, a name to expand and two forms of attachment.
TEST(SendEmail, ScriptSendDeliversTheStoredMessageAndRecordsIt) {
    SmtpServer server;
    TempDir dir;
    // Must come before the touch calls, whose relative names would otherwise create files in the
    // folder the tests were started from.
    testsupport::CurrentFolder folder(dir.path());
    touch("out/a.txt", "first");
    touch("out/B.TXT", "second");
    touch("out/skip.log");
    touch("plain.dat", "third");

    RecordingEnvironment env;
    env.expansions = {{"[WHO]", "World"}};
    EmailMessageRow stored = row(7, "ann@example.org  ");
    stored.EmailToName = "Ann Able";
    stored.CC = "bob@example.org; carl@example.org";
    stored.BCC = "dora@example.org";
    stored.Subject = "Hello [WHO]   ";
    stored.Message = "Dear [WHO],\rsee the files.";
    stored.Attachment = "out/*.txt; plain.dat";
    env.rows[7] = stored;

    // Starts out empty, so whatever arrives at the server must have come from the stored row.
    EmailMessageRow buffer;
    EXPECT_EQ(SendEmailForScript(7, buffer, settingsFor(server.host()), env), MailSent);

    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    const auto& m = received[0];
    // The text after << is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(m.defects.empty()) << m.defects.front();
    EXPECT_EQ(m.mailFrom, "me@sender.example");
    // The envelope lists To, then CC split at the semicolon, then BCC. The BCC address gets its
    // copy this way while the headers below stay silent about it.
    EXPECT_EQ(m.recipients,
              (std::vector<std::string>{"ann@example.org", "bob@example.org", "carl@example.org", "dora@example.org"}));
    EXPECT_EQ(m.header("From"), "Velmora User <me@sender.example>");
    EXPECT_EQ(m.header("To"), "Ann Able <ann@example.org>");
    EXPECT_EQ(m.header("Cc"), "bob@example.org, carl@example.org");
    EXPECT_EQ(m.header("Bcc"), std::nullopt);
    EXPECT_EQ(m.header("Subject"), "Hello World");
    EXPECT_EQ(m.header("Organization"), "Accounts");
    EXPECT_EQ(m.header("X-Mailer"), "Velmora 2000");
    // One text part and three attachments: two from the pattern, one named outright.
    ASSERT_EQ(m.parts.size(), 4u);
    // The single \r of the stored text arrives as \r\n, and the last line is closed with one as
    // well.
    EXPECT_EQ(m.parts[0].content, "Dear World,\r\nsee the files.\r\n");
    EXPECT_EQ(m.parts[1].filename, "a.txt");
    EXPECT_EQ(m.parts[1].content, "first");
    EXPECT_EQ(m.parts[2].filename, "B.TXT");
    EXPECT_EQ(m.parts[2].content, "second");
    EXPECT_EQ(m.parts[3].filename, "plain.dat");

    EXPECT_EQ(env.fetched, std::vector<std::int32_t>{7});
    ASSERT_EQ(env.updated.size(), 1u);
    // The date comes from Today() and is written after the exchange has succeeded.
    EXPECT_EQ(byValue(env.updated[0].LastDateSent), 72768);
    EXPECT_EQ(byValue(env.updated[0].EmailID), 7);
    EXPECT_EQ(env.log, (Pairs{{"Email", "Sent ann@example.org"}}));
    EXPECT_EQ(env.variable("EmailHost"), server.host());
    EXPECT_EQ(env.variable("EmailSenderName"), "Velmora User");
    EXPECT_EQ(env.variable("EmailReturnPath"), "me@sender.example");
    EXPECT_EQ(env.variable("Mail"), "Sent");
    EXPECT_EQ(env.variable("MailError"), "None");
    EXPECT_EQ(env.progressDuringExchange, "Sending Email...");
    EXPECT_EQ(env.progress, (std::vector<std::string>{"Sending Email...", ""}));
    EXPECT_TRUE(std::filesystem::exists("inmail.log")) << "the trace goes to the current (data) folder";

    // A second send builds everything anew: nothing of the first message comes along.
    env.rows[8] = row(8, "zed@example.org");
    // The buffer still comes from the first send; the recipient and part checks below would show
    // leftovers of message 7.
    EXPECT_EQ(SendEmailForScript(8, buffer, settingsFor(server.host()), env), MailSent);
    received = server.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].recipients, std::vector<std::string>{"zed@example.org"});
    EXPECT_EQ(received[1].parts.size(), 1u);
}

// Each failure leaves the same traces: two log lines, Mail set to "Error", the reason in MailError
// and no stored date.
TEST(SendEmail, FailuresAreLoggedAndPutInTheScriptVariables) {
    SmtpServer server({.refusedRecipients = {"gone@example.org"}, .auth = {}});
    SmtpServer stopped;
    // The host has to be taken while the server runs; once it is stopped, that port refuses
    // connections.
    std::string unreachable = stopped.host();
    stopped.stop();
    struct Case {
        std::string host, to, cc;
        int result;
        std::string error;
    };
    // The last three rows show what counts as no recipient: "n/a" in either case, with or without
    // trailing blanks, and an empty text. A filled CC does not make up for it.
    const Case cases[] = {
        {server.host(), "gone@example.org", "", MailServerError,
         "Mail Server Error:\r550 5.1.1 <gone@example.org>: Recipient address rejected"},
        {unreachable, "ann@example.org", "", MailConnectFailed, "Failed to connect. Mail Server not found!"},
        {server.host(), "n/a", "cc@example.org", MailNoRecipients, "No recipiens specified"},
        {server.host(), "N/A  ", "", MailNoRecipients, "No recipiens specified"},
        {server.host(), "", "cc@example.org", MailNoRecipients, "No recipiens specified"},
    };
    TempDir dir;
    testsupport::CurrentFolder folder(dir.path());
    for (const Case& c : cases) {
        RecordingEnvironment env;
        EmailMessageRow message = row(3, c.to);
        message.CC = c.cc;
        env.rows[3] = message;
        EmailMessageRow buffer;
        EXPECT_EQ(SendEmailMessage(3, false, true, buffer, settingsFor(c.host), env), c.result) << c.to;
        // The address is logged without trailing blanks. For "N/A  " the last other character is
        // at 2, so substr takes 3 characters; for an empty text npos + 1 wraps to 0 and nothing is
        // taken.
        EXPECT_EQ(env.log, (Pairs{{"Mail Error", "Error:  " + c.error},
                                  {"Mail Error", "Could not send " + c.to.substr(0, c.to.find_last_not_of(' ') + 1)}}));
        EXPECT_EQ(env.variable("Mail"), "Error");
        EXPECT_EQ(env.variable("MailError"), c.error);
        EXPECT_TRUE(env.updated.empty()) << "an unsent message keeps its last-sent date";
    }
    EXPECT_TRUE(server.received().empty());
}

// Covers an empty host and a sender address made of blanks, which counts as missing too. The user
// is told in a message box, and the log stays empty.
TEST(SendEmail, WithoutHostOrSenderNothingIsSent) {
    for (EmailSettings settings :
         {EmailSettings{"", "me@x.org", "", "", ""}, EmailSettings{"mail.x.org", " ", "", "", ""}}) {
        RecordingEnvironment env;
        env.rows[1] = row(1, "ann@example.org");
        // Stands in for the network and turns an attempted send into a failure of the test.
        env.exchange = [](const MailParams&) {
            ADD_FAILURE() << "nothing may be sent";
            return 0;
        };
        EmailMessageRow buffer;
        EXPECT_EQ(SendEmailMessage(1, false, false, buffer, settings, env), MailBadArguments);
        EXPECT_EQ(env.boxes, (Pairs{{"Email not setup.  Select File->Setup, Email tab, and fill in the required "
                                     "information.",
                                     "Error!"}}));
        EXPECT_TRUE(env.log.empty());
    }
}

// The environment has no rows, so fetching 42 fails. In contrast to missing settings this goes to
// the log, without a box.
TEST(SendEmail, AMissingMessageIsLoggedAndNotSent) {
    RecordingEnvironment env;
    env.exchange = [](const MailParams&) {
        ADD_FAILURE() << "nothing may be sent";
        return 0;
    };
    EmailMessageRow buffer;
    EXPECT_EQ(SendEmailMessage(42, false, false, buffer, settingsFor("mail.x.org"), env), MailBadArguments);
    EXPECT_EQ(env.log, (Pairs{{"Script", "Error sending message"}}));
    EXPECT_TRUE(env.boxes.empty());
}

TEST(SendEmail, LoadedAndStoreDateFlagsDecideReadingAndRecording) {
    struct Case {
        bool loaded, storeDate;
        bool reads; // and records the date once sent
    };
    // Reading is skipped in one combination alone: already loaded and no date to store. With
    // loaded and storeDate both true the row is read again, so the update starts from the stored
    // record.
    const Case cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        RecordingEnvironment env;
        env.rows[5] = row(5, "stored@example.org");
        std::string sentTo;
        env.exchange = [&](const MailParams& p) {
            sentTo = p.ToAdr.at(0).Email;
            return 0;
        };
        // Same id as the stored row but another address, so the recipient reveals which of the two
        // was sent.
        EmailMessageRow buffer = row(5, "buffer@example.org");
        EXPECT_EQ(SendEmailMessage(5, c.loaded, c.storeDate, buffer, settingsFor("mail.x.org"), env), MailSent);
        EXPECT_EQ(sentTo, c.reads ? "stored@example.org" : "buffer@example.org") << c.loaded << c.storeDate;
        EXPECT_EQ(env.fetched.size(), c.reads ? 1u : 0u);
        EXPECT_EQ(env.updated.size(), c.reads ? 1u : 0u);
        // The date also appears in the caller's buffer. Where nothing was read it stays 0,
        // although the mail was sent.
        EXPECT_EQ(byValue(buffer.LastDateSent), c.reads ? 72768 : 0);
    }
}

TEST(SendEmail, FormerSupportAddressIsReplacedAndSenderWithoutNameGoesAlone) {
    RecordingEnvironment env;
    MailParams seen;
    env.exchange = [&](const MailParams& p) {
        // Copied out because the checks run after the exchange has returned.
        seen.ToAdr = p.ToAdr;
        seen.From = p.From;
        seen.ReturnPath = p.ReturnPath;
        return 0;
    };
    EmailSettings settings{"mail.x.org", "me@x.org", "", "", "Velmora 2000"};
    EXPECT_EQ(SendEmail(row(1, "VELMORA@dunvarra.example"), settings, env), MailSent);
    EXPECT_EQ(seen.ToAdr.at(0).Email, SupportAddress);
    // Without a sender name the address stands bare, with no angle brackets or empty name before
    // it.
    EXPECT_EQ(seen.From, "me@x.org");
    EXPECT_EQ(seen.ReturnPath, "me@x.org");
    EXPECT_EQ(env.variable("EmailSenderName"), "");
}

TEST(SendEmail, AttachmentTextsNameFilesOrPatterns) {
    TempDir dir;
    testsupport::CurrentFolder folder(dir.path());
    // readme has no extension, .hidden.txt starts with a dot and sub/d.txt lies one folder down;
    // none of them may turn up for a plain *.txt.
    for (const char* f : {"a.txt", "B.TXT", "c.log", "readme", "sub/d.txt", ".hidden.txt"})
        touch(f);
    std::filesystem::create_directories("e.txt"); // a folder is never attached
    std::string abs = dir.path().string();
    struct Case {
        std::string text;
        std::vector<std::string> files;
    };
    // Entries are split at semicolons, trimmed at both ends and dropped when empty, while blanks
    // inside a name stay. A pattern without a match is passed on as written, so the later send can
    // report it. A.TXT comes back as a.txt, the spelling on disk, and readme.* also finds a name
    // without an extension.
    const Case cases[] = {
        {"", {}},
        {"  ", {}},
        {"c.log  ", {"c.log"}},
        {"no such file.txt", {"no such file.txt"}},
        {"*.txt", {"a.txt", "B.TXT"}},
        {"sub/*.TXT; c.log", {"sub/d.txt", "c.log"}},
        {"  none*.xyz ;c.log;", {"none*.xyz", "c.log"}},
        {"readme.*", {"readme"}},
        {"A.TXT;x", {"a.txt", "x"}},
        {abs + "/*.log", {abs + "/c.log"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttachmentFiles(c.text), c.files) << c.text;
    EXPECT_EQ(std::filesystem::current_path(), dir.path()) << "the current folder stays";
}
